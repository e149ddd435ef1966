/*
 * Configures the confirmation once, in the constructor, so a caller need only pass a text to exec.
 */
#include "questionbox.h"

QuestionBox::QuestionBox()
{
    setIcon(QMessageBox::Question);
    setWindowTitle(QStringLiteral("Confirm"));
    setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // The buttons must be in the box already: Qt ignores a default button it doesn't find there.
    setDefaultButton(QMessageBox::Yes);
    setEscapeButton(QMessageBox::No);
}

QuestionBox::~QuestionBox() = default;
