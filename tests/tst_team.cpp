/*
 * Qt Test suite for the rules a Team keeps about its players, team officials, game records and
 * per-period figures. Small builders create people with predictable licences and numbers, and a
 * roster check compares the team's overlapping maps with its ordered member list. Each test builds
 * its own Team, so no state passes from one test to the next. Ownership shapes the code: an object
 * the team accepts becomes the team's to free, while a refused one stays with the test, which is
 * why candidates for refusal sit in a unique_ptr or on the stack. Refusals are checked by
 * exception type and message, and often by code and by the team being unchanged afterwards.
 */
#include "goal.h"
#include "goaliechange.h"
#include "penalty.h"
#include "personexception.h"
#include "player.h"
#include "playerexception.h"
#include "settings.h"
#include "team.h"
#include "teamexception.h"
#include "timeout.h"

#include "expect.h"

#include <QtTest>
#include <memory>

namespace {
// Returns an unowned heap object: the caller must hand it to a team that accepts it, or wrap it in
// a unique_ptr when a refusal is expected. The status is set after construction because the
// constructor call takes none.
Player* newPlayer(int type, int license, int number, QChar status = QChar('S'))
{
    Player* p = new Player(type, license, number, true, "Last", "First");
    p->setStatus(status);
    return p;
}

// Type 3 is the coach, and types 4 to 10 belong to places 0 to 6 of officialPlaces. Other types
// can be built here too, which the refusal tests rely on. Ownership works as in newPlayer.
TeamMember* newOfficial(int type, int license)
{
    return new TeamMember(type, license, "Bench", "Person");
}

// Goalies get licences 1000+ and numbers 1+, skaters 2000+ and 10+; the first
// skater is captain when asked, the next ones assistants.
void fill(Team& team, int goalies, int skaters, bool withCaptain = false, int assistants = 0)
{
    // Callers stay within the limits of addPlayer (2 goalies, 22 players, 2 assistants), since a
    // refusal here would throw out of the helper and lose the new player.
    for (int i = 0; i < goalies; ++i)
        team.addPlayer(newPlayer(Person::Goalie, 1000 + i, 1 + i));
    for (int j = 0; j < skaters; ++j) {
        QChar status('S');
        // Subtracting the captain makes the assistants start right after him. With a captain and 2
        // assistants, skater 0 gets C, skater 1 (1 - 1 = 0) and skater 2 (2 - 1 = 1) get A, and
        // skater 3 (2 < 2 fails) stays S. Without a captain the assistants start at skater 0.
        if (withCaptain && j == 0)
            status = 'C';
        else if (j - (withCaptain ? 1 : 0) < assistants)
            status = 'A';
        // Even indexes become forwards and odd ones defenders, so 2000 and 2002 are forwards while
        // 2001 and 2003 are defenders. Tests that change a player's type or look into the defense
        // map depend on this.
        team.addPlayer(newPlayer(j % 2 ? Person::Defense : Person::Forward, 2000 + j, 10 + j, status));
    }
}

// Keeps the order of the member list, so comparing two results checks the sorting as well as who
// is in the team.
QList<int> memberLicences(const Team& team)
{
    QList<int> licences;
    for (const Player* p : team.members)
        licences << p->licenseNumber;
    return licences;
}

// Licences of the seven official places in order, 0 for an empty place.
QList<int> placeLicences(const Team& team)
{
    QList<int> licences;
    for (int i = 0; i < team.officialPlaces.size(); ++i) {
        const TeamMember* o = team.officialPlaces.at(i);
        licences << (o ? o->licenseNumber : 0);
        // An official's type must stay its place index plus 4, so whoever moves to another place
        // needs a new type: place 1 holds type 5. qFail only records the failure and the loop goes
        // on, so the full list is still returned for the comparison in the caller.
        if (o && o->type != i + 4)
            QTest::qFail("an official's type doesn't match its place", __FILE__, __LINE__);
    }
    return licences;
}

// Every player is in each map it belongs to, with the number maps and order right.
void verifyRoster(const Team& team)
{
    // Equal sizes catch stale entries that the loop below can't see, such as an old number left in
    // the number map after a player changed his. The loop then proves that each member can be
    // found.
    QCOMPARE(team.members.size(), team.players.size());
    QCOMPARE(team.numbers.size(), team.players.size());
    QCOMPARE(team.goalies.size() + team.defense.size() + team.forwards.size(), team.players.size());
    QCOMPARE(team.goalieNumbers.size(), team.goalies.size());
    for (int i = 0; i < team.members.size(); ++i) {
        const Player* p = team.members.at(i);
        QCOMPARE(team.players.value(p->licenseNumber), p);
        // Only the presence of the licence is checked, not the pointer, because a player who is
        // also the coach shares one entry in persons and that entry may point to the coach object.
        QVERIFY(team.persons.contains(p->licenseNumber));
        QCOMPARE(team.numbers.value(p->number), p->licenseNumber);
        if (p->type == Person::Goalie)
            QCOMPARE(team.goalieNumbers.value(p->number), p->licenseNumber);
        // Members are sorted by type first (goalie 0, defender 1, forward 2) and by number within
        // a type. The comparison is strict, so two members of one type with the same number fail
        // too.
        if (i > 0) {
            const Player* before = team.members.at(i - 1);
            QVERIFY(before->type < p->type || (before->type == p->type && before->number < p->number));
        }
    }
}
}

// Qt Test runs each private slot as a test, except those ending in _data, which supply the rows
// for the slot of the same name; that slot then runs once per row.
class TeamTest : public QObject
{
    Q_OBJECT

private slots:
    void construction()
    {
        const Team home("Home", 12, false);
        QCOMPARE(home.name, QString("Home"));
        QVERIFY(home.logo.isEmpty());
        QCOMPARE(home.clubNumber, 12);
        QCOMPARE(home.clubId, 0);
        QVERIFY(!home.visiting && !home.teamCodes && !home.captain && !home.coach);
        // The places exist from the start as seven null entries, so code may index 0 to 6 without
        // checking the size, but must check the pointer.
        QCOMPARE(home.officialPlaces, QVector<TeamMember*>(7, nullptr));
        const Team away("Away", "logo.png", 13, true);
        QCOMPARE(away.logo, QString("logo.png"));
        QVERIFY(away.visiting);
    }

    void addPlayerRules_data()
    {
        QTest::addColumn<bool>("visiting");
        QTest::addColumn<int>("goalies");
        QTest::addColumn<int>("skaters");
        QTest::addColumn<bool>("withCaptain");
        QTest::addColumn<int>("assistants");
        QTest::addColumn<int>("coachLicence");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("licence");
        QTest::addColumn<int>("number");
        QTest::addColumn<QChar>("status");
        QTest::addColumn<QString>("message");
        // Code 401 goes with a goalie as captain or a second captain, and 402 with a goalie as
        // assistant or a third assistant. The other refusals carry 0, including that of a coach as
        // captain. In rows with an empty message the code is not compared.
        QTest::addColumn<int>("code");
        // An empty message: the player is taken.
        QTest::newRow("22nd player") << false << 2 << 19 << false << 0 << 0 << 2 << 9000 << 99 << QChar('S') << "" << 0;
        // Two goalies and 20 skaters make 22, so the candidate would be the 23rd. The row before
        // it stops at 21 and fills the last place.
        QTest::newRow("23rd player") << false << 2 << 20 << false << 0 << 0 << 2 << 9000 << 99 << QChar('S')
                                     << "The team already has 22 players." << 0;
        // Several rows break two rules at once to pin the order of the checks by the message that
        // comes out. Here the team is full and also has its two goalies, and the goalie message
        // must win.
        QTest::newRow("goalie check before size") << false << 2 << 20 << false << 0 << 0 << 0 << 9000 << 99
                                                  << QChar('S') << "The team already has 2 goalies." << 0;
        QTest::newRow("third goalie") << false << 2 << 0 << false << 0 << 0 << 0 << 9000 << 99 << QChar('S')
                                      << "The team already has 2 goalies." << 0;
        // Licence 2000 and number 10 both belong to the first skater, so the message shows that
        // the licence is tested before the number.
        QTest::newRow("same licence before number") << false << 1 << 1 << false << 0 << 0 << 2 << 2000 << 10
                                                    << QChar('S') << "This player(2000) is already part of the team!" << 0;
        QTest::newRow("number in use") << false << 1 << 1 << false << 0 << 0 << 1 << 9000 << 10 << QChar('S')
                                       << "This nr(10) is already in use by another player of the team!" << 0;
        // The candidate is a goalie with a captain's flag and also takes number 10 from skater
        // 2000. The number is reported, so status rules come after the number check.
        QTest::newRow("number check before status") << false << 1 << 1 << true << 0 << 0 << 0 << 9000 << 10
                                                     << QChar('C') << "This nr(10) is already in use by another player of the team!" << 0;
        QTest::newRow("goalie captain, B") << true << 0 << 0 << false << 0 << 0 << 0 << 9000 << 99 << QChar('C')
                                           << "A goalie can't be the captain." << 401;
        QTest::newRow("goalie check before captain") << true << 0 << 1 << true << 0 << 0 << 0 << 9000 << 99
                                                     << QChar('C') << "A goalie can't be the captain." << 401;
        // The letter in the message follows the visiting flag: B for the visiting team, A for the
        // home team. The next row repeats the case with the flag off.
        QTest::newRow("second captain, B") << true << 0 << 1 << true << 0 << 0 << 2 << 9000 << 99 << QChar('C')
                                           << "The team (B) already has a captain." << 401;
        QTest::newRow("second captain, A") << false << 0 << 1 << true << 0 << 0 << 2 << 9000 << 99 << QChar('C')
                                           << "The team (A) already has a captain." << 401;
        // The coach's licence equals the candidate's, so both the coach rule and the
        // second-captain rule are broken. The existing captain is reported, with code 401 rather
        // than 0.
        QTest::newRow("captain before coach rule") << false << 0 << 1 << true << 0 << 9000 << 2 << 9000 << 99
                                                   << QChar('C') << "The team (A) already has a captain." << 401;
        QTest::newRow("coach as captain") << false << 0 << 1 << false << 0 << 9000 << 2 << 9000 << 99 << QChar('C')
                                          << "The coach can't also be the captain." << 0;
        QTest::newRow("goalie assistant") << false << 0 << 0 << false << 0 << 0 << 0 << 9000 << 99 << QChar('A')
                                          << "A goalie can't be an assistant." << 402;
        QTest::newRow("third assistant, A") << false << 0 << 2 << false << 2 << 0 << 1 << 9000 << 99 << QChar('A')
                                            << "The team (A) already has 2 assistants." << 402;
        // With a captain, three skaters are needed to get two assistants (2001 and 2002), since
        // 2000 takes the C. The row before needs only two skaters because it has no captain.
        QTest::newRow("third assistant, B") << true << 0 << 3 << true << 2 << 0 << 1 << 9000 << 99 << QChar('A')
                                            << "The team (B) already has 2 assistants." << 402;
        QTest::newRow("second assistant") << false << 0 << 1 << false << 1 << 0 << 1 << 9000 << 99 << QChar('A') << "" << 0;
        // The coach's own licence 9000 plays as an assistant and is accepted: the ban on a double
        // role covers the captaincy only.
        QTest::newRow("coach may be assistant") << false << 0 << 0 << false << 0 << 9000 << 1 << 9000 << 99
                                                << QChar('A') << "" << 0;
        QTest::newRow("captain") << false << 1 << 3 << false << 2 << 0 << 2 << 9000 << 99 << QChar('C') << "" << 0;
    }

    void addPlayerRules()
    {
        QFETCH(bool, visiting);
        QFETCH(int, goalies);
        QFETCH(int, skaters);
        QFETCH(bool, withCaptain);
        QFETCH(int, assistants);
        QFETCH(int, coachLicence);
        QFETCH(int, type);
        QFETCH(int, licence);
        QFETCH(int, number);
        QFETCH(QChar, status);
        QFETCH(QString, message);
        QFETCH(int, code);

        Team team("T", 1, visiting);
        fill(team, goalies, skaters, withCaptain, assistants);
        // A licence of 0 in the row means that the team has no coach.
        if (coachLicence)
            team.addOfficial(newOfficial(Person::Coach, coachLicence));
        // Taken before the attempt so that a refusal can be shown to change nothing: neither the
        // members and their order, nor the captain, nor the number of assistants.
        const QList<int> before = memberLicences(team);
        Player* const oldCaptain = team.captain;
        const int oldAssistants = team.assistants.size();

        // The unique_ptr frees the candidate after a refusal. In the accepting branch it is
        // released before the call, because the team then owns the player and a second delete
        // would follow otherwise.
        std::unique_ptr<Player> candidate(newPlayer(type, licence, number, status));
        if (!message.isEmpty()) {
            const TeamException e = expectThrow<TeamException>([&] { team.addPlayer(candidate.get()); });
            QCOMPARE(e.message, message);
            QCOMPARE(e.code, code);
            QCOMPARE(memberLicences(team), before);
            QCOMPARE(team.captain, oldCaptain);
            QCOMPARE(team.assistants.size(), oldAssistants);
            verifyRoster(team);
            return;
        }
        Player* p = candidate.release();
        team.addPlayer(p);
        QCOMPARE(team.getPlayer(licence), p);
        // Compares two truth values, so it fails both when a C player is not made captain and when
        // a player without C is. The assistants line works the same way for A.
        QCOMPARE(team.captain == p, status == 'C');
        QCOMPARE(team.assistants.contains(licence), status == 'A');
        verifyRoster(team);
    }

    void rosterOrderAndRemoval()
    {
        // Players are added out of order on purpose. By type and then number the result must be
        // goalies 11 (number 1) and 10 (31), defenders 21 (2) and 20 (4), forwards 31 (3) and 30
        // (7). The null player must leave no trace in that list.
        Team team("T", 1, false);
        team.addPlayer(newPlayer(Person::Forward, 30, 7));
        team.addPlayer(newPlayer(Person::Goalie, 10, 31));
        team.addPlayer(newPlayer(Person::Defense, 20, 4));
        team.addPlayer(newPlayer(Person::Forward, 31, 3, 'C'));
        team.addPlayer(newPlayer(Person::Goalie, 11, 1));
        team.addPlayer(newPlayer(Person::Defense, 21, 2, 'A'));
        team.addPlayer(nullptr);
        QCOMPARE(memberLicences(team), (QList<int>{11, 10, 21, 20, 31, 30}));
        verifyRoster(team);

        team.removePlayer(999); // no such player
        QCOMPARE(team.players.size(), 6);
        team.removePlayer(10);
        // Here 31 is the number of goalie 10, who has just been removed. Two lines further on, 31
        // is the licence of the captain; the two kinds of key are easy to mix up.
        QVERIFY(!team.goalieNumbers.contains(31));
        QVERIFY(!team.persons.contains(10));
        team.removePlayer(31);
        QVERIFY(!team.captain);
        team.removePlayer(21);
        QVERIFY(team.assistants.isEmpty());
        QCOMPARE(memberLicences(team), (QList<int>{11, 20, 30}));
        verifyRoster(team);

        // The two lookups differ for an unknown licence: getPerson throws, while getPlayer returns
        // null, so only callers of getPlayer can test the result.
        const TeamException e = expectThrow<TeamException>([&] { team.getPerson(31); });
        QCOMPARE(e.message, QString("The requested person does not exist in this team!"));
        QVERIFY(!team.getPlayer(31));
    }

    void editPlayerRules()
    {
        Team team("T", 1, true);
        fill(team, 2, 5, true, 2); // captain 2000, assistants 2001 and 2002
        // Licence 2004 is also the fifth skater, which makes that player the coach as well and
        // prepares the coach rule tested further down.
        team.addOfficial(newOfficial(Person::Coach, 2004));

        // The captain edited with its flag still set stays captain.
        Player* captain = team.getPlayer(2000);
        // The player object is changed first and editPlayer then brings the team's maps in line
        // with it. The second argument is true in these tests just where the type was changed
        // beforehand, and false for changes of status or number.
        team.editPlayer(captain, false);
        QCOMPARE(team.captain, captain);

        struct Refusal {
            int licence;
            QChar status;
            QString message;
        };
        const QList<Refusal> refusals{
            {2003, 'C', "The team already has a captain."},
            {2003, 'A', "The team already has 2 assistants."},
        };
        for (const Refusal& r : refusals) {
            Player* p = team.getPlayer(r.licence);
            p->setStatus(r.status);
            // The flag is already on the player when the edit is refused, and the caller has to
            // take it off again, as clearStatus does below. Unlike addPlayer, these refusals carry
            // code 0 instead of 401 or 402.
            const TeamException e = expectThrow<TeamException>([&] { team.editPlayer(p, false); });
            QCOMPARE(e.message, r.message);
            QCOMPARE(e.code, 0);
            p->clearStatus();
        }
        // An assistant edited as assistant keeps its place.
        team.editPlayer(team.getPlayer(2001), false);
        QCOMPARE(team.assistants.size(), 2);

        // The coach's licence can't become captain; the captain must go first.
        captain->clearStatus();
        team.editPlayer(captain, false);
        QVERIFY(!team.captain);
        Player* coachPlayer = team.getPlayer(2004);
        // The captain's place is empty by now, so the rule about the coach is the only one left
        // that can refuse this edit.
        coachPlayer->setStatus('C');
        TeamException e = expectThrow<TeamException>([&] { team.editPlayer(coachPlayer, false); });
        QCOMPARE(e.message, QString("The coach can't also be the captain."));
        coachPlayer->clearStatus();

        // An assistant becomes captain: the assistant entry goes.
        Player* assistant = team.getPlayer(2001);
        assistant->setStatus('C');
        team.editPlayer(assistant, false);
        QCOMPARE(team.captain, assistant);
        // Of the assistants 2001 and 2002 only 2002 is left, as one player can't be filed as
        // captain and assistant together.
        QCOMPARE(team.assistants.size(), 1);

        std::unique_ptr<Player> stranger(newPlayer(Person::Forward, 7777, 77));
        e = expectThrow<TeamException>([&] { team.editPlayer(stranger.get(), false); });
        QCOMPARE(e.message, QString("There is no player with the given license number in the team."));
        verifyRoster(team);
    }

    void editPlayerGoaliesAndNumbers()
    {
        Team team("T", 1, false);
        fill(team, 2, 4);
        // A changed goalie number: the old number leaves both number maps.
        Player* goalie = team.getPlayer(1000);
        // This changes the object only; until editPlayer runs, the team's maps still list goalie
        // 1000 under number 1. Afterwards 60 sorts him behind goalie 1001, who has number 2, so
        // 1001 comes first.
        goalie->setNumber(60);
        team.editPlayer(goalie, false);
        QCOMPARE(team.goalieNumbers.value(60), 1000);
        QVERIFY(!team.goalieNumbers.contains(1));
        QVERIFY(!team.numbers.contains(1));
        QCOMPARE(memberLicences(team).first(), 1001);

        // A third goalie by a change of type, never a fourth.
        Player* third = team.getPlayer(2001);
        // The limits differ by route: adding stops at two goalies, while a change of type may
        // bring in a third. That is why the add further down is refused with a limit of 2 although
        // the team holds 3.
        third->setType(Person::Goalie);
        team.editPlayer(third, true);
        QCOMPARE(team.goalies.size(), 3);
        QVERIFY(!team.defense.contains(2001));
        Player* fourth = team.getPlayer(2002);
        fourth->setType(Person::Goalie);
        const TeamException e = expectThrow<TeamException>([&] { team.editPlayer(fourth, true); });
        QCOMPARE(e.message, QString("The team already has 3 goalies."));
        // The refused player still carries the goalie type. Setting it back matters for
        // verifyRoster at the end, which would otherwise look for him in the goalie number map.
        fourth->setType(Person::Forward);
        std::unique_ptr<Player> extra(newPlayer(Person::Goalie, 5555, 55));
        const TeamException add = expectThrow<TeamException>([&] { team.addPlayer(extra.get()); });
        QCOMPARE(add.message, QString("The team already has 2 goalies."));

        // A goalie turned defender leaves the goalie maps.
        goalie->setType(Person::Defense);
        // The goalie is found under his current number 60, so both goalie maps must drop him by
        // the values of the earlier edit. Two goalies remain, 1001 and 2001.
        team.editPlayer(goalie, true);
        QVERIFY(!team.goalies.contains(1000));
        QVERIFY(!team.goalieNumbers.contains(60));
        QCOMPARE(team.defense.value(1000), goalie);
        verifyRoster(team);
    }

    void clearPlayersKeepsOfficials()
    {
        Team team("T", 1, false);
        fill(team, 2, 6, true, 2);
        // Skater 2003 and the coach are two objects with one licence. Clearing the players must
        // free the player but leave the licence in persons, now pointing to the coach.
        team.addOfficial(newOfficial(Person::Coach, 2003)); // also a player
        team.addOfficial(newOfficial(4, 8000));
        team.clearPlayers();
        QVERIFY(team.players.isEmpty() && team.members.isEmpty() && team.numbers.isEmpty());
        QVERIFY(!team.captain && team.assistants.isEmpty() && team.goalieNumbers.isEmpty());
        // The two left are the coach 2003 and the official 8000.
        QCOMPARE(team.persons.size(), 2);
        QCOMPARE(team.getPerson(2003), team.coach);
        QCOMPARE(team.officialCount(), 2);

        // Licences 1000 and 2000 were used before the clearing, so this also shows that they are
        // free again. Once the officials are cleared, these two players are the only persons left.
        fill(team, 1, 1);
        team.clearOfficials();
        QVERIFY(!team.coach && team.officials.isEmpty());
        QCOMPARE(team.officialPlaces, QVector<TeamMember*>(7, nullptr));
        QCOMPARE(team.players.size(), 2);
        QCOMPARE(team.persons.size(), 2);
    }

    void playerAndCoachAtOnce_data()
    {
        QTest::addColumn<bool>("coachFirst");
        QTest::addColumn<QString>("removed"); // "player", "coach" or "" (left to the destructor)
        QTest::newRow("player first, player removed") << false << "player";
        QTest::newRow("player first, coach removed") << false << "coach";
        QTest::newRow("coach first, player removed") << true << "player";
        QTest::newRow("coach first, coach removed") << true << "coach";
        QTest::newRow("both left to the team") << true << "";
    }

    void playerAndCoachAtOnce()
    {
        QFETCH(bool, coachFirst);
        QFETCH(QString, removed);
        Team team("T", 1, false);
        Player* player = newPlayer(Person::Forward, 5000, 8);
        TeamMember* coach = newOfficial(Person::Coach, 5000);
        if (coachFirst) {
            team.addOfficial(coach);
            team.addPlayer(player);
        } else {
            team.addPlayer(player);
            team.addOfficial(coach);
        }
        // Both objects share licence 5000 and persons has one entry for it, so the one filed last
        // is found. Removing either role must leave that entry on the remaining object, whichever
        // came first.
        QCOMPARE(team.getPerson(5000), coachFirst ? static_cast<TeamMember*>(player) : coach);
        if (removed == "player") {
            team.removePlayer(5000);
            QCOMPARE(team.getPerson(5000), coach);
        } else if (removed == "coach") {
            // deleteOfficial takes the pointer by reference and sets it to null. The local copy is
            // a different variable from team.coach, so both are checked.
            TeamMember* ref = team.coach;
            team.deleteOfficial(ref);
            QVERIFY(!ref && !team.coach);
            QCOMPARE(team.getPerson(5000), static_cast<TeamMember*>(player));
        }
        // The team's destructor frees both objects once each.
    }

    // Only a coach who also plays passes the licence test a second time; the
    // same object filed again stays where it is.
    void coachFiledAgainStays()
    {
        Team team("T", 1, false);
        team.addPlayer(newPlayer(Person::Forward, 5000, 8));
        TeamMember* coach = newOfficial(Person::Coach, 5000);
        team.addOfficial(coach);
        // An occupied coach place normally loses its occupant to the newcomer. With the same
        // object on both sides, that would delete the coach being filed, so the team must notice
        // the identity.
        team.addOfficial(coach);
        QCOMPARE(team.coach, coach);
        QCOMPARE(team.officials.value(5000), coach);
        QCOMPARE(team.getPerson(5000), coach);
        // Reads through the pointer, not just compares it, because a comparison alone would also
        // pass for an object already freed.
        QCOMPARE(team.coach->licenseNumber, 5000);
    }

    // A team official who also plays is not filed as the coach as well.
    void officialWhoPlaysIsNoCoach()
    {
        Team team("T", 1, false);
        TeamMember* official = newOfficial(4, 5000);
        // The order matters: the official is filed first, and the player with the same licence is
        // then accepted. The licence now belongs to a player, yet it must not open the coach
        // place, since it already stands for an official.
        team.addOfficial(official);
        team.addPlayer(newPlayer(Person::Forward, 5000, 8));
        std::unique_ptr<TeamMember> coach(newOfficial(Person::Coach, 5000));
        TeamException e = expectThrow<TeamException>([&] { team.addOfficial(coach.get()); });
        QCOMPARE(e.message, QString("This person(5000) is already on the sheet!"));
        QVERIFY(!team.coach);
        QCOMPARE(team.officialPlaces.at(0), official);
        QCOMPARE(team.officials.value(5000), official);
    }

    void captainIsNeverCoach()
    {
        Team team("T", 1, false);
        // The ban holds from both sides: addPlayer refuses a coach as captain, and here
        // addOfficial refuses a captain as coach.
        team.addPlayer(newPlayer(Person::Forward, 5000, 8, 'C'));
        std::unique_ptr<TeamMember> coach(newOfficial(Person::Coach, 5000));
        TeamException e = expectThrow<TeamException>([&] { team.addOfficial(coach.get()); });
        QCOMPARE(e.message, QString("The coach can't be the same person as the captain!"));
        QVERIFY(!team.coach);

        // A player's licence takes no further team-official place.
        std::unique_ptr<TeamMember> assistantCoach(newOfficial(5, 5000));
        e = expectThrow<TeamException>([&] { team.addOfficial(assistantCoach.get()); });
        QCOMPARE(e.message, QString("This person(5000) is already on the sheet!"));

        // Nor does an official's licence take the coach place.
        team.addOfficial(newOfficial(4, 6000));
        std::unique_ptr<TeamMember> coachTwice(newOfficial(Person::Coach, 6000));
        e = expectThrow<TeamException>([&] { team.addOfficial(coachTwice.get()); });
        QCOMPARE(e.message, QString("This person(6000) is already on the sheet!"));

        // Values around the valid range 3 to 10: 0 and 2 are player types, 11 lies just above the
        // last place and -1 below all types.
        for (int type : {0, 2, 11, -1}) {
            std::unique_ptr<TeamMember> wrong(newOfficial(type, 7000));
            e = expectThrow<TeamException>([&] { team.addOfficial(wrong.get()); });
            QCOMPARE(e.message, QString("This person isn't a team official!"));
        }
        // Only official 6000 was accepted; none of the refused objects may have left an entry
        // behind.
        QCOMPARE(team.officials.size(), 1);
    }

    void officialsMoveUp_data()
    {
        QTest::addColumn<int>("deletedType");
        QTest::addColumn<bool>("throughPlace"); // the reference is the place itself
        QTest::addColumn<QList<int>>("places");
        // Fills the three leading places up to the seven that placeLicences returns. Deleting type
        // 4, for example, removes 501, and 502 and 503 move from places 1 and 2 to 0 and 1.
        const QList<int> rest{0, 0, 0, 0};
        QTest::newRow("first, own pointer") << 4 << false << (QList<int>{502, 503, 0} + rest);
        QTest::newRow("first, through place") << 4 << true << (QList<int>{502, 503, 0} + rest);
        QTest::newRow("middle, through place") << 5 << true << (QList<int>{501, 503, 0} + rest);
        QTest::newRow("last, own pointer") << 6 << false << (QList<int>{501, 502, 0} + rest);
    }

    void officialsMoveUp()
    {
        QFETCH(int, deletedType);
        QFETCH(bool, throughPlace);
        QFETCH(QList<int>, places);
        Team team("T", 1, false);
        team.addOfficial(newOfficial(Person::Coach, 500));
        team.addOfficial(newOfficial(4, 501));
        team.addOfficial(newOfficial(5, 502));
        team.addOfficial(newOfficial(6, 503));
        QCOMPARE(team.officialCount(), 4);
        // Read before the deletion, because the official is freed by it and the licence is needed
        // afterwards to check the maps.
        const int goneLicence = team.officialPlaces.at(deletedType - 4)->licenseNumber;
        // Here the reference is the very slot that the moving up overwrites, so deleteOfficial
        // must not rely on it after it starts shifting. No null check follows in this branch, as
        // the slot may already hold the next official.
        if (throughPlace) {
            team.deleteOfficial(team.officialPlaces[deletedType - 4]);
        } else {
            TeamMember* ref = team.officialPlaces.at(deletedType - 4);
            team.deleteOfficial(ref);
            QVERIFY(!ref);
        }
        QCOMPARE(placeLicences(team), places);
        QCOMPARE(team.officialCount(), 3);
        QVERIFY(!team.officials.contains(goneLicence) && !team.persons.contains(goneLicence));
        QCOMPARE(team.officials.size(), 3);
        // Whichever place was emptied, the two remaining officials must end up as types 4 and 5,
        // so type 6 is free in each row.
        QVERIFY(team.hasOfficial(5) && !team.hasOfficial(6));
    }

    void occupiedPlaceIsReplaced()
    {
        Team team("T", 1, false);
        team.addOfficial(newOfficial(4, 501));
        team.addOfficial(newOfficial(5, 502));
        team.addOfficial(newOfficial(6, 503));
        team.addOfficial(newOfficial(Person::Coach, 500));
        // The occupant goes; nobody moves up into the place being filed.
        team.addOfficial(newOfficial(4, 601));
        // Replacing differs from deleting: 502 and 503 keep their places 1 and 2, whereas a
        // deletion would move them up.
        team.addOfficial(newOfficial(Person::Coach, 600));
        QCOMPARE(placeLicences(team), (QList<int>{601, 502, 503, 0, 0, 0, 0}));
        QCOMPARE(team.coach->licenseNumber, 600);
        // The keys come in ascending order. 601 and 600 have taken over from 501 and 500, whose
        // entries must be gone from both maps.
        QCOMPARE(team.officials.keys(), (QList<int>{502, 503, 600, 601}));
        QCOMPARE(team.persons.keys(), (QList<int>{502, 503, 600, 601}));
    }

    void officialCountAndFreeType()
    {
        Team team("T", 1, false);
        QCOMPARE(team.officialCount(), 0);
        QCOMPARE(team.freeOfficialType(nullptr), 4);
        team.addOfficial(newOfficial(5, 502)); // place 0 stays empty
        // The count is the coach plus the unbroken run of officials from place 0. With place 0
        // empty, the official in place 1 isn't counted; once 501 fills the gap, the count jumps to
        // 4, that is the coach and three places.
        QCOMPARE(team.officialCount(), 0);
        team.addOfficial(newOfficial(Person::Coach, 500));
        QCOMPARE(team.officialCount(), 1);
        QCOMPARE(team.freeOfficialType(nullptr), 4);
        team.addOfficial(newOfficial(6, 503));
        // The answer is the lowest type whose place is empty or already held by the given member.
        // The official of type 6 is therefore offered 4 while place 0 is free, and his own 6 once
        // 4 and 5 are taken.
        QCOMPARE(team.freeOfficialType(team.officialPlaces.at(2)), 4);
        team.addOfficial(newOfficial(4, 501));
        QCOMPARE(team.officialCount(), 4);
        QCOMPARE(team.freeOfficialType(team.officialPlaces.at(2)), 6); // keeps its own type
        QCOMPARE(team.freeOfficialType(nullptr), 7);
        for (int type = 7; type <= 10; ++type)
            team.addOfficial(newOfficial(type, 500 + type));
        QCOMPARE(team.officialCount(), 8);
        // All seven places are taken and this person holds none of them. His type 9 gives him no
        // claim to place 5, so the call throws, while the holder of the last place still gets 10.
        const TeamMember stranger(9, 999, "A", "B");
        const PersonException e = expectThrow<PersonException>([&] { team.freeOfficialType(&stranger); });
        QCOMPARE(e.message, QString("The team already has the maximum number of team officials!"));
        QCOMPARE(team.freeOfficialType(team.officialPlaces.at(6)), 10);
    }

    void deleteOfficialRefusesOthers()
    {
        Team team("T", 1, false);
        team.addPlayer(newPlayer(Person::Forward, 10, 10));
        // Held as a TeamMember pointer because deleteOfficial takes a reference to one, and a
        // Player pointer variable can't bind to that.
        TeamMember* player = team.getPlayer(10);
        const PersonException e = expectThrow<PersonException>([&] { team.deleteOfficial(player); });
        QCOMPARE(e.message, QString("The given official isn't a valid team official!"));
        QCOMPARE(e.code, 0);
        // A refusal must leave the caller's pointer as it was; only a deletion sets it to null. A
        // null pointer passed in is accepted without an exception.
        QVERIFY(player);
        QCOMPARE(team.players.size(), 1);
        TeamMember* none = nullptr;
        team.deleteOfficial(none);
    }

    void officialByCode()
    {
        Team team("T", 1, false);
        team.addOfficial(newOfficial(Person::Coach, 500));
        team.addOfficial(newOfficial(4, 501));
        QVERIFY(!team.getOfficial("HC")); // no codes before the game is loaded
        // The keys are person types and the values the codes looked up. 0 is a player type and 11
        // lies above the last official type, so their codes must find nobody although they are in
        // the map.
        const QMap<int, QString> codes{{0, "GK"}, {3, "HC"}, {4, "AC"}, {5, "TM"}, {11, "HC2"}};
        // The team keeps only a pointer to this local map, so the map has to exist for as long as
        // codes are looked up.
        team.teamCodes = &codes;
        QCOMPARE(team.getOfficial("HC"), team.coach);
        QCOMPARE(team.getOfficial("AC"), team.officialPlaces.at(0));
        QVERIFY(!team.getOfficial("TM")); // empty place
        QVERIFY(!team.getOfficial("GK")); // a player type
        QVERIFY(!team.getOfficial("HC2"));
        // Codes are matched with their case, so the lower-case form finds nobody.
        QVERIFY(!team.getOfficial("hc"));
        QVERIFY(!team.getOfficial("XX"));
        QVERIFY(team.hasOfficial(3) && team.hasOfficial(4) && !team.hasOfficial(5));
        QVERIFY(!team.hasOfficial(2) && !team.hasOfficial(11));
    }

    void eventMembership()
    {
        Team team("T", 1, false);
        fill(team, 2, 3);
        team.addOfficial(newOfficial(Person::Coach, 500));
        Player stranger(Person::Forward, 9999, 50, true, "X", "Y");
        // Same licence and number as skater 2000 but a separate object, to show that membership
        // goes by licence and not by pointer. The next copy has number 11, which matters for
        // penalties only.
        Player sameLicence(Person::Forward, 2000, 10, true, "Copy", "Of");
        Player otherNumber(Person::Forward, 2000, 11, true, "Copy", "Of");
        Player* scorer = team.getPlayer(2000);
        Player* mate = team.getPlayer(2001);
        Player* goalie = team.getPlayer(1000);
        Player* otherGoalie = team.getPlayer(1001);
        Player strangeGoalie(Person::Goalie, 9998, 60, true, "X", "Y");

        struct GoalCase {
            Player* scorer;
            Player* assist;
            Player* second;
            QString message;
        };
        // The order of the checks is scorer, assist, second assist: in the second row both assists
        // are strangers and the first is reported. The fourth row shows that the second assist is
        // tested even when there is no first.
        const QList<GoalCase> goalCases{
            {&stranger, mate, nullptr, "The given scorer isn't part of the team."},
            {scorer, &stranger, &stranger, "The given assist isn't part of the team."},
            {scorer, mate, &stranger, "The given second assist isn't part of the team."},
            {scorer, nullptr, &stranger, "The given second assist isn't part of the team."},
            {&sameLicence, mate, nullptr, ""}, // membership by licence
        };
        for (const GoalCase& c : goalCases) {
            auto g = std::make_unique<Goal>("EQ", 10, c.scorer, c.assist, c.second);
            if (c.message.isEmpty()) {
                // Ownership passes to the team only for accepted records; a refused one is freed
                // by the unique_ptr at the end of the turn. The loops for penalties and goalie
                // changes follow the same pattern.
                team.addGoal(g.release());
                continue;
            }
            const PlayerException e = expectThrow<PlayerException>([&] { team.addGoal(g.get()); });
            QCOMPARE(e.message, c.message);
        }
        QCOMPARE(team.goals.size(), 1);

        struct PenaltyCase {
            TeamMember* member;
            QString message;
        };
        TeamMember foreignCoach(Person::Coach, 501, "A", "B");
        TeamMember coachCopy(4, 500, "A", "B");
        // The coach's licence is 500, and the copy differs from him in type and number. It is
        // accepted, whereas a player with a wrong number is not.
        coachCopy.number = 42;
        const QList<PenaltyCase> penaltyCases{
            {&stranger, "The can't be added because the given player isn't part of the team."},
            {&foreignCoach, "The can't be added because the given player isn't part of the team."},
            {&otherNumber, "The can't be added because the given player doesn't have the given nr."},
            {&sameLicence, ""},
            {&coachCopy, ""}, // a team official passes whatever its number
            {team.coach, ""},
        };
        for (const PenaltyCase& c : penaltyCases) {
            auto p = std::make_unique<Penalty>(0, 20, c.member, 120, "HOOK", "Hooking", true);
            if (c.message.isEmpty()) {
                team.addPenalty(p.release());
                continue;
            }
            const PlayerException e = expectThrow<PlayerException>([&] { team.addPenalty(p.get()); });
            QCOMPARE(e.message, c.message);
        }
        // Accepted are the copy of skater 2000, the copy of the coach and the coach himself.
        QCOMPARE(team.penalties.size(), 3);

        struct ChangeCase {
            Player* in;
            Player* out;
            QString message;
        };
        // Either goalie may be null, and the other one is still checked. The two accepted rows are
        // a swap and a goalie entering with nobody leaving.
        const QList<ChangeCase> changeCases{
            {&strangeGoalie, goalie, "The entering goalie isn't part of the team."},
            {&strangeGoalie, nullptr, "The entering goalie isn't part of the team."},
            {goalie, &strangeGoalie, "The leaving goalie isn't part of the team."},
            {nullptr, &strangeGoalie, "The leaving goalie isn't part of the team."},
            {goalie, otherGoalie, ""},
            {goalie, nullptr, ""},
        };
        for (const ChangeCase& c : changeCases) {
            auto change = std::make_unique<GoalieChange>(30, c.in, c.out);
            if (c.message.isEmpty()) {
                team.addGoalieChange(change.release());
                continue;
            }
            const PlayerException e = expectThrow<PlayerException>([&] { team.addGoalieChange(change.get()); });
            QCOMPARE(e.message, c.message);
        }
        QCOMPARE(team.goalieChanges.size(), 2);
        team.addGoal(nullptr);
        team.addPenalty(nullptr);
        team.addGoalieChange(nullptr);
    }

    void timeOutLimit_data()
    {
        QTest::addColumn<int>("allowed");
        QTest::addColumn<QString>("message");
        QTest::newRow("none allowed") << 0 << "A team can maximum have 0 time-outs!";
        QTest::newRow("one allowed") << 1 << "A team can maximum have 1 time-outs!";
        QTest::newRow("two allowed") << 2 << "A team can maximum have 2 time-outs!";
    }

    void timeOutLimit()
    {
        QFETCH(int, allowed);
        QFETCH(QString, message);
        Settings settings;
        settings.timeOuts = allowed;
        Team team("T", 1, false);
        // Uses up the allowance exactly, so the next time-out is the first one too many. With 0
        // allowed the loop doesn't run and the very first is refused.
        for (int i = 0; i < allowed; ++i)
            team.addTimeOut(&settings, new TimeOut(100 * i));
        std::unique_ptr<TimeOut> extra(new TimeOut(999));
        const TeamException e = expectThrow<TeamException>([&] { team.addTimeOut(&settings, extra.get()); });
        QCOMPARE(e.message, message);
        QCOMPARE(e.code, 0);
        QCOMPARE(team.timeOuts.size(), allowed);
        // The team is at its limit here, so null has to be recognised before the limit is tested,
        // or this call would throw.
        team.addTimeOut(&settings, nullptr);
    }

    void removeRecords()
    {
        Team team("T", 1, false);
        fill(team, 1, 1);
        Player* scorer = team.getPlayer(2000);
        Goal* kept = new Goal("EQ", 10, scorer, nullptr, nullptr);
        Goal* removed = new Goal("EQ", 20, scorer, nullptr, nullptr);
        team.addGoal(kept);
        team.addGoal(removed);

        // A goal the list does not hold stays untouched and with its caller.
        Goal outside("EQ", 30, scorer, nullptr, nullptr);
        team.removeGoal(&outside);
        team.removeGoal(nullptr);
        QCOMPARE(team.goals.size(), 2);
        // Reads the goal after the call to show that it was left alone; it lives on the stack, so
        // the team must not delete it.
        QCOMPARE(outside.time, 30.0f);

        team.removeGoal(removed);
        QCOMPARE(team.goals, QVector<Goal*>{kept});

        // Of two equal records the one given leaves; the other stays valid.
        Settings settings;
        settings.timeOuts = 3;
        TimeOut* first = new TimeOut(300);
        TimeOut* second = new TimeOut(300);
        TimeOut* third = new TimeOut(400);
        team.addTimeOut(&settings, first);
        team.addTimeOut(&settings, second);
        team.addTimeOut(&settings, third);
        // First and second are equal in time, so a search by equality alone would hit the first.
        // The given pointer itself must be preferred, and the next lines check that first is still
        // in the list and readable.
        team.removeTimeOut(second);
        QCOMPARE(team.timeOuts, (QVector<TimeOut*>{first, third}));
        QCOMPARE(team.timeOuts.first()->time, 300.0f);

        // An equal copy takes the stored record out with it; nothing leaks.
        team.removeTimeOut(new TimeOut(400));
        QCOMPARE(team.timeOuts, QVector<TimeOut*>{first});

        Penalty* penalty = new Penalty(0, 5, scorer, 120, "X", "", false);
        team.addPenalty(penalty);
        Penalty* copy = new Penalty(*penalty);
        // The copy was equal to the stored penalty until this line. A different sheetId is enough
        // to make it another record, so removePenalty neither removes the stored one nor frees the
        // copy, and the test deletes the copy itself.
        copy->sheetId = 4;
        team.removePenalty(copy); // not equal: stays with the caller
        QCOMPARE(team.penalties.size(), 1);
        delete copy;
        team.removePenalty(penalty);
        QVERIFY(team.penalties.isEmpty());

        GoalieChange* change = new GoalieChange(0, team.getPlayer(1000), nullptr);
        team.addGoalieChange(change);
        team.removeGoalieChange(change);
        QVERIFY(team.goalieChanges.isEmpty());
    }

    void goalsAndPenaltiesPerPeriod_data()
    {
        QTest::addColumn<bool>("penaltyShots");
        QTest::addColumn<int>("periods");
        QTest::addColumn<QVector<float>>("times");
        QTest::addColumn<QVector<int>>("goals");
        QTest::addColumn<QVector<float>>("penaltyTime");
        // Each event gets 100 s of penalty time and a goal at the same time.
        const QVector<float> times{0, 1200, 1200.5f, 2400, 2400.5f, 3600};
        QTest::newRow("closed period ends") << false << 3 << times << QVector<int>{2, 2, 2}
                                            << QVector<float>{200, 200, 200};
        // With penalty shots enabled, the goal at 3600 still counts in period 3, because its
        // situation is EQ and not PS.
        QTest::newRow("penalty shots keep the ends of play") << true << 3 << times << QVector<int>{2, 2, 2}
                                                     << QVector<float>{200, 200, 200};
        QTest::newRow("no periods") << false << 0 << times << QVector<int>{} << QVector<float>{};
        QTest::newRow("four periods, no events") << false << 4 << QVector<float>{} << QVector<int>{0, 0, 0, 0}
                                                 << QVector<float>{0, 0, 0, 0};
        // Two periods end at 2400, so both events lie outside the lists and must not be added to
        // the last period.
        QTest::newRow("after regular time") << false << 2 << QVector<float>{2400.5f, 3000}
                                            << QVector<int>{0, 0} << QVector<float>{0, 0};
    }

    void goalsAndPenaltiesPerPeriod()
    {
        QFETCH(bool, penaltyShots);
        QFETCH(int, periods);
        QFETCH(QVector<float>, times);
        QFETCH(QVector<int>, goals);
        QFETCH(QVector<float>, penaltyTime);
        Settings settings;
        settings.periods = periods;
        settings.periodLength = 1200;
        settings.penaltyShots = penaltyShots;
        Team team("T", 1, false);
        fill(team, 0, 1);
        Player* p = team.getPlayer(2000);
        for (float t : times) {
            team.addGoal(new Goal("EQ", t, p, nullptr, nullptr));
            team.addPenalty(new Penalty(0, t, p, 100, "X", "", true));
        }
        QCOMPARE(team.goalsPerPeriod(&settings), goals);
        QCOMPARE(team.penaltyTimePerPeriod(&settings), penaltyTime);
        // Periods are numbered from 1 while the lists start at 0, hence n - 1. The single-period
        // methods must agree with the lists for each period.
        for (int n = 1; n <= periods; ++n) {
            QCOMPARE(team.goalsInPeriod(&settings, n), goals.at(n - 1));
            QCOMPARE(team.penaltyTimeInPeriod(&settings, n), penaltyTime.at(n - 1));
        }
    }

    void overtimeFigures_data()
    {
        QTest::addColumn<bool>("overtime");
        QTest::addColumn<float>("time");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("overtimeGoal");
        QTest::addColumn<float>("overtimePenalty");
        QTest::addColumn<bool>("shotGoal");
        // 3 periods of 1200 s, overtime length 300 s.
        QTest::newRow("end of regular time") << true << 3600.0f << "EQ" << false << 0.0f << false;
        QTest::newRow("inside overtime") << true << 3700.0f << "EQ" << true << 120.0f << false;
        // Regular time ends at 3 x 1200 = 3600 and overtime at 3900. The end itself is treated
        // differently: a penalty at 3900 still counts for overtime, but a goal at that time is no
        // overtime goal.
        QTest::newRow("end of overtime") << true << 3900.0f << "EQ" << false << 120.0f << false;
        QTest::newRow("after overtime") << true << 3900.5f << "EQ" << false << 0.0f << false;
        // The overtime flag is off, yet 3700 still counts as overtime because the length of 300 s
        // is what decides.
        QTest::newRow("length counts without overtime") << false << 3700.0f << "EQ" << true << 120.0f << false;
        // A penalty shot goal needs the situation PS and a time equal to the end of play. That end
        // is 3600 without overtime and 3900 with it, so a PS goal at 3600 is one here but not when
        // overtime is on.
        QTest::newRow("shot at end of regular time") << false << 3600.0f << "PS" << false << 0.0f << true;
        QTest::newRow("shot needs PS") << false << 3600.0f << "EQ" << false << 0.0f << false;
        QTest::newRow("shot with overtime at regular end") << true << 3600.0f << "PS" << false << 0.0f << false;
        QTest::newRow("shot at end of overtime") << true << 3900.0f << "PS" << false << 120.0f << true;
        QTest::newRow("shot before the end") << false << 3599.0f << "PS" << false << 0.0f << false;
    }

    void overtimeFigures()
    {
        QFETCH(bool, overtime);
        QFETCH(float, time);
        QFETCH(QString, situation);
        QFETCH(bool, overtimeGoal);
        QFETCH(float, overtimePenalty);
        QFETCH(bool, shotGoal);
        Settings settings;
        settings.periods = 3;
        settings.periodLength = 1200;
        settings.overtime = overtime;
        settings.overtimeLength = 300;
        // Switched on in each row, so the differences between the rows come from overtime, time
        // and situation alone.
        settings.penaltyShots = true;
        Team team("T", 1, false);
        fill(team, 0, 1);
        Player* p = team.getPlayer(2000);
        team.addGoal(new Goal(situation, time, p, nullptr, nullptr));
        team.addPenalty(new Penalty(0, time, p, 120, "X", "", true));
        QCOMPARE(team.hasOvertimeGoal(&settings), overtimeGoal);
        QCOMPARE(team.penaltyTimeInOvertime(&settings), overtimePenalty);
        QCOMPARE(team.hasPenaltyShotGoal(&settings), shotGoal);
        // Only the shoot-out's own goal stays out of the last period.
        QCOMPARE(team.goalsInPeriod(&settings, 3), time <= 3600 && !shotGoal ? 1 : 0);
    }
};

// Supplies the main function that runs TeamTest. The .moc include after it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TeamTest)
#include "tst_team.moc"
