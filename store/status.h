#ifndef STATUS_H
#define STATUS_H

#include "thread.h"

class InternetNotifier;
class QNetworkConfigurationManager;
class SynchronizeNotifier;
class Waiting;

// Looks at the network and the queue every 250 ms and sets the two
// indicators (the synchronisation indicator's tip says why the queue waits);
// the updates are carried out on the GUI thread.
class Status : public Thread
{
public:
    static constexpr int periodMs = 250;

    Status(QNetworkConfigurationManager* network, InternetNotifier* internet, Waiting* waiting,
           SynchronizeNotifier* synchronize, QObject* parent);
    ~Status() override;

protected:
    void run() override;

private:
    QNetworkConfigurationManager* network;
    Waiting* waiting;
    InternetNotifier* internet;
    SynchronizeNotifier* synchronize;
};

#endif // STATUS_H
