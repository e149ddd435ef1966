/*
 * Qt Test suite that operates both tabs through their buttons and then compares the Team object,
 * the table widget, the SQL rows of the game file and the log, which must agree after a change and
 * stay as they were after a refused one. Each test calls open() once to build a game and wire the
 * two tabs. Dialog answers are registered on a ModalAnswerer before the click that raises the
 * dialogs, and verify() afterwards tells whether they came as expected. Refusals come from SQL
 * triggers or a held file, set up only after open() has written its rows. Qt Test runs cleanup()
 * after each test function and data row, so no state passes between them.
 */
#include "exceptions.h"
#include "signature.h"
#include "playertab.h"
#include "playertablewidget.h"
#include "tabgame.h"
#include "teamofficialtab.h"
#include "teamofficialtablewidget.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// The player and team-official tabs of a side with their real dialogs, on a
// synchronised game whose federation is out of reach: every change lands in
// the game file and nothing is queued, since the persons reach the
// federation only when the game starts.
namespace {
const QString eagles = QStringLiteral("Eagles");
}

class PlayerTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TabGame> game;
    // Declared after game because members are destroyed in reverse order: the tabs hold a Game and
    // a Team from their constructors and have to go before the TabGame. cleanup() keeps the same
    // order.
    std::unique_ptr<PlayerTab> players;
    std::unique_ptr<TeamOfficialTab> officials;

    // A failing QVERIFY in here returns from open() alone. The test is marked as failed, but the
    // calling test function still runs on.
    void open(bool sync = true)
    {
        game = std::make_unique<TabGame>(sync);
        Game* g = game->game;
        // The key is the type number stored with a person. Picking "Forward" in the dialog
        // therefore ends as type 2 in the people table, and the coach is type 3.
        g->roleNames.insert(0, QStringLiteral("Goalie"));
        g->roleNames.insert(1, QStringLiteral("Defense"));
        g->roleNames.insert(2, QStringLiteral("Forward"));
        g->roleNames.insert(3, QStringLiteral("Coach"));
        g->roleNames.insert(4, QStringLiteral("Team Official"));
        // Codes are keyed by the same type numbers. An official of type 5 shows "TM" in column 0
        // of the officials' table, which tests use to see whether somebody has changed place.
        g->teamCodes.insert(5, QStringLiteral("TM"));
        g->teamCodes.insert(6, QStringLiteral("MA"));
        // The coach and the players as the game file holds them.
        for (Player* p : g->teamA->players)
            g->handler->addPlayer(p, g->teamA, false);
        g->handler->addTeamOfficial(game->coach, g->teamA, false);
        // The tables are filled by hand further down. The players then stand as licences 12, 13,
        // 11, 10 in rows 0 to 3, and the coach in row 0 of the other table; the row numbers used
        // in the tests depend on this.
        players = std::make_unique<PlayerTab>(g, g->teamA);
        officials = std::make_unique<TeamOfficialTab>(g, g->teamA);
        // As the main window wires and fills them.
        connect(officials.get(), &TeamOfficialTab::update, players.get(), &PlayerTab::updateSignButton);
        for (Player* p : g->teamA->players)
            players->table->addRow(p);
        for (TeamMember* m : g->teamA->officials)
            officials->table->addRow(m);
        players->setEditable(true);
        officials->setEditable(true);
        // Shows that the setup itself queued nothing, so later checks for an empty queue speak
        // only about the change under test.
        QVERIFY(game->fixture.queued().isEmpty());
    }

    // The rows of the game file's people table, "licence:type:nr:last".
    QStringList people(const QString& where = QStringLiteral("1")) const
    {
        QStringList rows;
        // The condition is pasted into the statement as it stands, and the default "1" holds for
        // every row. A NULL comes back as the text "<NULL>", which is what officials have as nr:
        // the coach reads "20:3:<NULL>:Coach".
        for (const auto& row : game->fixture.rows(
                 QStringLiteral("SELECT license, type, nr, lastName FROM people WHERE %1 ORDER BY license, type")
                     .arg(where)))
            rows << row.value(QStringLiteral("license")) + QLatin1Char(':') + row.value(QStringLiteral("type"))
                        + QLatin1Char(':') + row.value(QStringLiteral("nr")) + QLatin1Char(':')
                        + row.value(QStringLiteral("lastName"));
        return rows;
    }

    // The team list that the game file keeps beside the people table. A person appears in it with
    // the licence padded to six digits: number 17 with licence 4711 gives "C17004711", and a coach
    // with licence 21 gives "D000021". Without a row the result is an empty string, not an error.
    QString members() const
    {
        return game->fixture.rows(QStringLiteral("SELECT TeamHome FROM v2_cal")).value(0).value(QStringLiteral("TeamHome"));
    }

    // The licences in column 1, top to bottom, so one comparison covers both the content and the
    // order of the rows. Each row needs an item in that column, since item() returns null for an
    // unset cell.
    static QString licences(const QTableWidget* table)
    {
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << table->item(r, 1)->text();
        return texts.join(QLatin1Char(','));
    }

    // Emits the signal directly instead of sending a mouse event. This way a test can also report
    // rows that the table doesn't have, such as -1 or 4.
    static void click(QTableWidget* table, int row) { emit table->cellClicked(row, 0); }

    // Enters the licence as a member of club 101, the id that officialsMoveUp() also gives to the
    // Eagles. The two tests that replace the coach on a synchronised game call it for licence 21
    // before the dialog opens.
    void knownLicense(int license) const
    {
        QVERIFY(game->fixture.exec(
            QStringLiteral("INSERT INTO v3_memberships (Lic, ClubId) VALUES (%1, 101)").arg(license)));
    }

    // The officials of a team as it keeps them, "licence:type", the coach
    // first.
    static QString officialsOf(const Team* team)
    {
        QStringList texts;
        if (team->coach)
            texts << QStringLiteral("%1:%2").arg(team->coach->licenseNumber).arg(team->coach->type);
        // A free place is a null pointer and is left out. A gap still shows through the types:
        // "41:4,43:6" would mean that nobody holds type 5.
        for (const TeamMember* official : team->officialPlaces)
            if (official)
                texts << QStringLiteral("%1:%2").arg(official->licenseNumber).arg(official->type);
        return texts.join(QLatin1Char(','));
    }

    // Meant for comparing a team with its own earlier state or with the same team read from the
    // file again, so the order is simply that of the container.
    static QString playersOf(const Team* team)
    {
        QStringList texts;
        for (const Player* p : team->players)
            texts << QString::number(p->licenseNumber);
        return texts.join(QLatin1Char(','));
    }

    // Two officials behind the coach, in the team, the file and the table.
    void addTwoOfficials()
    {
        Team* team = game->teamA;
        for (int license : {41, 42}) {
            // The free type is asked for anew in each round, after the previous official has
            // joined the team. Licence 41 thus gets type 4 and 42 gets type 5, in table rows 1 and
            // 2 behind the coach. No dialog is involved.
            auto* member = new TeamMember(team->freeOfficialType(nullptr), license, QStringLiteral("Off%1").arg(license),
                                          QStringLiteral("O"));
            team->addOfficial(member);
            game->game->handler->addTeamOfficial(member, team, false);
            officials->table->addRow(member);
        }
    }

private slots:
    void cleanup()
    {
        // The tabs go before the game they point into. A tab that a test has released for a
        // screenshot leaves a null pointer here, and resetting that does nothing.
        officials.reset();
        players.reset();
        game.reset();
    }

    // Follows one player through adding, editing and deleting, since each step needs the state the
    // previous one left.
    void addEditDeletePlayer()
    {
        open();
        ModalAnswerer answer;
        answer.expect(QStringLiteral("PlayerInfo"))
            .pick(QStringLiteral("position"), QStringLiteral("Forward"))
            .fill(QStringLiteral("license"), QStringLiteral("4711"))
            .fill(QStringLiteral("nr"), QStringLiteral("17"))
            .fill(QStringLiteral("lastName"), QStringLiteral("Smith"))
            .fill(QStringLiteral("firstName"), QStringLiteral("John"))
            .press(QStringLiteral("Ok"));
        players->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The new player is appended as row 4, although as a forward with number 17 he might be
        // expected elsewhere; the clicks and item lookups below rely on that.
        QCOMPARE(licences(players->table), QStringLiteral("12,13,11,10,4711"));
        QVERIFY(game->teamA->players.contains(4711));
        QCOMPARE(people(QStringLiteral("license=4711")), QStringList{"4711:2:17:Smith"});
        QVERIFY2(members().contains(QStringLiteral("C17004711")), qPrintable(members()));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Player")),
                 QStringLiteral("Player | Smith J. (4711) has been added to Eagles"));

        // Edit and Delete work on the selected row, so the new player has to be selected first.
        click(players->table, 4);
        QVERIFY(players->editButton->isEnabled());
        // Only the last name is filled in. The dialog has to bring the other values along from the
        // player, which the row checked below proves by still holding type 2 and number 17.
        answer.expect(QStringLiteral("PlayerInfo")).fill(QStringLiteral("lastName"), QStringLiteral("Smyth")).press("Ok");
        players->editButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(players->table->item(4, 4)->text(), QStringLiteral("Smyth"));
        QCOMPARE(people(QStringLiteral("license=4711")), QStringList{"4711:2:17:Smyth"});
        QCOMPARE(TabGame::lastLog(QStringLiteral("Player")),
                 QStringLiteral("Player | Smyth J. (4711) has been updated"));

        // The question has to show the edited name, Smyth, and not the one the player was added
        // with.
        const QString question = QStringLiteral("Are you sure, you want to delete the player below?\n  -Position: "
                                                "Forward\n  -License: 4711\n  -Nr: 17\n  -Name: Smyth John");
        // No comes first and must leave everything in place, including the selection: the second
        // click on Delete follows without selecting the row again.
        answer.expect(QStringLiteral("QuestionBox")).containing(question).press(QMessageBox::No);
        players->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(players->table->rowCount(), 5);
        answer.expect(QStringLiteral("QuestionBox")).containing(question).press(QMessageBox::Yes);
        players->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(licences(players->table), QStringLiteral("12,13,11,10"));
        QVERIFY(!game->teamA->players.contains(4711));
        QVERIFY(people(QStringLiteral("license=4711")).isEmpty());
        // Searches for the bare licence, so an entry left in the list under whatever number or
        // position would be found.
        QVERIFY(!members().contains(QStringLiteral("4711")));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Player")),
                 QStringLiteral("Player | Smyth J. (4711) has been removed from Eagles"));
        // The row above the deleted one is selected again.
        QCOMPARE(players->selectedRow, 3);
        QVERIFY(players->editButton->isEnabled());
        QVERIFY(game->fixture.queued().isEmpty());
        // Releasing the pointer leaves players null, so this has to stay the last use of the tab
        // in the test.
        QVERIFY(TabGame::screenshot(players.release(), QStringLiteral("playertab"), QSize(520, 300)));
    }

    void deleteSelectsTheRowAbove()
    {
        open(false);
        // Row 0 has no row above it, so deleting it leaves the selection at -1 and the three
        // buttons that need a person are disabled.
        click(players->table, 0);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        players->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(players->selectedRow, -1);
        QVERIFY(!players->editButton->isEnabled());
        QVERIFY(!players->deleteButton->isEnabled());
        QVERIFY(!players->passportButton->isEnabled());
        // The rows are now 13, 11, 10. Deleting row 2 removes licence 10 and moves the selection
        // to row 1, leaving 13 and 11.
        click(players->table, 2);
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        players->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(players->selectedRow, 1);
        QCOMPARE(licences(players->table), QStringLiteral("13,11"));
        // The vertical header selects like a cell.
        emit players->table->verticalHeader()->sectionClicked(0);
        QCOMPARE(players->selectedRow, 0);
    }

    // Qt Test takes the table for buttons() from this slot because of the _data suffix. The last
    // column has one digit per button, 1 for enabled, in the order given beside it.
    void buttons_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("started");
        QTest::addColumn<bool>("coachSigned");
        QTest::addColumn<bool>("coach");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<QString>("enabled"); // edit, delete, passport, sign
        QTest::newRow("before the start") << 1 << false << false << true << true << "1111";
        // A started game locks Edit and Delete even while the tab is editable; the passport and
        // the signature stay available.
        QTest::newRow("started, left editable") << 1 << true << false << true << true << "0011";
        // After the coach's signature only the passport can still be opened: the persons are fixed
        // and there is nothing left to sign.
        QTest::newRow("coach signed") << 1 << false << true << true << true << "0010";
        QTest::newRow("no row") << -1 << false << false << true << true << "0001";
        // The players fill rows 0 to 3 and the coach only row 0, so 4 lies outside both tables and
        // counts as no selection. The sign button doesn't depend on a row.
        QTest::newRow("past the rows") << 4 << false << false << true << true << "0001";
        // Turning editability off disables Edit and Delete at that moment, but the click that
        // follows enables them again. Hence all four are expected here.
        QTest::newRow("not editable, rows still open") << 1 << false << false << true << false << "1111";
        // Without a coach nobody can sign for the team, while the player's own three buttons are
        // unaffected.
        QTest::newRow("no coach") << 1 << false << false << false << true << "1110";
    }

    // The same rules in both tabs; the sign button whatever editable is.
    void buttons()
    {
        QFETCH(int, row);
        QFETCH(bool, started);
        QFETCH(bool, coachSigned);
        QFETCH(bool, coach);
        QFETCH(bool, editable);
        QFETCH(QString, enabled);
        open(false);
        Game* g = game->game;
        g->started = started;
        if (coachSigned)
            g->addSignature(new Signature(Signature::CoachA, game->coach), false);
        if (!coach) {
            // The pointer is taken before the call, as the team gives up its coach during it.
            TeamMember* c = g->teamA->coach;
            g->teamA->deleteOfficial(c);
            officials->table->clear();
        }
        // The officials' table holds the coach alone: its row 0 stands for row 1.
        const int officialRow = row == 1 ? 0 : row;
        const QVector<QPair<Tab*, QTableWidget*>> tabs{{players.get(), players->table},
                                                        {officials.get(), officials->table}};
        for (const auto& tab : tabs) {
            // With the coach gone the officials' table has no person left to click, so this case
            // is checked for the player tab alone.
            if (tab.first == officials.get() && !coach)
                continue;
            // This has to come before the click: the click sets the buttons anew, and the result
            // of the two in this order is what the data rows describe.
            tab.first->setEditable(editable);
            click(tab.second, tab.first == players.get() ? row : officialRow);
            // A bool turns into "0" or "1", so the four buttons form a string such as "0011", and
            // a failure shows all of them at once.
            const QString state = QString::number(tab.first->editButton->isEnabled())
                                  + QString::number(tab.first->deleteButton->isEnabled())
                                  + QString::number(tab.first->passportButton->isEnabled())
                                  + QString::number(tab.first->signButton->isEnabled());
            QCOMPARE(state, enabled);
            // Editability off turns Edit and Delete off, whatever the row.
            tab.first->setEditable(false);
            QVERIFY(!tab.first->editButton->isEnabled() && !tab.first->deleteButton->isEnabled());
            // Index 2 is the passport button, which has to keep the state it had before
            // editability was turned off.
            QCOMPARE(tab.first->passportButton->isEnabled(), enabled.at(2) == QLatin1Char('1'));
        }
    }

    void signing_data()
    {
        QTest::addColumn<bool>("captain");
        QTest::addColumn<bool>("coach");
        QTest::newRow("coach and captain") << true << true;
        QTest::newRow("no captain") << false << true;
        QTest::newRow("no coach") << true << false;
    }

    // Both tabs have to treat the sign button alike: it signals only when the team has a coach and
    // a captain, and complains only about a missing captain.
    void signing()
    {
        QFETCH(bool, captain);
        QFETCH(bool, coach);
        open(false);
        Team* team = game->teamA;
        if (captain) {
            // Setting the flag on the player isn't enough, because the team keeps a captain of its
            // own; editPlayer() passes the change on to it.
            game->anna->captain = true;
            team->editPlayer(game->anna, false);
        }
        if (!coach) {
            TeamMember* c = team->coach;
            team->deleteOfficial(c);
        }
        for (Tab* tab : std::initializer_list<Tab*>{players.get(), officials.get()}) {
            // The string form of the signal is looked up in the object at run time, so one spy
            // works for both tabs through their Tab pointer.
            QSignalSpy signs(tab, SIGNAL(sign(int)));
            // QAbstractButton::click() does nothing on a disabled button. Enabling it by force
            // makes sure that the handler runs even without a coach.
            tab->signButton->setEnabled(true);
            ModalAnswerer answer;
            if (coach && !captain)
                answer.expect(QStringLiteral("ErrorBox"))
                    .containing(QStringLiteral("You can't sign yet! Your team doesn't have a captain."))
                    .press(QStringLiteral("OK"));
            tab->signButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            QCOMPARE(signs.count(), coach && captain ? 1 : 0);
            // The signal carries the licence of the coach, 20, no matter which of the two tabs was
            // used.
            if (coach && captain)
                QCOMPARE(signs.first().first().toInt(), 20);
            // Without a coach the click raises no dialog and no signal, but switches off the
            // button that was just enabled by force.
            QCOMPARE(tab->signButton->isEnabled(), coach);
        }
    }

    // A file that refuses the new player: nothing of it is kept.
    void refusedPlayer()
    {
        open();
        // Created after open(), whose own inserts would otherwise be refused as well. RAISE(ABORT)
        // fails the statement with the given text, and the error box is expected to show it.
        QVERIFY(game->fixture.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON people BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const QString before = members();
        ModalAnswerer answer;
        answer.expect(QStringLiteral("PlayerInfo"))
            .fill(QStringLiteral("license"), QStringLiteral("4711"))
            .fill(QStringLiteral("nr"), QStringLiteral("17"))
            .fill(QStringLiteral("lastName"), QStringLiteral("Smith"))
            .press(QStringLiteral("Ok"));
        answer.expect(QStringLiteral("ErrorBox")).containing(QStringLiteral("refused")).press(QStringLiteral("OK"));
        players->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(!game->teamA->players.contains(4711));
        QCOMPARE(players->table->rowCount(), 4);
        // The team list must not mention a player whose own row was refused.
        QCOMPARE(members(), before);
        QVERIFY(!TabGame::lastLog(QStringLiteral("Player")).contains(QStringLiteral("4711")));
    }

    void editRefusedPutsThePlayerBack()
    {
        open(false);
        QVERIFY(game->fixture.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE ON people BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        // Row 3 is Anna, with number 10 and not a captain. The dialog changes both, so the refusal
        // has two values on the player and the team's captain to put back.
        click(players->table, 3);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("PlayerInfo"))
            .fill(QStringLiteral("nr"), QStringLiteral("77"))
            .pick(QStringLiteral("rank"), QStringLiteral("Captain"))
            .press(QStringLiteral("Ok"));
        answer.expect(QStringLiteral("ErrorBox")).containing(QStringLiteral("refused")).press(QStringLiteral("OK"));
        players->editButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(game->anna->number, 10);
        QVERIFY(!game->anna->captain);
        QVERIFY(!game->teamA->captain);
        QCOMPARE(players->table->item(3, 3)->text(), QStringLiteral("10"));
    }

    // A second coach asks about the first; No keeps him, Yes replaces him.
    void coachReplaced()
    {
        open();
        knownLicense(21);
        QSignalSpy updates(officials.get(), &TeamOfficialTab::update);
        const QString question = QStringLiteral("Are you sure, you want to delete the team official below?\n  "
                                                "-Position: Coach\n  -License: 20\n  -Name: Coach Carl");
        // The round answered with No goes first because it has to leave the old coach in place;
        // otherwise the second round couldn't be asked the same question about licence 20.
        for (bool yes : {false, true}) {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("OfficialInfo"))
                .pick(QStringLiteral("type"), 0)
                .fill(QStringLiteral("license"), QStringLiteral("21"))
                .fill(QStringLiteral("lastName"), QStringLiteral("New"))
                .fill(QStringLiteral("firstName"), QStringLiteral("Nora"))
                .press(QStringLiteral("Ok"));
            answer.expect(QStringLiteral("QuestionBox"))
                .containing(question)
                .press(yes ? QMessageBox::Yes : QMessageBox::No);
            officials->addButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            QCOMPARE(game->teamA->coach->licenseNumber, yes ? 21 : 20);
            QCOMPARE(licences(officials->table), yes ? QStringLiteral("21") : QStringLiteral("20"));
            QCOMPARE(people(QStringLiteral("type=3")), QStringList{yes ? "21:3:<NULL>:New" : "20:3:<NULL>:Coach"});
            // One replacement sends update twice, while a declined one sends nothing. The spy
            // lives across both rounds, so the expected numbers are totals.
            QCOMPARE(updates.count(), yes ? 2 : 0);
        }
        const QStringList log = TabGame::logged(QStringLiteral("Player"));
        QCOMPARE(log.mid(0, 2), (QStringList{"Player | New N. (21) has been added to Eagles",
                                             "Player | Coach C. (20) has been removed from Eagles"}));
        QVERIFY(members().contains(QStringLiteral("D000021")));
        QVERIFY(game->fixture.queued().isEmpty());
        QVERIFY(TabGame::screenshot(officials.release(), QStringLiteral("teamofficialtab"), QSize(440, 240)));
    }

    // Coach and three officials; the second goes, the third moves up and is
    // stored in its new place, so a reload finds no gap.
    void officialsMoveUp()
    {
        open(false);
        Team* team = game->teamA;
        // Licences 41, 42 and 43 take types 4, 5 and 6 in turn, one row each behind the coach.
        // Three are needed so that somebody stands behind the one deleted.
        for (int license : {41, 42, 43}) {
            auto* member = new TeamMember(team->freeOfficialType(nullptr), license, QStringLiteral("Off%1").arg(license),
                                          QStringLiteral("O"));
            team->addOfficial(member);
            game->game->handler->addTeamOfficial(member, team, false);
            officials->table->addRow(member);
        }
        QCOMPARE(people(QStringLiteral("type>=3")),
                 (QStringList{"20:3:<NULL>:Coach", "41:4:<NULL>:Off41", "42:5:<NULL>:Off42", "43:6:<NULL>:Off43"}));
        // Row 2 is licence 42, since the coach holds row 0. Once it is gone, 43 takes over type 5
        // and therefore shows the code "TM", and its row in the file changes from 6 to 5.
        click(officials->table, 2);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("QuestionBox"))
            .containing(QStringLiteral("-License: 42\n"))
            .press(QMessageBox::Yes);
        officials->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(licences(officials->table), QStringLiteral("20,41,43"));
        QCOMPARE(officials->table->item(2, 0)->text(), QStringLiteral("TM"));
        QCOMPARE(people(QStringLiteral("type>=3")), (QStringList{"20:3:<NULL>:Coach", "41:4:<NULL>:Off41", "43:5:<NULL>:Off43"}));
        // The game built again from the file holds no gap.
        Team reloaded(QStringLiteral("Eagles"), 101, false);
        for (const auto& row : game->fixture.rows(QStringLiteral("SELECT license, type FROM people WHERE type>=3")))
            reloaded.addOfficial(new TeamMember(row.value(QStringLiteral("type")).toInt(),
                                                row.value(QStringLiteral("license")).toInt(), QString(), QString()));
        // The coach counts too: 20, 41 and 43 make three.
        QCOMPARE(reloaded.officialCount(), 3);
        click(officials->table, 2);
        QVERIFY(officials->passportButton->isEnabled());
        QCOMPARE(officials->selectedRow, 2);
    }

    void refusedDeleteKeepsThePerson_data()
    {
        QTest::addColumn<bool>("official");
        QTest::addColumn<QString>("refused");
        // The second column is the event and table handed to refuse(). Each row fails another
        // write of the same delete, so whatever the remaining writes did has to be undone along
        // with it.
        QTest::newRow("player, its row") << false << "DELETE ON people";
        QTest::newRow("player, the team list") << false << "UPDATE ON v2_cal";
        QTest::newRow("official, its row") << true << "DELETE ON people";
        // Deleting 41 makes 42 move from type 5 to type 4, and that is an update on people. A
        // player's delete has no such step, so there is no matching row for players.
        QTest::newRow("official, the one moving up") << true << "UPDATE ON people";
        QTest::newRow("official, the team list") << true << "UPDATE ON v2_cal";
    }

    // A delete that the file refuses keeps the person in the team, the
    // table and the file, and so at the next opening; the official behind
    // keeps its place.
    void refusedDeleteKeepsThePerson()
    {
        QFETCH(bool, official);
        QFETCH(QString, refused);
        open(false);
        addTwoOfficials();
        Team* team = game->teamA;
        // The state is recorded after the two officials are in and before the refusal is armed;
        // everything below is compared with these copies.
        const QString teamPlayers = playersOf(team);
        const QString teamOfficials = officialsOf(team);
        QCOMPARE(teamOfficials, QStringLiteral("20:3,41:4,42:5"));
        const QStringList rows = people();
        const QString list = members();
        // The two tables are of different widget classes, so the conditional needs one side cast
        // to their common base.
        QTableWidget* table = official ? static_cast<QTableWidget*>(officials->table) : players->table;
        const QString shown = licences(table);
        const int logged = TabGame::logged(QStringLiteral("Player")).size();
        QVERIFY(game->refuse(refused));
        // Player 13 (#30), or official 41 with 42 behind it.
        click(table, 1);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        answer.expect(QStringLiteral("ErrorBox")).containing(QStringLiteral("refused")).press(QStringLiteral("OK"));
        (official ? officials->deleteButton : players->deleteButton)->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(playersOf(team), teamPlayers);
        QCOMPARE(officialsOf(team), teamOfficials);
        QCOMPARE(licences(table), shown);
        // Licence 42 still has type 5 in row 2. Had it moved up in spite of the refusal, the code
        // would no longer be "TM".
        QCOMPARE(officials->table->item(2, 0)->text(), QStringLiteral("TM"));
        QCOMPARE(people(), rows);
        QCOMPARE(members(), list);
        QCOMPARE(TabGame::logged(QStringLiteral("Player")).size(), logged);
        // A second game built from the file shows what was really stored, whatever the objects in
        // memory say.
        const std::unique_ptr<Game> again = game->reopen();
        QCOMPARE(playersOf(again->teamA), teamPlayers);
        QCOMPARE(officialsOf(again->teamA), teamOfficials);
    }

    void refusedReplacementKeepsTheCoach_data()
    {
        QTest::addColumn<QString>("refused");
        // Replacing a coach consists of several writes, and each data row stops a different one,
        // the last of them the commit. None may leave the team with two coaches or with none.
        QTest::newRow("the new coach's row") << "INSERT ON people";
        QTest::newRow("the present coach's row") << "DELETE ON people";
        QTest::newRow("the team list") << "UPDATE ON v2_cal";
        QTest::newRow("the commit") << "";
    }

    // Yes to the replacement, and the file refuses it: the present coach
    // stays in the team, the table and the file, and so at the next opening.
    void refusedReplacementKeepsTheCoach()
    {
        QFETCH(QString, refused);
        open();
        knownLicense(21);
        QSignalSpy updates(officials.get(), &TeamOfficialTab::update);
        const QStringList rows = people();
        const QString list = members();
        const int logged = TabGame::logged(QStringLiteral("Player")).size();
        // Without a refused statement, a reader of the file holds off the
        // commit of the whole step.
        const QString file = game->fixture.file->getDatabaseName();
        // Armed only after the rows, the list and the log size were recorded, so those stand for
        // the file before the attempt.
        QVERIFY(refused.isEmpty() ? TabGame::holdReading(file, true) : game->refuse(refused));
        ModalAnswerer answer;
        answer.expect(QStringLiteral("OfficialInfo"))
            .pick(QStringLiteral("type"), 0)
            .fill(QStringLiteral("license"), QStringLiteral("21"))
            .fill(QStringLiteral("lastName"), QStringLiteral("New"))
            .press(QStringLiteral("Ok"));
        answer.expect(QStringLiteral("QuestionBox")).containing(QStringLiteral("-License: 20\n")).press(QMessageBox::Yes);
        // A trigger's own text reaches the error box, whereas a commit that is held off is
        // reported in other words.
        answer.expect(QStringLiteral("ErrorBox"))
            .containing(refused.isEmpty() ? QStringLiteral("couldn't be written") : QStringLiteral("refused"))
            .press(QStringLiteral("OK"));
        officials->addButton->click();
        // The file is let go before the first check, because a failing check returns from the test
        // at once and would leave it held.
        if (refused.isEmpty())
            TabGame::holdReading(file, false);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Guards the next line, which would otherwise dereference a null coach.
        QVERIFY(game->teamA->coach);
        QCOMPARE(game->teamA->coach->licenseNumber, 20);
        QCOMPARE(officialsOf(game->teamA), QStringLiteral("20:3"));
        QCOMPARE(licences(officials->table), QStringLiteral("20"));
        QCOMPARE(people(), rows);
        QCOMPARE(members(), list);
        // No signal may go out for a replacement that didn't take place, as the player tab would
        // refresh its sign button on it.
        QCOMPARE(updates.count(), 0);
        QCOMPARE(TabGame::logged(QStringLiteral("Player")).size(), logged);
        const std::unique_ptr<Game> again = game->reopen();
        QCOMPARE(officialsOf(again->teamA), QStringLiteral("20:3"));
    }

    void coachChangesReachThePlayerTab()
    {
        open(false);
        // The spy counts through the whole test: 1 after the delete, 2 after the new coach, 3
        // after his edit, 4 after the further official, and still 4 once that one is edited.
        QSignalSpy updates(officials.get(), &TeamOfficialTab::update);
        click(officials->table, 0);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        officials->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(!officials->signButton->isEnabled());
        // Nothing here touches the player tab directly; its button goes off through the connection
        // made in open().
        QVERIFY(!players->signButton->isEnabled());
        QVERIFY(!officials->editButton->isEnabled());
        QVERIFY(!officials->passportButton->isEnabled());
        QCOMPARE(updates.count(), 1);

        // A new coach, then edited: both sign buttons come back.
        answer.expect(QStringLiteral("OfficialInfo"))
            .pick(QStringLiteral("type"), 0)
            .fill(QStringLiteral("license"), QStringLiteral("21"))
            .fill(QStringLiteral("lastName"), QStringLiteral("New"))
            .press(QStringLiteral("Ok"));
        officials->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(players->signButton->isEnabled());
        // Switched off by hand so that only the update sent by the coming edit can switch it on
        // again.
        players->signButton->setEnabled(false);
        click(officials->table, 0);
        answer.expect(QStringLiteral("OfficialInfo")).fill(QStringLiteral("firstName"), QStringLiteral("Nils")).press("Ok");
        officials->editButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(players->signButton->isEnabled());
        QCOMPARE(updates.count(), 3);
        QCOMPARE(game->fixture.rows(QStringLiteral("SELECT firstName FROM people WHERE license=21"))
                     .value(0)
                     .value(QStringLiteral("firstName")),
                 QStringLiteral("Nils"));

        // A further official: edited without a signal.
        answer.expect(QStringLiteral("OfficialInfo"))
            .pick(QStringLiteral("type"), 1)
            .fill(QStringLiteral("license"), QStringLiteral("41"))
            .fill(QStringLiteral("lastName"), QStringLiteral("Helper"))
            .press(QStringLiteral("Ok"));
        officials->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Adding any official sends the signal, even one who isn't the coach; the edit below shows
        // that for editing only the coach matters.
        QCOMPARE(updates.count(), 4);
        click(officials->table, 1);
        answer.expect(QStringLiteral("OfficialInfo")).fill(QStringLiteral("lastName"), QStringLiteral("Aide")).press("Ok");
        officials->editButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(updates.count(), 4);
        QCOMPARE(officials->table->item(1, 3)->text(), QStringLiteral("Aide"));
    }
};

// QTEST_MAIN supplies main() with the application object the widgets need. The moc output is
// included after it because the Q_OBJECT class is defined in this source file and has to be
// complete by then.
QTEST_MAIN(PlayerTabTest)
#include "tst_playertab.moc"
