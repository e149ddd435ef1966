#ifndef GAMEFIXTURE_H
#define GAMEFIXTURE_H

#include "databaselock.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "gamesettingsvalues.h"
#include "installsettings.h"
#include "onlinestate.h"
#include "query.h"
#include "remotedatabase.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QTemporaryDir>

// One open game for the tests: a fresh settings file with the queue, a
// federation that can't be reached (so every queued statement stays in the
// queue tables), the game file and its handler. Nothing of it outlives the
// object, unless it is told to keep the files (for a restart on them).
class GameFixture
{
public:
    // Written as NULL in the expected values of a queued statement.
    static QString null() { return QStringLiteral("<NULL>"); }

    // The installation constants that the access code needs.
    static void writeInstallation(const QTemporaryDir& dir)
    {
        const QString path = dir.filePath(QStringLiteral("tavlon.ini"));
        QFile ini(path);
        if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            ini.write("[codes]\naccessDisplacement=23\n");
            ini.close();
        }
        InstallSettings::setPath(path);
        InstallSettings::reload();
    }

    GameFixture(int gameNr, bool sync, const QString& accessCode = QString(), bool keepFiles = false)
        : keepFiles(keepFiles)
    {
        OnlineState::setForcedOffline(true);
        if (!keepFiles)
            QDir(QStringLiteral("games")).removeRecursively();
        settingsFile = new SettingsDatabase();
        settingsHandler = new SettingsHandler(settingsFile);
        remote = new RemoteDatabase(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("federation"),
                                    QStringLiteral("tavlon"), QString(), 1);
        waiting = new Waiting(remote, settingsHandler, nullptr);
        file = new GameDatabase(gameNr, accessCode.isEmpty() && sync ? QStringLiteral("X") : accessCode);
        handler = new GameHandler(waiting, file, sync);
    }

    ~GameFixture()
    {
        delete handler;
        delete waiting;
        drop(file);
        delete settingsHandler;
        drop(settingsFile);
        drop(remote);
        if (!keepFiles)
            QDir(QStringLiteral("games")).removeRecursively();
    }

    static void drop(Database* database)
    {
        const QString name = database->getConnectionName();
        delete database;
        QSqlDatabase::removeDatabase(name);
    }

    // A calendar row, a venue and both teams, as a new local game has them.
    void createGame(const QString& category = QStringLiteral("NLA"), int sport = 1)
    {
        Settings chosen;
        chosen.setSport(sport);
        GameSettingsValues values;
        values.homeTeam = QStringLiteral("Home");
        values.visitingTeam = QStringLiteral("Visitors");
        values.homeClub = 101;
        values.visitingClub = 102;
        values.category = category;
        values.location = QStringLiteral("Testtown");
        values.dateTime = QDateTime(QDate(2024, 10, 5), QTime(19, 30));
        values.settings = &chosen;
        handler->createGame(&values);
    }

    // The statements in the queue tables, oldest first: text and values, a
    // NULL value as null().
    QVector<QPair<QString, QMap<QString, QString>>> queued() const
    {
        QVector<QPair<QString, QMap<QString, QString>>> result;
        const QList<WaitingQuery*> stored = settingsHandler->loadWaitingQueries();
        for (const WaitingQuery* query : stored) {
            QMap<QString, QString> values;
            for (auto it = query->values.constBegin(); it != query->values.constEnd(); ++it)
                values.insert(it.key(), it.value().isNull() ? null() : it.value().toString());
            result.append({query->query, values});
        }
        qDeleteAll(stored);
        return result;
    }

    // Every row of a statement on the game file, each column as text or null().
    QVector<QMap<QString, QString>> rows(const QString& sql) const
    {
        QVector<QMap<QString, QString>> result;
        Query query(file);
        if (!query.execText(sql))
            return result;
        while (query.next()) {
            QMap<QString, QString> row;
            const QSqlRecord record = query.record();
            for (int i = 0; i < record.count(); ++i)
                row.insert(record.fieldName(i), query.value(i).isNull() ? null() : query.value(i).toString());
            result.append(row);
        }
        return result;
    }

    bool exec(const QString& sql) const
    {
        Query query(file);
        return query.execText(sql);
    }

    bool keepFiles = false;
    SettingsDatabase* settingsFile = nullptr;
    SettingsHandler* settingsHandler = nullptr;
    RemoteDatabase* remote = nullptr;
    Waiting* waiting = nullptr;
    GameDatabase* file = nullptr;
    GameHandler* handler = nullptr;
};

#endif // GAMEFIXTURE_H
