/*
 * Sets the indicator's two images and the state it shows until another is set.
 */
#include "synchronizenotifier.h"

SynchronizeNotifier::SynchronizeNotifier(QWidget* parent)
    : Notifier(true, parent)
{
    image0 = QStringLiteral(":/Images/not-syncing.png");
    image1 = QStringLiteral(":/Images/syncing.png");
    setStatus(2, QStringLiteral("Can't check the synchronization state!"));
}
