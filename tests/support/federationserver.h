#ifndef FEDERATIONSERVER_H
#define FEDERATIONSERVER_H

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class QNetworkConfigurationManager;
class QProcess;
class RemoteDatabase;

// The federation's database for the tests, on loopback only.
//
// Shared: the server that the CTest fixture starts once for every tst_remote*
// test; TAVLON_FEDERATION_ENV names its installation settings (env.ini), the
// server's socket lies next to it.
//
// Private: an object starts a server of its own (own data folder, own port)
// with the same tables, rows and account, and owns its process, so a test can
// stop, restart, freeze and thaw it.
class FederationServer
{
public:
    // --- the shared server
    static QString sharedEnvPath();
    static bool sharedAvailable();
    // Points InstallSettings at the shared server's env.ini.
    static void useShared();
    // What a test of the shared server does first: the log started, the
    // shared server in use; false when the fixture is not running.
    static bool setUpShared();
    // The server's root account: the invoking user's name, reached only
    // through the socket, by that user.
    static QString rootUser();
    // Runs SQL as the server's root through its socket (test set-up only).
    static bool sharedRootExec(const QString& sql, QString* output = nullptr);
    // The same without waiting for it: the client runs in the caller's
    // process object (a lock held for a while, say) until it ends.
    static bool sharedRootStart(QProcess& client, const QString& sql);

    // A connection built from the installation settings in use (not opened);
    // the caller owns it and removes its Qt connection after deleting it.
    static RemoteDatabase* connect(QNetworkConfigurationManager* network = nullptr);
    // Deletes the database and removes its Qt connection.
    static void drop(RemoteDatabase* database);

    // --- a private server
    FederationServer();
    ~FederationServer();

    // First call: a fresh server with schema, seed and account. Later calls
    // (after stop) bring the same server back on the same port, data kept.
    bool start();
    // Stops the server and waits until its process is gone.
    void stop();
    // SIGSTOP / SIGCONT: the server keeps its connections but answers nothing.
    bool freeze();
    bool thaw();
    bool isRunning() const;

    // Points InstallSettings at this server's env.ini.
    void use() const;
    // The same, with the windows' read timeout of the federation set to
    // seconds (a copy of env.ini beside it).
    bool useWithReadTimeout(int seconds) const;
    // The same, with the replay's idle time set to seconds.
    bool useWithReplayIdle(int seconds) const;
    QString envPath() const;
    QString directory() const;
    int port() const { return serverPort; }
    bool rootExec(const QString& sql, QString* output = nullptr) const;
    QString lastError() const { return error; }

    FederationServer(const FederationServer&) = delete;
    FederationServer& operator=(const FederationServer&) = delete;

private:
    static QString script();
    static bool runTool(const QString& program, const QStringList& arguments, QString* output, QString* error,
                        int timeoutMs = 120000);
    static bool rootExecAt(const QString& socket, const QString& sql, QString* output, QString* error);
    static QStringList rootArguments(const QString& socket, const QString& sql);
    bool waitReady();
    bool useWithFederation(const QByteArray& key, int value, const QString& fileName) const;

    QTemporaryDir folder;
    QProcess* server = nullptr;
    int serverPort = 0;
    bool loaded = false;
    bool frozen = false;
    QString error;
};

#endif // FEDERATIONSERVER_H
