/*
 * Drives GameHandler through the actions of a game and compares two results: the rows in the
 * game's own database file and the SQL statements waiting to be sent to the federation.
 * GameFixture supplies the handler, the file and the queue, and buildGame fills in two small teams
 * with known licences. Most tests come as a data function with rows of lambdas and a test function
 * that calls open(), runs the lambda and then inspects queue and file. The clock is fixed for the
 * whole run, so stored times can be compared as text. Later tests cover refused writes, a process
 * killed between the two commits, reopening, and settings.
 */
#include "clocksource.h"
#include "codes.h"
#include "databaseexception.h"
#include "game.h"
#include "gamefixture.h"
#include "goal.h"
#include "goaliechange.h"
#include "logger.h"
#include "official.h"
#include "penalty.h"
#include "penaltyexception.h"
#include "goalexception.h"
#include "player.h"
#include "referee.h"
#include "signature.h"
#include "team.h"
#include "teammember.h"
#include "timeout.h"

#include <QBuffer>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>
#include <functional>
#include <csignal>
#include <memory>

using Action = std::function<void(GameHandler*, Game*)>;
using Statement = QPair<QString, QMap<QString, QString>>;
// QFETCH takes its values out of a QVariant, and a custom type has to be declared as a metatype
// before it can be stored there. The data tables below use both types as columns.
Q_DECLARE_METATYPE(Action)
Q_DECLARE_METATYPE(QVector<Statement>)

namespace {
// Stands for SQL NULL in the maps compared below, so a missing assist is expected as N and not as
// an empty text. It is set during static initialisation, before main, so null() can't rely on a
// global that another source file sets up.
const QString N = GameFixture::null();

// The sheet rows of the game in the federation's form.
const QString goalInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`, `Licence_B`, `Licence_C`, `TavlonId`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, "
    ":code, :time, :licA, :licB, :licC, :sheetId)");
// The row is found by its sheet id together with the game, team and tab. CodeId stands in the SET
// part and so can't also serve as a key. Time isn't among the columns set: an edit sends situation
// and licences, not a new goal time.
const QString goalUpdate = QStringLiteral(
    "UPDATE `v4_Tavlon` SET `CodeId`=:code, `Licence_A`=:licA, `Licence_B`=:licB, `Licence_C`=:licC WHERE "
    "`TavlonId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND "
    "`Team`=:team AND `Tab`=:tab LIMIT 1");
// Unlike the update, the delete also matches on CodeId, so the code bound here has to be the one
// that the row last received. The licences play no part in finding the row.
const QString goalDelete = QStringLiteral(
    "DELETE FROM `v4_Tavlon` WHERE `TavlonId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND "
    "`GameNumber`=:gameNr AND `Comp`=:comp AND `Tab`=:tab AND `CodeId`=:code AND `Team`=:team LIMIT 1");
// A penalty has one licence and three values that the other rows lack: the start and end of
// serving, both of which may be NULL, and the duration, bound in minutes.
const QString penaltyInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, `Time_In`, "
    "`Time_Out`, `Duration`, `Licence_A`, `TavlonId`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, "
    ":time, :timeIn, :timeOut, :dur, :lic, :sheetId)");
// Time and Duration aren't set here. An edit carries the player, the code and the two serving
// times, so the bindings of an update are fewer than those of the insert.
const QString penaltyUpdate = QStringLiteral(
    "UPDATE `v4_Tavlon` SET `Licence_A`=:lic, `Time_In`=:timeIn, `Time_Out`=:timeOut, `CodeId`=:code WHERE "
    "`TavlonId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND "
    "`Team`=:team AND `Tab`=:tab LIMIT 1");
// The operator <=> is MySQL's NULL-safe comparison. With a plain = a penalty whose code is NULL
// would match no row, because NULL = NULL isn't true in SQL.
const QString penaltyDelete = QStringLiteral(
    "DELETE FROM `v4_Tavlon` WHERE `TavlonId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND "
    "`GameNumber`=:gameNr AND `Comp`=:comp AND `Tab`=:tab AND `Team`=:team AND `CodeId` <=> :code LIMIT 1");
// Licence_A is the goalie who comes in and Licence_B the one who goes out. With nobody going out,
// the second is bound as NULL.
const QString goalieInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`, `Licence_B`, `TavlonId`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, "
    ":licA, :licB, :sheetId)");
// The code is set along with the licences because it depends on them: giving a change an outgoing
// goalie turns GOIN into GOCH, as the goalie row of the data table shows.
const QString goalieUpdate = QStringLiteral(
    "UPDATE `v4_Tavlon` SET `Licence_A`=:licA, `Licence_B`=:licB, `CodeId`=:code WHERE `TavlonId`=:sheetId AND "
    "`Sport`=:sport AND `Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND `Team`=:team AND "
    "`Tab`=:tab LIMIT 1");
// Shared by goalie changes and time-outs. It has no condition on CodeId, so a goalie change whose
// code was altered by an edit is still found.
const QString rowDelete = QStringLiteral(
    "DELETE FROM `v4_Tavlon` WHERE `TavlonId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND "
    "`GameNumber`=:gameNr AND `Comp`=:comp AND `Tab`=:tab AND `Team`=:team LIMIT 1");
// The shortest insert that still names a team. The lock uses the same text with :team bound to
// NULL, so a change to this form touches both kinds of row.
const QString timeOutInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`TavlonId`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, :sheetId)");
// The time-out form with one licence added. Signatures and unlocks share it: the licence is that
// of the person who signs or unlocks.
const QString signatureInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`, `TavlonId`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, :lic, :sheetId)");
// Here the Team column is left out of the statement altogether, whereas locks and signatures name
// it and bind NULL. The expected map must therefore have no :team key.
const QString gameEndInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Tab`, `CodeId`, `Time`, `TavlonId`) "
    "VALUES (:sport, :season, :gameNr, :comp, :tab, :code, :time, :sheetId)");

// Adds the four keys that identify the game in the sheet table. QMap::insert replaces an existing
// entry, so a caller can't override these four through its argument. They must agree with the game
// number given to the fixture, the sport set in buildGame and the category of the created game.
QMap<QString, QString> sheet(QMap<QString, QString> more)
{
    more.insert(QStringLiteral(":sport"), QStringLiteral("1"));
    more.insert(QStringLiteral(":season"), QStringLiteral("2425"));
    more.insert(QStringLiteral(":gameNr"), QStringLiteral("57"));
    more.insert(QStringLiteral(":comp"), QStringLiteral("NLA"));
    return more;
}

// The statements on v2_cal find their row by number and season alone. Using sheet() for them would
// add :sport and :comp, and the comparison of the whole map would fail.
QMap<QString, QString> calendar(QMap<QString, QString> more)
{
    more.insert(QStringLiteral(":season"), QStringLiteral("2425"));
    more.insert(QStringLiteral(":gameNr"), QStringLiteral("57"));
    return more;
}

// Looks the licence up in the team of the given side. Callers use the result unchecked, so the
// licence must be one that buildGame put on that side: 10 to 12 for team A, 30 to 32 for team B.
Player* player(Game* game, bool visiting, int licence)
{
    return (visiting ? game->teamB : game->teamA)->getPlayer(licence);
}

// Team A: forward 10 (#10, captain), defender 11 (#11), goalie 12 (#1),
// coach 20. Team B: forward 30 (#30), goalie 31 (#31), goalie 32 (#32),
// coach 40.
Game* buildGame(GameHandler* handler)
{
    // Three periods of 1200 seconds put the end of regular play at 3600, and a goal at 1300 in the
    // second period. One time-out per team is enough because no test adds a second one to the same
    // team.
    auto* settings = new Settings(1);
    settings->setSport(1);
    settings->periods = 3;
    settings->periodLength = 1200;
    settings->timeOuts = 1;
    // The numbers 101 and 102 return as the club ids in the membership and team tests, and 57 is
    // the game number that sheet() and calendar() bind.
    auto* game = new Game(handler, settings, new Team(QStringLiteral("Home"), 101, false),
                          new Team(QStringLiteral("Visitors"), 102, true), 57);
    // The first argument is the role: 2 forward, 1 defender, 0 goalie. In the team lists of the
    // start test these become the letters C, B and A. The two numbers after it are licence and
    // shirt number, which differ for player 12 with shirt 1.
    auto* captain = new Player(2, 10, 10, true, QStringLiteral("Alpha"), QStringLiteral("Anna"));
    // Shows up as the last letter of the player's place in the team list: C10000010C for this
    // captain, a closing S for the others.
    captain->captain = true;
    game->addPlayer(captain, false);
    game->addPlayer(new Player(1, 11, 11, true, QStringLiteral("Beta"), QStringLiteral("Ben")), false);
    game->addPlayer(new Player(0, 12, 1, true, QStringLiteral("Gamma"), QStringLiteral("Gil")), false);
    // Role 3 is the coach, the person whom the signature tests read back as team->coach. In the
    // team list the role becomes the letter D.
    game->addTeamOfficial(new TeamMember(3, 20, QStringLiteral("Coach"), QStringLiteral("Carl")), false);
    game->addPlayer(new Player(2, 30, 30, true, QStringLiteral("Delta"), QStringLiteral("Dan")), true);
    game->addPlayer(new Player(0, 31, 31, true, QStringLiteral("Eta"), QStringLiteral("Eve")), true);
    game->addPlayer(new Player(0, 32, 32, true, QStringLiteral("Zeta"), QStringLiteral("Zoe")), true);
    game->addTeamOfficial(new TeamMember(3, 40, QStringLiteral("Trainer"), QStringLiteral("Tom")), true);
    return game;
}

// Builds a goal and puts it into the game, which writes nothing by itself: the tests then pass the
// result to the handler to get a row. The time 754.8 is 12 minutes and 34.8 seconds, and since the
// fraction is dropped the row holds 00:12:34. Without assists both pointers are null and the row
// gets NULL twice.
Goal* goal(Game* game, bool withAssists)
{
    auto* g = new Goal(QStringLiteral("PP1"), 754.8f, player(game, false, 10),
                       withAssists ? player(game, false, 11) : nullptr, withAssists ? player(game, false, 12) : nullptr);
    game->addGoal(g, false);
    return g;
}

// A two-minute penalty for the visitors' player 30 at second 600, so the row has the time 00:10:00
// and the duration 2. With started the serving time begins at once and Time_In is 00:10:00 too;
// without it Time_In stays NULL. As with goal(), the caller still has to hand the result to the
// handler.
Penalty* penalty(Game* game, bool started)
{
    auto* p = new Penalty(0, 600, player(game, true, 30), 120, QStringLiteral("HOOK"), QStringLiteral("Hooking"),
                          started);
    game->addPenalty(p, true);
    return p;
}
}

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the slot of the same name, which is then run once per row, with
// cleanup() after each run. The helper open() stands outside the slots so that it isn't taken for
// a test.
class GameHandlerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Holds the handler that the game points to, so the game has to be deleted before the fixture
    // is.
    std::unique_ptr<GameFixture> fixture;
    Game* game = nullptr;

    // Sets up the usual starting point: a stored game 57 and the matching object tree. The flag
    // decides whether changes are queued for the federation. Call it once per test, since it drops
    // the old game pointer without deleting it; cleanup() does the deleting between runs.
    void open(bool sync)
    {
        game = nullptr;
        fixture = std::make_unique<GameFixture>(57, sync);
        fixture->createGame();
        game = buildGame(fixture->handler);
    }

private slots:
    void initTestCase()
    {
        Logger::instance();
        // The installation is written into this directory, so there is no point in going on
        // without it. A failure in initTestCase keeps Qt Test from running the other functions.
        QVERIFY(dir.isValid());
        GameFixture::writeInstallation(dir);
        // The time of day, 20:15:30, is what the expected rows of signatures, locks, the start and
        // the end contain. Changing it here means changing it in all those places.
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(20, 15, 30)));
    }

    void cleanupTestCase() { ClockSource::setFixedNow(QDateTime()); }

    // Runs after each test, also after one that failed halfway. The game goes first because it
    // refers to the fixture's handler. Tests that never built a game are fine: deleting a null
    // pointer does nothing. A test that swaps the handler must also update game->handler, or the
    // game is left pointing to a deleted object.
    void cleanup()
    {
        delete game;
        game = nullptr;
        fixture.reset();
    }

    // A null text marks the inputs that must give no time. The limits are those of a clock time:
    // 3599.5 is cut to 00:59:59 and not rounded up to the hour, while 86400 would be 24:00:00,
    // which QTime can't hold. Cutting works towards zero, so -0.5 still counts as 0 but -1 is
    // refused.
    void secondsToTime_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("time");
        QTest::newRow("fraction dropped") << 59.9f << "00:00:59";
        QTest::newRow("last second of the hour") << 3599.5f << "00:59:59";
        QTest::newRow("one hour") << 3600.0f << "01:00:00";
        QTest::newRow("just below zero") << -0.5f << "00:00:00";
        QTest::newRow("not yet") << -1.0f << QString();
        QTest::newRow("a whole day") << 86400.0f << QString();
    }

    void secondsToTime()
    {
        QFETCH(float, seconds);
        QFETCH(QString, time);
        const QTime result = GameHandler::secondsToTime(seconds);
        // Validity is compared first, so a wrongly refused time fails here and not as a puzzling
        // text difference further down.
        QCOMPARE(result.isValid(), !time.isNull());
        if (!time.isNull())
            QCOMPARE(result.toString(QStringLiteral("hh:mm:ss")), time);
        // timeValue() is what may go into a column, and it must be null for exactly the inputs
        // that have no time. That is how an absent time becomes NULL in a row.
        QCOMPARE(GameHandler::timeValue(seconds).isNull(), time.isNull());
    }

    // Each kind of sheet row of a synchronised game: exactly the statements
    // that reach the federation, in its form, in order. A new record is
    // stored first (row 1) unless the action stores nothing.
    void sheetRowsQueueTheFederationsForm_data()
    {
        // The lambdas are stored now and run later, after open() has built a new game for the row.
        // They therefore capture nothing and take handler and game as arguments.
        QTest::addColumn<Action>("action");
        QTest::addColumn<QVector<Statement>>("expected");

        QTest::newRow("goal with assists")
            << Action([](GameHandler* h, Game* g) { h->addGoal(goal(g, true), false); })
            << QVector<Statement>{{goalInsert, sheet({{":team", "1"}, {":tab", "1"}, {":code", "PP1"},
                                                      {":time", "00:12:34"}, {":licA", "10"}, {":licB", "11"},
                                                      {":licC", "12"}, {":sheetId", "1"}})}};
        QTest::newRow("goal without assists")
            << Action([](GameHandler* h, Game* g) { h->addGoal(goal(g, false), false); })
            << QVector<Statement>{{goalInsert, sheet({{":team", "1"}, {":tab", "1"}, {":code", "PP1"},
                                                      {":time", "00:12:34"}, {":licA", "10"}, {":licB", N},
                                                      {":licC", N}, {":sheetId", "1"}})}};
        // What the update binds after the edit: the new code, the added assist and still NULL for
        // the second one. There is no :time because the statement has no place for it.
        const auto goalKeys = sheet({{":team", "1"}, {":tab", "1"}, {":code", "EQ"}, {":licA", "10"},
                                     {":licB", "11"}, {":licC", N}, {":sheetId", "1"}});
        QTest::newRow("goal edited")
            << Action([](GameHandler* h, Game* g) {
                   Goal* scored = goal(g, false);
                   h->addGoal(scored, false);
                   // The record is changed in memory first and then passed to editGoal, which
                   // binds its current values. The sheet id that addGoal left in the record is
                   // what ties the update to row 1.
                   scored->situation = QStringLiteral("EQ");
                   scored->assist = player(g, false, 11);
                   h->editGoal(scored, false);
               })
            << QVector<Statement>{{goalInsert, sheet({{":team", "1"}, {":tab", "1"}, {":code", "PP1"},
                                                      {":time", "00:12:34"}, {":licA", "10"}, {":licB", N},
                                                      {":licC", N}, {":sheetId", "1"}})},
                                  {goalUpdate, goalKeys}};
        // The delete binds the code PP1 next to the keys but no licences and no time, so the
        // expected map is shorter than that of the insert.
        QTest::newRow("goal deleted")
            << Action([](GameHandler* h, Game* g) {
                   Goal* scored = goal(g, false);
                   h->addGoal(scored, false);
                   h->deleteGoal(scored, false);
               })
            << QVector<Statement>{{goalInsert, sheet({{":team", "1"}, {":tab", "1"}, {":code", "PP1"},
                                                      {":time", "00:12:34"}, {":licA", "10"}, {":licB", N},
                                                      {":licC", N}, {":sheetId", "1"}})},
                                  {goalDelete,
                                   sheet({{":team", "1"}, {":tab", "1"}, {":code", "PP1"}, {":sheetId", "1"}})}};
        // The length of 120 seconds is bound as 2, in minutes. Both serving times are NULL because
        // the penalty hasn't started, although its own time, 00:10:00, is known.
        const auto penaltyRow = sheet({{":team", "2"}, {":tab", "2"}, {":code", "HOOK"}, {":time", "00:10:00"},
                                       {":timeIn", N}, {":timeOut", N}, {":dur", "2"}, {":lic", "30"},
                                       {":sheetId", "1"}});
        QTest::newRow("penalty not started")
            << Action([](GameHandler* h, Game* g) { h->addPenalty(penalty(g, false), true); })
            << QVector<Statement>{{penaltyInsert, penaltyRow}};
        // Follows one row through its three states. The end is set to 720, which is 600 plus the
        // 120 seconds of the penalty, and appears as 00:12:00 in the update. The update repeats
        // Time_In because the statement sets both times together. All three statements carry sheet
        // id 1.
        QTest::newRow("penalty running, then ended, then deleted")
            << Action([](GameHandler* h, Game* g) {
                   Penalty* p = penalty(g, true);
                   h->addPenalty(p, true);
                   p->timeOut = 720;
                   h->editPenalty(p, true);
                   h->deletePenalty(p, true);
               })
            << QVector<Statement>{
                   {penaltyInsert, sheet({{":team", "2"}, {":tab", "2"}, {":code", "HOOK"}, {":time", "00:10:00"},
                                          {":timeIn", "00:10:00"}, {":timeOut", N}, {":dur", "2"}, {":lic", "30"},
                                          {":sheetId", "1"}})},
                   {penaltyUpdate, sheet({{":team", "2"}, {":tab", "2"}, {":code", "HOOK"}, {":timeIn", "00:10:00"},
                                          {":timeOut", "00:12:00"}, {":lic", "30"}, {":sheetId", "1"}})},
                   {penaltyDelete, sheet({{":team", "2"}, {":tab", "2"}, {":code", "HOOK"}, {":sheetId", "1"}})}};
        // The change at second 0 has a goalie coming in and nobody going out, which gives the code
        // GOIN. Once goalie 32 is set as going out the same row becomes GOCH. The delete then goes
        // by sheet id, team and tab, without the code.
        QTest::newRow("goalie change, edited, deleted")
            << Action([](GameHandler* h, Game* g) {
                   auto* change = new GoalieChange(0, player(g, true, 31), nullptr);
                   g->teamB->addGoalieChange(change);
                   h->addGoalieChange(change, true);
                   change->setGoalieOut(player(g, true, 32));
                   h->editGoalieChange(change, true);
                   h->deleteGoalieChange(change, true);
               })
            << QVector<Statement>{
                   {goalieInsert, sheet({{":team", "2"}, {":tab", "3"}, {":code", "GOIN"}, {":time", "00:00:00"},
                                         {":licA", "31"}, {":licB", N}, {":sheetId", "1"}})},
                   {goalieUpdate, sheet({{":team", "2"}, {":tab", "3"}, {":code", "GOCH"}, {":licA", "31"},
                                         {":licB", "32"}, {":sheetId", "1"}})},
                   {rowDelete, sheet({{":team", "2"}, {":tab", "3"}, {":sheetId", "1"}})}};
        // 1805.2 seconds are 30 minutes and 5 seconds after the fraction is cut, so the row has
        // 00:30:05.
        QTest::newRow("time-out, deleted")
            << Action([](GameHandler* h, Game* g) {
                   auto* t = new TimeOut(1805.2f);
                   g->teamA->addTimeOut(g->settings, t);
                   h->addTimeOut(t, false);
                   h->deleteTimeOut(t, false);
               })
            << QVector<Statement>{{timeOutInsert, sheet({{":team", "1"}, {":tab", "4"}, {":code", "TOUT"},
                                                         {":time", "00:30:05"}, {":sheetId", "1"}})},
                                  {rowDelete, sheet({{":team", "1"}, {":tab", "4"}, {":sheetId", "1"}})}};
        // Goes through the game and not the handler: addSignature writes the row itself. The
        // signing side is told by the code COCB, while :team stays NULL. The time is the clock's,
        // not the game's, and the licence is that of coach 40.
        QTest::newRow("signature")
            << Action([](GameHandler*, Game* g) {
                   g->addSignature(new Signature(Signature::CoachB, g->teamB->coach), true);
               })
            << QVector<Statement>{{signatureInsert, sheet({{":team", N}, {":tab", "5"}, {":code", "COCB"},
                                                           {":time", "20:15:30"}, {":lic", "40"},
                                                           {":sheetId", "1"}})}};
        // Two rows with ids 1 and 2, both with the clock's time and no team. The lock names nobody
        // and so uses the form without a licence; the unlock adds the licence it was given.
        QTest::newRow("lock and unlock")
            << Action([](GameHandler* h, Game*) {
                   h->addLock();
                   h->addUnlock(777);
               })
            << QVector<Statement>{{timeOutInsert, sheet({{":team", N}, {":tab", "5"}, {":code", "LOCK"},
                                                         {":time", "20:15:30"}, {":sheetId", "1"}})},
                                  {signatureInsert, sheet({{":team", N}, {":tab", "5"}, {":code", "UNLCK"},
                                                           {":time", "20:15:30"}, {":lic", "777"},
                                                           {":sheetId", "2"}})}};
        // The game has no end set, which gives the code UEND. The 2400 seconds are stored as
        // 00:40:00, the game time of the stop.
        QTest::newRow("stop of an unfinished game")
            << Action([](GameHandler* h, Game*) { h->addGameEnd(2400.0f); })
            << QVector<Statement>{{gameEndInsert, sheet({{":tab", "6"}, {":code", "UEND"}, {":time", "00:40:00"},
                                                         {":sheetId", "1"}})}};
        // The calendar row has columns for periods 1 to 4. The calls for 0 and 5 must be dropped
        // without a statement, since a column such as ScoreH_P5 isn't there to take the value. No
        // sheet row is written, so the bindings come from calendar().
        QTest::newRow("period scores, only where the row has columns")
            << Action([](GameHandler* h, Game*) {
                   h->updatePeriodScore(0, 9, 9);
                   h->updatePeriodScore(2, 3, 1);
                   h->updatePeriodScore(4, 1, 0);
                   h->updatePeriodScore(5, 7, 7);
               })
            << QVector<Statement>{
                   {QStringLiteral("UPDATE v2_cal SET `ScoreH_P2`=:scoreH, `ScoreV_P2`=:scoreV WHERE nr=:gameNr AND "
                                   "season=:season"),
                    calendar({{":scoreH", "3"}, {":scoreV", "1"}})},
                   {QStringLiteral("UPDATE v2_cal SET `ScoreH_P4`=:scoreH, `ScoreV_P4`=:scoreV WHERE nr=:gameNr AND "
                                   "season=:season"),
                    calendar({{":scoreH", "1"}, {":scoreV", "0"}})}};
        // The licence bound as the publisher is that of the official with role 12, who has to be
        // in the game before the upload. The buffer is handed over unopened, and it reads from
        // bytes, which must stay alive until the call is done.
        QTest::newRow("sheet upload")
            << Action([](GameHandler* h, Game* g) {
                   g->addOfficial(new Official(12, 900010, QStringLiteral("Scorer"), QStringLiteral("Sue")));
                   QByteArray bytes("%PDF-1.4 sheet");
                   QBuffer pdf(&bytes);
                   h->uploadSheetPdf(g, &pdf);
               })
            << QVector<Statement>{{QStringLiteral("UPDATE v2_cal SET `Tavlon`=:tavlonPdf, `TavlonPublication`=now(), "
                                                  "`TavlonPublicationLic`=:lic WHERE nr=:gameNr AND season=:season"),
                                   calendar({{":tavlonPdf", "%PDF-1.4 sheet"}, {":lic", "900010"}})}};
    }

    // The sizes are compared first because a failed QCOMPARE leaves the function, which keeps
    // at(i) within range. Whole maps are compared, so a binding too many fails as surely as a
    // wrong one.
    void sheetRowsQueueTheFederationsForm()
    {
        QFETCH(Action, action);
        QFETCH(QVector<Statement>, expected);
        open(true);
        action(fixture->handler, game);
        const auto queued = fixture->queued();
        QCOMPARE(queued.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(queued.at(i).first, expected.at(i).first);
            QCOMPARE(queued.at(i).second, expected.at(i).second);
        }
    }

    // The same actions on a game kept without the federation write the file
    // and queue nothing; a penalty marked as local never leaves the file.
    void localChangesQueueNothing_data()
    {
        // Two separate reasons not to queue: the whole game is local, or the game is synchronised
        // but the one penalty is marked as local. The second row tests the mark alone.
        QTest::addColumn<bool>("sync");
        QTest::newRow("local game") << false;
        QTest::newRow("synchronised game, local penalty") << true;
    }

    void localChangesQueueNothing()
    {
        QFETCH(bool, sync);
        open(sync);
        GameHandler* h = fixture->handler;
        Penalty* p = penalty(game, false);
        // Set before the first write, so that the insert, the edit and the delete all see it.
        p->noSync = true;
        h->addPenalty(p, true);
        // A penalty that isn't sent still gets its id from the file. Without it the edit and the
        // delete below would have no row to address.
        QCOMPARE(p->sheetId, qint64(1));
        // 610 seconds become 00:10:10, which the next query reads back to show that the edit
        // reached the file.
        p->timeIn = 610;
        h->editPenalty(p, true);
        QCOMPARE(fixture->rows("SELECT `Time_In`, `NoSync`, `Type` FROM v4_Tavlon").value(0),
                 (QMap<QString, QString>{{"Time_In", "00:10:10"}, {"NoSync", "1"}, {"Type", "0"}}));
        h->deletePenalty(p, true);
        // These actions would be queued in a synchronised game, so they belong to the local row of
        // the table alone. They cover the goal, the lock, the period score, start, end and upload
        // in one go.
        if (!sync) {
            Goal* g = goal(game, true);
            h->addGoal(g, false);
            // The id is 2 although the penalty's row is gone by now: the id of a deleted row isn't
            // handed out again.
            QCOMPARE(g->sheetId, qint64(2));
            h->addLock();
            h->updatePeriodScore(1, 1, 0);
            h->startGame(game);
            h->endGame(game, 100, 3600);
            QByteArray bytes("pdf");
            QBuffer pdf(&bytes);
            h->uploadSheetPdf(game, &pdf);
            // The goal and the lock are the two rows left. Start, end and the period score go to
            // the calendar row and add nothing to the sheet table.
            QCOMPARE(fixture->rows("SELECT `Tab` FROM v4_Tavlon").size(), 2);
        }
        QCOMPARE(fixture->queued().size(), 0);
        QCOMPARE(fixture->rows("SELECT * FROM v4_Tavlon WHERE `Tab`=2").size(), 0);
    }

    // The local row that goes with the queued statement: the same values,
    // NULL where nothing was given, and the local-only columns of a penalty.
    void localRowsHoldWhatWasQueued()
    {
        // A synchronised game is used on purpose here: the local row is written in the same call
        // that queues the statement. Four kinds of row follow one another, so their ids run from 1
        // to 4 and the query can sort by them.
        open(true);
        GameHandler* h = fixture->handler;
        h->addGoal(goal(game, false), false);
        h->addPenalty(penalty(game, true), true);
        game->addSignature(new Signature(Signature::CoachA, game->teamA->coach), true);
        h->addGameEnd(100);
        const auto rows = fixture->rows("SELECT `SheetId`, `Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, "
                                        "`CodeId`, `Time`, `Time_In`, `Time_Out`, `Licence_A`, `Licence_B`, "
                                        "`Licence_C`, `Duration`, `Type`, `StartNow`, `NoSync` FROM v4_Tavlon "
                                        "ORDER BY `SheetId`");
        QCOMPARE(rows.size(), 4);
        // The order of these names has to match the order of the values in each expected row,
        // since the loop pairs them by index.
        const QStringList fields{"SheetId", "Sport", "Season", "GameNumber", "Comp", "Team", "Tab", "CodeId", "Time",
                                 "Time_In", "Time_Out", "Licence_A", "Licence_B", "Licence_C", "Duration", "Type",
                                 "StartNow", "NoSync"};
        // Row 2 is the penalty, the one row with values in Type, StartNow and NoSync. StartNow is
        // 1 because the penalty was created as started. The signature and the game end have no
        // team, and the end at 100 seconds is stored as 00:01:40.
        const QVector<QStringList> expected{
            {"1", "1", "2425", "57", "NLA", "1", "1", "PP1", "00:12:34", N, N, "10", N, N, N, N, N, N},
            {"2", "1", "2425", "57", "NLA", "2", "2", "HOOK", "00:10:00", "00:10:00", N, "30", N, N, "2", "0", "1",
             "0"},
            {"3", "1", "2425", "57", "NLA", N, "5", "COCA", "20:15:30", N, N, "20", N, N, N, N, N, N},
            {"4", "1", "2425", "57", "NLA", N, "6", "UEND", "00:01:40", N, N, N, N, N, N, N, N, N}};
        // Comparing cell by cell lets the message name the row and the column that differ, which a
        // comparison of the whole table wouldn't.
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < fields.size(); ++c)
                QVERIFY2(rows.at(r).value(fields.at(c)) == expected.at(r).at(c),
                         qPrintable(QStringLiteral("row %1 %2: %3").arg(r).arg(fields.at(c), rows.at(r).value(fields.at(c)))));
    }

    // A change that the file refuses is reported and reaches neither the
    // record nor the queue.
    void refusedLocalChangeIsReportedAndNotQueued_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("code");
        // RAISE(ABORT) in a BEFORE trigger makes SQLite fail the statement and undo it. That gives
        // a real database error on the chosen table without damaging the file.
        const QString sheetGuard = QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON v4_Tavlon BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const QString updateGuard = QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON v4_Tavlon BEGIN SELECT RAISE(ABORT, 'refused'); END");
        const QString calendarGuard = QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON v2_cal BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QTest::newRow("goal") << sheetGuard << Action([](GameHandler* h, Game* g) {
            Goal* scored = goal(g, true);
            try {
                h->addGoal(scored, false);
            } catch (...) {
                // After a refused insert the record must still look unsaved, with id 0. Should
                // this comparison fail, it returns from the lambda without the throw below, and
                // the test then stops at its "no error" line.
                QCOMPARE(scored->sheetId, qint64(0));
                throw;
            }
        }) << 0;
        QTest::newRow("penalty") << sheetGuard
                                 << Action([](GameHandler* h, Game* g) { h->addPenalty(penalty(g, false), true); })
                                 << 0;
        QTest::newRow("goal edit") << updateGuard << Action([](GameHandler* h, Game* g) {
            // The row to be edited is put in directly. Going through addGoal would queue an
            // insert, and the check for an empty queue at the end couldn't hold. The guard is on
            // updates, so this insert passes.
            h->executeLocal(QStringLiteral("INSERT INTO v4_Tavlon (SheetId, Sport, Season, GameNumber, Comp, Team, "
                                           "Tab, CodeId) VALUES (5, 1, 2425, 57, 'NLA', 1, 1, 'PP1')"),
                            {});
            Goal* scored = goal(g, true);
            // Links the goal in memory to the row inserted above, as addGoal would otherwise have
            // done.
            scored->sheetId = 5;
            h->editGoal(scored, false);
        }) << 0;
        QTest::newRow("period score") << calendarGuard
                                      << Action([](GameHandler* h, Game*) { h->updatePeriodScore(1, 2, 0); }) << 0;
        QTest::newRow("end of the game") << calendarGuard
                                         << Action([](GameHandler* h, Game* g) { h->endGame(g, 10, 3600); }) << 0;
        QTest::newRow("start") << calendarGuard << Action([](GameHandler* h, Game* g) { h->startGame(g); }) << 0;
        // Needs no trigger, hence the empty text. The handler's own connection is closed before
        // the goal is added, and the error is expected to carry another code than the refusals
        // above.
        QTest::newRow("closed file") << QString() << Action([](GameHandler* h, Game* g) {
            h->database->close();
            h->addGoal(goal(g, false), false);
        }) << 66;
    }

    // One test for all refusals. The trigger is created after open(), since setting up the game
    // has to write to the same tables. The action must end in a DatabaseException with the
    // expected code, and whatever it tried, the queue stays empty.
    void refusedLocalChangeIsReportedAndNotQueued()
    {
        QFETCH(QString, trigger);
        QFETCH(Action, action);
        QFETCH(int, code);
        open(true);
        if (!trigger.isEmpty())
            QVERIFY(fixture->exec(trigger));
        try {
            action(fixture->handler, game);
            QFAIL("no error");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, code);
        }
        QCOMPARE(fixture->queued().size(), 0);
    }

    // An insert that the file swallows without a row gives no id: the
    // record keeps id 0 and the federation is sent nothing that a later edit
    // could never match. (The handler's connection has inserted nothing yet,
    // so the driver has no earlier id to report.)
    void insertWithoutRowIdIsNotQueued_data()
    {
        QTest::addColumn<Action>("action");
        // As with the refused insert, the id in the record is checked before the exception is
        // passed on. Here the statement itself succeeds, so the handler has to notice on its own
        // that no row came of it.
        QTest::newRow("goal") << Action([](GameHandler* h, Game* g) {
            Goal* scored = goal(g, true);
            try {
                h->addGoal(scored, false);
            } catch (...) {
                QCOMPARE(scored->sheetId, qint64(0));
                throw;
            }
        });
        QTest::newRow("penalty") << Action([](GameHandler* h, Game* g) {
            Penalty* p = penalty(g, false);
            try {
                h->addPenalty(p, true);
            } catch (...) {
                QCOMPARE(p->sheetId, qint64(0));
                throw;
            }
        });
        QTest::newRow("lock") << Action([](GameHandler* h, Game*) { h->addLock(); });
    }

    void insertWithoutRowIdIsNotQueued()
    {
        QFETCH(Action, action);
        // Builds the fixture by hand and leaves out createGame(). Replacing these lines with
        // open(true) would let the connection insert rows first, and the driver could then report
        // the id of one of those.
        fixture = std::make_unique<GameFixture>(57, true);
        game = buildGame(fixture->handler);
        // RAISE(IGNORE) skips the insert without an error. To the caller the statement looks
        // successful, unlike with the ABORT triggers used elsewhere.
        QVERIFY(fixture->exec(QStringLiteral(
            "CREATE TRIGGER swallow BEFORE INSERT ON v4_Tavlon BEGIN SELECT RAISE(IGNORE); END")));
        try {
            action(fixture->handler, game);
            QFAIL("no error");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 0);
        }
        QCOMPARE(fixture->queued().size(), 0);
        QCOMPARE(fixture->rows(QStringLiteral("SELECT * FROM v4_Tavlon")).size(), 0);
    }

    // A signature whose row can't be written leaves the slot as it was.
    void failedSignatureKeepsTheSlot()
    {
        // The first signature is stored and queued before the trigger exists. It is the state that
        // the two failures afterwards must leave untouched, one in a filled slot and one in an
        // empty slot.
        open(true);
        auto* first = new Signature(Signature::CoachA, game->teamA->coach);
        game->addSignature(first, true);
        QVERIFY(fixture->exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON v4_Tavlon BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        auto* second = new Signature(Signature::CoachA, game->teamA->coach);
        QVERIFY_EXCEPTION_THROWN(game->addSignature(second, true), DatabaseException);
        QCOMPARE(game->getSignature(Signature::CoachA), first);
        // The game didn't take the rejected signature, so it still belongs to the test and has to
        // be deleted here. The same goes for the third one.
        delete second;
        auto* third = new Signature(Signature::CoachB, game->teamB->coach);
        QVERIFY_EXCEPTION_THROWN(game->addSignature(third, true), DatabaseException);
        QVERIFY(!game->isSigned(Signature::CoachB));
        delete third;
        // The single statement is that of the first signature.
        QCOMPARE(fixture->queued().size(), 1);
    }

    // The start sends the lists, the officials, the referees and the start
    // time, in this order; the lists have their 30 places.
    void startQueuesTheSheetInOrder()
    {
        open(true);
        // The licences are added out of order on purpose: 200 before 100, and 600 before 500 among
        // the officials. The expected statements have the lower one in place A, so the places
        // follow the licence and not the order of adding.
        game->addReferee(new Referee(17, 200, QStringLiteral("Ref"), QStringLiteral("Two")));
        game->addReferee(new Referee(17, 100, QStringLiteral("Ref"), QStringLiteral("One")));
        game->addReferee(new Referee(15, 300, QStringLiteral("Lines"), QStringLiteral("Man")));
        game->addReferee(new Referee(14, 400, QStringLiteral("Super"), QStringLiteral("Visor")));
        game->addOfficial(new Official(13, 600, QStringLiteral("Pen"), QStringLiteral("Two")));
        game->addOfficial(new Official(13, 500, QStringLiteral("Pen"), QStringLiteral("One")));
        game->addOfficial(new Official(12, 700, QStringLiteral("Score"), QStringLiteral("R")));
        // An assistant with role 4, which becomes the letter E. Added after coach 20, he is still
        // expected before him in the list.
        game->addTeamOfficial(new TeamMember(4, 15, QStringLiteral("Assistant"), QStringLiteral("A")), false);
        fixture->handler->startGame(game);

        // Each player's place is a role letter, two digits of shirt number, six digits of licence
        // and a closing letter, C for the captain and S otherwise. A01000012S is thus the goalie
        // with shirt 1 and licence 12. The first 22 places are for players, and the unused ones
        // are filled with Z0000000S.
        QStringList home{"C10000010C", "B11000011S", "A01000012S"};
        for (int i = 3; i < 22; ++i)
            home << "Z0000000S";
        // Officials follow in places 22 to 29 with a letter and six digits of licence, and unused
        // ones are Z00000. The home team has two of them and six fillers; the visitors have one
        // and seven. Both lists come to 30.
        home << "E000015" << "D000020";
        for (int i = 24; i < 30; ++i)
            home << "Z00000";
        QStringList visiting{"C30000030S", "A31000031S", "A32000032S"};
        for (int i = 3; i < 22; ++i)
            visiting << "Z0000000S";
        visiting << "D000040";
        for (int i = 23; i < 30; ++i)
            visiting << "Z00000";

        // The order of this list is part of the test, since the statements are compared by
        // position. Roles that nobody holds, such as the timekeeper or the second linesman, are
        // bound as NULL and not left out.
        const QVector<Statement> expected{
            {"UPDATE v2_cal SET `TeamHome`=:teamMembers WHERE nr=:gameNr AND season=:season",
             calendar({{":teamMembers", home.join(',')}})},
            {"UPDATE v2_cal SET `TeamVisit`=:teamMembers WHERE nr=:gameNr AND season=:season",
             calendar({{":teamMembers", visiting.join(',')}})},
            {"UPDATE v2_cal SET `OfficialScorer`=:os, `TimeKeeper`=:tk, `PenaltyOfficialA`=:poA, "
             "`PenaltyOfficialB`=:poB WHERE nr=:gameNr AND season=:season",
             calendar({{":os", "700"}, {":tk", N}, {":poA", "500"}, {":poB", "600"}})},
            {"UPDATE v2_cal SET `RefereeA`=:refA, `RefereeB`=:refB, `LinesManA`=:linA, `LinesManB`=:linB, "
             "`GoalJudgeA`=:gjA, `GoalJudgeB`=:gjB, `SupervisorA`=:supA, `SupervisorB`=:supB WHERE nr=:gameNr AND "
             "season=:season",
             calendar({{":refA", "100"},
                       {":refB", "200"},
                       {":linA", "300"},
                       {":linB", N},
                       {":gjA", N},
                       {":gjB", N},
                       {":supA", "400"},
                       {":supB", N}})},
            {"UPDATE v2_cal SET `GameStart`=:time WHERE nr=:gameNr AND season=:season", calendar({{":time", "20:15:30"}})}};
        const auto queued = fixture->queued();
        QCOMPARE(queued.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(queued.at(i).first, expected.at(i).first);
            QCOMPARE(queued.at(i).second, expected.at(i).second);
        }
        // Checks the expected list itself: 29 commas separate 30 places, so a slip in the loops
        // above would be noticed.
        QCOMPARE(home.join(',').count(','), 29);
        // The calendar row in the game file has to hold the same values as the statements,
        // including NULL for the empty linesman's place.
        const auto row = fixture->rows("SELECT TeamHome, TeamVisit, RefereeA, LinesmanB, GameStart FROM v2_cal").value(0);
        QCOMPARE(row.value("TeamHome"), home.join(','));
        QCOMPARE(row.value("RefereeA"), QStringLiteral("100"));
        QCOMPARE(row.value("LinesmanB"), N);
        QCOMPARE(row.value("GameStart"), QStringLiteral("20:15:30"));
        QVERIFY(fixture->handler->isGameStarted());
    }

    // A change that the file took reaches the queue once, even when the
    // program is killed between the game file's commit and the queue's.
    void killedBetweenTheCommitsChild()
    {
        // In a normal run this function has nothing to do. It is meant for the child process,
        // which the next test starts with this variable set, because it ends by killing its own
        // process.
        if (!qEnvironmentVariableIsSet("TAVLON_KILL_BEFORE_QUEUE"))
            QSKIP("run by changeKilledBeforeTheQueueArrivesOnce");
        GameFixture files(57, true, QString(), true);
        QString home, visiting, venue;
        int homeClub = 0, visitingClub = 0;
        QDateTime start;
        // The game was created by the parent process, so this handler hasn't learnt its
        // competition yet. Loading the settings reads it from the file; without it the goal's
        // statement wouldn't carry NLA.
        files.handler->loadGameSettings(home, visiting, homeClub, visitingClub, venue, start);
        std::unique_ptr<Game> built(buildGame(files.handler));
        // The hook is called once the change and its mark are committed to the game file but
        // before the queue has them. SIGKILL can't be caught and runs no destructors or buffers'
        // flushing, so the text has to be flushed by hand or the parent would never see it.
        GameHandler::markedHook = [] {
            fputs("marked\n", stdout);
            fflush(stdout);
            std::raise(SIGKILL);
        };
        files.handler->addGoal(goal(built.get(), true), false);
    }

    void changeKilledBeforeTheQueueArrivesOnce()
    {
        // Removes what an earlier, interrupted run may have left. The sheet id and the number of
        // rows expected below hold for a fresh game only.
        QDir(QStringLiteral("games")).removeRecursively();
        {
            // The inner block closes the files before the child opens the same ones. Parent and
            // child share them through the relative directory, as the child inherits the working
            // directory.
            GameFixture files(57, true, QString(), true);
            files.createGame();
        }
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVLON_KILL_BEFORE_QUEUE"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // Starts this same test program again with the name of one test function, which makes Qt
        // Test run just that one besides the set-up and clean-up.
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("killedBetweenTheCommitsChild")});
        QVERIFY(child.waitForFinished(60000));
        // Ending by a signal counts as a crash for QProcess. The text looked for next proves that
        // the child died at the hook and not from an earlier crash.
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QVERIFY2(child.readAllStandardOutput().contains("marked"), "the child wasn't stopped between the commits");

        const QMap<QString, QString> values =
            sheet({{":team", "1"}, {":tab", "1"}, {":code", "PP1"}, {":time", "00:12:34"}, {":licA", "10"},
                   {":licB", "11"}, {":licC", "12"}, {":sheetId", "1"}});
        // The first opening finds a marked change that the queue lacks and queues it. The second
        // finds it in the queue already. Both must show one row, one statement and one mark, so a
        // replay that queued twice would fail in the second round.
        for (int opening = 0; opening < 2; ++opening) {
            GameFixture files(57, true, QString(), true);
            QCOMPARE(files.rows(QStringLiteral("SELECT `SheetId`, `CodeId` FROM v4_Tavlon")),
                     (QVector<QMap<QString, QString>>{{{"SheetId", "1"}, {"CodeId", "PP1"}}}));
            const auto queued = files.queued();
            QCOMPARE(queued.size(), 1);
            QCOMPARE(queued.at(0).first, goalInsert);
            QCOMPARE(queued.at(0).second, values);
            // The mark stays until the federation has the change.
            QCOMPARE(files.rows(QStringLiteral("SELECT * FROM outbox")).size(), 1);
            // It may have been replayed before the kill: the replay asks the
            // federation before it sends it.
            QSqlQuery marks(files.settingsFile->connection());
            QVERIFY(marks.exec(QStringLiteral("SELECT `qid` FROM `waiting_inflight`")));
            QVERIFY(marks.next());
            QCOMPARE(marks.value(0).toInt(), 1);
        }
        QDir(QStringLiteral("games")).removeRecursively();
    }

    // A queue that refuses to store: the change stands for the caller, is
    // logged, and is queued in its order once the queue takes it again, at
    // the next change or the next opening.
    void refusingQueueKeepsTheChangeMarked_data()
    {
        // The same held changes are released in two ways: by a further change through the same
        // handler, or by a new handler on the same files.
        QTest::addColumn<bool>("reopen");
        QTest::newRow("next change") << false;
        QTest::newRow("next opening") << true;
    }

    void refusingQueueKeepsTheChangeMarked()
    {
        QFETCH(bool, reopen);
        open(true);
        GameHandler* h = fixture->handler;
        fixture->settingsFile->open();
        Query refuse(fixture->settingsFile);
        // The trigger sits on the queue's table, so the game file goes on taking rows while the
        // queue refuses them.
        QVERIFY(refuse.execText(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON waiting_query BEGIN "
                                               "SELECT RAISE(ABORT, 'queue refused'); END")));
        Goal* scored = goal(game, true);
        // Must not throw: the file has the goal, so for the caller the change is done. The id in
        // the record shows that it was stored.
        h->addGoal(scored, false);
        QCOMPARE(scored->sheetId, qint64(1));
        // A second held change, so that the order in which they are queued later can be checked
        // too.
        auto* pause = new TimeOut(900);
        game->teamB->addTimeOut(game->settings, pause);
        h->addTimeOut(pause, true);
        // Nothing queued but two rows stored. The log then has to contain the queue's own error
        // text as well as the notice that the change was kept.
        QCOMPARE(fixture->queued().size(), 0);
        QCOMPARE(fixture->rows(QStringLiteral("SELECT * FROM v4_Tavlon")).size(), 2);
        QFile log(Logger::instance()->fileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray logged = log.readAll();
        QVERIFY(logged.contains("queue refused"));
        QVERIFY(logged.contains("kept in the game file"));

        QVERIFY(refuse.execText(QStringLiteral("DROP TRIGGER refuse")));
        QStringList expected{goalInsert, timeOutInsert};
        if (reopen) {
            // From here on the pointer h is dangling and isn't used in this branch. Both the
            // fixture and the game get the new handler, since both are used later.
            delete fixture->handler;
            fixture->handler = new GameHandler(fixture->waiting, fixture->file, true);
            game->handler = fixture->handler;
        } else {
            // The unlock brings its own statement, which has to come after the two held ones. That
            // makes three expected statements here and two when reopening.
            h->addUnlock(20);
            expected << signatureInsert;
        }
        const auto queued = fixture->queued();
        QCOMPARE(queued.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(queued.at(i).first, expected.at(i));
            // The sheet ids 1, 2, 3 in this order show that the held changes were queued as they
            // happened and that the new one didn't overtake them.
            QCOMPARE(queued.at(i).second.value(":sheetId"), QString::number(i + 1));
        }
        // The marks remain after queuing, one per statement. They aren't removed until the
        // federation has the change.
        QCOMPARE(fixture->rows(QStringLiteral("SELECT * FROM outbox")).size(), expected.size());
    }

    // A change that the queue holds keeps its mark until the federation has
    // it; the next opening finds it in the queue and doesn't queue it again.
    void markOfAQueuedChangeIsNotQueuedAgainAtTheOpening_data()
    {
        QTest::addColumn<Action>("action");
        QTest::newRow("goal") << Action([](GameHandler* h, Game* g) { h->addGoal(goal(g, true), false); });
        QTest::newRow("penalty") << Action([](GameHandler* h, Game* g) { h->addPenalty(penalty(g, true), true); });
        // Sends a single calendar statement directly. startGame would queue five, and the test
        // expects exactly one. It also covers a change that isn't a row of the sheet table.
        QTest::newRow("start") << Action([](GameHandler* h, Game*) {
            h->insertSheetRow(QStringLiteral("UPDATE v2_cal SET `GameStart`=:time WHERE nr=:gameNr AND season=:season"),
                              {{QStringLiteral(":time"), QStringLiteral("20:15:30")},
                               {QStringLiteral(":gameNr"), 57},
                               {QStringLiteral(":season"), QStringLiteral("2425")}});
        });
    }

    void markOfAQueuedChangeIsNotQueuedAgainAtTheOpening()
    {
        QFETCH(Action, action);
        open(true);
        action(fixture->handler, game);
        QCOMPARE(fixture->queued().size(), 1);
        QCOMPARE(fixture->rows(QStringLiteral("SELECT * FROM outbox")).size(), 1);
        // Deleting the handler and creating another on the same queue and file stands for closing
        // and opening the game. The counts before and after must be equal, both in the queue and
        // in the table of marks.
        delete fixture->handler;
        fixture->handler = new GameHandler(fixture->waiting, fixture->file, true);
        game->handler = fixture->handler;
        QCOMPARE(fixture->queued().size(), 1);
        QCOMPARE(fixture->rows(QStringLiteral("SELECT * FROM outbox")).size(), 1);
    }

    // An opening that couldn't read which marks the queue holds queues none;
    // the next change must not then take those for unqueued and queue the
    // held goal a second time.
    void marksUnreadAtTheOpeningAreNotQueuedTwice()
    {
        open(true);
        fixture->handler->addGoal(goal(game, true), false);
        QCOMPARE(fixture->queued().size(), 1);
        fixture->settingsFile->open();
        Query aside(fixture->settingsFile);
        // With the table renamed, the new handler's look-up of the marks fails, while the queue
        // itself remains usable. The renaming is undone after the opening, with the contents
        // intact.
        QVERIFY(aside.execText(QStringLiteral("ALTER TABLE `waiting_marks` RENAME TO `marks_aside`")));
        delete fixture->handler;
        fixture->handler = new GameHandler(fixture->waiting, fixture->file, true);
        game->handler = fixture->handler;
        // The opening can't tell whether the goal is queued, so it queues nothing. Guessing that
        // it isn't would already give two statements here.
        QCOMPARE(fixture->queued().size(), 1);
        QVERIFY(aside.execText(QStringLiteral("ALTER TABLE `marks_aside` RENAME TO `waiting_marks`")));

        auto* pause = new TimeOut(900);
        game->teamB->addTimeOut(game->settings, pause);
        // This change makes the handler deal with its open marks again. The goal must be
        // recognised as queued, leaving the old goal and the new time-out: two statements and two
        // marks.
        fixture->handler->addTimeOut(pause, true);
        const auto queued = fixture->queued();
        QCOMPARE(queued.size(), 2);
        QCOMPARE(queued.at(0).first, goalInsert);
        QCOMPARE(queued.at(1).first, timeOutInsert);
        QCOMPARE(fixture->rows(QStringLiteral("SELECT * FROM outbox")).size(), 2);
    }

    // Values that the federation's columns would refuse for good are refused
    // where they reach the file: nothing is stored, nothing queued. Widths
    // count characters as those columns do (an empty message: taken).
    void valuesCheckedAgainstTheSheet_data()
    {
        // An empty message means that the value is taken. The other rows name the full text of the
        // error, including the offending value.
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("penalty code of 6 characters") << Action([](GameHandler* h, Game* g) {
            Penalty* p = penalty(g, true);
            p->codeId = QStringLiteral("HOOKED");
            h->addPenalty(p, true);
        }) << "The penalty code (HOOKED) is longer than 5 characters!";
        QTest::newRow("60,000 minutes") << Action([](GameHandler* h, Game* g) {
            Penalty* p = penalty(g, true);
            // 60000 minutes are 3,600,000 seconds, which the message shows as 3.6e+06 because the
            // number is printed in the short floating-point form.
            p->duration = 60000 * 60.0f;
            h->addPenalty(p, true);
        }) << "The given penalty length (3.6e+06) isn't valid.";
        QTest::newRow("no number as length") << Action([](GameHandler* h, Game* g) {
            Penalty* p = penalty(g, true);
            // NaN compares false with everything, so a check written as "smaller than zero or
            // larger than the limit" would let it through. The same goes for the goal time further
            // down.
            p->duration = float(qQNaN());
            h->addPenalty(p, true);
        }) << "The given penalty length (nan) isn't valid.";
        QTest::newRow("no number as end") << Action([](GameHandler* h, Game* g) {
            Penalty* p = penalty(g, true);
            p->timeOut = float(qInf());
            h->addPenalty(p, true);
        }) << "The given time isn't valid!";
        // The first insert is fine and the edit is refused. The name of this row must begin with
        // "edited", because the test function picks its expected counts by it.
        QTest::newRow("edited code") << Action([](GameHandler* h, Game* g) {
            Penalty* p = penalty(g, true);
            h->addPenalty(p, true);
            p->codeId = QStringLiteral("TOOLONG");
            h->editPenalty(p, true);
        }) << "The penalty code (TOOLONG) is longer than 5 characters!";
        QTest::newRow("goal situation of 6 characters") << Action([](GameHandler* h, Game* g) {
            Goal* scored = goal(g, false);
            scored->situation = QStringLiteral("PP1EN2");
            h->addGoal(scored, false);
        }) << "The goal situation (PP1EN2) is longer than 5 characters!";
        // Each of these characters takes two QChars, so QString::size() gives 10 for the five of
        // them. They have to be counted as whole characters to fit in a column of five.
        QTest::newRow("penalty code of five 4-byte characters") << Action([](GameHandler* h, Game* g) {
            Penalty* p = penalty(g, true);
            p->codeId = QString::fromUtf8("\U0001D538\U0001D539\U0001D53A\U0001D53B\U0001D53C");
            h->addPenalty(p, true);
        }) << "";
        QTest::newRow("goal situation of five 4-byte characters") << Action([](GameHandler* h, Game* g) {
            Goal* scored = goal(g, false);
            scored->situation = QString::fromUtf8("\U0001F3D2\U0001F3D2\U0001F3D2\U0001F3D2\U0001F3D2");
            h->addGoal(scored, false);
        }) << "";
        // Six characters of two QChars each: over the limit by either way of counting. Together
        // with the row before it this pins the limit at five whole characters.
        QTest::newRow("goal situation of six 4-byte characters") << Action([](GameHandler* h, Game* g) {
            Goal* scored = goal(g, false);
            scored->situation = QString::fromUtf8("\U0001F3D2\U0001F3D2\U0001F3D2\U0001F3D2\U0001F3D2\U0001F3D2");
            h->addGoal(scored, false);
        }) << QString::fromUtf8("The goal situation (\U0001F3D2\U0001F3D2\U0001F3D2\U0001F3D2\U0001F3D2\U0001F3D2) is "
                                "longer than 5 characters!");
        QTest::newRow("goal time no number") << Action([](GameHandler* h, Game* g) {
            Goal* scored = goal(g, false);
            scored->time = float(qQNaN());
            h->addGoal(scored, false);
        }) << "The given time isn't valid!";
    }

    void valuesCheckedAgainstTheSheet()
    {
        QFETCH(Action, action);
        QFETCH(QString, message);
        open(true);
        // The accepted values: one statement and one row, then the function returns, so that the
        // code below deals with refusals alone.
        if (message.isEmpty()) {
            action(fixture->handler, game);
            QCOMPARE(fixture->queued().size(), 1);
            QCOMPARE(fixture->rows(QStringLiteral("SELECT CodeId FROM v4_Tavlon")).size(), 1);
            return;
        }
        const bool edit = QString(QTest::currentDataTag()).startsWith("edited");
        try {
            action(fixture->handler, game);
            QFAIL("no error");
        } catch (const PenaltyException& e) {
            QCOMPARE(e.message, message);
        } catch (const GoalException& e) {
            QCOMPARE(e.message, message);
        }
        // With an edit, the valid insert from before is still queued and stored. The refused code
        // must not have replaced HOOK in the row.
        QCOMPARE(fixture->queued().size(), edit ? 1 : 0);
        const QVector<QMap<QString, QString>> stored = fixture->rows(QStringLiteral("SELECT CodeId FROM v4_Tavlon"));
        QCOMPARE(stored.size(), edit ? 1 : 0);
        if (edit)
            QCOMPARE(stored.at(0).value("CodeId"), QStringLiteral("HOOK"));
    }

    // A change written inside a game file without the table of marks.
    void oldFileGetsItsMarks()
    {
        // Turns a current file into one without the table of marks: close the handler, drop the
        // table, open again. The new handler has to provide the table itself, otherwise the goal
        // couldn't be marked and queued.
        open(true);
        delete fixture->handler;
        // Keeps the fixture from deleting the handler a second time if the check below fails and
        // the test ends early.
        fixture->handler = nullptr;
        fixture->file->open();
        QVERIFY(fixture->exec(QStringLiteral("DROP TABLE outbox")));
        fixture->handler = new GameHandler(fixture->waiting, fixture->file, true);
        game->handler = fixture->handler;
        fixture->handler->addGoal(goal(game, false), false);
        QCOMPARE(fixture->queued().size(), 1);
    }

    // An insert that a trigger swallows after an earlier insert must not
    // take that row's id.
    void swallowedInsertTakesNoEarlierId()
    {
        // SQLite's last inserted id belongs to the connection and keeps its value when an insert
        // is skipped. After the time-out it is 1, so a handler that simply asked for it would give
        // the goal the time-out's row, and a later edit would hit the wrong one.
        open(true);
        GameHandler* h = fixture->handler;
        auto* pause = new TimeOut(900);
        game->teamB->addTimeOut(game->settings, pause);
        h->addTimeOut(pause, true);
        QVERIFY(fixture->exec(QStringLiteral(
            "CREATE TRIGGER swallow BEFORE INSERT ON v4_Tavlon BEGIN SELECT RAISE(IGNORE); END")));
        Goal* scored = goal(game, true);
        QVERIFY_EXCEPTION_THROWN(h->addGoal(scored, false), DatabaseException);
        QCOMPARE(scored->sheetId, qint64(0));
        QCOMPARE(fixture->queued().size(), 1);
    }

    // A team with nobody gives null, so the column becomes NULL and not a list of 30 empty places.
    // A single official is enough for the full list: 22 empty player places, then D000005 in place
    // 22, then seven fillers.
    void memberListOfAnEmptyTeamIsNull()
    {
        Team empty(QStringLiteral("Nobody"), 1, false);
        QVERIFY(GameHandler::memberList(&empty).isNull());
        empty.addOfficial(new TeamMember(3, 5, QStringLiteral("Only"), QStringLiteral("Coach")));
        const QStringList places = GameHandler::memberList(&empty).toString().split(',');
        QCOMPARE(places.size(), 30);
        QCOMPARE(places.count(QStringLiteral("Z0000000S")), 22);
        QCOMPARE(places.at(22), QStringLiteral("D000005"));
    }

    // The end: totals, per-period scores (0 for periods the league doesn't
    // play), and the end of every long penalty; a second end changes the
    // calendar row no more.
    void endOfTheGame()
    {
        open(true);
        GameHandler* h = fixture->handler;
        // With periods of 1200 seconds the goal at 100 falls in the first period and those at 1300
        // and 1400 in the second, which gives 1, 2 and 0.
        for (float t : {100.0f, 1300.0f, 1400.0f}) {
            auto* g = new Goal(QStringLiteral("EQ"), t, player(game, false, 10), nullptr, nullptr);
            game->addGoal(g, false);
            h->addGoal(g, false);
        }
        // The two penalties lie on either side of the limit. 600 seconds are 10 minutes and 1200
        // are 20, and the statement at the end asks for a duration above 10, so the first one
        // keeps its open end.
        auto* misconduct = new Penalty(2, 500, player(game, true, 30), 600, QStringLiteral("MISC"), QString(), true);
        auto* gameMisconduct = new Penalty(3, 500, player(game, true, 30), 1200, QStringLiteral("GAMI"), QString(), true);
        for (Penalty* p : {misconduct, gameMisconduct}) {
            game->addPenalty(p, true);
            h->addPenalty(p, true);
        }
        game->setEnd(QStringLiteral("n"));
        h->endGame(game, 321, 3600);
        const int before = fixture->queued().size();
        // The clock moves on so that a second end, were it to overwrite the first, would show as
        // 21:00:00 in the calendar row. It is set back afterwards because later tests expect the
        // fixed time.
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(21, 0)));
        // Other spectators and another game time than before. The calendar row must still show 321
        // and 20:15:30. The open end of the long penalty does follow: 3500 seconds are 00:58:20.
        h->endGame(game, 999, 3500);
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(20, 15, 30)));

        const auto row = fixture->rows("SELECT ScoreH_P1, ScoreH_P2, ScoreH_P3, ScoreH_P4, ScoreV_P1, score_home, "
                                       "score_visit, GameEnd, end, spectators FROM v2_cal").value(0);
        QCOMPARE(row, (QMap<QString, QString>{{"ScoreH_P1", "1"}, {"ScoreH_P2", "2"}, {"ScoreH_P3", "0"},
                                              {"ScoreH_P4", "0"}, {"ScoreV_P1", "0"}, {"score_home", "3"},
                                              {"score_visit", "0"}, {"GameEnd", "20:15:30"}, {"end", "n"},
                                              {"spectators", "321"}}));
        const auto penalties = fixture->rows("SELECT Time_Out FROM v4_Tavlon WHERE Tab=2 ORDER BY SheetId");
        QCOMPARE(penalties.value(0).value("Time_Out"), N);
        QCOMPARE(penalties.value(1).value("Time_Out"), QStringLiteral("00:58:20"));

        const auto queued = fixture->queued();
        QCOMPARE(queued.size(), before + 2);
        // Index 5 is the first statement after the three goals and the two penalties, so this is
        // the first end, with the original spectators and time.
        const Statement end = queued.at(5);
        QVERIFY(end.first.startsWith("UPDATE v2_cal SET `ScoreH_P1`=:scoreH1"));
        QCOMPARE(end.second, calendar({{":scoreH1", "1"}, {":scoreH2", "2"}, {":scoreH3", "0"}, {":scoreH4", "0"},
                                       {":scoreV1", "0"}, {":scoreV2", "0"}, {":scoreV3", "0"}, {":scoreV4", "0"},
                                       {":home", "3"}, {":visit", "0"}, {":time", "20:15:30"}, {":end", "n"},
                                       {":spec", "321"}}));
        // One statement covers the long penalties of the whole game, so it has no sheet id and no
        // team. Its time is 01:00:00, the 3600 seconds of the first end.
        QCOMPARE(queued.at(6).first,
                 QStringLiteral("UPDATE `v4_Tavlon` SET `Time_Out`=:timeOut WHERE `Sport`=:sport AND "
                                "`Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND `Duration` > 10"));
        QCOMPARE(queued.at(6).second, sheet({{":timeOut", "01:00:00"}}));
    }

    void periodScoresOfLongLeagues_data()
    {
        // The calendar row has four period columns per side. Shorter lists are filled up with 0
        // and longer ones are cut, so the fifth period's goals appear in no column.
        QTest::addColumn<QVector<int>>("goals");
        QTest::addColumn<QVector<int>>("bound");
        QTest::newRow("two periods") << QVector<int>{1, 2} << QVector<int>{1, 2, 0, 0};
        QTest::newRow("four periods") << QVector<int>{1, 2, 3, 4} << QVector<int>{1, 2, 3, 4};
        QTest::newRow("five periods keep the fourth") << QVector<int>{1, 2, 3, 4, 5} << QVector<int>{1, 2, 3, 4};
    }

    void periodScoresOfLongLeagues()
    {
        QFETCH(QVector<int>, goals);
        QFETCH(QVector<int>, bound);
        QMap<QString, QVariant> values;
        // The names bound are the prefix plus 1 to 4, here :s1 to :s4. The count of exactly four
        // is checked too, so that a fifth name, for which the statement has no place, can't slip
        // in.
        GameHandler::bindPeriodScores(values, QStringLiteral(":s"), goals);
        QCOMPARE(values.size(), 4);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(values.value(QStringLiteral(":s") + QString::number(i + 1)).toInt(), bound.at(i));
    }

    // A licence that is a player and the coach of its team keeps both rows
    // through edits and deletes of either role.
    void playerAndCoachRowsStaySeparate()
    {
        // A local game, as the membership rows are written there. Licence 11 is already the
        // defender of team A and now becomes the coach too, so the two rows in people differ by
        // their type.
        open(false);
        GameHandler* h = fixture->handler;
        Team* team = game->teamA;
        Player* both = player(game, false, 11);
        h->addPlayer(both, team, false);
        auto* coach = new TeamMember(3, 11, QStringLiteral("Beta"), QStringLiteral("Ben"));
        game->addTeamOfficial(coach, false);
        h->addTeamOfficial(coach, team, false);
        // Each role is edited in something that the other row would show if it were hit by
        // mistake: the number for the player, the last name for the coach.
        both->setNumber(44);
        h->editPlayer(both, team, false);
        coach->lastName = QStringLiteral("Coaching");
        h->editTeamOfficial(coach, team, false);
        QCOMPARE(fixture->rows("SELECT type, nr, lastName FROM people WHERE license=11 ORDER BY type"),
                 (QVector<QMap<QString, QString>>{{{"type", "1"}, {"nr", "44"}, {"lastName", "Beta"}},
                                                 {{"type", "3"}, {"nr", N}, {"lastName", "Coaching"}}}));
        // The player's membership has no function, the coach's has TAVLON, and both belong to club
        // 101, the number of team A. The function is what keeps the two apart.
        QCOMPARE(fixture->rows("SELECT Function, ClubId FROM v3_memberships WHERE Lic=11 ORDER BY Function"),
                 (QVector<QMap<QString, QString>>{{{"Function", N}, {"ClubId", "101"}},
                                                 {{"Function", "TAVLON"}, {"ClubId", "101"}}}));
        // Deleting the player must leave the coach's rows in both tables. They go with
        // deleteTeamOfficial below.
        h->deletePlayer(11, team, false);
        QCOMPARE(fixture->rows("SELECT type FROM people WHERE license=11").size(), 1);
        QCOMPARE(fixture->rows("SELECT Function FROM v3_memberships WHERE Lic=11").size(), 1);
        h->deleteTeamOfficial(11, team, false);
        QCOMPARE(fixture->rows("SELECT type FROM people WHERE license=11").size(), 0);
        QCOMPARE(fixture->queued().size(), 0);
    }

    // Person edits of a synchronised game stay local and write no licence rows.
    void personEditsOfASynchronisedGameStayLocal()
    {
        // Referee, official and player are stored in people, and the first two also in the
        // calendar row. Unlike in the local game of the test before, no memberships are written,
        // and nothing is queued.
        open(true);
        GameHandler* h = fixture->handler;
        auto* referee = new Referee(17, 900, QStringLiteral("Ref"), QString());
        game->addReferee(referee);
        h->addReferee(game, referee, 99);
        auto* scorer = new Official(12, 901, QStringLiteral("Score"), QStringLiteral("Sam"));
        game->addOfficial(scorer);
        h->addGameOfficial(game, scorer, -1);
        h->addPlayer(player(game, false, 10), game->teamA, false);
        // Removes the referee's row in people by licence and role. The calendar row still names
        // 900 as referee A, as the query below expects.
        h->deletePerson(900, 17);
        QCOMPARE(fixture->rows("SELECT license, firstName FROM people ORDER BY license"),
                 (QVector<QMap<QString, QString>>{{{"license", "10"}, {"firstName", "Anna"}},
                                                 {{"license", "901"}, {"firstName", "Sam"}}}));
        QCOMPARE(fixture->rows("SELECT * FROM v3_memberships").size(), 0);
        QCOMPARE(fixture->rows("SELECT RefereeA, OfficialScorer FROM v2_cal").value(0),
                 (QMap<QString, QString>{{"RefereeA", "900"}, {"OfficialScorer", "901"}}));
        QCOMPARE(fixture->queued().size(), 0);
    }

    // The category gives the same sheet-row competition whether the game was
    // just created or read back later.
    void competitionIsTheSameAfterAReopen_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("comp");
        QTest::newRow("five characters") << "U20EL" << "U20EL";
        QTest::newRow("three characters") << "NLA" << "NLA";
        // Cut to five characters outside the basic plane, none split.
        QTest::newRow("six 4-byte characters") << QString::fromUtf8("\U0001D538\U0001D539\U0001D53A\U0001D53B\U0001D53C\U0001D53D")
                                                << QString::fromUtf8("\U0001D538\U0001D539\U0001D53A\U0001D53B\U0001D53C");
    }

    void competitionIsTheSameAfterAReopen()
    {
        QFETCH(QString, category);
        QFETCH(QString, comp);
        // Doesn't use open(), because the category and the sport have to be chosen per row. No
        // game object is needed either, so cleanup() finds a null pointer.
        fixture = std::make_unique<GameFixture>(57, false);
        fixture->createGame(category, 2);
        GameHandler* h = fixture->handler;
        QCOMPARE(h->comp, comp);
        QCOMPARE(h->sport, 2);
        // Wiping both values makes sure that what is compared next was read from the file and
        // isn't left over from creating the game.
        h->comp.clear();
        h->sport = 0;
        QString home, visiting, venue;
        int homeClub = 0, visitingClub = 0;
        QDateTime when;
        h->loadGameSettings(home, visiting, homeClub, visitingClub, venue, when);
        QCOMPARE(h->comp, comp);
        QCOMPARE(h->sport, 2);
        QCOMPARE(home, QStringLiteral("Home"));
        QCOMPARE(visitingClub, 102);
        QCOMPARE(venue, QStringLiteral("Testtown"));
        QCOMPARE(when, QDateTime(QDate(2024, 10, 5), QTime(19, 30)));
        // The fresh file's own ids: 1 for the home team and 2 for the visitors. The league has
        // none, which is reported as -1, and the game counts as offline.
        QCOMPARE(h->loadTeamId(false), 1);
        QCOMPARE(h->loadTeamId(true), 2);
        QCOMPARE(h->loadLeagueId(), -1);
        QVERIFY(h->isOfflineGame());
    }

    // Saving the settings of a synchronised game keeps it openable with its
    // access code.
    void savedSettingsKeepTheAccessCode()
    {
        // The access code is computed from the game number and the start time. The time given here
        // has to equal the one that the created game is stored with, or the first check would fail
        // before any setting is saved.
        const QDateTime when(QDate(2024, 10, 5), QTime(19, 30));
        const QString code = accessCodeFromTime(57, when);
        fixture = std::make_unique<GameFixture>(57, true, code);
        fixture->createGame();
        QVERIFY(fixture->exec(QStringLiteral("UPDATE v2_cal SET downloaded='1'")));
        fixture->file->checkStoredGame();
        fixture->file->open();

        GameSettingsValues values;
        values.homeTeam = QStringLiteral("New Home");
        values.visitingTeam = QStringLiteral("New Visitors");
        values.category = QStringLiteral("NLB");
        values.location = QStringLiteral("Elsewhere");
        // The extra 45 seconds must not reach the file: the stored time is expected as
        // 19:30:00.000. Since the code depends on the time, this keeps the second check below
        // passing with the unchanged code.
        values.dateTime = QDateTime(QDate(2024, 10, 5), QTime(19, 30, 45));
        fixture->handler->updateGameSettings(&values);
        QCOMPARE(fixture->rows("SELECT datum, cat FROM v2_cal").value(0),
                 (QMap<QString, QString>{{"datum", "2024-10-05 19:30:00.000"}, {"cat", "NLB"}}));
        // The category column now says NLB, but the handler keeps the competition NLA for its
        // sheet rows.
        QCOMPARE(fixture->handler->comp, QStringLiteral("NLA"));
        fixture->file->checkStoredGame();
        fixture->file->open();
        QCOMPARE(fixture->handler->loadHeaderInfo().value("Location"), QStringLiteral("Elsewhere"));
        // The visitors are row 2 of the teams table in this file, and the number given goes into
        // team_id.
        fixture->handler->renameTeam(QStringLiteral("Renamed"), 7, true);
        QCOMPARE(fixture->rows("SELECT name, team_id FROM v2_leagues_teams WHERE id=2").value(0),
                 (QMap<QString, QString>{{"name", "Renamed"}, {"team_id", "7"}}));
        QCOMPARE(fixture->queued().size(), 0);
    }

    // Each side's team row is the one its calendar column names: a
    // downloaded file keeps the federation's ids.
    void teamRowsFollowTheCalendar_data()
    {
        QTest::addColumn<int>("homeId");
        QTest::addColumn<int>("visitingId");
        QTest::newRow("local ids") << 1 << 2;
        QTest::newRow("federation ids") << 2 << 7;
        QTest::newRow("swapped") << 2 << 1;
    }

    void teamRowsFollowTheCalendar()
    {
        QFETCH(int, homeId);
        QFETCH(int, visitingId);
        open(false);
        // Moves both ids out of the way first. In the swapped case the home team goes from 1 to 2
        // while the visitors still have 2, and setting it directly would make two rows share an id
        // for a moment.
        QVERIFY(fixture->exec(QStringLiteral("UPDATE v2_leagues_teams SET id=id+100")));
        QVERIFY(fixture->exec(QStringLiteral("UPDATE v2_leagues_teams SET id=%1 WHERE id=101").arg(homeId)));
        QVERIFY(fixture->exec(QStringLiteral("UPDATE v2_leagues_teams SET id=%1 WHERE id=102").arg(visitingId)));
        // The calendar columns now name the new ids. They alone tell which team row is home and
        // which is visiting; the order or size of the ids says nothing.
        QVERIFY(fixture->exec(QStringLiteral("UPDATE v2_cal SET home='%1', visit='%2'").arg(homeId).arg(visitingId)));
        GameHandler* h = fixture->handler;
        QString home, visiting, venue;
        int homeClub = 0, visitingClub = 0;
        QDateTime when;
        // Loads the settings anew for each comparison, so it tests the file and not what the
        // handler remembers. A failing QCOMPARE returns from the lambda alone, but the test is
        // still counted as failed.
        auto check = [&](const QString& homeName, int homeNumber, const QString& visitingName, int visitingNumber) {
            h->loadGameSettings(home, visiting, homeClub, visitingClub, venue, when);
            QCOMPARE(home, homeName);
            QCOMPARE(homeClub, homeNumber);
            QCOMPARE(visiting, visitingName);
            QCOMPARE(visitingClub, visitingNumber);
        };
        check(QStringLiteral("Home"), 101, QStringLiteral("Visitors"), 102);
        // The visitors are renamed first and the home team after, with both sides checked each
        // time: a rename that reached the wrong row would change the other name too.
        h->renameTeam(QStringLiteral("Guests"), 202, true);
        check(QStringLiteral("Home"), 101, QStringLiteral("Guests"), 202);
        h->renameTeam(QStringLiteral("Hosts"), 201, false);
        check(QStringLiteral("Hosts"), 201, QStringLiteral("Guests"), 202);

        // The settings object lives on the stack and values holds a pointer to it, so it has to
        // outlast the call of updateGameSettings.
        Settings chosen;
        GameSettingsValues values;
        values.homeTeam = QStringLiteral("New Home");
        values.visitingTeam = QStringLiteral("New Visitors");
        values.homeClub = 301;
        values.visitingClub = 302;
        values.category = QStringLiteral("NLA");
        values.location = QStringLiteral("Testtown");
        values.dateTime = QDateTime(QDate(2024, 10, 5), QTime(19, 30));
        values.settings = &chosen;
        h->updateGameSettings(&values);
        check(QStringLiteral("New Home"), 301, QStringLiteral("New Visitors"), 302);
        // Both teams were changed in place. Had the update looked for the ids 1 and 2, it could
        // have missed the rows with the federation's ids or added new ones.
        QCOMPARE(fixture->rows(QStringLiteral("SELECT * FROM v2_leagues_teams")).size(), 2);

        // A rename that the file refuses says so and leaves the name.
        QVERIFY(fixture->exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON v2_leagues_teams BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        QString refusal;
        try {
            h->renameTeam(QStringLiteral("Refused"), 401, true);
        } catch (const DatabaseException& e) {
            refusal = e.message;
        }
        // The text raised by the trigger has to be in the message, so the cause reaches the
        // caller. The check after it shows that both names are still the earlier ones.
        QVERIFY2(refusal.contains(QStringLiteral("refused")), qPrintable(refusal));
        check(QStringLiteral("New Home"), 301, QStringLiteral("New Visitors"), 302);
    }

    // The first load works on a fresh file and must give second 0 of period 1. The starting values
    // -5 and 0 are ones that loadTimer shouldn't return, so leaving the arguments unset would be
    // noticed. The saved text 45:07 is minutes and seconds: 45 times 60 plus 7 is 2707. Without a
    // timer row the result is the same as for a fresh file.
    void timerRow()
    {
        open(false);
        float time = -5;
        int period = 0;
        fixture->handler->loadTimer(time, period);
        QCOMPARE(time, 0.0f);
        QCOMPARE(period, 1);
        fixture->handler->saveTimer(QStringLiteral("45:07"), 3);
        fixture->handler->loadTimer(time, period);
        QCOMPARE(time, 2707.0f);
        QCOMPARE(period, 3);
        QVERIFY(fixture->exec(QStringLiteral("DELETE FROM timer")));
        fixture->handler->loadTimer(time, period);
        QCOMPARE(time, 0.0f);
        QCOMPARE(period, 1);
    }
};

// Supplies main(), which runs the functions named on the command line, or the whole class without
// any; the kill test depends on this. The class with Q_OBJECT is defined in a .cpp file, so the
// generated moc code has to be included after it.
QTEST_MAIN(GameHandlerTest)
#include "tst_gamehandler.moc"
