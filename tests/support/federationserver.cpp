/*
 * Gives tests a MariaDB federation server, either a shared one found through an environment
 * variable or a private one run as a child process in its own folder. Both are chosen by pointing
 * InstallSettings at an env file, so that has to happen before connect(). Root statements bypass
 * those settings and go through the command-line client and the server's socket. A private server
 * is initialised, started and loaded by start(), can be stopped and started again with its data,
 * and can be frozen to play a server that no longer answers.
 */
#include "federationserver.h"

#include "installsettings.h"
#include "logger.h"
#include "remotedatabase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QThread>

#include <csignal>

namespace {
const char* const databaseName = "federation";

int freeLoopbackPort()
{
    // Listening on port 0 lets the system pick a free port. The probe has to let go of it before
    // the server can bind it, so another process may take it in between. A result of 0 means that
    // no port was found.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const int port = probe.serverPort();
    probe.close();
    return port;
}
}

QString FederationServer::sharedEnvPath()
{
    return qEnvironmentVariable("TAVLON_FEDERATION_ENV");
}

bool FederationServer::sharedAvailable()
{
    const QString path = sharedEnvPath();
    return !path.isEmpty() && QFileInfo::exists(path);
}

void FederationServer::useShared()
{
    InstallSettings::setPath(sharedEnvPath());
}

bool FederationServer::setUpShared()
{
    // The logger is created even when there is no shared server and the result is false.
    Logger::instance();
    if (!sharedAvailable())
        return false;
    useShared();
    return true;
}

bool FederationServer::sharedRootExec(const QString& sql, QString* output)
{
    // The socket is expected beside the env file, so this reaches the shared server whatever path
    // InstallSettings holds at the moment.
    const QString socket = QFileInfo(sharedEnvPath()).absolutePath() + QStringLiteral("/sock");
    QString error;
    const bool ok = rootExecAt(socket, sql, output, &error);
    if (!ok)
        qWarning("shared federation server: %s", qPrintable(error));
    return ok;
}

RemoteDatabase* FederationServer::connect(QNetworkConfigurationManager* network)
{
    return RemoteDatabase::fromInstallSettings(network);
}

void FederationServer::drop(RemoteDatabase* database)
{
    if (!database)
        return;
    // The name is read while the object still lives, and the connection is removed only after the
    // object is gone, because Qt wants no handle left on a connection that is being removed.
    const QString name = database->getConnectionName();
    delete database;
    QSqlDatabase::removeDatabase(name);
}

QString FederationServer::script()
{
    const QDir support = QFileInfo(QStringLiteral(__FILE__)).absoluteDir();
    const QString beside = support.absoluteFilePath(QStringLiteral("../federation/server.sh"));
    if (QFileInfo::exists(beside))
        return QFileInfo(beside).canonicalFilePath();
    // A build whose file names are relative to the build folder finds it
    // through the tests' data folder, which need not exist itself.
    return QDir::cleanPath(qEnvironmentVariable("TAVLON_TEST_DATA") + QStringLiteral("/../federation/server.sh"));
}

// True only when the program started, ended in time and exited with 0. Both result pointers may be
// null. After a non-zero exit the output is still filled and the error carries the program's
// standard error; after a timeout the output stays untouched.
bool FederationServer::runTool(const QString& program, const QStringList& arguments, QString* output,
                               QString* error, int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        if (error)
            *error = program + QStringLiteral(": ") + process.errorString();
        return false;
    }
    // With its input closed, a tool that reads standard input sees the end at once instead of
    // waiting until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed child to go, so that the QProcess isn't destroyed with it still
        // running.
        process.waitForFinished(5000);
        if (error)
            *error = program + QStringLiteral(": timed out");
        return false;
    }
    if (output)
        *output = QString::fromUtf8(process.readAllStandardOutput());
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + QString::fromUtf8(process.readAllStandardError());
        return false;
    }
    return true;
}

QStringList FederationServer::rootArguments(const QString& socket, const QString& sql)
{
    // The MariaDB tools accept --no-defaults only as the first argument. Batch mode without column
    // names leaves plain tab-separated rows for the caller to split. The statement is an argument
    // of its own and passes through no shell, so it needs no extra quoting.
    return {QStringLiteral("--no-defaults"), QStringLiteral("--user=root"), QStringLiteral("--socket=") + socket,
            QStringLiteral("--batch"), QStringLiteral("--skip-column-names"),
            QStringLiteral("--default-character-set=utf8mb4"), QString::fromLatin1(databaseName),
            QStringLiteral("-e"), sql};
}

bool FederationServer::rootExecAt(const QString& socket, const QString& sql, QString* output, QString* error)
{
    return runTool(QStringLiteral("mariadb"), rootArguments(socket, sql), output, error, 30000);
}

// Returns once the client has started, not when the statement is done, so a test can act while the
// statement runs. The caller owns the process and has to wait for it.
bool FederationServer::sharedRootStart(QProcess& client, const QString& sql)
{
    const QString socket = QFileInfo(sharedEnvPath()).absolutePath() + QStringLiteral("/sock");
    client.start(QStringLiteral("mariadb"), rootArguments(socket, sql));
    return client.waitForStarted(10000);
}

FederationServer::FederationServer() = default;

FederationServer::~FederationServer()
{
    // The body runs before the members are destroyed, so the server ends while its folder object
    // still exists.
    stop();
}

QString FederationServer::directory() const
{
    return folder.path();
}

bool FederationServer::useWithReadTimeout(int seconds) const
{
    QFile source(envPath());
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = source.readAll();
    const QByteArray section = "[federation]\n";
    const int at = text.indexOf(section);
    if (at < 0)
        return false;
    // The line goes directly behind the section header so that it belongs to that section. Only
    // the copy is changed: use() goes back to the settings without it.
    text.insert(at + section.size(), "readtimeout=" + QByteArray::number(seconds) + "\n");
    const QString path = directory() + QStringLiteral("/env-readtimeout.ini");
    QFile copy(path);
    if (!copy.open(QIODevice::WriteOnly | QIODevice::Truncate) || copy.write(text) != text.size())
        return false;
    copy.close();
    InstallSettings::setPath(path);
    return true;
}

QString FederationServer::envPath() const
{
    return directory() + QStringLiteral("/env.ini");
}

void FederationServer::use() const
{
    InstallSettings::setPath(envPath());
}

bool FederationServer::isRunning() const
{
    // A frozen server still counts as running, since a stopped process hasn't ended.
    return server && server->state() != QProcess::NotRunning;
}

bool FederationServer::rootExec(const QString& sql, QString* output) const
{
    QString message;
    const bool ok = rootExecAt(directory() + QStringLiteral("/sock"), sql, output, &message);
    if (!ok)
        qWarning("private federation server: %s", qPrintable(message));
    return ok;
}

bool FederationServer::waitReady()
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (!isRunning()) {
            error = QStringLiteral("the server ended while starting");
            return false;
        }
        // Failed pings are normal during a start, so their messages are dropped. The time limit is
        // checked only between pings, and a slow last one can run past it.
        if (runTool(QStringLiteral("mariadb-admin"),
                    {QStringLiteral("--no-defaults"), QStringLiteral("--user=root"),
                     QStringLiteral("--socket=") + directory() + QStringLiteral("/sock"), QStringLiteral("ping")},
                    nullptr, nullptr, 10000))
            return true;
        QThread::msleep(100);
    }
    error = QStringLiteral("the server did not answer");
    return false;
}

bool FederationServer::start()
{
    if (isRunning())
        return true;
    if (!folder.isValid()) {
        error = QStringLiteral("no temporary folder");
        return false;
    }
    // Until a load has succeeded the folder is initialised first; afterwards both steps are
    // skipped, which is how the data outlives stop() and start().
    if (!loaded && !runTool(script(), {QStringLiteral("init"), directory()}, nullptr, &error))
        return false;

    // A first start may lose the race for its port; a restart keeps its own.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (!loaded || serverPort == 0)
            serverPort = freeLoopbackPort();
        // An attempt whose program didn't start leaves its object behind; after stop() the pointer
        // is null and this does nothing.
        delete server;
        server = new QProcess();
        // Appending keeps the output of earlier attempts and runs in the same file.
        server->setStandardOutputFile(directory() + QStringLiteral("/server.out"), QIODevice::Append);
        server->setStandardErrorFile(directory() + QStringLiteral("/server.out"), QIODevice::Append);
        server->start(QStringLiteral("mariadbd"),
                      {QStringLiteral("--no-defaults"), QStringLiteral("--user=root"),
                       QStringLiteral("--datadir=") + directory() + QStringLiteral("/data"),
                       QStringLiteral("--tmpdir=") + directory() + QStringLiteral("/tmp"),
                       QStringLiteral("--bind-address=127.0.0.1"), QStringLiteral("--port=") + QString::number(serverPort),
                       QStringLiteral("--socket=") + directory() + QStringLiteral("/sock"),
                       QStringLiteral("--pid-file=") + directory() + QStringLiteral("/pid"),
                       QStringLiteral("--skip-grant-tables=0"), QStringLiteral("--skip-name-resolve"),
                       QStringLiteral("--innodb-buffer-pool-size=16M"),
                       QStringLiteral("--log-error=") + directory() + QStringLiteral("/server.log")});
        if (!server->waitForStarted(10000)) {
            error = server->errorString();
            continue;
        }
        frozen = false;
        if (waitReady())
            break;
        stop();
        // A loaded server can't move to another port, so when it doesn't become ready there is no
        // further attempt. A first start goes round again with a new port.
        if (loaded)
            return false;
    }
    if (!isRunning())
        return false;
    // Loading needs the running server and its port, so it comes after the loop.
    if (!loaded) {
        if (!runTool(script(), {QStringLiteral("load"), directory(), QString::number(serverPort)}, nullptr, &error))
            return false;
        loaded = true;
    }
    return true;
}

void FederationServer::stop()
{
    if (!server)
        return;
    if (server->state() != QProcess::NotRunning) {
        // A stopped process doesn't act on the terminate signal until it is continued, so without
        // the thaw the wait below would run its full 60 seconds and end in a kill.
        if (frozen)
            thaw();
        // Asking first lets the server close its data files in order for a later restart; the kill
        // is the last resort.
        server->terminate();
        if (!server->waitForFinished(60000)) {
            server->kill();
            server->waitForFinished(10000);
        }
    }
    delete server;
    // The null pointer makes isRunning() false and a second stop() harmless.
    server = nullptr;
    frozen = false;
}

bool FederationServer::freeze()
{
    if (!isRunning())
        return false;
    const pid_t pid = static_cast<pid_t>(server->processId());
    // SIGSTOP leaves the server's sockets open, so clients meet silence rather than a refused or
    // closed connection.
    frozen = ::kill(pid, SIGSTOP) == 0;
    if (!frozen)
        return false;
    // The signal takes effect asynchronously: wait until every thread of the
    // server has stopped, or a statement sent now may still be answered.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 5000) {
        bool allStopped = true;
        const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
        for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile stat(tasks.absoluteFilePath(task + QStringLiteral("/stat")));
            // A thread may end between the listing and this open; it has no state left to wait
            // for.
            if (!stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray line = stat.readAll();
            // The state letter follows the thread name, which stands in parentheses and may hold
            // some itself, so the last one counts. In "812 (a) b) S 1" it is at index 9, and index
            // 11 gives "S": not stopped yet.
            const int close = line.lastIndexOf(')');
            if (close < 0 || line.mid(close + 2, 1) != "T")
                allStopped = false;
        }
        if (allStopped)
            return true;
        QThread::msleep(5);
    }
    return true;
}

bool FederationServer::thaw()
{
    if (!isRunning())
        return false;
    const bool ok = ::kill(static_cast<pid_t>(server->processId()), SIGCONT) == 0;
    // The flag stays set when the signal fails, so stop() will try to thaw again.
    if (ok)
        frozen = false;
    return ok;
}
