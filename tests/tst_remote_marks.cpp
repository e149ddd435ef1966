#include "clocksource.h"
#include "databaselock.h"
#include "federationserver.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "gamewindow.h"
#include "goal.h"
#include "installsettings.h"
#include "logger.h"
#include "onlinestate.h"
#include "penalty.h"
#include "player.h"
#include "query.h"
#include "remotedatabase.h"
#include "scratchdatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// The marks that queued changes leave in their game file, against a real
// federation: a change reaches it once and in order when the working folder
// moves, when a game file is made anew at its place, when a mark can't be
// cleared and when the queue can't let go of a replayed statement.

namespace {

bool onFile(const QString& path, const QString& sql)
{
    return GameWindow::onFile(path, sql);
}

int countOn(const QString& path, const QString& sql)
{
    return GameWindow::fileValue(path, sql).toInt();
}

// Every change of the game's sheet rows at the federation, in the order it
// was applied: operation, the row's local id and its first licence.
class FederationLog
{
public:
    static bool start(int gameNr)
    {
        const QString filter = QStringLiteral(" FROM DUAL WHERE %1.GameNumber=") + QString::number(gameNr);
        return FederationServer::sharedRootExec(
            QStringLiteral("DELETE FROM federation.v4_Tavlon WHERE GameNumber=%1; DROP TABLE IF EXISTS mark_log; "
                           "CREATE TABLE mark_log (n INT AUTO_INCREMENT PRIMARY KEY, op CHAR(1), tavlonId BIGINT, "
                           "lic INT); DROP TRIGGER IF EXISTS mark_log_i; DROP TRIGGER IF EXISTS mark_log_u; DROP "
                           "TRIGGER IF EXISTS mark_log_d; ")
                .arg(gameNr)
            + QStringLiteral("CREATE TRIGGER mark_log_i AFTER INSERT ON v4_Tavlon FOR EACH ROW INSERT INTO mark_log "
                             "(op, tavlonId, lic) SELECT 'I', NEW.TavlonId, NEW.Licence_A")
            + filter.arg(QStringLiteral("NEW"))
            + QStringLiteral("; CREATE TRIGGER mark_log_u AFTER UPDATE ON v4_Tavlon FOR EACH ROW INSERT INTO "
                             "mark_log (op, tavlonId, lic) SELECT 'U', NEW.TavlonId, NEW.Licence_A")
            + filter.arg(QStringLiteral("NEW"))
            + QStringLiteral("; CREATE TRIGGER mark_log_d AFTER DELETE ON v4_Tavlon FOR EACH ROW INSERT INTO "
                             "mark_log (op, tavlonId, lic) SELECT 'D', OLD.TavlonId, OLD.Licence_A")
            + filter.arg(QStringLiteral("OLD")));
    }

    static void stop()
    {
        FederationServer::sharedRootExec(QStringLiteral("DROP TRIGGER IF EXISTS mark_log_i; DROP TRIGGER IF EXISTS "
                                                        "mark_log_u; DROP TRIGGER IF EXISTS mark_log_d; DROP TABLE "
                                                        "IF EXISTS mark_log"));
    }

    // "I 1 1001", "U 1 1002", ...
    static QStringList read()
    {
        QString out;
        if (!FederationServer::sharedRootExec(QStringLiteral("SELECT op, tavlonId, lic FROM mark_log ORDER BY n"),
                                              &out))
            return {QStringLiteral("the log couldn't be read")};
        QStringList lines;
        for (const QString& line : out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            lines << line.split(QLatin1Char('\t')).join(QLatin1Char(' '));
        return lines;
    }

    // The sheet rows of the game that the federation holds.
    static int rows(int gameNr, int tab)
    {
        QString out;
        FederationServer::sharedRootExec(
            QStringLiteral("SELECT COUNT(*) FROM federation.v4_Tavlon WHERE GameNumber=%1 AND Tab=%2")
                .arg(gameNr)
                .arg(tab),
            &out);
        return out.trimmed().toInt();
    }
};

// The records that the tests write, alive across runs of the program as the
// sheet in memory would be.
class Sheet
{
public:
    Player* player(int licence)
    {
        for (const auto& p : players) {
            if (p->licenseNumber == licence)
                return p.get();
        }
        players.push_back(std::make_unique<Player>(2, licence, licence % 100, true, QStringLiteral("Last"),
                                                   QStringLiteral("First")));
        return players.back().get();
    }

    Goal* goal(int licence)
    {
        goals.push_back(std::make_unique<Goal>(QStringLiteral("EQ"), 600.0f, player(licence), nullptr, nullptr));
        return goals.back().get();
    }

    Penalty* penalty(int licence, const QString& code)
    {
        penalties.push_back(
            std::make_unique<Penalty>(0, 300.0f, player(licence), 120.0f, code, QStringLiteral("Penalty"), false));
        return penalties.back().get();
    }

private:
    std::vector<std::unique_ptr<Player>> players;
    std::vector<std::unique_ptr<Goal>> goals;
    std::vector<std::unique_ptr<Penalty>> penalties;
};

// One run of the program in the current folder: its settings file, the queue
// against the shared federation, and the game when it is opened.
class Run
{
public:
    explicit Run(int gameNr)
        : gameNr(gameNr)
    {
        settingsFile = new SettingsDatabase();
        settings = new SettingsHandler(settingsFile);
        remote = FederationServer::connect();
        waiting = new Waiting(remote, settings, nullptr);
    }

    ~Run()
    {
        closeGame();
        delete waiting;
        delete settings;
        ScratchDatabase::drop(settingsFile);
        FederationServer::drop(remote);
    }

    // Start-up: the statements of earlier runs, oldest first, then the thread.
    void resume()
    {
        for (WaitingQuery* q : settings->loadWaitingQueries())
            waiting->enqueue(q, false);
        waiting->launch();
    }

    // The game file at its place (made when missing) and its handler.
    GameHandler* openGame()
    {
        file = new GameDatabase(gameNr, QStringLiteral("X"));
        handler = new GameHandler(waiting, file, true);
        handler->sport = 1;
        handler->comp = QStringLiteral("NLA");
        return handler;
    }

    void closeGame()
    {
        delete handler;
        handler = nullptr;
        if (file)
            ScratchDatabase::drop(file);
        file = nullptr;
    }

    // The game opened again once its file no longer refuses (the trigger
    // dropped): the marks left applied go from the file and the queue.
    bool reopenedWithout(const QString& trigger)
    {
        const QString path = file->getDatabaseName();
        closeGame();
        if (!onFile(path, QStringLiteral("DROP TRIGGER ") + trigger))
            return false;
        openGame();
        return drained() && countOn(path, QStringLiteral("SELECT COUNT(*) FROM outbox")) == 0
               && count(QStringLiteral("SELECT COUNT(*) FROM applied_marks")) == 0;
    }

    bool drained()
    {
        QElapsedTimer t;
        t.start();
        while (waiting->busy() && t.elapsed() < 30000)
            QTest::qWait(20);
        return !waiting->busy();
    }

    // Statements in the queue tables.
    int stored() { return count(QStringLiteral("SELECT COUNT(*) FROM waiting_query")); }

    int count(const QString& sql)
    {
        QMutexLocker lock(&DatabaseLock::mutex());
        Query count(settingsFile);
        return count.execText(sql) && count.next() ? count.value(0).toInt() : -1;
    }

    bool settingsExec(const QString& sql)
    {
        QMutexLocker lock(&DatabaseLock::mutex());
        Query run(settingsFile);
        const bool done = run.execText(sql);
        if (!done)
            qWarning("%s", qPrintable(run.errorText()));
        return done;
    }

    const int gameNr;
    SettingsDatabase* settingsFile = nullptr;
    SettingsHandler* settings = nullptr;
    RemoteDatabase* remote = nullptr;
    Waiting* waiting = nullptr;
    GameDatabase* file = nullptr;
    GameHandler* handler = nullptr;
};

// Two goals recorded in the game opened: one added and edited, one added
// and deleted; at the federation each change once, as in fourChanges.
void recordFourChanges(Run& run, Sheet& sheet)
{
    GameHandler* h = run.openGame();
    Goal* kept = sheet.goal(1001);
    h->addGoal(kept, false);
    kept->scorer = sheet.player(1002);
    h->editGoal(kept, false);
    Goal* gone = sheet.goal(1003);
    h->addGoal(gone, false);
    h->deleteGoal(gone, false);
}

const QStringList fourChanges{"I 1 1001", "U 1 1002", "I 2 1003", "D 2 1003"};

QString gamePath(int gameNr)
{
    return QDir::current().absoluteFilePath(
        QStringLiteral("games/%1/%2.sqlite").arg(Database::seasonCode(ClockSource::today())).arg(gameNr));
}

bool copyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        if (!QFile::copy(source, target))
            return false;
    }
    return true;
}

// Makes the files of the folder look as an earlier version left them: the
// game file without its identity, the links without identities.
bool makeEarlier(const QString& game)
{
    return onFile(game, QStringLiteral("DROP TABLE file_identity"))
           && onFile(QFileInfo(game).absoluteDir().absoluteFilePath(QStringLiteral("../settings.sqlite")),
                     QStringLiteral("CREATE TABLE old_marks (`qid` INTEGER PRIMARY KEY, `file` TEXT NOT NULL, "
                                    "`mark` INTEGER NOT NULL)"))
           && onFile(QFileInfo(game).absoluteDir().absoluteFilePath(QStringLiteral("../settings.sqlite")),
                     QStringLiteral("INSERT INTO old_marks SELECT qid, file, mark FROM waiting_marks"))
           && onFile(QFileInfo(game).absoluteDir().absoluteFilePath(QStringLiteral("../settings.sqlite")),
                     QStringLiteral("DROP TABLE waiting_marks"))
           && onFile(QFileInfo(game).absoluteDir().absoluteFilePath(QStringLiteral("../settings.sqlite")),
                     QStringLiteral("ALTER TABLE old_marks RENAME TO waiting_marks"))
           && onFile(QFileInfo(game).absoluteDir().absoluteFilePath(QStringLiteral("../settings.sqlite")),
                     QStringLiteral("DROP TABLE applied_marks"));
}

// The shared federation's settings with a replay that keeps its connection
// (and what it holds) for ten minutes after the queue has emptied.
bool keepReplayOn(const QString& path)
{
    QFile source(FederationServer::sharedEnvPath());
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray text = source.readAll();
    text.replace("replayidle=0", "replayidle=600");
    QFile copy(path);
    if (!text.contains("replayidle=600") || !copy.open(QIODevice::WriteOnly) || copy.write(text) != text.size())
        return false;
    copy.close();
    InstallSettings::setPath(path);
    InstallSettings::reload();
    return InstallSettings::replayIdleSeconds() == 600;
}

} // namespace

class RemoteMarksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    QString here;

private slots:
    void initTestCase()
    {
        QVERIFY2(FederationServer::setUpShared(), "the federation fixture is not running");
        here = QDir::currentPath();
    }

    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(dir->path());
    }

    void cleanup()
    {
        QDir::setCurrent(here);
        dir.reset();
        OnlineState::setForcedOffline(false);
        FederationServer::useShared();
        InstallSettings::reload();
        FederationLog::stop();
    }

    // Changes wait in the queue while the working folder is moved or copied
    // elsewhere, and the program runs from there: each arrives once, in
    // order; the marks go in the files there, and a copy left behind keeps
    // its own. A folder of an earlier version, moved the same way, is read
    // once whether the game is opened before or after the replay.
    void folderMovedWhileChangesWait_data()
    {
        QTest::addColumn<bool>("copied");
        QTest::addColumn<bool>("earlier");
        QTest::addColumn<bool>("openedFirst");
        QTest::newRow("moved") << false << false << true;
        QTest::newRow("copied") << true << false << true;
        QTest::newRow("earlier version, opened before the replay") << false << true << true;
        QTest::newRow("earlier version, replayed before the opening") << false << true << false;
    }

    void folderMovedWhileChangesWait()
    {
        QFETCH(bool, copied);
        QFETCH(bool, earlier);
        QFETCH(bool, openedFirst);
        const int game = 9201;
        QVERIFY(FederationLog::start(game));
        Sheet sheet;
        QTemporaryDir first;
        QDir::setCurrent(first.path());
        const QString oldGame = gamePath(game);
        {
            OnlineState::setForcedOffline(true);
            Run run(game);
            recordFourChanges(run, sheet);
            QCOMPARE(run.stored(), 4);
        }
        if (earlier)
            QVERIFY(makeEarlier(oldGame));
        const QString games = dir->filePath(QStringLiteral("games"));
        if (copied)
            QVERIFY(copyFolder(first.filePath(QStringLiteral("games")), games));
        else
            QVERIFY(QDir().rename(first.filePath(QStringLiteral("games")), games));
        QDir::setCurrent(dir->path());
        const QString newGame = gamePath(game);
        {
            Run run(game);
            run.resume();
            if (openedFirst) {
                run.openGame();
                OnlineState::setForcedOffline(false);
                QVERIFY(run.drained());
            } else {
                OnlineState::setForcedOffline(false);
                QVERIFY(run.drained());
                run.openGame();
                QVERIFY(run.drained());
            }
            QCOMPARE(run.stored(), 0);
        }
        const QStringList once = fourChanges;
        QCOMPARE(FederationLog::read(), once);
        QCOMPARE(countOn(newGame, QStringLiteral("SELECT COUNT(*) FROM outbox")), 0);
        if (copied)
            QCOMPARE(countOn(oldGame, QStringLiteral("SELECT COUNT(*) FROM outbox")), 4);
        if (earlier)
            QCOMPARE(countOn(newGame, QStringLiteral("SELECT COUNT(*) FROM file_identity WHERE made=0")), 1);
        // Opened once more, nothing is sent again.
        {
            Run run(game);
            run.resume();
            run.openGame();
            QVERIFY(run.drained());
            QCOMPARE(run.stored(), 0);
        }
        QCOMPARE(FederationLog::read(), once);
    }

    // A game file deleted and made anew at its place (as a download does)
    // while changes of the old file wait, or after the old file's changes
    // were replayed in the same run: the new file's changes are queued and
    // their marks cleared in the new file, each arrives once, and the old
    // statements leave the new file alone.
    void gameMadeAnewAtItsPlace_data()
    {
        QTest::addColumn<bool>("oldChangesWait");
        QTest::newRow("while its old changes wait") << true;
        QTest::newRow("in the same run, the old changes replayed") << false;
    }

    void gameMadeAnewAtItsPlace()
    {
        QFETCH(bool, oldChangesWait);
        const int game = 9202;
        QVERIFY(FederationLog::start(game));
        Sheet sheet;
        const QString path = gamePath(game);
        auto oldChanges = [&](GameHandler* h) {
            Goal* old = sheet.goal(1001);
            h->addGoal(old, false);
            old->scorer = sheet.player(1002);
            h->editGoal(old, false);
        };
        // The download copies the federation's row of the old file; the
        // marks of the new file begin at 1 again.
        auto newChanges = [&](Run& run) {
            GameHandler* h = run.openGame();
            QVERIFY(run.file->getExisted() == false);
            Query copied(run.file);
            QVERIFY(copied.execText(QStringLiteral(
                "INSERT INTO v4_Tavlon (SheetId, Tab, Licence_A) VALUES (1, 1, 1002)")));
            Goal* fresh = sheet.goal(2001);
            h->addGoal(fresh, false);
            QCOMPARE(fresh->sheetId, qint64(2));
            fresh->scorer = sheet.player(2002);
            h->editGoal(fresh, false);
        };
        if (oldChangesWait) {
            {
                OnlineState::setForcedOffline(true);
                Run run(game);
                oldChanges(run.openGame());
            }
            QVERIFY(QFile::remove(path));
            {
                Run run(game);
                run.resume();
                newChanges(run);
                QCOMPARE(run.stored(), 4);
                OnlineState::setForcedOffline(false);
                QVERIFY(run.drained());
                QCOMPARE(run.stored(), 0);
            }
        } else {
            // The replay stays on between the two files, as in steady play.
            QVERIFY(keepReplayOn(dir->filePath(QStringLiteral("env.ini"))));
            Run run(game);
            oldChanges(run.openGame());
            QVERIFY(run.drained());
            run.closeGame();
            QVERIFY(QFile::remove(path));
            newChanges(run);
            QVERIFY(run.drained());
            QCOMPARE(run.stored(), 0);
        }
        const QStringList once{"I 1 1001", "U 1 1002", "I 2 2001", "U 2 2002"};
        QCOMPARE(FederationLog::read(), once);
        QCOMPARE(countOn(path, QStringLiteral("SELECT COUNT(*) FROM outbox")), 0);
        {
            Run run(game);
            run.resume();
            run.openGame();
            QVERIFY(run.drained());
        }
        QCOMPARE(FederationLog::read(), once);
    }

    // The game file is away from its place while its changes are replayed
    // (a drive gone for a moment, the file moved aside) and comes back: each
    // change arrives once, and the next opening clears the marks it kept.
    void gameFileAwayWhileReplayed()
    {
        const int game = 9206;
        QVERIFY(FederationLog::start(game));
        Sheet sheet;
        const QString path = gamePath(game);
        const QString aside = path + QStringLiteral(".aside");
        {
            OnlineState::setForcedOffline(true);
            Run run(game);
            recordFourChanges(run, sheet);
            QCOMPARE(run.stored(), 4);
            run.closeGame();
            QVERIFY(QFile::rename(path, aside));
            OnlineState::setForcedOffline(false);
            QVERIFY(run.drained());
            QCOMPARE(run.stored(), 0);
        }
        QCOMPARE(FederationLog::read(), fourChanges);
        QVERIFY(QFile::rename(aside, path));
        {
            Run run(game);
            run.resume();
            run.openGame();
            QVERIFY(run.drained());
            QCOMPARE(run.stored(), 0);
            QCOMPARE(countOn(path, QStringLiteral("SELECT COUNT(*) FROM outbox")), 0);
            QCOMPARE(run.count(QStringLiteral("SELECT COUNT(*) FROM applied_marks")), 0);
        }
        QCOMPARE(FederationLog::read(), fourChanges);
    }

    // A mark that its game file refuses to give up, for a replayed update:
    // the statement leaves the queue, and no later opening, in this run or
    // the next, queues it again; once the file takes changes again, the next
    // opening clears the mark.
    void markThatCantBeClearedIsNotSentAgain()
    {
        const int game = 9203;
        QVERIFY(FederationLog::start(game));
        Sheet sheet;
        const QString path = gamePath(game);
        Goal* scored = sheet.goal(1001);
        {
            Run run(game);
            GameHandler* h = run.openGame();
            Query refuse(run.file);
            QVERIFY(refuse.execText(QStringLiteral("CREATE TRIGGER refuse BEFORE DELETE ON outbox BEGIN SELECT "
                                                   "RAISE(ABORT, 'disk I/O error'); END")));
            h->addGoal(scored, false);
            scored->scorer = sheet.player(1002);
            h->editGoal(scored, false);
            QVERIFY(run.drained());
            QCOMPARE(run.stored(), 0);
            QCOMPARE(countOn(path, QStringLiteral("SELECT COUNT(*) FROM outbox")), 2);
            run.closeGame();
            run.openGame();
            QVERIFY(run.drained());
            QCOMPARE(run.stored(), 0);
        }
        {
            Run run(game);
            run.resume();
            run.openGame();
            QVERIFY(run.drained());
            QCOMPARE(run.stored(), 0);
            QCOMPARE(FederationLog::read(), (QStringList{"I 1 1001", "U 1 1002"}));
            QCOMPARE(countOn(path, QStringLiteral("SELECT COUNT(*) FROM outbox")), 2);
            QVERIFY(run.reopenedWithout(QStringLiteral("refuse")));
        }
        QCOMPARE(FederationLog::read(), (QStringList{"I 1 1001", "U 1 1002"}));
    }

    // The disk fills up as a replayed update is to leave the queue: its mark
    // can't be cleared nor its rows removed. The queue says why and sends
    // nothing after it until the rows are gone; after a restart nothing
    // comes back, so the older update never lands on the newer one.
    void removalThatFailsWithTheDiskFull()
    {
        const int game = 9204;
        QVERIFY(FederationLog::start(game));
        Sheet sheet;
        const QString path = gamePath(game);
        Goal* scored = sheet.goal(1001);
        {
            Run run(game);
            GameHandler* h = run.openGame();
            OnlineState::setForcedOffline(true);
            h->addGoal(scored, false);
            for (int licence : {1002, 1003}) {
                scored->scorer = sheet.player(licence);
                h->editGoal(scored, false);
            }
            QCOMPARE(run.stored(), 3);
            const QString full = QStringLiteral("RAISE(ABORT, 'database or disk is full'); END");
            QVERIFY(run.settingsExec(QStringLiteral("CREATE TRIGGER full BEFORE DELETE ON waiting_query WHEN "
                                                    "OLD.id=2 BEGIN SELECT ")
                                     + full));
            Query refuse(run.file);
            QVERIFY(refuse.execText(QStringLiteral("CREATE TRIGGER full BEFORE DELETE ON outbox WHEN OLD.id=2 "
                                                   "BEGIN SELECT ")
                                    + full));
            OnlineState::setForcedOffline(false);
            QTRY_VERIFY_WITH_TIMEOUT(run.waiting->problem().contains(QStringLiteral("disk is full"))
                                         || !run.waiting->busy(),
                                     20000);
            QTest::qWait(1500);
            QCOMPARE(FederationLog::read(), (QStringList{"I 1 1001", "U 1 1002"}));
            QVERIFY(run.waiting->busy());
            QVERIFY2(run.waiting->problem().contains(QStringLiteral("disk is full")),
                     qPrintable(run.waiting->problem()));
            QVERIFY(run.settingsExec(QStringLiteral("DROP TRIGGER full")));
            QVERIFY(run.drained());
            QCOMPARE(run.waiting->problem(), QString());
            QCOMPARE(run.stored(), 0);
        }
        {
            Run run(game);
            run.resume();
            run.openGame();
            QVERIFY(run.drained());
            // The mark the file refused is known as applied.
            QCOMPARE(countOn(path, QStringLiteral("SELECT id FROM outbox")), 2);
            QVERIFY(run.reopenedWithout(QStringLiteral("full")));
        }
        QCOMPARE(FederationLog::read(), (QStringList{"I 1 1001", "U 1 1002", "U 1 1003"}));
    }

    // A penalty deleted goes from the game file and the federation, with a
    // code or without one.
    void penaltyDeletedWithOrWithoutACode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("without a code") << QString();
        QTest::newRow("with a code") << QStringLiteral("HOOK");
    }

    void penaltyDeletedWithOrWithoutACode()
    {
        QFETCH(QString, code);
        const int game = 9205;
        QVERIFY(FederationLog::start(game));
        Sheet sheet;
        const QString path = gamePath(game);
        {
            Run run(game);
            GameHandler* h = run.openGame();
            Penalty* kept = sheet.penalty(1001, code);
            h->addPenalty(kept, false);
            Penalty* gone = sheet.penalty(1002, code);
            h->addPenalty(gone, false);
            h->deletePenalty(gone, false);
            QVERIFY(run.drained());
            QCOMPARE(run.stored(), 0);
        }
        QCOMPARE(countOn(path, QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon WHERE Tab=2")), 1);
        QCOMPARE(countOn(path, QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon WHERE Tab=2 AND Licence_A=1001")), 1);
        QCOMPARE(FederationLog::rows(game, 2), 1);
        QCOMPARE(FederationLog::read(), (QStringList{"I 1 1001", "I 2 1002", "D 2 1002"}));
    }
};

QTEST_MAIN(RemoteMarksTest)

#include "tst_remote_marks.moc"
