/*
 * Gives notices the logo and the information icon; their text is left to the caller.
 */
#include "infobox.h"

#include <QIcon>

InfoBox::InfoBox()
{
    setWindowIcon(QIcon(QStringLiteral(":/Images/logo.ico")));
    setIcon(QMessageBox::Information);
}

InfoBox::~InfoBox() = default;
