#ifndef INTERNETNOTIFIER_H
#define INTERNETNOTIFIER_H

#include "notifier.h"

// Whether the computer is online.
class InternetNotifier : public Notifier
{
public:
    explicit InternetNotifier(QWidget* parent);
};

#endif // INTERNETNOTIFIER_H
