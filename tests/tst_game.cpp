/*
 * Drives a Game through its public calls and compares what it stores, returns and throws. Before
 * each test, init builds a fixture with a database handler and a game on it, seated with one
 * player per team and a coach for team A; cleanup tears both down again. Tests place further
 * persons, signatures, goals or penalties and then look at the game, its teams or the exception's
 * message and code. Ownership runs through it all: an accepted object belongs to the game, a
 * refused one stays with the caller, except in the bulk adders, which free what they refuse.
 */
#include "databaseexception.h"
#include "game.h"
#include "gameexception.h"
#include "gamefixture.h"
#include "goal.h"
#include "goalexception.h"
#include "invalididexception.h"
#include "logger.h"
#include "official.h"
#include "penalty.h"
#include "penaltyexception.h"
#include "player.h"
#include "referee.h"
#include "signature.h"
#include "team.h"
#include "teamexception.h"
#include "teammember.h"

#include <QtTest>
#include <functional>
#include <memory>

using Placement = std::function<void(Game*, Person*&)>;
// Lets the test table carry a callable in a column, since addColumn and QFETCH need a registered
// metatype. The alias is needed too: the comma inside the function signature would split the
// macro's argument in two.
Q_DECLARE_METATYPE(Placement)

namespace {
// Returns a player that the caller owns until a game accepts it. The status is set after
// construction; passing 'C' asks for the captaincy, which can make the later addPlayer throw.
Player* newPlayer(int type, int licence, int number, QChar status = QLatin1Char('S'))
{
    auto* p = new Player(type, licence, number, true, QStringLiteral("Last"), QStringLiteral("First"));
    p->setStatus(status);
    return p;
}

// The text is compared character by character, both alone and behind the line prefix of the bulk
// adders, so it has to follow the game's wording exactly.
QString onSheet(int licence)
{
    return QStringLiteral("This person(") + QString::number(licence) + QStringLiteral(") is already on the sheet!");
}
}

class GameTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<GameFixture> fixture;
    // A plain pointer, because completeness() deletes the game and builds an empty one in its
    // place; whatever it points to at the end is freed by cleanup().
    Game* game = nullptr;

private slots:
    void initTestCase() { Logger::instance(); }

    void init()
    {
        // Qt Test runs this before every test and every data row, so nothing a row places can
        // reach the next one. The handler has to exist before the game that is built on it.
        fixture = std::make_unique<GameFixture>(57, false);
        game = new Game(fixture->handler, new Settings(1), new Team(QStringLiteral("A"), 1, false),
                        new Team(QStringLiteral("B"), 2, true), 57);
        // Team A: player 10 (#10), coach 20. Team B: player 30 (#30).
        game->addPlayer(newPlayer(2, 10, 10), false);
        game->addTeamOfficial(new TeamMember(3, 20, QStringLiteral("Coach"), QStringLiteral("A")), false);
        game->addPlayer(newPlayer(2, 30, 30), true);
    }

    void cleanup()
    {
        // The game goes first because it was built on the fixture's handler, which fixture.reset()
        // takes away.
        delete game;
        game = nullptr;
        fixture.reset();
    }

    // Leaves out one constructor argument at a time and expects the exception that belongs to it.
    // The settings and teams live on the stack here, so a constructor that throws must not delete
    // them.
    void constructionNeedsEverything()
    {
        Settings settings;
        Team a(QStringLiteral("A"), 1, false), b(QStringLiteral("B"), 2, true);
        QVERIFY_EXCEPTION_THROWN(Game(nullptr, &settings, &a, &b, 1), DatabaseException);
        QVERIFY_EXCEPTION_THROWN(Game(fixture->handler, nullptr, &a, &b, 1), Exceptions);
        QVERIFY_EXCEPTION_THROWN(Game(fixture->handler, &settings, nullptr, &b, 1), TeamException);
        QVERIFY_EXCEPTION_THROWN(Game(fixture->handler, &settings, &a, nullptr, 1), TeamException);
        // The failed constructions must not have registered themselves: the handler still points
        // to the game from init().
        QCOMPARE(fixture->handler->game, game);
        // A game without a stored end starts with 3, the same value that setEnd() gives for a text
        // it doesn't know.
        QCOMPARE(game->endType, 3);
        QCOMPARE(game->roleNames.value(13), QStringLiteral("Pen. Timekeeper"));
    }

    // One licence, one place: what each check lets through.
    void licenceConflicts_data()
    {
        // Each row makes one person and tries to place it. The lambda sets made before the add
        // call, so that the test can still reach and delete the person when the call throws.
        QTest::addColumn<Placement>("placement");
        QTest::addColumn<int>("licence");
        QTest::addColumn<bool>("refused");
        // Licence 30 already plays for team B and the coach joins team B as well, so one person
        // may hold both places.
        QTest::newRow("coach who plays for his team")
            << Placement([](Game* g, Person*& made) { auto* p = new TeamMember(3, 30, "C", "B"); made = p; g->addTeamOfficial(p, true); }) << 30 << false;
        // The same double role across teams is refused: licence 10 plays for A, while the coach is
        // meant for B.
        QTest::newRow("coach who plays for the other team")
            << Placement([](Game* g, Person*& made) { auto* p = new TeamMember(3, 10, "C", "B"); made = p; g->addTeamOfficial(p, true); }) << 10 << true;
        // The exception for a person's own team covers the coach (type 3), not a team official of
        // type 4.
        QTest::newRow("team official who plays for his team")
            << Placement([](Game* g, Person*& made) { auto* p = new TeamMember(4, 10, "T", "O"); made = p; g->addTeamOfficial(p, false); }) << 10 << true;
        // The reverse order of the first row: the coach is seated first and becomes a player
        // afterwards.
        QTest::newRow("player who is his team's coach")
            << Placement([](Game* g, Person*& made) { auto* p = newPlayer(1, 20, 20); made = p; g->addPlayer(p, false); }) << 20 << false;
        // The shirt number 11 is free, so it is the licence 10 alone that causes the refusal.
        QTest::newRow("player twice in a team")
            << Placement([](Game* g, Person*& made) { auto* p = newPlayer(1, 10, 11); made = p; g->addPlayer(p, false); }) << 10 << true;
        QTest::newRow("player of the other team")
            << Placement([](Game* g, Person*& made) { auto* p = newPlayer(1, 10, 11); made = p; g->addPlayer(p, true); }) << 10 << true;
        QTest::newRow("referee who plays")
            << Placement([](Game* g, Person*& made) { auto* p = new Referee(17, 30, "R", "P"); made = p; g->addReferee(p); }) << 30 << true;
        // Team roles count for the officials as well: licence 20 is the coach of team A.
        QTest::newRow("scorer who coaches")
            << Placement([](Game* g, Person*& made) { auto* p = new Official(12, 20, "S", "C"); made = p; g->addOfficial(p); }) << 20 << true;
    }

    void licenceConflicts()
    {
        QFETCH(Placement, placement);
        QFETCH(int, licence);
        QFETCH(bool, refused);
        Person* made = nullptr;
        try {
            placement(game, made);
            QVERIFY(!refused);
        } catch (const GameException& e) {
            // A refused person stays with the caller.
            delete made;
            // Checked after the delete, since a failing QVERIFY leaves the function at once and
            // would leak the person.
            QVERIFY(refused);
            QCOMPARE(e.message, onSheet(licence));
            QCOMPARE(e.code, 0);
            // The check below is for accepted placements. After a refusal the licence is still on
            // the sheet through the person who held it before, so it would prove nothing.
            return;
        }
        QVERIFY(game->isOnSheet(licence));
    }

    // The timekeeper's place holds one person, and a newcomer pushes out the one before instead of
    // being refused as in the other crews.
    void timekeeperIsReplaced()
    {
        auto* first = new Official(11, 100, QStringLiteral("First"), QString());
        game->addOfficial(first);
        auto* second = new Official(11, 101, QStringLiteral("Second"), QString());
        game->addOfficial(second);
        QCOMPARE(game->timekeeper, second);
        // The replaced timekeeper has to leave the common person list too, otherwise licence 100
        // would stay blocked.
        QVERIFY(!game->persons.contains(100));
        // A stack object will do because the game must not take it: replacing doesn't lift the
        // licence rule, and 101 is already seated.
        Official again(11, 101, QStringLiteral("Again"), QString());
        QVERIFY_EXCEPTION_THROWN(game->addOfficial(&again), GameException);
        QCOMPARE(game->timekeeper, second);
        Official wrongType(14, 102, QStringLiteral("Super"), QString());
        // A type that addOfficial doesn't handle is passed over without an exception and without
        // being stored, so the object stays with the test.
        game->addOfficial(&wrongType);
        QVERIFY(!game->isOnSheet(102));
    }

    void crewLimits_data()
    {
        // A row's allowed value is how many persons fit; the next one must fail with the message,
        // whose wording differs from crew to crew.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("allowed");
        QTest::addColumn<QString>("message");
        QTest::newRow("penalty timekeepers") << 13 << 2 << "There are already 2 penalty officials!";
        QTest::newRow("referees") << 17 << 2 << "There are already 2 referees!";
        QTest::newRow("linesmen") << 15 << 2 << "There are already 2 linesmen!";
        QTest::newRow("goal judges") << 16 << 2 << "There are already 2 goal judges!";
        QTest::newRow("supervisors") << 14 << 1 << "There is already a supervisor!";
    }

    void crewLimits()
    {
        QFETCH(int, type);
        QFETCH(int, allowed);
        QFETCH(QString, message);
        // Penalty timekeepers (13) are added as officials, the other types in the table as
        // referees.
        auto add = [&](int licence) {
            if (type == 13)
                game->addOfficial(new Official(type, licence, QStringLiteral("X"), QString()));
            else
                game->addReferee(new Referee(type, licence, QStringLiteral("X"), QString()));
        };
        // Gives the licences 900 and 800, clear of 10, 20 and 30 from init(), so a refusal can't
        // come from a licence conflict.
        for (int i = 0; i < allowed; ++i)
            add(900 - i * 100);
        const int before = game->persons.size();
        // Held by a smart pointer because the game is expected to refuse this person, which leaves
        // it with the test.
        std::unique_ptr<Person> extra(type == 13 ? static_cast<Person*>(new Official(type, 5, "X", QString()))
                                                 : static_cast<Person*>(new Referee(type, 5, "X", QString())));
        try {
            if (type == 13)
                game->addOfficial(static_cast<Official*>(extra.get()));
            else
                game->addReferee(static_cast<Referee*>(extra.get()));
            QFAIL("accepted");
        } catch (const GameException& e) {
            QCOMPARE(e.message, message);
            // A full crew is reported with code 1, a licence conflict with code 0.
            QCOMPARE(e.code, 1);
        }
        // The refusal has to come before anything is stored: neither the number of persons nor the
        // lookup of licence 5 may change.
        QCOMPARE(game->persons.size(), before);
        QVERIFY(!game->isOnSheet(5));
    }

    // Placed later but with the lower licence, the second referee becomes the
    // first on the sheet.
    void signersFollowTheLicences()
    {
        game->addReferee(new Referee(17, 900, QStringLiteral("Late"), QStringLiteral("Lou")));
        QCOMPARE(game->getSignerLicense(Signature::FirstReferee), QStringLiteral("900"));
        // An unfilled place gives an empty string, not an exception.
        QCOMPARE(game->getSignerLicense(Signature::SecondReferee), QString());
        game->addReferee(new Referee(17, 100, QStringLiteral("Early"), QStringLiteral("Eva")));
        QCOMPARE(game->getSignerLicense(Signature::FirstReferee), QStringLiteral("100"));
        // Licence 100 has moved 900 to the second place. The name is the last name with the
        // initial of the first name, so Late and Lou give "Late L.".
        QCOMPARE(game->getSignerName(Signature::SecondReferee), QStringLiteral("Late L."));
        QCOMPARE(game->getSignerLicense(Signature::CoachA), QStringLiteral("20"));
        QCOMPARE(game->getSignerLicense(Signature::CoachB), QString());
        game->addReferee(new Referee(14, 400, QStringLiteral("Super"), QString()));
        QCOMPARE(game->getSignerLicense(Signature::FirstSupervisor), QStringLiteral("400"));
        QCOMPARE(game->getSignerLicense(Signature::SecondSupervisor), QString());
        QCOMPARE(game->getPerson(400)->type, 14);
        QCOMPARE(game->getPerson(30)->type, 2);
        // Looking up a licence that nobody on the sheet has throws, while removing one, as in the
        // next line, is accepted quietly.
        QVERIFY_EXCEPTION_THROWN(game->getPerson(5), GameException);
        game->removeReferee(5);
        game->removeReferee(900);
        QCOMPARE(game->getSignerLicense(Signature::SecondReferee), QString());
    }

    // The exception here reports a success with a restriction: player 12 is stored before it is
    // thrown. A caller must therefore not delete the player on code 666 as it would after a
    // refusal.
    void captainCollisionIsANotice()
    {
        game->addPlayer(newPlayer(2, 11, 11, QLatin1Char('C')), false);
        try {
            game->addPlayer(newPlayer(2, 12, 12, QLatin1Char('C')), false);
            QFAIL("no notice");
        } catch (const TeamException& e) {
            QCOMPARE(e.code, 666);
            QCOMPARE(e.message, QStringLiteral("The team (A) already has a captain. The player (12) has been added to "
                                               "the playerlist without the captain status."));
        }
        QVERIFY(game->teamA->getPlayer(12));
        QCOMPARE(game->teamA->captain->licenseNumber, 11);
    }

    void completeness()
    {
        QString missing;
        // Starts again without the persons from init(), so that every gap is reported.
        delete game;
        game = new Game(fixture->handler, new Settings(1), new Team(QStringLiteral("A"), 1, false),
                        new Team(QStringLiteral("B"), 2, true), 57);
        QVERIFY(!game->checkComplete(missing));
        // The lines come in a fixed order. Team B has no captain either, yet just the home team's
        // is asked for, and the complete game at the end still has none for team B.
        const QString teams = QStringLiteral("  - There has to be at least one referee.\n"
                                             "  - There has to be an official scorer.\n"
                                             "  - The home team doesn't have a coach.\n"
                                             "  - The visiting team doesn't have a coach.\n"
                                             "  - The home team doesn't have a captain.\n");
        QCOMPARE(missing, teams);
        fixture->handler->sync = true;
        // The text from the call before is still in missing; the comparison shows that it is
        // replaced and not added to.
        game->checkComplete(missing);
        QCOMPARE(missing, teams + QStringLiteral("  - The coach of the home team hasn't signed yet.\n"
                                                 "  - The coach of the visiting team hasn't signed yet.\n"));
        // With synchronisation off the coaches' signatures aren't required, so the game can become
        // complete without any.
        fixture->handler->sync = false;
        game->addReferee(new Referee(17, 900, QStringLiteral("R"), QString()));
        game->addOfficial(new Official(12, 901, QStringLiteral("S"), QString()));
        game->addTeamOfficial(new TeamMember(3, 20, QStringLiteral("C"), QString()), false);
        game->addTeamOfficial(new TeamMember(3, 40, QStringLiteral("C"), QString()), true);
        game->addPlayer(newPlayer(2, 10, 10, QLatin1Char('C')), false);
        QVERIFY(game->checkComplete(missing));
        QVERIFY(missing.isEmpty());
    }

    // Replaced signatures are freed; every required slot must be signed.
    void signatures()
    {
        // Placed as 500 and then 300, so 300 signs as first referee and 500 as second.
        game->addReferee(new Referee(17, 500, QStringLiteral("R"), QString()));
        game->addReferee(new Referee(17, 300, QStringLiteral("R"), QString()));
        game->addOfficial(new Official(12, 901, QStringLiteral("S"), QString()));
        game->addTeamOfficial(new TeamMember(3, 40, QStringLiteral("C"), QString()), true);
        game->addSignature(new Signature(Signature::CoachA, game->teamA->coach), false);
        // Signing the same slot again puts this object in place of the first one, which must not
        // be used from here on.
        auto* again = new Signature(Signature::CoachA, game->teamA->coach);
        game->addSignature(again, false);
        QCOMPARE(game->getSignature(Signature::CoachA), again);
        // The signer of each slot is found through its licence, so the persons above have to be
        // seated first. The check at the top of the loop shows that no partial set is enough.
        for (int type : {1, 2, 3}) {
            QVERIFY(!game->allSigned());
            game->addSignature(new Signature(type, game->getPerson(game->getSignerLicense(type).toInt())), false);
        }
        // The second referee is on the sheet and hasn't signed, which alone keeps the result
        // false.
        QVERIFY(!game->allSigned());
        game->addSignature(new Signature(Signature::SecondReferee, game->getPerson(500)), true);
        QVERIFY(game->allSigned());
        QVERIFY(game->getSignature(Signature::SecondReferee)->sheetId > 0);
    }

    // A signature stays whole when its signer leaves the sheet afterwards.
    void signatureOutlivesItsSigner()
    {
        // The signers are removed after signing, so the signature can't rely on the person object
        // that it was given.
        game->addReferee(new Referee(17, 500, QStringLiteral("Pfeife"), QStringLiteral("Paul")));
        game->addSignature(new Signature(Signature::FirstReferee, game->getPerson(500)), false);
        game->addSignature(new Signature(Signature::CoachA, game->teamA->coach), false);
        game->removeReferee(500);
        TeamMember* coach = game->teamA->coach;
        game->teamA->deleteOfficial(coach);
        // Read through the signature and not through the local coach pointer, whose object may be
        // gone after deleteOfficial.
        QCOMPARE(game->getSignature(Signature::FirstReferee)->person->getShortName(), QStringLiteral("Pfeife P."));
        QCOMPARE(game->getSignature(Signature::CoachA)->person->licenseNumber, 20);
    }

    void endLetters_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("type");
        QTest::addColumn<QChar>("letter");
        QTest::newRow("normal") << "n" << 0 << QChar('n');
        QTest::newRow("overtime") << "o" << 1 << QChar('o');
        QTest::newRow("penalty shots") << "p" << 2 << QChar('p');
        // The stored text is compared with case: "N" isn't "n" and falls to type 3, which reads
        // back as 'e'.
        QTest::newRow("upper case") << "N" << 3 << QChar('e');
        QTest::newRow("empty") << "" << 3 << QChar('e');
        // The whole text counts, not its first letter, otherwise "no" would pass as normal.
        QTest::newRow("longer text") << "no" << 3 << QChar('e');
    }

    void endLetters()
    {
        QFETCH(QString, stored);
        QFETCH(int, type);
        QFETCH(QChar, letter);
        game->setEnd(stored);
        QCOMPARE(game->endType, type);
        QCOMPARE(game->getEnd(), letter);
    }

    void eventPassThroughs()
    {
        // Null is treated differently by kind: a null penalty throws, a null goal in the next line
        // is ignored.
        QVERIFY_EXCEPTION_THROWN(game->addPenalty(nullptr, false), PenaltyException);
        game->addGoal(nullptr, false);
        QVERIFY(!game->getPenalty(-1, false));
        QVERIFY_EXCEPTION_THROWN(game->removePenalty(-1, false), InvalidIDException);
        // A literal 0 picks the overload that takes an index, not the one that takes a pointer.
        // Team B has no goals, so even index 0 is out of range.
        QVERIFY_EXCEPTION_THROWN(game->removeGoal(0, true), InvalidIDException);
        auto* penalty = new Penalty(0, 60, game->teamB->getPlayer(30), 120, "HOOK", QString(), true);
        game->addPenalty(penalty, true);
        QCOMPARE(game->getPenalty(0, true), penalty);
        // An equal object at another address. Removing by it shows that records are compared by
        // content; the second attempt with it finds nothing left and throws.
        const Penalty copy(*penalty);
        game->removePenalty(const_cast<Penalty*>(&copy), true);
        QVERIFY(game->teamB->penalties.isEmpty());
        QVERIFY_EXCEPTION_THROWN(game->removePenalty(const_cast<Penalty*>(&copy), true), PenaltyException);
        auto* goal = new Goal("EQ", 10, game->teamA->getPlayer(10), nullptr, nullptr);
        game->addGoal(goal, false);
        game->removeGoal(0, false);
        QVERIFY(game->teamA->goals.isEmpty());
    }

    // By record the first equal stored record goes, whatever object is given;
    // a record that matches none is refused with the kind's own message.
    void removalByRecord()
    {
        Player* scorer = game->teamA->getPlayer(10);
        auto* goal = new Goal("EQ", 10, scorer, nullptr, nullptr);
        game->addGoal(goal, false);
        // Differs from the stored goal in one value, 11 against 10, which is enough to make it
        // another record.
        const Goal other("EQ", 11, scorer, nullptr, nullptr);
        try {
            game->removeGoal(const_cast<Goal*>(&other), false);
            QFAIL("removed");
        } catch (const GoalException& e) {
            QCOMPARE(e.message, QStringLiteral("The given goal doens't exist!"));
            QCOMPARE(e.code, 0);
        }
        QCOMPARE(game->teamA->goals.size(), 1);
        const Goal equal("EQ", 10, scorer, nullptr, nullptr);
        game->removeGoal(const_cast<Goal*>(&equal), false);
        QVERIFY(game->teamA->goals.isEmpty());
        // A null record is a request to remove nothing and passes without an exception, although
        // the list is empty.
        game->removeGoal(nullptr, false);

        const Penalty missing(0, 60, scorer, 120, "HOOK", QString(), true);
        try {
            game->removePenalty(const_cast<Penalty*>(&missing), false);
            QFAIL("removed");
        } catch (const PenaltyException& e) {
            QCOMPARE(e.message, QStringLiteral("The given penalty doens't exist!"));
            QCOMPARE(e.code, 0);
        }
        game->removePenalty(nullptr, false);
        try {
            game->removePenalty(0, false);
            QFAIL("removed");
        } catch (const InvalidIDException& e) {
            QCOMPARE(e.message, QStringLiteral("The given id isn't valid!"));
        }
    }

    // What the bulk adders refuse comes back as problem lines and is freed;
    // the captain notice keeps the player.
    void bulkAdders()
    {
        QVector<TeamMember*> none;
        QCOMPARE(game->addTeamMembers(none, false), QString());
        // Three of the five give a line: 12 for the captaincy, 30 because it plays for team B, and
        // the official with licence 10 because it plays for team A. The null entry is skipped
        // silently.
        QVector<TeamMember*> members{newPlayer(2, 11, 11, QLatin1Char('C')), nullptr, newPlayer(2, 12, 12, QLatin1Char('C')),
                                     newPlayer(1, 30, 31), new TeamMember(4, 10, "T", "O")};
        const QString problems = game->addTeamMembers(members, false);
        QCOMPARE(problems.count(QStringLiteral("\n  -")), 3);
        // The problem lines keep the order of the given list, with the captain notice first and
        // licence 10 last.
        QVERIFY(problems.startsWith(QStringLiteral("\n  -The team (A) already has a captain.")));
        QVERIFY(problems.contains(QStringLiteral("\n  -") + onSheet(30)));
        QVERIFY(problems.endsWith(QStringLiteral("\n  -") + onSheet(10)));
        QVERIFY(game->teamA->getPlayer(12));
        // Of these, 700 is seated, 701 has a type that addOfficial passes over without a line, and
        // 10 is refused as a player of team A.
        QVector<Official*> officials{new Official(11, 700, "T", "K"), new Official(14, 701, "N", "O"),
                                     new Official(12, 10, "S", "C")};
        QCOMPARE(game->addOfficials(officials), QStringLiteral("\n  -") + onSheet(10));
        QVERIFY(!game->isOnSheet(701));
        // The second supervisor exceeds the limit of one, and 802 has a type that isn't a
        // referee's, which again gives no line.
        QVector<Referee*> referees{new Referee(14, 800, "S", "A"), new Referee(14, 801, "S", "B"),
                                   new Referee(11, 802, "N", "O")};
        QCOMPARE(game->addReferees(referees), QStringLiteral("\n  -There is already a supervisor!"));
        QCOMPARE(game->supervisors.firstKey(), 800);
    }

    // A licence text with a player letter makes a bare team member: it is no
    // player, so the team refuses it and the adder frees it.
    void bulkAdderTellsPlayersByClass()
    {
        // The real player stands behind the refused entry on purpose: one refusal must not stop
        // the rest of the list.
        QVector<TeamMember*> members{new TeamMember(QStringLiteral("B000013"), "Bare", "Member"),
                                     newPlayer(1, 14, 14)};
        QCOMPARE(game->addTeamMembers(members, false), QStringLiteral("\n  -This person isn't a team official!"));
        QVERIFY(!game->isOnSheet(13));
        QVERIFY(game->teamA->getPlayer(14));
    }
};

// Supplies this test program's main(). The moc file is included below because the Q_OBJECT class
// is defined in a source file and not in a header.
QTEST_MAIN(GameTest)
#include "tst_game.moc"
