#ifndef DOWNLOADFIXTURE_H
#define DOWNLOADFIXTURE_H

#include "clocksource.h"
#include "codes.h"
#include "databaselock.h"
#include "databaserows.h"
#include "federationserver.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "progresswidget.h"
#include "query.h"
#include "remotedatabase.h"
#include "scratchdatabase.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "team.h"
#include "waiting.h"

#include <QDir>
#include <QProgressBar>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>
#include <QVector>

// A game downloaded from the federation in use (shared or private server):
// the settings file refreshed from it, the federation's connection, the new
// game file and a progress display whose every value is recorded. On demand
// the replay queue, the handler and the loaded game. Nothing outlives it.
class DownloadFixture
{
public:
    // The date and time of game 1234 and of the games the tests add.
    static QDateTime gameTime() { return QDateTime(QDate(2024, 10, 5), QTime(19, 30)); }

    // Fresh: no games before, and the settings file refreshed from the
    // federation; otherwise the files of an earlier run as they are.
    explicit DownloadFixture(int gameNr, const QDateTime& codeTime = gameTime(), bool fresh = true)
    {
        if (fresh)
            QDir(QStringLiteral("games")).removeRecursively();
        settingsFile = new SettingsDatabase();
        settingsHandler = new SettingsHandler(settingsFile);
        remote = FederationServer::connect();
        if (fresh)
            settingsFile->synchronize(remote);
        accessCode = accessCodeFromTime(gameNr, codeTime);
        file = new GameDatabase(gameNr, accessCode);
        progress = new ProgressWidget();
        if (auto* bar = progress->findChild<QProgressBar*>())
            QObject::connect(bar, &QProgressBar::valueChanged, [this](int value) { values.append(value); });
    }

    ~DownloadFixture()
    {
        delete game;
        delete handler;
        delete waiting;
        if (file)
            drop(file);
        delete progress;
        delete settingsHandler;
        drop(settingsFile);
        drop(remote);
    }

    static void drop(Database* database) { ScratchDatabase::drop(database); }

    QString download() { return file->download(remote, settingsHandler, progress); }

    // The handler of the downloaded game with the replay queue behind it.
    // With storedQueue the statements an earlier run stored are queued
    // first, as the program's start does before it opens a game (whose
    // opening queues the changes still marked in its file).
    GameHandler* open(bool storedQueue = false)
    {
        if (!handler) {
            waiting = new Waiting(remote, settingsHandler, nullptr);
            if (storedQueue) {
                for (WaitingQuery* q : settingsHandler->loadWaitingQueries())
                    waiting->enqueue(q, false);
            }
            handler = new GameHandler(waiting, file, true);
        }
        return handler;
    }

    // Builds the game from its file as the program does when it opens one.
    Game* load()
    {
        open();
        QString home;
        QString visiting;
        int homeClub = 0;
        int visitingClub = 0;
        QString venue;
        QDateTime time;
        handler->loadGameSettings(home, visiting, homeClub, visitingClub, venue, time);
        auto* settings = new Settings(handler->sport);
        settingsHandler->loadSettings(settings, handler->loadLeagueId());
        game = new Game(handler, settings, new Team(home, homeClub, false), new Team(visiting, visitingClub, true),
                        file->getGameNr());
        game->load(settingsHandler);
        return game;
    }

    bool drained(int ms = 60000) const
    {
        QElapsedTimer t;
        t.start();
        while ((waiting->isRunning() || waiting->remaining() > 0) && t.elapsed() < ms)
            QThread::msleep(20);
        return !waiting->isRunning();
    }

    static QVector<QStringList> rows(Database* database, const QString& sql)
    {
        return DatabaseRows::of(database, sql);
    }

    QVector<QStringList> local(const QString& sql)
    {
        const bool wasOpen = file->isOpen();
        file->open();
        const auto result = rows(file, sql);
        if (!wasOpen)
            file->close();
        return result;
    }

    QVector<QStringList> federation(const QString& sql)
    {
        QMutexLocker lock(&DatabaseLock::mutex());
        remote->open();
        return rows(remote, sql);
    }

    SettingsDatabase* settingsFile = nullptr;
    SettingsHandler* settingsHandler = nullptr;
    RemoteDatabase* remote = nullptr;
    GameDatabase* file = nullptr;
    ProgressWidget* progress = nullptr;
    Waiting* waiting = nullptr;
    GameHandler* handler = nullptr;
    Game* game = nullptr;
    QString accessCode;
    QVector<int> values;
};

#endif // DOWNLOADFIXTURE_H
