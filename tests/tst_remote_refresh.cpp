/*
 * Reloads the licences and person lists of a downloaded game through the game handler and checks
 * the outcome in memory, in the game's own file and in the recorded progress steps. Before a test
 * runs, init() downloads the game afresh; a test then usually changes the federation's calendar
 * row or the handler's settings, reloads and compares. The data-driven tests carry a List value as
 * an int, and refresh(), listed() and peopleOf() turn it into the reload call, the map and the
 * stored rows that belong together. Afterwards cleanup() writes the calendar row back, so tests
 * don't depend on their order.
 */
#include "databaseexception.h"
#include "downloadfixture.h"
#include "gameexception.h"
#include "goal.h"
#include "loadexception.h"
#include "logger.h"
#include "official.h"
#include "player.h"
#include "referee.h"
#include "signature.h"
#include "teammember.h"

#include <QtTest>

// The licence table and the person lists of a downloaded game refreshed
// from the federation.

namespace {
const int game = 1234;

// Puts back the official columns that tests overwrite. The two team columns aren't in here;
// cleanup() restores them from refresh_saved. A test that changes a further column of v2_cal needs
// it added to one of the two.
const char* const seedCalendar =
    "UPDATE v2_cal SET RefereeA=900001, RefereeB=900002, LinesmanA=900003, SupervisorA=NULL, SupervisorB=NULL, OfficialScorer=900010, "
    "TimeKeeper=11, PenaltyOfficialA=NULL WHERE nr=1234";

// GameOfficials has no case of its own in the three switches below but falls to their default. A
// new value would therefore be treated as game officials until all three get a case for it.
enum List { HomePlayers, VisitingOfficials, Referees, GameOfficials };

// The flag picks the side: false reloads teamA and true teamB, which has to match the maps that
// listed() reads.
void refresh(GameHandler* handler, Game* game, ProgressWidget* progress, int list)
{
    switch (list) {
    case HomePlayers:
        handler->refreshPlayers(game, progress, false);
        break;
    case VisitingOfficials:
        handler->refreshTeamOfficials(game, progress, true);
        break;
    case Referees:
        handler->refreshReferees(game, progress);
        break;
    default:
        handler->refreshGameOfficials(game, progress);
        break;
    }
}

// QMap returns its keys in ascending order, so expected lists are written by rising licence
// number, whatever order the calendar names the persons in.
template <typename T>
QList<int> keys(const QMap<int, T*>& map)
{
    return map.keys();
}

QList<int> listed(Game* game, int list)
{
    switch (list) {
    case HomePlayers:
        return keys(game->teamA->players);
    case VisitingOfficials:
        return keys(game->teamB->officials);
    case Referees:
        return keys(game->allReferees);
    default:
        return keys(game->officials);
    }
}

// Both sides use the same type numbers, so the first two filters need the team as well. Referees
// and game officials belong to no side and are told apart by type alone: SupervisorA is stored as
// 14 and RefereeA as 17, for example.
QString peopleOf(int list)
{
    switch (list) {
    case HomePlayers:
        return QStringLiteral("team=1 AND type<=2");
    case VisitingOfficials:
        return QStringLiteral("team=2 AND type>=3 AND type<=10");
    case Referees:
        return QStringLiteral("type>=14 AND type<=17");
    default:
        return QStringLiteral("type>=11 AND type<=13");
    }
}
}

class RemoteRefreshTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(FederationServer::setUpShared(), "the federation fixture is not running");
        // IF NOT EXISTS keeps a table left by a run that was cut short. That copy holds the team
        // columns from before its tests changed them, whereas a new copy could pick up a changed
        // row.
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS refresh_saved AS SELECT nr, TeamHome, TeamVisit FROM v2_cal WHERE nr=1234")));
    }

    void init()
    {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        f = new DownloadFixture(game);
        QCOMPARE(f->download(), QString());
        f->load();
        // Drops the steps recorded so far, so that tests can compare the progress of their own
        // reload from index 0.
        f->values.clear();
        // The downloaded goal and penalty name players of either side; the
        // tests record their own.
        while (!f->game->teamA->goals.isEmpty())
            f->game->teamA->removeGoal(f->game->teamA->goals.first());
        while (!f->game->teamB->penalties.isEmpty())
            f->game->teamB->removePenalty(f->game->teamB->penalties.first());
    }

    void cleanup()
    {
        // Freed before the checks, because a failing QVERIFY leaves the function at once.
        delete f;
        f = nullptr;
        QVERIFY(FederationServer::sharedRootExec(QString::fromLatin1(seedCalendar)));
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral(
            "UPDATE v2_cal AS c JOIN refresh_saved AS s ON s.nr=c.nr SET c.TeamHome=s.TeamHome, "
            "c.TeamVisit=s.TeamVisit")));
        ClockSource::setFixedNow(QDateTime());
    }

    void cleanupTestCase() { QVERIFY(FederationServer::sharedRootExec(QStringLiteral("DROP TABLE refresh_saved"))); }

    // Replaced whole from the federation; the stale row goes.
    void licencesReplaced()
    {
        QVERIFY(f->local("INSERT INTO v3_memberships (Lic, Function, ClubId) VALUES (777, 'PLR', 101)").isEmpty());
        f->handler->refreshLicenses(f->game, f->progress);
        // A comparison counts as 0 or 1, so the sums count matching rows: 15 licences in all, none
        // left with 777, and licence 7 present once.
        QCOMPARE(f->local("SELECT COUNT(*), SUM(Lic=777), SUM(Lic=7) FROM v3_memberships").value(0),
                 (QStringList{"15", "0", "1"}));
        QCOMPARE(f->values, (QVector<int>{5, 8, 12, 14, 23, 30}));
    }

    // Nothing found: code 45 and the table as it was.
    void noLicencesLeaveTheTable()
    {
        // The federation has no licences for this season, so the reload has to notice the empty
        // result before it clears the local table.
        f->handler->season = QStringLiteral("2627");
        // Stays 0 if nothing is thrown, so a reload that returns normally fails the comparison
        // too.
        int code = 0;
        try {
            f->handler->refreshLicenses(f->game, f->progress);
        } catch (const LoadException& e) {
            code = e.code;
        }
        QCOMPARE(code, 45);
        QCOMPARE(f->local("SELECT COUNT(*) FROM v3_memberships").value(0).value(0), QStringLiteral("15"));
    }

    // A player entry such as C09000001C holds a letter, a two-digit shirt number, a six-digit
    // licence and a rank: it is stored as licence 1, type 2, number 9, rank C. Of the seven home
    // entries three become players. Licence 2 is dropped because number 9 is taken, licence 10
    // because of the blank, and the D and Z entries aren't players.
    void lists_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QList<int>>("expected");
        // Sorted by type and then licence, unlike the expected keys: licence 7 has type 1 and so
        // comes before licence 1 with type 2.
        QTest::addColumn<QStringList>("rows");

        // A number taken twice, a blank before the letter, a licence without
        // a licence row, a captain and an assistant.
        QTest::newRow("home players")
            << int(HomePlayers)
            << "TeamHome='C09000001C,C09000002S,B07000007A, C10000010S,C11000999S,D000003,Z00000'"
            << QList<int>{1, 7, 999} << QStringList{"7 1 7 A Müller Zoë", "1 2 9 C Muster Max", "999 2 11 S - -"};
        // A licence that plays for the team can't be a further official.
        QTest::newRow("visiting officials") << int(VisitingOfficials) << "TeamVisit='D000016,E000004,E000011,Z00000'"
                                            << QList<int>{11, 16}
                                            << QStringList{"16 3 - - Trainer Tina", "11 4 - - Time Tom"};
        // Only the first supervisor has a place.
        QTest::newRow("referees") << int(Referees)
                                  << "RefereeA=900002, RefereeB=NULL, LinesmanA=NULL, SupervisorA=900001, "
                                     "SupervisorB=900003"
                                  << QList<int>{900001, 900002}
                                  << QStringList{"900001 14 - - Ref One", "900002 17 - - Ref Two"};
        // TimeKeeper is stored as type 11 and PenaltyOfficialA as type 13; the NULL scorer leaves
        // no row.
        QTest::newRow("game officials") << int(GameOfficials)
                                        << "OfficialScorer=NULL, TimeKeeper=900010, PenaltyOfficialA=11"
                                        << QList<int>{11, 900010}
                                        << QStringList{"900010 11 - - Scorer Sue", "11 13 - - Time Tom"};
    }

    // The list becomes the federation's, in memory and in the file.
    void lists()
    {
        QFETCH(int, list);
        QFETCH(QString, change);
        QFETCH(QList<int>, expected);
        QFETCH(QStringList, rows);
        // Changed after init() has downloaded the game, so the new list can reach it through the
        // reload alone.
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral("UPDATE v2_cal SET %1 WHERE nr=1234").arg(change)));
        refresh(f->handler, f->game, f->progress, list);
        QCOMPARE(listed(f->game, list), expected);
        QStringList stored;
        for (const QStringList& row :
             f->local("SELECT license, type, IFNULL(nr, '-'), IFNULL(rank, '-'), IFNULL(lastName, '-'), "
                      "IFNULL(firstName, '-') FROM people WHERE "
                      + peopleOf(list) + " ORDER BY type, license"))
            stored << row.join(' ');
        QCOMPARE(stored, rows);
        // All four reloads begin with the same two steps; the player reload is also checked for
        // its last one, 90.
        QCOMPARE(f->values.mid(0, 2), (QVector<int>{47, 49}));
        if (list == HomePlayers) {
            // Compares pointers: the captain must be the new player object, not one from the
            // replaced list.
            QCOMPARE(f->game->teamA->captain, f->game->teamA->getPlayer(1));
            QVERIFY(f->game->teamA->getPlayer(1)->photo);
            QCOMPARE(f->game->teamA->getPlayer(7)->dateOfBirth, QDate(2004, 4, 4));
            QCOMPARE(f->values.last(), 90);
            // The member list of the file follows; nothing is queued.
            const QString members = f->local("SELECT TeamHome FROM v2_cal").value(0).value(0);
            QVERIFY2(members.startsWith("C09000001C,B07000007A,C11000999S"), qPrintable(members));
            QCOMPARE(f->waiting->remaining(), 0);
        }
    }

    void refusedWhileRecorded_data()
    {
        // Selects the case of the switch in refusedWhileRecorded(). Only 0, the goal, leads to a
        // refusal; 1 to 3 record a signature, and their reload must go through.
        QTest::addColumn<int>("record");
        QTest::addColumn<int>("list");
        QTest::newRow("goal of a home player") << 0 << int(HomePlayers);
        QTest::newRow("signature of the visiting coach") << 1 << int(VisitingOfficials);
        QTest::newRow("signature of a referee") << 2 << int(Referees);
        QTest::newRow("signature of the official scorer") << 3 << int(GameOfficials);
    }

    // A list whose persons recorded rows point at stays as it is; a signature
    // keeps its signer's record, so it holds no list back.
    void refusedWhileRecorded()
    {
        QFETCH(int, record);
        QFETCH(int, list);
        Game* g = f->game;
        Signature* signature = nullptr;
        switch (record) {
        case 0:
            g->teamA->addGoal(new Goal(QStringLiteral("EQ"), 100, g->teamA->getPlayer(1), nullptr, nullptr));
            break;
        case 1:
            signature = new Signature(Signature::CoachB, g->teamB->coach);
            break;
        case 2:
            signature = new Signature(Signature::FirstReferee, g->getPerson(900001));
            break;
        default:
            signature = new Signature(Signature::OfficialScorer, g->officialScorer);
            break;
        }
        QString signer;
        // The name is kept as text because the reload may replace the person object the signature
        // was made with.
        if (signature) {
            signer = signature->person->getShortName();
            g->addSignature(signature, false);
        }
        const QList<int> before = listed(g, list);
        const auto rows = f->local("SELECT * FROM people ORDER BY license, type");
        bool refused = false;
        try {
            refresh(f->handler, g, f->progress, list);
        } catch (const GameException&) {
            refused = true;
        }
        // The signature rows end here, since the checks below are for a refused reload.
        if (signature) {
            QVERIFY(!refused);
            QCOMPARE(g->getSignature(signature->type)->person->getShortName(), signer);
            return;
        }
        QVERIFY(refused);
        QCOMPARE(listed(g, list), before);
        QCOMPARE(f->local("SELECT * FROM people ORDER BY license, type"), rows);
        // The other side's list is free.
        f->handler->refreshPlayers(g, f->progress, true);
        // The goal belongs to teamA, so it blocks that side's players and not the four visitors.
        QCOMPARE(g->teamB->players.size(), 4);
    }

    void noCalendarRow_data()
    {
        QTest::addColumn<int>("list");
        QTest::addColumn<QString>("message");
        QTest::newRow("players") << int(HomePlayers) << "No players to be loaded";
        QTest::newRow("team officials") << int(VisitingOfficials) << "No team officials to be loaded";
        QTest::newRow("referees") << int(Referees) << "No referees to be loaded";
        QTest::newRow("game officials") << int(GameOfficials) << "No game officials to be loaded";
    }

    void noCalendarRow()
    {
        QFETCH(int, list);
        QFETCH(QString, message);
        // The handler looks up the calendar by this number, and the federation has no row for
        // 9999.
        f->handler->gameNr = 9999;
        const QList<int> before = listed(f->game, list);
        QString raised;
        int code = 0;
        try {
            refresh(f->handler, f->game, f->progress, list);
        } catch (const LoadException& e) {
            raised = e.message;
            code = e.code;
        }
        QCOMPARE(code, 45);
        QCOMPARE(raised, message);
        QCOMPARE(listed(f->game, list), before);
    }

    // Names and photos of the persons on the sheet follow the licence table.
    void namesFollowTheLicenceTable()
    {
        // Licence 1 is a home player and 900001 a referee, so the update has to reach the teams as
        // well as the officials.
        f->local("UPDATE v3_memberships SET lastName='neuer', firstName='NAME', image=NULL WHERE Lic IN (1, 900001)");
        f->handler->updateAllTeamNames(f->game);
        QCOMPARE(f->game->getPerson(900001)->firstName, Person::normalizeName("NAME"));
        QCOMPARE(f->game->teamA->getPlayer(1)->lastName, Person::normalizeName("neuer"));
        QVERIFY(!f->game->teamA->getPlayer(1)->photo);
        // Licence 4 wasn't changed, so its photo must survive; clearing the photo of everybody
        // would fail here.
        QVERIFY(f->game->teamB->getPlayer(4)->photo);
    }

private:
    DownloadFixture* f = nullptr;
};

QTEST_MAIN(RemoteRefreshTest)
#include "tst_remote_refresh.moc"
