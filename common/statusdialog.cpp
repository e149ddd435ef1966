#include "statusdialog.h"

#include "progresswidget.h"

#include <QGridLayout>
#include <QIcon>
#include <QPixmap>

StatusDialog::StatusDialog(const QString& title, QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/Images/logo.ico"))));
    setWindowTitle(title);

    progress = new ProgressWidget();
    layout = new QGridLayout();
    layout->addWidget(progress, 0, 0);
    setLayout(layout);
}

StatusDialog::~StatusDialog()
{
    delete progress;
    delete layout;
}
