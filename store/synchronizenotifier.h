#ifndef SYNCHRONIZENOTIFIER_H
#define SYNCHRONIZENOTIFIER_H

#include "notifier.h"

// Whether the queue of statements for the federation has been worked off.
class SynchronizeNotifier : public Notifier
{
public:
    explicit SynchronizeNotifier(QWidget* parent);
};

#endif // SYNCHRONIZENOTIFIER_H
