/*
 * Sets both state pictures, then starts in state 2, which shows the error picture.
 */
#include "internetnotifier.h"

InternetNotifier::InternetNotifier(QWidget* parent)
    : Notifier(false, parent)
{
    image0 = QStringLiteral(":/Images/internet.png");
    image1 = QStringLiteral(":/Images/no-internet.png");
    setStatus(2, QStringLiteral("Can't check the internet connection!"));
}
