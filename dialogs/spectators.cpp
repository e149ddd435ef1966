/*
 * Reads a typed count and closes the dialog only once it is a whole number from 0 up.
 */
#include "spectators.h"

#include "fittingsize.h"
#include "ui_spectators.h"

Spectators::Spectators(QWidget* parent) : QDialog(parent), ui(new Ui::Spectators)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    FittingSize::fix(this, QSize(170, 64));
}

Spectators::~Spectators()
{
    delete ui;
}

void Spectators::submit()
{
    const QString text = ui->lineEdit->text();
    bool ok = false;
    // Text that is no number or too large for an int leaves ok false, as does empty text.
    const int number = text.isEmpty() ? -1 : text.toInt(&ok, 10);
    if (!ok || number < 0) {
        errorBox.exec(QStringLiteral("The number of spectators must be positive or zero!\nPlease try again."));
        return;
    }
    spectators = number;
    accept();
}
