/*
 * Plays one scripted game through the game, handler and queue classes, then compares the local
 * file's sheet and calendar rows with those on the server. The executable has three roles, chosen
 * in main: the Qt Test run, a child that plays offline until it is killed, and a resumed program
 * that sends what the child left queued. The parent passes the other two the server's settings
 * path and shares a working directory with them, so they find the same game file. The child
 * reports on standard output, and the resumed program answers with its exit code. Server state
 * carries over between cases, so a case that stops the server has to start it again.
 */
#include "databaseexception.h"
#include "downloadfixture.h"
#include "goal.h"
#include "goaliechange.h"
#include "installsettings.h"
#include "logger.h"
#include "official.h"
#include "penalty.h"
#include "player.h"
#include "referee.h"
#include "signature.h"
#include "teammember.h"
#include "timeout.h"
#include "waitingquery.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>

// The whole road against a private federation server: download, a game
// played at the rink, the replay, and a program killed while offline.

namespace {
const int game = 1234;
// Exists only after initTestCase has copied the calendar row of 1234. It starts without sheet
// rows, so the rows counted in the killed run all come from play.
const int offlineGame = 1235;

// The order matters beyond the query text: both sheet readers put an id in front, which places
// Time_Out at index 10, and killedOfflineProgramCatchesUp removes that field by its index.
const QString sheetColumns = QStringLiteral(
    "Sport, Season, GameNumber, Comp, Team, Tab, CodeId, Time, Time_In, Time_Out, Licence_A, Licence_B, Licence_C, "
    "Duration");
const QString calendarColumns = QStringLiteral(
    "TeamHome, TeamVisit, ScoreH_P1, ScoreH_P2, ScoreH_P3, ScoreH_P4, ScoreV_P1, ScoreV_P2, ScoreV_P3, ScoreV_P4, "
    "score_home, score_visit, end, spectators, GameStart, GameEnd, RefereeA, RefereeB, LinesmanA, LinesmanB, "
    "GoalJudgeA, GoalJudgeB, SupervisorA, SupervisorB, OfficialScorer, TimeKeeper, PenaltyOfficialA, "
    "PenaltyOfficialB");

// The fixed time belongs to one process, so child and resume each set it again for themselves.
void fixClock()
{
    ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(19, 25, 10)));
}

// Step by step what the secretary records; after each step `done` hears
// how many synchronised sheet rows the file holds.
void play(DownloadFixture& f, const std::function<void(int)>& done)
{
    // There are nineteen steps, counting one for each goalie in the loop. The killed run relies on
    // their positions: step 5 starts the game and step 17 ends it. Adding, removing or moving a
    // step means adjusting those numbers and the range of the random kill.
    Game* g = f.game;
    GameHandler* h = f.handler;
    Team* home = g->teamA;
    Team* visitors = g->teamB;
    // IS NOT also counts rows whose NoSync is NULL, which <> 1 would drop. An empty result falls
    // through both value(0) calls to an empty text and counts as 0.
    auto rows = [&f] {
        return f.local(QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon WHERE NoSync IS NOT 1")).value(0).value(0).toInt();
    };
    // The report comes after the action has returned, so a reported step is one whose calls are
    // complete. The actions run at once, which is why capturing locals by reference is sound here.
    auto step = [&](const std::function<void()>& action) {
        action();
        done(rows());
    };

    step([&] {
        // For a new entry the game or team object takes it first, then the handler is given the
        // same object.
        auto* manager = new TeamMember(5, 5, QStringLiteral("Other"), QStringLiteral("Club"));
        g->addTeamOfficial(manager, false);
        h->addTeamOfficial(manager, home, false);
    });
    step([&] {
        auto* newcomer = new Player(2, 5000, 21, true, QStringLiteral("späth"), QStringLiteral("rené"));
        g->addPlayer(newcomer, true);
        h->addPlayer(newcomer, visitors, true);
    });
    step([&] { g->addSignature(new Signature(Signature::CoachA, home->coach), true); });
    step([&] { g->addSignature(new Signature(Signature::CoachB, visitors->coach), true); });
    step([&] {
        // The flag is set only after the handler has run, so startGame still sees a game that is
        // not marked as started. The end of the game keeps the same order with ended.
        h->startGame(g);
        g->started = true;
    });
    for (const bool visiting : {false, true}) {
        step([&] {
            Team* side = visiting ? visitors : home;
            // A goalie in and nobody out at time 0 marks the start. The later change at 2000 is
            // the reverse, nobody in and the home goalie out, which leaves the net empty.
            auto* start = new GoalieChange(0, side->goalies.first(), nullptr);
            side->addGoalieChange(start);
            h->addGoalieChange(start, visiting);
        });
    }
    step([&] {
        // The one time in the script with a fraction, 5 minutes and 0.6 seconds. No expected text
        // is written for it; the file and the federation only have to agree.
        auto* goal = new Goal(QStringLiteral("EQ"), 300.6f, home->getPlayer(1), home->getPlayer(7),
                              home->getPlayer(10));
        g->addGoal(goal, false);
        h->addGoal(goal, false);
    });
    step([&] {
        auto* hooking = new Penalty(0, 610, visitors->getPlayer(9), 120, QStringLiteral("HOOK"), QString(), true);
        g->addPenalty(hooking, true);
        h->addPenalty(hooking, true);
    });
    step([&] {
        auto* goal = new Goal(QStringLiteral("SH1"), 905, visitors->getPlayer(6), visitors->getPlayer(4), nullptr);
        g->addGoal(goal, true);
        h->addGoal(goal, true);
    });
    step([&] {
        // By its own length this penalty would finish at 1450 + 1500 = 2950 seconds, or 49:10. The
        // sheet must show 01:00:00 instead, the 3600 seconds given to endGame, so the value proves
        // that the end of the game closed it.
        auto* match = new Penalty(4, 1450, home->getPlayer(10), 1500, QStringLiteral("MAPN"), QString(), true);
        g->addPenalty(match, false);
        h->addPenalty(match, false);
    });
    step([&] {
        auto* change = new GoalieChange(2000, nullptr, home->goalies.first());
        home->addGoalieChange(change);
        h->addGoalieChange(change, false);
    });
    step([&] {
        auto* timeOut = new TimeOut(2500);
        home->addTimeOut(g->settings, timeOut);
        h->addTimeOut(timeOut, false);
    });
    step([&] { h->addLock(); });
    step([&] { h->addUnlock(900010); });
    step([&] { h->updatePeriodScore(1, 1, 1); });
    step([&] {
        g->setEnd(QStringLiteral("n"));
        h->endGame(g, 321, 3600);
        g->ended = true;
    });
    step([&] { g->addSignature(new Signature(Signature::OfficialScorer, g->officialScorer), true); });
    step([&] { g->addSignature(new Signature(Signature::FirstReferee, g->getPerson(900001)), true); });
}

// In the order given: of arrival (SheetId) or of the local ids (TavlonId).
QVector<QStringList> federationSheet(DownloadFixture& f, int gameNr, const QString& order = QStringLiteral("SheetId"))
{
    // TavlonId carries the row's id in the local file, so it lines up with the SheetId that
    // localSheet puts first. The federation's own SheetId serves only for sorting.
    return f.federation(QStringLiteral("SELECT TavlonId, ") + sheetColumns
                        + QStringLiteral(" FROM v4_Tavlon WHERE Season=2425 AND GameNumber=%1 ORDER BY ").arg(gameNr)
                        + order);
}

QVector<QStringList> localSheet(DownloadFixture& f)
{
    return f.local(QStringLiteral("SELECT SheetId, ") + sheetColumns
                   + QStringLiteral(" FROM v4_Tavlon WHERE NoSync IS NOT 1 ORDER BY SheetId"));
}

// The killed program: plays the game without the federation and says after
// each step how many sheet rows the file holds.
int child(const QString& env)
{
    InstallSettings::setPath(env);
    InstallSettings::reload();
    fixClock();
    // Passing false goes with a game file that an earlier fixture has already downloaded; here the
    // parent did so in this working directory before stopping the server.
    DownloadFixture f(offlineGame, DownloadFixture::gameTime(), false);
    f.file->checkStoredGame();
    f.load();
    QTextStream out(stdout);
    // Qt::endl flushes each line. Without that, finished steps could sit in the buffer and be lost
    // with the kill, and the parent would count too few.
    play(f, [&out](int rows) { out << "done " << rows << Qt::endl; });
    out << "finished" << Qt::endl;
    // Waits for the kill.
    for (;;)
        QThread::sleep(1);
}

// The restarted program: the queue of the earlier run, replayed.
int resume(const QString& env)
{
    InstallSettings::setPath(env);
    InstallSettings::reload();
    fixClock();
    DownloadFixture f(offlineGame, DownloadFixture::gameTime(), false);
    f.open(true);
    f.waiting->launch();
    // The exit code is the whole result: 0 if the queue emptied within two minutes, 1 if not. The
    // parent waits three minutes, so a slow queue shows up as code 1 and not as a timeout of the
    // process.
    return f.drained(120000) ? 0 : 1;
}
} // namespace

class RemoteRoadTest : public QObject
{
    Q_OBJECT

    FederationServer server;

private slots:
    void initTestCase()
    {
        Logger::instance();
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        server.use();
        fixClock();
        // A second game like the first, without sheet rows.
        QVERIFY(server.rootExec(QStringLiteral(
            "INSERT INTO v2_cal (sport,datum,season,nr,cat,home,visit,TeamHome,TeamVisit,venue,RefereeA,RefereeB,"
            "LinesmanA,OfficialScorer,TimeKeeper) SELECT sport,datum,season,1235,cat,home,visit,TeamHome,TeamVisit,"
            "venue,RefereeA,RefereeB,LinesmanA,OfficialScorer,TimeKeeper FROM v2_cal WHERE nr=1234")));
    }

    void cleanupTestCase()
    {
        ClockSource::setFixedNow(QDateTime());
        server.stop();
        QDir(QStringLiteral("games")).removeRecursively();
    }

    // Step 1: a wrong code leaves the new file as it was made; a federation
    // that is down leaves nothing once the caller has discarded the file.
    void downloadRefusedOrImpossible()
    {
        {
            // A fixture dated one day off gives the wrong code. The inner block destroys it before
            // the second fixture is made for the same game.
            DownloadFixture f(game, DownloadFixture::gameTime().addDays(1));
            int code = 0;
            try {
                f.download();
            } catch (const Exceptions& e) {
                code = e.code;
            }
            QCOMPARE(code, 99);
            // Counts cannot be negative, so a sum of 0 proves that all four tables are empty.
            QCOMPARE(f.local("SELECT (SELECT COUNT(*) FROM v2_cal) + (SELECT COUNT(*) FROM people) + (SELECT "
                             "COUNT(*) FROM v3_memberships) + (SELECT COUNT(*) FROM v4_Tavlon)")
                         .value(0)
                         .value(0),
                     QStringLiteral("0"));
        }
        DownloadFixture f(game);
        server.stop();
        // Stays 0 if the download throws nothing, which then fails the check below.
        int code = 0;
        try {
            f.download();
        } catch (const DatabaseException& e) {
            code = e.code;
        }
        QVERIFY2(code == 100 || code == 66, qPrintable(QString::number(code)));
        const QString path = f.file->getDatabaseName();
        QVERIFY(f.file->removeFile());
        QVERIFY(!QFile::exists(path));
        // The server is shared by the cases that follow, and the next one downloads at once.
        QVERIFY(server.start());
    }

    // Steps 1 to 3: downloaded, played, replayed: the federation's sheet
    // rows and calendar row are the file's, field by field.
    void playedGameArrives()
    {
        DownloadFixture f(game);
        QCOMPARE(f.download(), QString());
        f.file->checkStoredGame();
        f.load();
        int last = 0;
        play(f, [&last](int rows) { last = rows; });
        // Three rows come with the download and fourteen from play. That is fewer than the
        // nineteen steps, as some add no row.
        QCOMPARE(last, 3 + 14);
        QVERIFY(f.drained());

        // The downloaded rows keep their places at the federation; every row
        // is there once under its local id.
        QCOMPARE(federationSheet(f, game, QStringLiteral("TavlonId")), localSheet(f));
        QCOMPARE(f.federation(QStringLiteral("SELECT ") + calendarColumns
                              + QStringLiteral(" FROM v2_cal WHERE nr=1234 AND season=2425")),
                 f.local(QStringLiteral("SELECT ") + calendarColumns + QStringLiteral(" FROM v2_cal")));
        // The newcomer was entered as späth, rené in small letters; the file must hold the names
        // capitalised.
        QCOMPARE(f.local("SELECT lastName, firstName FROM people WHERE license IN (5000, 7) ORDER BY license"),
                 (QVector<QStringList>{{"Müller", "Zoë"}, {"Späth", "René"}}));
        QCOMPARE(f.local("SELECT Duration, Time_Out FROM v4_Tavlon WHERE CodeId='MAPN'"),
                 (QVector<QStringList>{{"25", "01:00:00"}}));
    }

    // Step 4: played again in a program without the federation, killed at a
    // random moment, restarted once the federation is back: every step it
    // had reported arrives once and in order.
    void killedOfflineProgramCatchesUp()
    {
        QTemporaryDir dir;
        const QString here = QDir::currentPath();
        // The game file is created below the current directory, so this puts it where the two
        // child processes will work. The block then closes the fixture before another process
        // opens the file.
        QDir::setCurrent(dir.path());
        {
            DownloadFixture f(offlineGame);
            QCOMPARE(f.download(), QString());
        }
        QDir::setCurrent(here);
        server.stop();

        QProcess program;
        program.setWorkingDirectory(dir.path());
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child"), server.envPath()});
        QVERIFY(program.waitForStarted());
        // bounded(18) yields 0 to 17, so the kill waits for 1 to 18 reports. The last of the
        // nineteen steps is never waited for, though the child may get that far before the signal
        // lands.
        const int killAfter = 1 + QRandomGenerator::global()->bounded(18);
        int steps = 0;
        int rows = 0;
        // Output can arrive cut anywhere. If "done 1" comes first and "2" with the line end later,
        // the piece waits here and is read as 12, not as 1.
        QByteArray pending;
        auto read = [&] {
            pending += program.readAllStandardOutput();
            while (pending.contains('\n')) {
                const int end = pending.indexOf('\n');
                const QByteArray line = pending.left(end);
                if (line.startsWith("done ")) {
                    ++steps;
                    // Keeps the newest count only; mid(5) skips "done " with its space.
                    rows = line.mid(5).toInt();
                }
                pending.remove(0, end + 1);
            }
        };
        while (steps < killAfter && program.state() == QProcess::Running) {
            // No event loop runs here, so this call is also what lets QProcess take in new output
            // and notice that the child has ended.
            program.waitForReadyRead(5000);
            read();
        }
        ::kill(pid_t(program.processId()), SIGKILL);
        // The child must be gone before another program opens its file and queue.
        program.waitForFinished();
        // Picks up reports written between the last read and the kill. They count as reported too,
        // so steps may exceed killAfter.
        read();
        QVERIFY(steps >= killAfter);

        QVERIFY(server.start());
        QProcess restarted;
        restarted.setWorkingDirectory(dir.path());
        restarted.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--resume"), server.envPath()});
        QVERIFY(restarted.waitForFinished(180000));
        QCOMPARE(restarted.exitCode(), 0);

        QDir::setCurrent(dir.path());
        {
            DownloadFixture f(offlineGame, DownloadFixture::gameTime(), false);
            // Sorted by arrival, while the file's rows are sorted by local id. Comparing them
            // index by index therefore checks the order as well as the content.
            const QVector<QStringList> arrived = federationSheet(f, offlineGame);
            const QVector<QStringList> kept = localSheet(f);
            const QString counts = QStringLiteral("%1 arrived, %2 reported, %3 in the file")
                                       .arg(arrived.size())
                                       .arg(rows)
                                       .arg(kept.size());
            // Once each and in order; at most the step under way when the
            // kill came follows the reported ones.
            QVERIFY2(arrived.size() >= rows && arrived.size() <= rows + 1 && arrived.size() <= kept.size(),
                     qPrintable(counts));
            // Runs over the arrived rows only, since the file may hold a further row at its end
            // that was never queued. With 7 rows reported, 7 or 8 may have arrived.
            for (int i = 0; i < arrived.size(); ++i) {
                QStringList theirs = arrived.at(i);
                QStringList mine = kept.at(i);
                // The end of the game gives long penalties their end; the
                // kill may fall between the file and the queue.
                if (steps < 17) {
                    // Index 10 is Time_Out, counted with the id at 0. It is left out until step 17
                    // has been reported, because only then is the end of the game known to be
                    // complete.
                    theirs.removeAt(10);
                    mine.removeAt(10);
                }
                QCOMPARE(theirs, mine);
            }
            const QString start = QStringLiteral("SELECT GameStart, TeamHome, TeamVisit FROM v2_cal");
            // GameStart is settled only once the fifth step has been reported; an earlier kill
            // leaves nothing certain to compare.
            if (steps >= 5)
                QCOMPARE(f.federation(start + QStringLiteral(" WHERE nr=1235")), f.local(start));
            if (steps >= 17)
                QCOMPARE(f.federation(QStringLiteral("SELECT ") + calendarColumns
                                      + QStringLiteral(" FROM v2_cal WHERE nr=1235")),
                         f.local(QStringLiteral("SELECT ") + calendarColumns + QStringLiteral(" FROM v2_cal")));
        }
        // Leaves the temporary folder before its object deletes it, and makes the relative path in
        // cleanupTestCase point to the right place again.
        QDir::setCurrent(here);
    }
};

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Both roles are taken before qExec, which would otherwise try to read --child or --resume as
    // options of its own.
    if (argc == 3 && QByteArray(argv[1]) == "--child") {
        Logger::instance();
        return child(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && QByteArray(argv[1]) == "--resume") {
        Logger::instance();
        return resume(QString::fromLocal8Bit(argv[2]));
    }
    RemoteRoadTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_remote_road.moc"
