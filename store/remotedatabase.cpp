/*
 * Sets up a connection to a MySQL server and sorts the errors that come back from it. The
 * constructor checks and stores the parameters and hands them to the Qt connection without opening
 * it; afterOpen() then sets the character set on the opened connection. The driver options are a
 * text built from readTimeout, reconnect and caFile, so a change to one of these counts only once
 * connectOptions() has been applied again, before opening. failureOf() turns an error number into
 * a kind, which tells a lost connection from a refused statement.
 */
#include "remotedatabase.h"

#include "databaseexception.h"
#include "errorcodes.h"
#include "installsettings.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

RemoteDatabase::RemoteDatabase(QNetworkConfigurationManager* network, const QString& host,
                               const QString& databaseName, const QString& user, const QString& password, int port,
                               const QString& caFile)
    : Database(QStringLiteral("QMYSQL"), QStringLiteral("remote")), network(network)
{
    if (host.isEmpty())
        throw DatabaseException(QStringLiteral("The host can't be empty!"), ErrorCode::General);
    if (databaseName.isEmpty())
        throw DatabaseException(QStringLiteral("The database name can't be empty!"), ErrorCode::General);
    if (user.isEmpty())
        throw DatabaseException(QStringLiteral("The user can't be empty!"), ErrorCode::General);
    if (port < 1)
        throw DatabaseException(QStringLiteral("The port has to be more than zero!"), ErrorCode::General);

    this->host = host;
    this->port = port;
    this->databaseName = databaseName;
    this->user = user;
    this->password = password;
    this->caFile = caFile;
    // Has to be set before connectOptions() is called below, which reads it together with caFile.
    readTimeout = InstallSettings::federationReadTimeout();

    db.setHostName(host);
    db.setPort(port);
    db.setDatabaseName(databaseName);
    db.setUserName(user);
    db.setPassword(password);
    db.setConnectOptions(connectOptions());
}

RemoteDatabase::~RemoteDatabase() = default;

RemoteDatabase* RemoteDatabase::fromInstallSettings(QNetworkConfigurationManager* network)
{
    // The caller owns the result. A host, database or user made only of blanks is trimmed to
    // nothing and so fails the constructor's checks; the password is taken as it stands, since
    // blanks may belong to it.
    return new RemoteDatabase(network, InstallSettings::text(QStringLiteral("federation/host")).trimmed(),
                              InstallSettings::text(QStringLiteral("federation/database")).trimmed(),
                              InstallSettings::text(QStringLiteral("federation/user")).trimmed(),
                              InstallSettings::text(QStringLiteral("federation/password")),
                              InstallSettings::number(QStringLiteral("federation/port"), 3306),
                              InstallSettings::text(QStringLiteral("federation/cafile")).trimmed());
}

RemoteDatabase* RemoteDatabase::copy() const
{
    auto* replay = new RemoteDatabase(network, host, databaseName, user, password, port, caFile);
    replay->readTimeout = replayTimeoutSeconds;
    // The replay opens afresh after every failure; the client reconnecting
    // by itself would only wait out a second timeout when a statement is
    // dropped after a lost connection.
    replay->reconnect = false;
    // The constructor has already applied options with the installation's timeout and with
    // reconnecting on. This replaces them with
    // MYSQL_OPT_CONNECT_TIMEOUT=3;MYSQL_OPT_READ_TIMEOUT=3;MYSQL_OPT_WRITE_TIMEOUT=3, followed by
    // SSL_CA when a CA file is named.
    replay->db.setConnectOptions(replay->connectOptions());
    return replay;
}

RemoteDatabase* RemoteDatabase::sibling() const
{
    // The constructor reads the timeout from the installation's settings again, so even a sibling
    // of a replay copy gets the ordinary timeout and reconnects by itself.
    return new RemoteDatabase(network, host, databaseName, user, password, port, caFile);
}

QString RemoteDatabase::connectOptions() const
{
    const QString read = QString::number(readTimeout);
    QString options = (reconnect ? QStringLiteral("MYSQL_OPT_RECONNECT=1;") : QString())
                      + QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=") + QString::number(connectTimeoutSeconds)
                      + QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=") + read + QStringLiteral(";MYSQL_OPT_WRITE_TIMEOUT=")
                      + read;
    if (!caFile.isEmpty())
        options += QStringLiteral(";SSL_CA=") + caFile;
    return options;
}

void RemoteDatabase::afterOpen()
{
    // Without it the server refuses names with characters beyond the basic
    // plane.
    QSqlQuery names(db);
    if (!names.exec(QStringLiteral("SET NAMES utf8mb4")))
        throw DatabaseException(name + QStringLiteral(" database: ") + names.lastError().text(), ErrorCode::CannotOpen);
}

RemoteDatabase::Failure RemoteDatabase::failureOf(const QSqlError& error)
{
    // Client errors of a connection that could not be made or was lost, and
    // the server's own: too many connections, shutting down, connection
    // killed, network read and write errors.
    static const QSet<int> connection{2002, 2003, 2005, 2006, 2012, 2013, 2026, 2055,
                                      1040, 1053, 1077, 1158, 1159, 1160, 1161, 1927};
    static const QSet<int> rights{1044, 1045, 1142, 1143, 1227};
    // Out of range, truncated, too long, incorrect value, NULL where none is
    // allowed, incorrect date or time.
    static const QSet<int> data{1048, 1264, 1265, 1292, 1366, 1406};
    // The number comes as text. An empty or non-numeric one, as in an error that was never set,
    // gives Other, so asking after a success doesn't report an outage. The text 2013 gives
    // Connection, 1406 gives Data, and 1064, which is in none of the sets, gives Other.
    bool ok = false;
    const int number = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return Failure::Other;
    if (connection.contains(number))
        return Failure::Connection;
    if (rights.contains(number))
        return Failure::Rights;
    if (data.contains(number))
        return Failure::Data;
    return Failure::Other;
}

int RemoteDatabase::failureCode(const QSqlError& error)
{
    return failureOf(error) == Failure::Connection ? ErrorCode::NoConnection : ErrorCode::General;
}
