#include "remotedatabase.h"

#include "databaseexception.h"
#include "installsettings.h"

#include <QSqlError>
#include <QSqlQuery>

RemoteDatabase::RemoteDatabase(QNetworkConfigurationManager* network, const QString& host,
                               const QString& databaseName, const QString& user, const QString& password, int port,
                               const QString& caFile)
    : Database(QStringLiteral("QMYSQL"), QStringLiteral("remote")), network(network)
{
    if (host.isEmpty())
        throw DatabaseException(QStringLiteral("The host can't be empty!"), 0);
    if (databaseName.isEmpty())
        throw DatabaseException(QStringLiteral("The database name can't be empty!"), 0);
    if (user.isEmpty())
        throw DatabaseException(QStringLiteral("The user can't be empty!"), 0);
    if (port < 1)
        throw DatabaseException(QStringLiteral("The port has to be more than zero!"), 0);

    this->host = host;
    this->port = port;
    this->databaseName = databaseName;
    this->user = user;
    this->password = password;
    this->caFile = caFile;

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
    return new RemoteDatabase(network, InstallSettings::text(QStringLiteral("federation/host")).trimmed(),
                              InstallSettings::text(QStringLiteral("federation/database")).trimmed(),
                              InstallSettings::text(QStringLiteral("federation/user")).trimmed(),
                              InstallSettings::text(QStringLiteral("federation/password")),
                              InstallSettings::number(QStringLiteral("federation/port"), 3306),
                              InstallSettings::text(QStringLiteral("federation/cafile")).trimmed());
}

RemoteDatabase* RemoteDatabase::copy() const
{
    return new RemoteDatabase(network, host, databaseName, user, password, port, caFile);
}

QString RemoteDatabase::connectOptions() const
{
    const QString seconds = QString::number(timeoutSeconds);
    QString options = QStringLiteral("MYSQL_OPT_RECONNECT=1;MYSQL_OPT_CONNECT_TIMEOUT=") + seconds
                      + QStringLiteral(";MYSQL_OPT_READ_TIMEOUT=") + seconds
                      + QStringLiteral(";MYSQL_OPT_WRITE_TIMEOUT=") + seconds;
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
        throw DatabaseException(name + QStringLiteral(" database: ") + names.lastError().text(), 100);
}
