#include "messagebox.h"

#include <QIcon>

MessageBox::MessageBox()
    : QMessageBox(nullptr)
{
    // Decoded once for every box of the run (never freed: it may outlive the
    // application object).
    static const auto* logo = new QIcon(QStringLiteral(":/Images/logo.ico"));
    setWindowIcon(*logo);
}

MessageBox::~MessageBox() = default;

int MessageBox::exec(const QString& text)
{
    setText(text);
    return QMessageBox::exec();
}

int MessageBox::exec(const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
                     QMessageBox::StandardButton defaultButton)
{
    setWindowTitle(title);
    setStandardButtons(buttons);
    setDefaultButton(defaultButton);
    return exec(text);
}

void MessageBox::setFontSize(const float& points)
{
    QFont sized = font();
    sized.setPointSizeF(points);
    setFont(sized);
}
