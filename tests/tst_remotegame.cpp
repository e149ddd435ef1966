/*
 * Plays a whole game through GameHandler, from line-up to closing signatures, and checks that the
 * federation ends up with the same rows as the local game file. The objects are put into the
 * in-memory Game and, for players and events, also passed to the handler, which records them in
 * the file; Waiting then replays the changes to the server. Once that queue is drained, sheet and
 * calendar are read from both databases with the same column lists and compared. Additions, edits,
 * a deletion and an entry kept local are mixed, so the order of replay matters too.
 */
#include "clocksource.h"
#include "downloadfixture.h"
#include "federationserver.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "gamesettingsvalues.h"
#include "goal.h"
#include "goaliechange.h"
#include "logger.h"
#include "official.h"
#include "penalty.h"
#include "player.h"
#include "query.h"
#include "referee.h"
#include "remotedatabase.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "signature.h"
#include "team.h"
#include "teammember.h"
#include "timeout.h"
#include "waiting.h"

#include <QDir>
#include <QSqlRecord>
#include <QtTest>

namespace {
// initTestCase() deletes and rebuilds the shared rows of this game, so the number must not belong
// to a game that other tests rely on.
const int gameNumber = 4321;

// The name is copied first because the object is gone when it is needed. removeDatabase() has to
// come after the delete, since Qt expects no handle or query to use the connection any more.
void drop(Database* database)
{
    const QString name = database->getConnectionName();
    delete database;
    QSqlDatabase::removeDatabase(name);
}
}

// A game kept at the rink and replayed to the federation: its sheet rows and
// calendar row there must be the game file's, field by field.
class RemoteGameTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(FederationServer::setUpShared(), "the federation fixture is not running");
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(20, 15, 30)));
        // Each %1 is replaced by the one argument. Deleting first lets the test run again on the
        // same server, and the fresh calendar row gives the replay a row to fill in.
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("DELETE FROM v4_Tavlon WHERE GameNumber=%1; DELETE FROM v2_cal WHERE nr=%1; "
                           "INSERT INTO v2_cal (sport, datum, season, nr, cat, home, visit, venue) VALUES (1, "
                           "'2024-10-05 19:30:00', 2425, %1, 'NLA', 11, 12, 5)")
                .arg(gameNumber)));
        QDir(QStringLiteral("games")).removeRecursively();
    }

    void cleanupTestCase() { ClockSource::setFixedNow(QDateTime()); }

    void replayedGameMatchesTheFile()
    {
        auto* settingsFile = new SettingsDatabase();
        auto* settingsHandler = new SettingsHandler(settingsFile);
        RemoteDatabase* remote = FederationServer::connect();
        auto* waiting = new Waiting(remote, settingsHandler, nullptr);
        auto* file = new GameDatabase(gameNumber, QStringLiteral("X"));
        auto* handler = new GameHandler(waiting, file, true);
        // Checked before createGame() passes in a date; the queries at the end select by season
        // 2425 and would find nothing under another one.
        QCOMPARE(handler->season, QStringLiteral("2425"));

        Settings chosen;
        chosen.setSport(1);
        GameSettingsValues values;
        values.homeTeam = QStringLiteral("Home Team");
        values.visitingTeam = QStringLiteral("Visitors");
        values.category = QStringLiteral("NLA");
        values.location = QStringLiteral("Testtown");
        values.dateTime = QDateTime(QDate(2024, 10, 5), QTime(19, 30));
        values.settings = &chosen;
        handler->createGame(&values);

        // These settings belong to the running game, separate from the local ones given to
        // createGame(). Three periods of 1200 seconds make the 3600 passed to endGame().
        auto* settings = new Settings(1);
        settings->setSport(1);
        settings->periods = 3;
        settings->periodLength = 1200;
        settings->timeOuts = 1;
        auto* game = new Game(handler, settings, new Team(QStringLiteral("Home Team"), 101, false),
                              new Team(QStringLiteral("Visitors"), 102, true), gameNumber);
        auto* captain = new Player(2, 1, 9, true, QStringLiteral("Muster"), QStringLiteral("Max"));
        captain->captain = true;
        game->addPlayer(captain, false);
        auto* goalieA = new Player(0, 2, 1, true, QStringLiteral("Keeper"), QStringLiteral("Kai"));
        game->addPlayer(goalieA, false);
        game->addTeamOfficial(new TeamMember(3, 3, QStringLiteral("Coach"), QStringLiteral("Carl")), false);
        auto* visitor = new Player(1, 6, 6, true, QStringLiteral("Visit"), QStringLiteral("Vic"));
        game->addPlayer(visitor, true);
        game->addTeamOfficial(new TeamMember(3, 4, QStringLiteral("Lent"), QStringLiteral("Lea")), true);
        game->addReferee(new Referee(17, 900002, QStringLiteral("Ref"), QStringLiteral("Two")));
        game->addReferee(new Referee(17, 900001, QStringLiteral("Ref"), QStringLiteral("One")));
        game->addOfficial(new Official(12, 900010, QStringLiteral("Scorer"), QStringLiteral("Sue")));
        for (Player* p : {captain, goalieA})
            handler->addPlayer(p, game->teamA, false);
        handler->addPlayer(visitor, game->teamB, true);

        // The coaches are read from the teams, so the team officials have to be added before they
        // can sign.
        game->addSignature(new Signature(Signature::CoachA, game->teamA->coach), true);
        game->addSignature(new Signature(Signature::CoachB, game->teamB->coach), true);
        handler->startGame(game);
        auto* start = new GoalieChange(0, goalieA, nullptr);
        game->teamA->addGoalieChange(start);
        handler->addGoalieChange(start, false);

        auto* first = new Goal(QStringLiteral("EQ"), 310.4f, captain, nullptr, nullptr);
        game->addGoal(first, false);
        handler->addGoal(first, false);
        // A goal that is recorded and taken back. The handler deletes it while it is still part of
        // the game; only then is it removed there.
        auto* wrong = new Goal(QStringLiteral("PP1"), 500, captain, nullptr, nullptr);
        game->addGoal(wrong, false);
        handler->addGoal(wrong, false);
        handler->deleteGoal(wrong, false);
        game->removeGoal(wrong, false);
        // The same object is changed after it was recorded, so the row already written has to be
        // updated, and on the server the edit must follow the insert.
        first->situation = QStringLiteral("SH1");
        handler->editGoal(first, false);

        auto* hooking = new Penalty(0, 600, visitor, 120, QStringLiteral("HOOK"), QString(), true);
        game->addPenalty(hooking, true);
        handler->addPenalty(hooking, true);
        // The penalty starts at 600 and lasts 120 seconds, so it ends at 720.
        hooking->timeOut = 720;
        handler->editPenalty(hooking, true);
        auto* local = new Penalty(0, 650, visitor, 120, QStringLiteral("TRIP"), QString(), false);
        // Set before the handler records the penalty, because the row must carry the mark from the
        // start; this one has to stay out of the federation's sheet.
        local->noSync = true;
        game->addPenalty(local, true);
        handler->addPenalty(local, true);
        auto* misconduct = new Penalty(2, 1300, captain, 1200, QStringLiteral("GAMI"), QString(), true);
        game->addPenalty(misconduct, false);
        handler->addPenalty(misconduct, false);
        auto* timeOut = new TimeOut(2000);
        game->teamB->addTimeOut(settings, timeOut);
        handler->addTimeOut(timeOut, true);
        handler->updatePeriodScore(1, 1, 0);
        handler->addLock();
        handler->addUnlock(900010);
        game->setEnd(QStringLiteral("n"));
        handler->endGame(game, 1234, 3600);
        game->addSignature(new Signature(Signature::OfficialScorer, game->officialScorer), true);
        game->addSignature(new Signature(Signature::FirstReferee, game->getPerson(900001)), true);

        // Both conditions are needed: the queue may be empty while its last statement is still
        // running. The macro keeps the event loop going meanwhile, for at most 60 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(waiting->remaining() == 0 && !waiting->isRunning(), 60000);

        // A connection of its own, so the rows are read as another client of the server sees them.
        RemoteDatabase* check = FederationServer::connect();
        check->open();
        const QString sheetColumns = QStringLiteral(
            "Sport, Season, GameNumber, Comp, Team, Tab, CodeId, Time, Time_In, Time_Out, Licence_A, Licence_B, "
            "Licence_C, Duration");
        const auto federationRows =
            DownloadFixture::rows(check, QStringLiteral("SELECT TavlonId, ") + sheetColumns
                            + QStringLiteral(" FROM v4_Tavlon WHERE Season=2425 AND GameNumber=%1 ORDER BY TavlonId")
                                  .arg(gameNumber));
        // SheetId here and TavlonId there are compared as well, so the replay has to keep the ids.
        // In SQLite, IS NOT 1 also keeps rows whose NoSync is NULL, which <> 1 would drop.
        const auto localRows = DownloadFixture::rows(file, QStringLiteral("SELECT SheetId, ") + sheetColumns
                                              + QStringLiteral(" FROM v4_Tavlon WHERE NoSync IS NOT 1 ORDER BY SheetId"));
        // The fixed count comes first, so that two empty results cannot pass as equal.
        QCOMPARE(localRows.size(), 11);
        QCOMPARE(federationRows, localRows);

        const QString calendarColumns = QStringLiteral(
            "TeamHome, TeamVisit, ScoreH_P1, ScoreH_P2, ScoreH_P3, ScoreH_P4, ScoreV_P1, ScoreV_P2, ScoreV_P3, "
            "ScoreV_P4, score_home, score_visit, end, spectators, GameStart, GameEnd, RefereeA, RefereeB, LinesmanA, "
            "LinesmanB, GoalJudgeA, GoalJudgeB, SupervisorA, SupervisorB, OfficialScorer, TimeKeeper, "
            "PenaltyOfficialA, PenaltyOfficialB");
        const auto federationCalendar =
            DownloadFixture::rows(check, QStringLiteral("SELECT ") + calendarColumns
                            + QStringLiteral(" FROM v2_cal WHERE nr=%1 AND season=2425").arg(gameNumber));
        const auto localCalendar = DownloadFixture::rows(file, QStringLiteral("SELECT ") + calendarColumns + QStringLiteral(" FROM v2_cal"));
        QCOMPARE(federationCalendar.size(), 1);
        QCOMPARE(federationCalendar, localCalendar);
        // Field 16 is RefereeA. It holds 900001, who signed as first referee, although 900002 was
        // added to the game earlier.
        QCOMPARE(localCalendar.value(0).value(16), QStringLiteral("900001"));

        // Users go before what they use: the game before its handler, the handler before the queue
        // and the game file, and the remote connection last, since the queue was built on it.
        drop(check);
        delete game;
        delete handler;
        delete waiting;
        drop(file);
        delete settingsHandler;
        drop(settingsFile);
        drop(remote);
    }
};

QTEST_MAIN(RemoteGameTest)
#include "tst_remotegame.moc"
