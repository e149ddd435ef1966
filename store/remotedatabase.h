#ifndef REMOTEDATABASE_H
#define REMOTEDATABASE_H

#include "database.h"

class QNetworkConfigurationManager;

// The connection to the federation's MySQL database. Host, user and password
// live only here and in the Qt connection: never written to a file or the log.
//
// The client gives up on a silent server after a few seconds (connect, read
// and write timeouts) and reconnects by itself after a dropped connection;
// isOpen() stays true through an outage. A statement prepared before an
// outage stays unusable, so callers prepare again on every attempt.
class RemoteDatabase : public Database
{
public:
    // Seconds each of connect, read and write may take before the client
    // gives up.
    static constexpr int timeoutSeconds = 3;

    RemoteDatabase(QNetworkConfigurationManager* network, const QString& host, const QString& databaseName,
                   const QString& user, const QString& password, int port, const QString& caFile = QString());
    ~RemoteDatabase() override;

    // Built from the installation's federation settings (port 3306 unless set;
    // TLS when a CA file is named).
    static RemoteDatabase* fromInstallSettings(QNetworkConfigurationManager* network);

    // The same connection once more, registered for the calling thread (a
    // connection belongs to the thread that made it).
    RemoteDatabase* copy() const;

    QNetworkConfigurationManager* getNetwork() const { return network; }
    QString getHost() const { return host; }
    int getPort() const { return port; }
    QString getUser() const { return user; }
    bool usesTls() const { return !caFile.isEmpty(); }

    // The connect options given to the driver (no secrets in them).
    QString connectOptions() const;

protected:
    void afterOpen() override;

private:
    QNetworkConfigurationManager* network;
    QString host;
    int port = 0;
    QString user;
    QString password;
    QString caFile;
};

#endif // REMOTEDATABASE_H
