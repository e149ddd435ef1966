#include "databaselock.h"
#include "federationserver.h"
#include "installsettings.h"
#include "logger.h"
#include "onlinestate.h"
#include "query.h"
#include "queueprogram.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "statusdialog.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <atomic>
#include <memory>
#include <thread>

// The queue against a real MariaDB: order, blocking, restarts, outages and a
// program killed while it queues and replays.

namespace {

using Program = QueueProgram;
const auto goal = &QueueProgram::goal;
const auto arrived = &QueueProgram::arrived;
const auto expected = &QueueProgram::expected;

// How often the log file of this run holds the text.
int logged(const QString& text)
{
    QFile file(Logger::instance()->fileName());
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QString::fromUtf8(file.readAll()).count(text);
}

void clearGame(int gameNr)
{
    QVERIFY(FederationServer::sharedRootExec(
        QStringLiteral("DELETE FROM federation.v4_Tavlon WHERE GameNumber=%1").arg(gameNr)));
}

// The killed program of killedWhileQueueing: adds statements, replaying as it
// goes, and says which ones were accepted.
int child(int gameNr, int count)
{
    FederationServer::useShared();
    Program program;
    QTextStream out(stdout);
    for (int i = 1; i <= count; ++i) {
        program.waiting->addQuery(goal(gameNr, 1000 + i, i), true);
        out << "queued " << i << Qt::endl;
    }
    program.drained();
    return 0;
}

// The killed program of killedWhileReplaying: replays the queue it finds
// in its folder.
int replayingChild()
{
    FederationServer::useShared();
    Program program;
    for (WaitingQuery* q : program.handler->loadWaitingQueries())
        program.waiting->enqueue(q, false);
    QTextStream(stdout) << "resumed" << Qt::endl;
    program.waiting->launch();
    program.drained(60000);
    return 0;
}

} // namespace

class RemoteQueueTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(FederationServer::setUpShared(), "the federation fixture is not running");
    }

    void init() { QDir(QStringLiteral("games")).removeRecursively(); }
    void cleanup()
    {
        OnlineState::setForcedOffline(false);
        FederationServer::useShared();
    }

    // In the order added, once each; then the tables are empty and the next
    // statement is row 1 again.
    void orderKeptAndTablesEmptied()
    {
        const int game = 9101;
        clearGame(game);
        Program program;
        for (int i = 1; i <= 5; ++i)
            program.waiting->addQuery(goal(game, 1000 + i, i), true);
        QVERIFY(program.drained());
        QCOMPARE(arrived(game), expected(1, 5));
        QCOMPARE(program.stored(), 0);
        auto* next = goal(game, 1, 99);
        OnlineState::setForcedOffline(true);
        program.waiting->addQuery(next, false);
        QCOMPARE(next->sheetId, qint64(1));
    }

    // A statement the federation refuses holds back the ones behind it.
    void refusedStatementBlocksTheQueue()
    {
        const int game = 9102;
        clearGame(game);
        Program program;
        program.waiting->addQuery(goal(game, 1001, 1), true);
        program.waiting->addQuery(goal(game, 1002, 2), true);
        // The account may not write the league table.
        program.waiting->addQuery(new WaitingQuery(QStringLiteral("UPDATE v2_leagues SET info='x' WHERE id=:id"),
                                                   {{QStringLiteral(":id"), 1}}),
                                  true);
        StatusDialog dialog(QStringLiteral("Checking for updates"));
        QObject::connect(program.waiting, &Waiting::problemChanged, &dialog, &StatusDialog::setQueueNotice);
        program.waiting->addQuery(goal(game, 1003, 3), true);
        QTest::qWait(2500);
        QVERIFY(program.waiting->isRunning());
        QCOMPARE(program.waiting->remaining(), 1);
        QCOMPARE(arrived(game), expected(1, 2));
        // The two that arrived have left the file; the refused one and the
        // one behind it wait there.
        QCOMPARE(program.stored(), 2);
        // Why, in the server's words: logged once, shown in the dialog.
        const QString denied = QStringLiteral("UPDATE command denied");
        QVERIFY2(program.waiting->problem().contains(denied), qPrintable(program.waiting->problem()));
        QTRY_VERIFY(dialog.queueNotice().contains(denied));
        QCOMPARE(logged(denied), 1);
    }

    // A statement that the federation refuses for its values, which no retry
    // can fix, is set aside whole with the server's reason, the user is told,
    // and the statements behind it go on; sent at once or after a restart
    // (when every value comes back as text).
    void refusedForItsValuesIsSetAside_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("online") << false;
        QTest::newRow("after a restart") << true;
    }

    void refusedForItsValuesIsSetAside()
    {
        QFETCH(bool, restart);
        const int game = 9110;
        clearGame(game);
        const QString penaltyText = QStringLiteral(
            "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
            "`Licence_A`, `Duration`, `TavlonId`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, "
            ":lic, :duration, :sheetId)");
        auto penalty = [&](qint64 id, const QString& code, const QVariant& duration) {
            QMap<QString, QVariant> values = QueueProgram::goalValues(game, 2000 + int(id), id);
            values.insert(QStringLiteral(":tab"), 2);
            values.insert(QStringLiteral(":code"), code);
            values.insert(QStringLiteral(":duration"), duration);
            return new WaitingQuery(penaltyText, values);
        };
        const QList<WaitingQuery*> statements{goal(game, 1001, 1), penalty(2, QStringLiteral("TOOLONG"), 2),
                                              goal(game, 1003, 3), penalty(4, QStringLiteral("HOOK"), 60000),
                                              penalty(5, QStringLiteral("HOOK"), QStringLiteral("nan")),
                                              goal(game, 1006, 6)};
        auto program = std::make_unique<Program>();
        if (restart) {
            OnlineState::setForcedOffline(true);
            for (WaitingQuery* q : statements)
                program->waiting->addQuery(q, false);
            program = std::make_unique<Program>();
            OnlineState::setForcedOffline(false);
        }
        StatusDialog dialog(QStringLiteral("Checking for updates"));
        QObject::connect(program->waiting, &Waiting::statementRefused, &dialog, &StatusDialog::setQueueNotice);
        QSignalSpy told(program->waiting, &Waiting::statementRefused);
        if (restart) {
            program->resume();
        } else {
            for (WaitingQuery* q : statements)
                program->waiting->addQuery(q, true);
        }
        QVERIFY(program->drained());
        QCOMPARE(arrived(game), (QVector<QPair<int, qint64>>{{1001, 1}, {1003, 3}, {1006, 6}}));
        QCOMPARE(program->stored(), 0);
        QCOMPARE(told.count(), 3);
        QTRY_VERIFY(dialog.queueNotice().contains(QStringLiteral("set aside")));
        QCOMPARE(program->waiting->problem(), QString());

        // Kept whole: the statement as queued, every value, the reason.
        QMutexLocker lock(&DatabaseLock::mutex());
        Query refused(program->file);
        QVERIFY(refused.execText(QStringLiteral("SELECT `id`, `query`, `error` FROM `waiting_refused` ORDER BY `id`")));
        QStringList errors;
        while (refused.next()) {
            QCOMPARE(Waiting::decodeText(refused.value(1).toString()), penaltyText);
            errors << refused.value(2).toString();
            Query values(program->file);
            values.prepare(QStringLiteral("SELECT COUNT(*) FROM `waiting_refused_values` WHERE `rid`=:rid"));
            values.bindValue(QStringLiteral(":rid"), refused.value(0));
            QVERIFY(values.exec() && values.next());
            QCOMPARE(values.value(0).toInt(), 11);
        }
        QCOMPARE(errors.size(), 3);
        QVERIFY2(errors.at(0).contains(QStringLiteral("Data too long")), qPrintable(errors.at(0)));
        QVERIFY2(errors.at(1).contains(QStringLiteral("Out of range")), qPrintable(errors.at(1)));
        QVERIFY2(errors.at(2).contains(QStringLiteral("Incorrect decimal value"))
                     || errors.at(2).contains(QStringLiteral("truncated")),
                 qPrintable(errors.at(2)));
    }

    // However the thread was started, a statement added while it replays
    // neither waits for the run to end nor is lost.
    void startedEitherWay_data()
    {
        QTest::addColumn<bool>("fromOutside");
        QTest::newRow("launch") << false;
        QTest::newRow("stop flag cleared, then started") << true;
    }

    void startedEitherWay()
    {
        QFETCH(bool, fromOutside);
        const int game = 9109;
        clearGame(game);
        Program program;
        // Offline, the run retries its first statement and never ends.
        OnlineState::setForcedOffline(true);
        program.waiting->addQuery(goal(game, 1001, 1), false);
        if (fromOutside) {
            program.waiting->stop = false;
            program.waiting->start(QThread::InheritPriority);
        } else {
            program.waiting->launch();
        }
        std::atomic<bool> added{false};
        std::thread caller([&] {
            program.waiting->addQuery(goal(game, 1002, 2), true);
            added = true;
        });
        QElapsedTimer t;
        t.start();
        while (!added && t.elapsed() < 5000)
            QThread::msleep(10);
        // A caller stuck in addQuery cannot be freed: the program is frozen.
        if (!added)
            qFatal("addQuery still waits after 5 s: the queue is deadlocked");
        caller.join();
        OnlineState::setForcedOffline(false);
        QVERIFY(program.drained());
        QCOMPARE(arrived(game), expected(1, 2));
        QCOMPARE(program.stored(), 0);
    }

    // Queued offline, program closed; the next run replays and removes them.
    void restartReplaysStoredStatements()
    {
        const int game = 9103;
        clearGame(game);
        {
            OnlineState::setForcedOffline(true);
            Program first;
            for (int i = 1; i <= 3; ++i)
                first.waiting->addQuery(goal(game, 1000 + i, i), true);
            QTest::qWait(300);
            QCOMPARE(first.stored(), 3);
        }
        OnlineState::setForcedOffline(false);
        Program second;
        second.resume();
        QVERIFY(second.drained());
        QCOMPARE(arrived(game), expected(1, 3));
        QCOMPARE(second.stored(), 0);
    }

    // Closing the program in the middle of a backlog: what has arrived has
    // left the file, what has not is still there, and the next run sends the
    // rest once, each with its own values; the values of what has arrived go
    // when the queue is empty.
    void closingInTheMiddleOfABacklog()
    {
        const int game = 9108;
        clearGame(game);
        constexpr int total = 600;
        {
            Program first;
            OnlineState::setForcedOffline(true);
            for (int i = 1; i <= total; ++i)
                first.waiting->addQuery(goal(game, 1000 + i, i), false);
            OnlineState::setForcedOffline(false);
            first.waiting->launch();
            QTRY_VERIFY(first.waiting->remaining() < total - 40);
            delete first.waiting;
            first.waiting = nullptr;
            const int sent = arrived(game).size();
            QVERIFY(sent > 0 && sent < total);
            QCOMPARE(first.stored(), total - sent);
        }
        Program second;
        second.resume();
        QVERIFY(second.drained());
        QCOMPARE(arrived(game), expected(1, total));
        for (const char* table : {"waiting_query", "waiting_values", "waiting_inflight", "waiting_marks"})
            QCOMPARE(second.count(QLatin1String(table)), 0);
    }

    // Statements added just as the thread finds the queue empty and ends are
    // still replayed in this run.
    void burstsWhileTheThreadEnds()
    {
        const int game = 9104;
        clearGame(game);
        Program program;
        int next = 1;
        auto* random = QRandomGenerator::global();
        for (int burst = 0; burst < 60; ++burst) {
            const int size = 1 + random->bounded(3);
            for (int i = 0; i < size; ++i, ++next)
                program.waiting->addQuery(goal(game, 1000 + next, next), true);
            QThread::usleep(random->bounded(15000));
        }
        QVERIFY(program.drained());
        QCOMPARE(arrived(game), expected(1, next - 1));
        QCOMPARE(program.stored(), 0);
    }

    // An insert that reached the federation before its removal from the
    // queue was lost is not applied again; one that did not reach it is.
    // When the marks cannot be read, every insert is looked up first.
    void inFlightInsertIsNotRepeated_data()
    {
        QTest::addColumn<bool>("marksReadable");
        QTest::newRow("marks read back") << true;
        QTest::newRow("marks unreadable") << false;
    }

    void inFlightInsertIsNotRepeated()
    {
        QFETCH(bool, marksReadable);
        const int game = 9105;
        clearGame(game);
        QDir(QStringLiteral("games")).removeRecursively();
        {
            OnlineState::setForcedOffline(true);
            Program first;
            first.waiting->addQuery(goal(game, 1001, 1), false);
            first.waiting->addQuery(goal(game, 1002, 2), false);
            QMutexLocker lock(&DatabaseLock::mutex());
            Query mark(first.file);
            if (marksReadable) {
                QVERIFY(mark.execText(QStringLiteral("INSERT INTO waiting_inflight (qid) VALUES (1), (2)")));
            } else {
                // A table that exists but cannot be read or written.
                QVERIFY(mark.execText(QStringLiteral("DROP TABLE waiting_inflight")));
                QVERIFY(mark.execText(QStringLiteral("CREATE VIEW waiting_inflight AS SELECT qid FROM teamCodes")));
            }
        }
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("INSERT INTO federation.v4_Tavlon (Sport, Season, GameNumber, Comp, Team, Tab, CodeId, "
                           "Time, Licence_A, TavlonId) VALUES (1, %1, %2, 'NLA', 1, 1, 'EQ', '00:12:34', 1001, 1)")
                .arg(QString::fromLatin1(QueueProgram::season))
                .arg(game)));
        OnlineState::setForcedOffline(false);
        Program second;
        second.resume();
        QVERIFY(second.drained(10000));
        QCOMPARE(arrived(game), expected(1, 2));
    }

    // A sheet insert queued again from a game file after a kill may have
    // been replayed already: it is looked up first, whether the replay is
    // busy with a backlog when it comes or meets it after a restart.
    void insertQueuedForALookUpIsNotRepeated_data()
    {
        QTest::addColumn<bool>("restart");
        QTest::newRow("behind a backlog") << false;
        QTest::newRow("after a restart") << true;
    }

    void insertQueuedForALookUpIsNotRepeated()
    {
        QFETCH(bool, restart);
        const int game = 9106;
        const int again = 40;
        clearGame(game);
        QDir(QStringLiteral("games")).removeRecursively();
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("INSERT INTO federation.v4_Tavlon (Sport, Season, GameNumber, Comp, Team, Tab, CodeId, "
                           "Time, Licence_A, TavlonId) VALUES (1, %1, %2, 'NLA', 1, 1, 'EQ', '00:12:34', %3, %4)")
                .arg(QString::fromLatin1(QueueProgram::season))
                .arg(game)
                .arg(1000 + again)
                .arg(again)));
        auto queueAll = [game](Program& program, bool start) {
            for (int i = 1; i <= again + 1; ++i) {
                WaitingQuery* next = goal(game, 1000 + i, i);
                next->lookUpFirst = i == again;
                program.waiting->addQuery(next, start);
            }
        };
        if (restart) {
            {
                OnlineState::setForcedOffline(true);
                Program first;
                queueAll(first, false);
            }
            OnlineState::setForcedOffline(false);
            Program second;
            second.resume();
            QVERIFY(second.drained(20000));
        } else {
            Program program;
            queueAll(program, true);
            QVERIFY(program.drained(20000));
        }
        QVector<QPair<int, qint64>> rows = expected(1, again + 1);
        // The row that was there before the queue ran comes first.
        rows.move(again - 1, 0);
        QCOMPARE(arrived(game), rows);
    }

    // The federation goes away in the middle of the replay and comes back:
    // everything arrives, in order, once.
    void serverOutageLosesNothing()
    {
        FederationServer server;
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        server.use();
        const int game = 9106;
        {
            Program program;
            for (int i = 1; i <= 30; ++i)
                program.waiting->addQuery(goal(game, 1000 + i, i), true);
            QTest::qWait(30);
            server.stop();
            for (int i = 31; i <= 60; ++i)
                program.waiting->addQuery(goal(game, 1000 + i, i), true);
            QTest::qWait(1500);
            QVERIFY(program.waiting->isRunning());
            QVERIFY2(server.start(), qPrintable(server.lastError()));
            QVERIFY(program.drained(60000));
            QCOMPARE(program.stored(), 0);
            QCOMPARE(arrived(game), expected(1, 60));
        }
        FederationServer::useShared();
    }

    // Shut-down while the federation has stopped answering in the middle of
    // a statement: over within one replay timeout, the statement in hand
    // back at the head of the queue with its rows kept, and the next run
    // sends everything once.
    void shutDownAgainstAFrozenServer()
    {
        FederationServer server;
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        server.use();
        const int game = 9111;
        constexpr int total = 300;
        qint64 ms = 0;
        int left = -1;
        int kept = -2;
        {
            Program program;
            OnlineState::setForcedOffline(true);
            for (int i = 1; i <= total; ++i)
                program.waiting->addQuery(goal(game, 1000 + i, i), false);
            OnlineState::setForcedOffline(false);
            program.waiting->launch();
            QTRY_VERIFY(program.waiting->remaining() < total - 10);
            QVERIFY(server.freeze());
            QThread::msleep(300);
            QElapsedTimer t;
            t.start();
            // What the destructor does.
            program.waiting->stop = true;
            program.waiting->wait();
            ms = t.elapsed();
            left = program.waiting->remaining();
            kept = program.stored();
            QVERIFY(server.thaw());
        }
        QVERIFY2(ms < RemoteDatabase::replayTimeoutSeconds * 1000 + 1000, qPrintable(QString::number(ms)));
        QCOMPARE(kept, left);
        {
            Program next;
            next.resume();
            QVERIFY(next.drained(60000));
        }
        QCOMPARE(arrived(game), expected(1, total));
        FederationServer::useShared();
    }

    // Changes of steady play, one at a time, share the replay's connection;
    // once the idle time has passed without a change it is closed and the
    // thread ends.
    void idleReplayKeepsItsConnection()
    {
        FederationServer server;
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QVERIFY(server.useWithReplayIdle(2));
        const int game = 9113;
        auto connections = [&] {
            QString out;
            return server.rootExec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Connections'"), &out)
                       ? out.section(QLatin1Char('\t'), 1).trimmed().toInt()
                       : -1;
        };
        auto replaying = [&] {
            QString out;
            return server.rootExec(
                       QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER='tavlon'"), &out)
                       ? out.trimmed().toInt()
                       : -1;
        };
        {
            Program program;
            const int before = connections();
            QVERIFY(before > 0);
            for (int i = 1; i <= 5; ++i) {
                program.waiting->addQuery(goal(game, 1000 + i, i), true);
                QTRY_VERIFY(!program.waiting->busy());
            }
            QVERIFY(program.waiting->isRunning());
            // The replay's one connection, and the look at the counter.
            QCOMPARE(connections() - before, 2);
            QCOMPARE(replaying(), 1);
            QTRY_VERIFY_WITH_TIMEOUT(!program.waiting->isRunning(), 15000);
            QTRY_COMPARE(replaying(), 0);
            QCOMPARE(program.stored(), 0);
            QCOMPARE(arrived(game), expected(1, 5));
        }
        FederationServer::useShared();
    }

    // Shut-down while the replay idles with its connection open does not
    // wait out the idle time.
    void shutDownWhileIdle()
    {
        FederationServer server;
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        QVERIFY(server.useWithReplayIdle(600));
        qint64 ms = -1;
        {
            Program program;
            program.waiting->addQuery(goal(9114, 1001, 1), true);
            QTRY_VERIFY(!program.waiting->busy());
            QVERIFY(program.waiting->isRunning());
            QElapsedTimer t;
            t.start();
            delete program.waiting;
            program.waiting = nullptr;
            ms = t.elapsed();
            QCOMPARE(program.stored(), 0);
        }
        QVERIFY2(ms < 10000, qPrintable(QString::number(ms)));
        FederationServer::useShared();
    }

    // A program killed again and again while it replays, every change that
    // reaches the federation written down there by a trigger: no statement
    // is applied twice, but for the one in flight at a kill (an update; a
    // sheet insert in flight is looked up before it is sent again).
    void killedWhileReplaying()
    {
        const int game = 9112;
        clearGame(game);
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral(
            "DROP TABLE IF EXISTS replay_log; CREATE TABLE replay_log (n INT AUTO_INCREMENT PRIMARY KEY, op CHAR(1), "
            "tavlonId BIGINT, licB INT); DROP TRIGGER IF EXISTS replay_log_insert; DROP TRIGGER IF EXISTS "
            "replay_log_update; CREATE TRIGGER replay_log_insert AFTER INSERT ON v4_Tavlon FOR EACH ROW INSERT INTO "
            "replay_log (op, tavlonId, licB) SELECT 'I', NEW.TavlonId, NEW.Licence_B FROM DUAL WHERE "
            "NEW.GameNumber=9112; CREATE TRIGGER replay_log_update AFTER UPDATE ON v4_Tavlon FOR EACH ROW INSERT "
            "INTO replay_log (op, tavlonId, licB) SELECT 'U', NEW.TavlonId, NEW.Licence_B FROM DUAL WHERE "
            "NEW.GameNumber=9112")));
        QTemporaryDir dir;
        const QString here = QDir::currentPath();
        constexpr int goals = 200;
        QDir::setCurrent(dir.path());
        {
            OnlineState::setForcedOffline(true);
            Program first;
            for (int i = 1; i <= goals; ++i) {
                first.waiting->addQuery(goal(game, 1000 + i, i), false);
                QMap<QString, QVariant> values = QueueProgram::goalValues(game, 1000 + i, i);
                values.insert(QStringLiteral(":licB"), i);
                first.waiting->addQuery(
                    new WaitingQuery(QStringLiteral("UPDATE `v4_Tavlon` SET `Licence_B`=:licB WHERE `Season`=:season "
                                                    "AND `GameNumber`=:gameNr AND `TavlonId`=:sheetId"),
                                     values),
                    false);
            }
            OnlineState::setForcedOffline(false);
        }
        QDir::setCurrent(here);

        int kills = 0;
        auto* random = QRandomGenerator::global();
        for (int round = 0; round < 4; ++round) {
            QProcess child;
            child.setWorkingDirectory(dir.path());
            child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--replay")});
            QVERIFY(child.waitForStarted());
            QByteArray said;
            while (!said.contains("resumed") && child.state() == QProcess::Running) {
                child.waitForReadyRead(5000);
                said += child.readAllStandardOutput();
            }
            if (child.waitForFinished(30 + random->bounded(400)))
                break; // replayed everything before the kill
            ::kill(pid_t(child.processId()), SIGKILL);
            child.waitForFinished();
            ++kills;
        }
        QDir::setCurrent(dir.path());
        {
            Program last;
            last.resume();
            QVERIFY(last.drained(60000));
        }
        QDir::setCurrent(here);

        QString log;
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("SELECT op, tavlonId, licB FROM replay_log ORDER BY n; DROP TRIGGER replay_log_insert; "
                           "DROP TRIGGER replay_log_update; DROP TABLE replay_log"),
            &log));
        QMap<QString, int> applied;
        for (const QString& line : log.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            ++applied[line.section(QLatin1Char('\t'), 0, 1)];
        QStringList twice;
        for (int i = 1; i <= goals; ++i) {
            const QString insert = QStringLiteral("I\t%1").arg(i);
            const QString update = QStringLiteral("U\t%1").arg(i);
            QCOMPARE(applied.value(insert), 1);
            QVERIFY2(applied.value(update) >= 1 && applied.value(update) <= 2, qPrintable(update));
            if (applied.value(update) == 2)
                twice << QString::number(i);
        }
        QVERIFY2(twice.size() <= kills, qPrintable(QStringLiteral("%1 kills, applied twice: %2")
                                                        .arg(kills)
                                                        .arg(twice.join(QLatin1Char(' ')))));
        QCOMPARE(arrived(game), expected(1, goals));
    }

    // A program killed at a random moment while it queues and replays: after
    // the restart every statement it had accepted arrives once, and nothing
    // arrives twice.
    void killedWhileQueueing()
    {
        const int game = 9107;
        clearGame(game);
        QTemporaryDir dir;
        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.setProcessChannelMode(QProcess::SeparateChannels);
        program.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--child"), QString::number(game), QStringLiteral("400")});
        QVERIFY(program.waitForStarted());
        const int killAt = 20 + QRandomGenerator::global()->bounded(300);
        int acknowledged = 0;
        QByteArray pending;
        auto readAcknowledged = [&] {
            pending += program.readAllStandardOutput();
            while (pending.contains('\n')) {
                const int end = pending.indexOf('\n');
                if (pending.left(end).startsWith("queued "))
                    acknowledged = pending.mid(7, end - 7).toInt();
                pending.remove(0, end + 1);
            }
        };
        while (acknowledged < killAt && program.state() == QProcess::Running) {
            program.waitForReadyRead(5000);
            readAcknowledged();
        }
        ::kill(pid_t(program.processId()), SIGKILL);
        program.waitForFinished();
        // What it had said before it died counts as accepted too.
        readAcknowledged();
        QVERIFY(acknowledged >= killAt);

        const QString here = QDir::currentPath();
        QDir::setCurrent(dir.path());
        {
            Program restarted;
            restarted.resume();
            QVERIFY(restarted.drained());
        }
        QDir::setCurrent(here);
        const QVector<QPair<int, qint64>> rows = arrived(game);
        // Every accepted statement, in order, once; at most the one being
        // added when the kill came may follow.
        QVERIFY2(rows.size() == acknowledged || rows.size() == acknowledged + 1,
                 qPrintable(QStringLiteral("%1 rows for %2 accepted").arg(rows.size()).arg(acknowledged)));
        QCOMPARE(rows.mid(0, acknowledged), expected(1, acknowledged));
        if (rows.size() > acknowledged)
            QCOMPARE(rows.last(), (QPair<int, qint64>(1000 + acknowledged + 1, acknowledged + 1)));
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc == 2 && QByteArray(argv[1]) == "--replay") {
        Logger::instance();
        return replayingChild();
    }
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        Logger::instance();
        return child(QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt());
    }
    RemoteQueueTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remote_queue.moc"
