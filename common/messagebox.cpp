#include "messagebox.h"

#include <QIcon>

MessageBox::MessageBox()
    : QMessageBox(nullptr)
{
    setWindowIcon(QIcon(QStringLiteral(":/Images/logo.ico")));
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
