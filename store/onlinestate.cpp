/*
 * Decides whether a host counts as reachable: the forced-offline switch comes first, then the
 * loopback test, then the network manager. A null remote database is offline, and so is another
 * host without a manager.
 */
#include "onlinestate.h"

#include "remotedatabase.h"

#include <QHostAddress>
#include <QNetworkConfigurationManager>
#include <atomic>

// The manager is what the rest of the program hands around; Qt marks it
// deprecated in this version.
QT_WARNING_DISABLE_DEPRECATED

namespace {
// Atomic, so one thread can set it while another reads it.
std::atomic<bool> offlineForced{false};
}

bool OnlineState::isLoopback(const QString& host)
{
    const QString name = host.trimmed();
    if (name.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QString address = name;
    // QHostAddress takes no brackets, so [::1] is tried as ::1.
    if (address.startsWith(QLatin1Char('[')) && address.endsWith(QLatin1Char(']')))
        address = address.mid(1, address.size() - 2);
    QHostAddress parsed;
    // No name is looked up: apart from localhost, only a literal address can pass.
    return parsed.setAddress(address) && parsed.isLoopback();
}

bool OnlineState::isOnline(QNetworkConfigurationManager* network, const QString& host)
{
    if (offlineForced)
        return false;
    if (isLoopback(host))
        return true;
    return network && network->isOnline();
}

bool OnlineState::isOnline(const RemoteDatabase* remote)
{
    if (!remote)
        return false;
    return isOnline(remote->getNetwork(), remote->getHost());
}

void OnlineState::setForcedOffline(bool offline)
{
    offlineForced = offline;
}
