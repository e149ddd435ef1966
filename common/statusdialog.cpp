/*
 * Builds a dialog with a progress display above a notice label that starts hidden. Callers report
 * through the public progress pointer and set the notice separately, so neither disturbs the
 * other.
 */
#include "statusdialog.h"

#include "progresswidget.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>

StatusDialog::StatusDialog(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/Images/logo.ico"))));
    setWindowTitle(title);

    progress = new ProgressWidget();
    notice = new QLabel();
    notice->setObjectName(QStringLiteral("queueNotice"));
    notice->setWordWrap(true);
    // Plain text keeps Qt from reading characters such as "<" in a notice as markup.
    notice->setTextFormat(Qt::PlainText);
    notice->hide();
    layout = new QGridLayout();
    layout->addWidget(progress, 0, 0);
    layout->addWidget(notice, 1, 0);
    setLayout(layout);
}

StatusDialog::~StatusDialog()
{
    // The members go before the base destructor, which then finds no children left to delete
    // twice.
    delete progress;
    delete notice;
    delete layout;
}

void StatusDialog::setQueueNotice(const QString& text)
{
    notice->setText(text);
    notice->setVisible(!text.isEmpty());
}

QString StatusDialog::queueNotice() const
{
    return notice->text();
}
