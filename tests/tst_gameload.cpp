/*
 * Checks that a stored game is rebuilt in memory by Game::load, and how bad rows are reported or
 * stop the loading. For each test, init() makes a new fixture and an empty Game with the same game
 * number, and cleanup() takes both down again. The loading tests store rows, with plain SQL or
 * through the GameHandler, call load() and compare the teams, officials, events and signatures
 * that result. Refused rows arrive together in one LoadException, while a person that can't be
 * constructed lets a PlayerException out of load(). The last test asks the handler directly for
 * the stored start and end.
 */
#include "clocksource.h"
#include "game.h"
#include "gamefixture.h"
#include "goal.h"
#include "goaliechange.h"
#include "loadexception.h"
#include "logger.h"
#include "official.h"
#include "penalty.h"
#include "player.h"
#include "playerexception.h"
#include "referee.h"
#include "signature.h"
#include "team.h"
#include "teammember.h"
#include "timeout.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QtTest>
#include <memory>

namespace {
// Builds a game with no people or events in it, so whatever a test finds after load() came from
// the database. The number 57 has to match the one given to GameFixture in init() and the
// GameNumber column of the inserted rows.
Game* emptyGame(GameHandler* handler)
{
    auto* settings = new Settings(1);
    settings->setSport(1);
    settings->periods = 3;
    settings->periodLength = 1200;
    // One time-out per team is the limit that problemsAreCollected() runs into with its second
    // TOUT row for team 1.
    settings->timeOuts = 1;
    return new Game(handler, settings, new Team(QStringLiteral("Home"), 101, false),
                    new Team(QStringLiteral("Visitors"), 102, true), 57);
}

// Both strings end just before the value tuple, so a test appends the parenthesised values in
// exactly this column order.
const QString person = QStringLiteral("INSERT INTO people (license, type, team, nr, rank, lastName, firstName) VALUES ");
// Tab tells the kinds of event apart: in the rows below 1 is a goal, 2 a penalty, 3 a goalie
// change, 4 a time-out and 5 a signature or the lock.
const QString row = QStringLiteral("INSERT INTO v4_Tavlon (Sport, Season, GameNumber, Comp, Team, Tab, CodeId, Time, "
                                   "Time_In, Time_Out, Licence_A, Licence_B, Licence_C, Duration, Type, StartNow, "
                                   "NoSync) VALUES ");
}

class GameLoadTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<GameFixture> fixture;
    // Owned by the test and deleted by hand, since writtenGameLoadsCleanly() swaps it for a second
    // game halfway through.
    Game* game = nullptr;

    // Runs load() and hands back the collected report. If load() throws nothing, problems stays
    // empty and the caller's comparison with the heading fails, so a missing exception doesn't go
    // unnoticed. Other exception types aren't caught here and end the test.
    void loadExpectingProblems(QString& problems)
    {
        try {
            game->load(fixture->settingsHandler);
        } catch (const LoadException& e) {
            // Code 0 goes with a game that was loaded in spite of its problems. A failing QCOMPARE
            // only leaves this helper, not the test that called it, and problems is then still
            // empty.
            QCOMPARE(e.code, 0);
            problems = e.message;
        }
    }

private slots:
    void initTestCase()
    {
        Logger::instance();
        QVERIFY(dir.isValid());
        GameFixture::writeInstallation(dir);
        // The clock is static state shared by the whole run, so it is fixed once here and replaced
        // by a null QDateTime after the last test.
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(20, 0)));
    }

    void cleanupTestCase() { ClockSource::setFixedNow(QDateTime()); }

    void init()
    {
        // The fixture comes first because the game is built on its handler.
        fixture = std::make_unique<GameFixture>(57, false);
        fixture->createGame();
        game = emptyGame(fixture->handler);
    }

    void cleanup()
    {
        // The reverse order of init(): the game holds the fixture's handler, so it has to go while
        // the fixture still exists.
        delete game;
        game = nullptr;
        fixture.reset();
    }

    // Rows that break the rules of the sheet: what is valid is loaded, and
    // every refused row is one line of the single report.
    void problemsAreCollected()
    {
        // The people tuples read license, type, team, number, rank, last name, first name. License
        // 11 claims to be a second captain, 31 has no team, 32 wears number 0, 901 is a second
        // supervisor and 33 is both a player and a referee. Among the events, a goal names the
        // unknown license 77, team 1 takes a second time-out, team 2 changes goalies with the
        // unknown 55 and 56, and a signature belongs to the unknown 555.
        const QStringList statements{
            person + "(10, 2, 1, 10, 'C', 'Alpha', 'Anna')",
            person + "(11, 2, 1, 11, 'C', 'Beta', 'Ben')",
            person + "(12, 0, 1, 1, 'c', 'Gamma', 'Gil')",
            person + "(20, 3, 1, NULL, NULL, 'Coach', 'Carl')",
            person + "(30, 2, 2, 30, 'S', 'Delta', 'Dan')",
            person + "(31, 2, NULL, 31, 'S', 'Nobody', 'Nat')",
            person + "(32, 2, 2, 0, 'S', 'Zero', 'Zed')",
            person + "(900, 14, NULL, NULL, NULL, 'Super', 'One')",
            person + "(901, 14, NULL, NULL, NULL, 'Super', 'Two')",
            person + "(902, 17, NULL, NULL, NULL, 'Ref', 'Ray')",
            person + "(903, 12, NULL, NULL, NULL, 'Scorer', 'Sue')",
            person + "(33, 2, 2, 33, 'S', 'Omega', 'Olli')",
            person + "(33, 17, NULL, NULL, NULL, 'Omega', 'Olli')",
            row + "(1, 2425, 57, 'NLA', 1, 1, 'EQ', '00:05:00', NULL, NULL, 10, 11, NULL, NULL, NULL, NULL, NULL)",
            row + "(1, 2425, 57, 'NLA', 1, 1, 'EQ', '00:06:00', NULL, NULL, 77, NULL, NULL, NULL, NULL, NULL, NULL)",
            row + "(1, 2425, 57, 'NLA', 1, 4, 'TOUT', '00:10:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            row + "(1, 2425, 57, 'NLA', 1, 4, 'TOUT', '00:20:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            row + "(1, 2425, 57, 'NLA', 2, 4, 'TOUT', '00:21:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
            row + "(1, 2425, 57, 'NLA', 1, 3, 'GOIN', '00:00:00', NULL, NULL, 12, NULL, NULL, NULL, NULL, NULL, NULL)",
            row + "(1, 2425, 57, 'NLA', 2, 3, 'GOIN', '00:00:00', NULL, NULL, 55, 56, NULL, NULL, NULL, NULL, NULL)",
            row + "(1, 2425, 57, 'NLA', 2, 2, 'HOOK', '00:08:00', NULL, '00:10:00', 30, NULL, NULL, 2, 0, 0, 1)",
            row + "(1, 2425, 57, 'NLA', NULL, 5, 'COCA', '19:00:00', NULL, NULL, 20, NULL, NULL, NULL, NULL, NULL, NULL)",
            row + "(1, 2425, 57, 'NLA', NULL, 5, 'REFA', '21:00:00', NULL, NULL, 555, NULL, NULL, NULL, NULL, NULL, NULL)",
            row + "(1, 2425, 57, 'NLA', NULL, 5, 'LOCK', '21:30:00', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
        };
        // The statement is passed as the failure message, so a rejected insert shows which row it
        // was.
        for (const QString& sql : statements)
            QVERIFY2(fixture->exec(sql), qPrintable(sql));

        QString problems;
        loadExpectingProblems(problems);
        const QStringList expectedLines{
            "There is already a supervisor!",
            "The team (A) already has a captain. The player (11) has been added to the playerlist without the "
            "captain status.",
            "This person(33) is already on the sheet!",
            "No goalie is leaving or entering the field.",
            "A team can maximum have 1 time-outs!",
            "The requested person does not exist in this game!",
        };
        // Each problem is introduced by a line break, two spaces and a dash. Splitting there
        // leaves the heading, with its own line break, as the first entry and one entry per
        // problem after it. The comparison also fixes the order of the problems.
        QStringList lines = problems.split(QStringLiteral("\n  -"));
        QCOMPARE(lines.takeFirst(), QStringLiteral("The game is loaded but following problems occured:\n"));
        QCOMPARE(lines, expectedLines);

        QCOMPARE(game->supervisors.keys(), QList<int>{900});
        // License 33 was stored as a player and as a referee: the referee stays and the player is
        // the one refused.
        QCOMPARE(game->referees.keys(), (QList<int>{33, 902}));
        QVERIFY(game->officialScorer);
        QCOMPARE(game->teamA->players.keys(), (QList<int>{10, 11, 12}));
        QCOMPARE(game->teamA->captain->licenseNumber, 10);
        QVERIFY(!game->teamA->getPlayer(11)->captain);
        // The rank of license 12 is a lowercase 'c', which doesn't make a captain. If it did, the
        // report would hold a second line about team A's captain.
        QVERIFY(!game->teamA->getPlayer(12)->captain);
        QCOMPARE(game->teamA->coach->licenseNumber, 20);
        // Of team 2's people only 30 is left. 33 is already a referee, and 31 and 32 are left out
        // without a line in the report.
        QCOMPARE(game->teamB->players.keys(), QList<int>{30});
        QCOMPARE(game->teamA->goals.size(), 1);
        QCOMPARE(game->teamA->goals.at(0)->assist->licenseNumber, 11);
        QCOMPARE(game->teamA->timeOuts.size(), 1);
        // Times are kept in seconds: the stored '00:10:00' becomes 600. The refused time-out is
        // the later one, at 20 minutes.
        QCOMPARE(game->teamA->timeOuts.at(0)->time, 600.0f);
        // The limit counts per team, so team B's single time-out is accepted although team A has
        // used up its own.
        QCOMPARE(game->teamB->timeOuts.size(), 1);
        QCOMPARE(game->teamA->goalieChanges.size(), 1);
        QCOMPARE(game->teamB->penalties.size(), 1);
        const Penalty* penalty = game->teamB->penalties.at(0);
        // Duration is stored in minutes and held in seconds, so 2 becomes 120. The NULL in Time_In
        // turns into -1, and '00:10:00' in Time_Out into 600.
        QCOMPARE(penalty->duration, 120.0f);
        QCOMPARE(penalty->timeIn, -1.0f);
        QCOMPARE(penalty->timeOut, 600.0f);
        QVERIFY(penalty->noSync);
        // The LOCK row shares Tab 5 with the signatures but isn't one of them, and the signature
        // of the unknown 555 is dropped.
        QCOMPARE(game->signatures.keys(), QList<int>{Signature::CoachA});
        QCOMPARE(game->teamA->clubId, 1);
        QCOMPARE(game->teamB->clubId, 2);
    }

    // Everything written through the handler comes back as it was.
    void writtenGameLoadsCleanly()
    {
        GameHandler* h = fixture->handler;
        // Each object is added twice, to the game in memory and through the handler to the
        // database. Only the second copy matters after the reload below, and people are stored
        // ahead of the events that refer to them.
        auto* captain = new Player(2, 10, 10, true, QStringLiteral("Alpha"), QStringLiteral("Anna"));
        captain->captain = true;
        game->addPlayer(captain, false);
        h->addPlayer(captain, game->teamA, false);
        auto* goalie = new Player(0, 12, 1, true, QStringLiteral("Gamma"), QStringLiteral("Gil"));
        game->addPlayer(goalie, false);
        h->addPlayer(goalie, game->teamA, false);
        // The coach has the same license as the goalie. Playing and coaching for one team is
        // allowed together, unlike playing and refereeing in problemsAreCollected().
        auto* coach = new TeamMember(3, 12, QStringLiteral("Gamma"), QStringLiteral("Gil"));
        game->addTeamOfficial(coach, false);
        h->addTeamOfficial(coach, game->teamA, false);
        auto* visitor = new Player(1, 30, 30, true, QStringLiteral("Delta"), QStringLiteral("Dan"));
        game->addPlayer(visitor, true);
        h->addPlayer(visitor, game->teamB, true);
        auto* referee = new Referee(17, 902, QStringLiteral("Ref"), QStringLiteral("Ray"));
        game->addReferee(referee);
        h->addReferee(game, referee, -1);
        auto* scorer = new Official(12, 903, QStringLiteral("Scorer"), QStringLiteral("Sue"));
        game->addOfficial(scorer);
        h->addGameOfficial(game, scorer, -1);
        auto* g = new Goal(QStringLiteral("EQ"), 300, captain, nullptr, nullptr);
        game->addGoal(g, false);
        h->addGoal(g, false);
        auto* p = new Penalty(1, 400, visitor, 300, QStringLiteral("ROUGH"), QString(), true);
        game->addPenalty(p, true);
        h->addPenalty(p, true);
        auto* change = new GoalieChange(0, goalie, nullptr);
        game->teamA->addGoalieChange(change);
        h->addGoalieChange(change, false);
        auto* t = new TimeOut(900);
        game->teamB->addTimeOut(game->settings, t);
        h->addTimeOut(t, true);
        // No handler call follows for the signature. It is still found after the reload, so
        // addSignature() stores it itself when given true.
        game->addSignature(new Signature(Signature::CoachA, coach), true);
        h->addLock();

        // Dropping the first game makes sure that everything compared below was read back from the
        // database.
        delete game;
        game = emptyGame(h);
        // Nothing is caught here, so a single reported problem would fail the test.
        game->load(fixture->settingsHandler);
        QCOMPARE(game->teamA->players.keys(), (QList<int>{10, 12}));
        QCOMPARE(game->teamA->captain->licenseNumber, 10);
        QCOMPARE(game->teamA->coach->licenseNumber, 12);
        QCOMPARE(game->teamA->getPlayer(10)->lastName, QStringLiteral("Alpha"));
        QCOMPARE(game->teamB->getPlayer(30)->number, 30);
        QCOMPARE(game->referees.keys(), QList<int>{902});
        QCOMPARE(game->officialScorer->firstName, QStringLiteral("Sue"));
        QCOMPARE(game->teamA->goals.size(), 1);
        QCOMPARE(game->teamA->goals.at(0)->sheetId, qint64(1));
        QCOMPARE(game->teamA->goals.at(0)->time, 300.0f);
        QCOMPARE(game->teamB->penalties.size(), 1);
        QCOMPARE(game->teamB->penalties.at(0)->duration, 300.0f);
        QCOMPARE(game->teamB->penalties.at(0)->timeIn, 400.0f);
        QCOMPARE(game->teamB->penalties.at(0)->type, 1);
        // Compares pointers: the goalie change must refer to the very Player object held by the
        // team, not to an equal copy.
        QCOMPARE(game->teamA->goalieChanges.at(0)->goalieIn, game->teamA->getPlayer(12));
        // The goal, penalty, goalie change and time-out were stored in this order and share one
        // numbering, so the goal has sheet id 1 and the time-out 4.
        QCOMPARE(game->teamB->timeOuts.at(0)->sheetId, qint64(4));
        QCOMPARE(game->getSignature(Signature::CoachA)->person->licenseNumber, game->teamA->coach->licenseNumber);
        QCOMPARE(game->signatures.size(), 1);
        // Storing people, events and the lock neither starts nor ends the game.
        QVERIFY(!h->isGameStarted());
        QVERIFY(!h->loadGameEnd(game));
    }

    // Photos come out of the licence table as bytes and become pictures
    // only when they are shown.
    void photosAreDecodedOnFirstUse()
    {
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::red);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        QVERIFY(image.save(&buffer, "JPG"));
        QVERIFY(fixture->exec(person + "(10, 2, 1, 10, 'S', 'Alpha', 'Anna')"));
        QVERIFY(fixture->exec(person + "(30, 1, 2, 5, 'S', 'Delta', 'Dan')"));
        Query insert(fixture->file);
        // The JPEG is bound as a parameter because raw bytes can't be written into the SQL text
        // like the other values.
        insert.prepare(QStringLiteral("INSERT INTO v3_memberships (Lic, ClubId, image) VALUES (10, 101, :image)"));
        insert.bindValue(QStringLiteral(":image"), jpeg);
        QVERIFY(insert.exec());
        game->load(fixture->settingsHandler);
        Player* pictured = game->teamA->getPlayer(10);
        // Has to be checked before the photo is tested as a bool, because that test is the first
        // use and triggers the decoding.
        QVERIFY(pictured->photo.isPending());
        QVERIFY(!game->teamB->getPlayer(30)->photo);
        QVERIFY(pictured->photo);
        QVERIFY(!pictured->photo.isPending());
        // Only the size is compared, since JPEG is lossy and needn't give back the exact colours.
        QCOMPARE(pictured->photo->size(), QSize(8, 6));
    }

    // A person that can't be made stops the loading; the persons read before
    // it are freed (the sanitizer's leak check watches this).
    void failingPersonReadLosesNothing()
    {
        QVERIFY(fixture->exec(person + "(12, 0, 1, 1, 'S', 'Gamma', 'Gil')"));
        QVERIFY(fixture->exec(person + "(30, 1, 2, 5, 'S', 'Delta', 'Dan')"));
        // The same kind of row as in photosAreDecodedOnFirstUse() except for the number 100, which
        // a Player refuses. The two rows before it are valid.
        QVERIFY(fixture->exec(person + "(10, 2, 1, 100, 'S', 'Alpha', 'Anna')"));
        QVERIFY_EXCEPTION_THROWN(game->load(fixture->settingsHandler), PlayerException);
        // Goalie 12 was valid, yet isn't in the team either: after the exception no player of the
        // batch has been added.
        QVERIFY(game->teamA->players.isEmpty());
    }

    void storedEndAndStart()
    {
        // The game now counts as started but not as ended. loadGameEnd() returns true only once
        // GameEnd holds a time as well, and then marks the game as ended.
        QVERIFY(fixture->exec("UPDATE v2_cal SET GameStart='', end='o'"));
        QVERIFY(fixture->handler->isGameStarted());
        QVERIFY(!fixture->handler->loadGameEnd(game));
        QVERIFY(fixture->exec("UPDATE v2_cal SET GameEnd='21:00:00'"));
        QVERIFY(fixture->handler->loadGameEnd(game));
        QVERIFY(game->ended);
        QCOMPARE(game->endType, 1);
        QCOMPARE(fixture->handler->loadSpectators(), 0);
        QCOMPARE(fixture->handler->loadHeaderInfo().value("Division"), QStringLiteral("NLA"));
    }
};

QTEST_MAIN(GameLoadTest)
#include "tst_gameload.moc"
