#ifndef ONLINESTATE_H
#define ONLINESTATE_H

#include <QString>

class QNetworkConfigurationManager;
class RemoteDatabase;

// Whether the federation can be reached as far as the network goes. The
// network manager counts loopback interfaces as offline, so a federation
// on this machine (127.0.0.0/8, ::1, "localhost") is online by itself;
// for any other host the manager answers.
class OnlineState
{
public:
    static bool isOnline(QNetworkConfigurationManager* network, const QString& host);
    // The remote database's manager and host.
    static bool isOnline(const RemoteDatabase* remote);

    static bool isLoopback(const QString& host);

    // Tests: answer offline whatever the network says.
    static void setForcedOffline(bool offline);
};

#endif // ONLINESTATE_H
