/*
 * Sets the icon, title and button of an error message; its text is left to the caller.
 */
#include "errorbox.h"

ErrorBox::ErrorBox()
{
    setIcon(QMessageBox::Warning);
    setWindowTitle(QStringLiteral("Error"));
    setStandardButtons(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
}

ErrorBox::~ErrorBox() = default;
