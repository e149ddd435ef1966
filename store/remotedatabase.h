#ifndef REMOTEDATABASE_H
#define REMOTEDATABASE_H

#include "database.h"

class QNetworkConfigurationManager;
class QSqlError;

// The connection to the federation's MySQL database. Host, user and password
// live only here and in the Qt connection: never written to a file or the log.
//
// Opening gives up on a silent server after a few seconds. A statement
// waits for its answer as long as the installation's read timeout says (a
// busy federation on game night is slow, not gone), except on the replay
// thread's connection, which gives up as soon as opening does: it retries
// anyway. The client reconnects by itself after a dropped connection
// (not the replay's: it opens afresh); isOpen() stays true through an outage. A statement prepared before an
// outage stays unusable, so callers prepare again on every attempt.
class RemoteDatabase : public Database
{
public:
    // Seconds that opening may take, on every connection.
    static constexpr int connectTimeoutSeconds = 3;
    // Seconds that a statement of the replay thread may wait for its answer.
    static constexpr int replayTimeoutSeconds = 3;

    // How a statement that failed is to be taken, by the error number of
    // the server or the client.
    enum class Failure {
        // Lost, timed out or never made: the same statement may pass later.
        Connection,
        // The account may not do it.
        Rights,
        // The server refuses the values themselves: no retry can fix it.
        Data,
        // Any other refusal.
        Other
    };
    static Failure failureOf(const QSqlError& error);
    // ErrorCode::NoConnection for a lost or impossible connection,
    // ErrorCode::General for a statement that the server refused.
    static int failureCode(const QSqlError& error);

    RemoteDatabase(QNetworkConfigurationManager* network, const QString& host, const QString& databaseName,
                   const QString& user, const QString& password, int port, const QString& caFile = QString());
    ~RemoteDatabase() override;

    // Built from the installation's federation settings (port 3306 unless set;
    // TLS when a CA file is named).
    static RemoteDatabase* fromInstallSettings(QNetworkConfigurationManager* network);

    // The same connection once more for the replay thread, registered for
    // the calling thread (a connection belongs to the thread that made it),
    // with the replay's short timeouts.
    RemoteDatabase* copy() const;
    // The same connection once more with the windows' timeouts, registered
    // for the calling thread: for a wait that runs off the GUI thread.
    RemoteDatabase* sibling() const;

    QNetworkConfigurationManager* getNetwork() const { return network; }
    QString getHost() const { return host; }
    int getPort() const { return port; }
    QString getUser() const { return user; }
    bool usesTls() const { return !caFile.isEmpty(); }

    // Seconds that a statement waits for its answer (and for its sending).
    int getReadTimeout() const { return readTimeout; }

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
    int readTimeout = 0;
    bool reconnect = true;
};

#endif // REMOTEDATABASE_H
