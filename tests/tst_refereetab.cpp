/*
 * Drives the add, edit and delete buttons of both tabs and then compares what each place says
 * about the person: the Game object, the table, the people rows, the calendar row, the log and the
 * signals. open() builds the game and the two tabs, and cleanup() takes them down again. Answers
 * for the modal boxes are queued in a ModalAnswerer before a button is clicked, because the click
 * doesn't return until the boxes are closed; verify() then tells whether they came as expected.
 * For the failure cases the file is made to refuse a statement or the commit, and the tests check
 * that nothing has changed in any of these places.
 */
#include "gameofficialtab.h"
#include "gameofficialtablewidget.h"
#include "official.h"
#include "referee.h"
#include "refereetab.h"
#include "refereetablewidget.h"
#include "tabgame.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

// The referee and game-official tabs with the real person dialog, on a
// synchronised game whose federation is out of reach: the persons go into
// the game file and its calendar row only; nothing is queued.
class RefereeTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TabGame> game;
    // Both tabs are given the raw Game pointer that TabGame holds. They are declared after the
    // game and so are destroyed before it.
    std::unique_ptr<RefereeTab> referees;
    std::unique_ptr<GameOfficialTab> officials;

    // Called by each test and not from an init(), because some tests need a game that isn't
    // synchronised and pass false.
    void open(bool sync = true)
    {
        game = std::make_unique<TabGame>(sync);
        // Gives licences 500 to 519 a membership in club 99, which covers the numbers the tests
        // use, 501 to 515.
        for (int license = 500; license < 520; ++license)
            QVERIFY(game->fixture.exec(
                QStringLiteral("INSERT INTO v3_memberships (Lic, ClubId) VALUES (%1, 99)").arg(license)));
        referees = std::make_unique<RefereeTab>(game->game);
        officials = std::make_unique<GameOfficialTab>(game->game);
        referees->setEditable(true);
        officials->setEditable(true);
    }

    // Answers the person dialog for a new person of the type at that index.
    static void enter(ModalAnswerer& answer, int typeIndex, int license, const QString& last,
                      const QString& first = QStringLiteral("Fay"), bool sync = true)
    {
        // The type index is the position in the dialog's list, which differs by tab: 0 is the
        // referee in one and the official scorer in the other. The step is kept by reference
        // because the optional answers below have to come before the button.
        auto& step = answer.expect(QStringLiteral("OfficialInfo"))
                         .pick(QStringLiteral("type"), typeIndex)
                         .fill(QStringLiteral("license"), QString::number(license))
                         .fill(QStringLiteral("lastName"), last)
                         .fill(QStringLiteral("firstName"), first);
        // In a game without synchronisation the box "fed" is unticked and the club is typed in by
        // hand.
        if (!sync)
            step.tick(QStringLiteral("fed"), false).fill(QStringLiteral("club"), QStringLiteral("99"));
        step.press(QStringLiteral("Ok"));
    }

    void addReferee(int typeIndex, int license, const QString& last, bool sync = true)
    {
        // A separate answerer for each person, so that verify() speaks of this one dialog alone.
        ModalAnswerer answer;
        enter(answer, typeIndex, license, last, QStringLiteral("Fay"), sync);
        referees->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // Reads columns of the one calendar row and joins their values with commas. The names must be
    // parted by a comma and one space, since the same text goes into the SELECT and is split again
    // to look up the values. An empty slot shows as GameFixture::null(), so two slots with one
    // person read "514," followed by that mark.
    QString calendar(const QString& columns) const
    {
        const auto row = game->fixture.rows(QStringLiteral("SELECT %1 FROM v2_cal").arg(columns)).value(0);
        QStringList values;
        for (const QString& column : columns.split(QStringLiteral(", ")))
            values << row.value(column);
        return values.join(QLatin1Char(','));
    }

    // Gives the matching people as "license:type", such as "501:17", sorted by licence so that the
    // order of insertion doesn't matter. The condition goes into the SQL text as it stands.
    QStringList people(const QString& where) const
    {
        QStringList rows;
        for (const auto& row :
             game->fixture.rows(QStringLiteral("SELECT license, type FROM people WHERE %1 ORDER BY license").arg(where)))
            rows << row.value(QStringLiteral("license")) + QLatin1Char(':') + row.value(QStringLiteral("type"));
        return rows;
    }

    // Joins column 1, the licences, from top to bottom. The result therefore also shows the order
    // of the rows, as in "512,511".
    static QString licences(const QTableWidget* table)
    {
        QStringList texts;
        for (int r = 0; r < table->rowCount(); ++r)
            texts << table->item(r, 1)->text();
        return texts.join(QLatin1Char(','));
    }

private slots:
    // The tabs go before the game they point to. A tab that a test has released is null here, and
    // resetting it does nothing.
    void cleanup()
    {
        officials.reset();
        referees.reset();
        game.reset();
    }

    void crew_data()
    {
        // The first number is the position in the dialog, the second the type stored in the people
        // table; they don't run in the same order.
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("role");
        QTest::newRow("referee") << 0 << 17 << "RefereeA" << "Referee";
        QTest::newRow("linesman") << 1 << 15 << "LinesmanA" << "Linesman";
        QTest::newRow("goal judge") << 2 << 16 << "GoalJudgeA" << "Goal Judge";
        QTest::newRow("supervisor") << 3 << 14 << "SupervisorA" << "Supervisor";
    }

    // Add, edit and delete one of the crew: signals only for referees and
    // supervisors.
    void crew()
    {
        QFETCH(int, typeIndex);
        QFETCH(int, type);
        QFETCH(QString, column);
        QFETCH(QString, role);
        open();
        // The spies are made after open(), since they attach to the tab built for this data row,
        // and before the first person is added.
        QSignalSpy refAdded(referees.get(), &RefereeTab::refAdded);
        QSignalSpy supAdded(referees.get(), &RefereeTab::supAdded);
        QSignalSpy refDeleted(referees.get(), &RefereeTab::refDeleted);
        QSignalSpy supDeleted(referees.get(), &RefereeTab::supDeleted);
        QSignalSpy updates(referees.get(), &RefereeTab::update);
        addReferee(typeIndex, 501, QStringLiteral("Judge"));
        QCOMPARE(referees->table->rowCount(), 1);
        QCOMPARE(referees->table->item(0, 0)->text(), role);
        // The map is keyed by licence, so its keys name the persons it holds.
        QCOMPARE(game->game->allReferees.keys(), QList<int>{501});
        QCOMPARE(people(QStringLiteral("type>=14")), QStringList{QStringLiteral("501:%1").arg(type)});
        QCOMPARE(calendar(column), QStringLiteral("501"));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Game")),
                 QStringLiteral("Game | Judge F. (501) has been added to the game"));
        // Adding signals for type 17 as a referee and for type 14 as a supervisor. Types 15 and 16
        // are stored and logged all the same, but without a signal.
        QCOMPARE(refAdded.count(), type == 17 ? 1 : 0);
        QCOMPARE(supAdded.count(), type == 14 ? 1 : 0);

        // Emitted directly in place of a mouse click. It selects the row that the edit and delete
        // buttons then work on.
        emit referees->table->cellClicked(0, 0);
        ModalAnswerer answer;
        // One field is filled in and the others keep what the dialog shows, so the licence stays
        // 501.
        answer.expect(QStringLiteral("OfficialInfo"))
            .titled(QStringLiteral("Referee"))
            .fill(QStringLiteral("lastName"), QStringLiteral("Jury"))
            .press(QStringLiteral("Ok"));
        referees->editButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Column 3 holds the last name, column 0 the role.
        QCOMPARE(referees->table->item(0, 3)->text(), QStringLiteral("Jury"));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Game")), QStringLiteral("Game | Jury F. (501) has been updated"));
        // The spy has been listening since before the person was added, so a count of 1 also shows
        // that adding doesn't emit this signal.
        QCOMPARE(updates.count(), type == 17 || type == 14 ? 1 : 0);

        // The question has to show the name as edited a moment ago, "Jury", not the one first
        // entered.
        answer.expect(QStringLiteral("QuestionBox"))
            .containing(QStringLiteral("Are you sure, you want to delete the referee below?\n  -Type: ") + role
                        + QStringLiteral("\n  -License: 501\n  -Name: Jury Fay"))
            .press(QMessageBox::Yes);
        referees->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(referees->table->rowCount(), 0);
        QVERIFY(game->game->allReferees.isEmpty());
        QVERIFY(people(QStringLiteral("type>=14")).isEmpty());
        // The slot in the calendar is set back to NULL, not left with the old licence.
        QCOMPARE(calendar(column), GameFixture::null());
        QCOMPARE(TabGame::lastLog(QStringLiteral("Game")),
                 QStringLiteral("Game | Jury F. (501) has been removed from the game"));
        QCOMPARE(refDeleted.count(), type == 17 ? 1 : 0);
        QCOMPARE(supDeleted.count(), type == 14 ? 1 : 0);
        // The table is empty now, so no row is selected and the buttons have nothing to work on.
        QVERIFY(!referees->editButton->isEnabled());
        QVERIFY(!referees->passportButton->isEnabled());
        QVERIFY(game->fixture.queued().isEmpty());
    }

    // Every row of the crew can be selected, not only the referees'.
    void everyCrewRowSelectable()
    {
        open(false);
        int license = 500;
        // One person for each role plus a second linesman, with licences 501 to 505. They are put
        // straight into the game and the table, without the dialog.
        for (int type : {17, 15, 15, 16, 14}) {
            ++license;
            auto* person = new Referee(type, license, QStringLiteral("P%1").arg(license), QStringLiteral("Q"));
            game->game->addReferee(person);
            referees->table->addRow(person);
        }
        for (int row = 0; row < 5; ++row) {
            // Disabled by hand before each click. Otherwise the button would still be enabled from
            // the row before, and the check would prove nothing about this one.
            referees->passportButton->setEnabled(false);
            emit referees->table->cellClicked(row, 0);
            QVERIFY2(referees->passportButton->isEnabled(), qPrintable(QString::number(row)));
            QCOMPARE(referees->selectedRow, row);
            QVERIFY(referees->editButton->isEnabled());
        }
        // Started with the interface locked: the passport only.
        referees->setEditable(false);
        // A click on a row in the locked tab leaves the passport button usable, while edit and
        // delete stay disabled.
        emit referees->table->cellClicked(1, 0);
        QVERIFY(referees->passportButton->isEnabled());
        QVERIFY(!referees->editButton->isEnabled());
        QVERIFY(!referees->deleteButton->isEnabled());
        referees->setEditable(true);
        // After unlocking, the row is clicked again before the buttons are checked.
        emit referees->table->cellClicked(1, 0);
        QVERIFY(referees->editButton->isEnabled());

        // The second of three rows goes: the first is selected, changeable.
        ModalAnswerer answer;
        // Five rows stand in the table and row 1 is selected. After the deletion four are left and
        // the selection moves to row 0.
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        referees->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(referees->selectedRow, 0);
        QVERIFY(referees->editButton->isEnabled());
        QCOMPARE(referees->table->rowCount(), 4);
        // release() hands the tab over to the screenshot and leaves the member null, so cleanup()
        // won't delete it a second time.
        QVERIFY(TabGame::screenshot(referees.release(), QStringLiteral("refereetab"), QSize(520, 260)));
    }

    // A file that refuses the new person: the game doesn't keep it.
    void refusedReferee()
    {
        open();
        QSignalSpy refAdded(referees.get(), &RefereeTab::refAdded);
        // The trigger lets SQLite reject any new row in people. Its text "refused" has to turn up
        // in the error box.
        QVERIFY(game->fixture.exec(QStringLiteral(
            "CREATE TRIGGER refuse BEFORE INSERT ON people BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        ModalAnswerer answer;
        enter(answer, 0, 501, QStringLiteral("Ref"));
        // Two boxes follow from the one click: first the person dialog, then the error, raised
        // once the dialog has been accepted.
        answer.expect(QStringLiteral("ErrorBox")).containing(QStringLiteral("refused")).press(QStringLiteral("OK"));
        referees->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(game->game->allReferees.isEmpty());
        // The game keeps a referee in two maps, and the failed addition must not leave him in
        // either.
        QVERIFY(game->game->referees.isEmpty());
        QCOMPARE(referees->table->rowCount(), 0);
        QCOMPARE(refAdded.count(), 0);
    }

    void replacement_data()
    {
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QString>("role");
        // Type 11 is the timekeeper at position 1 of the dialog, type 12 the official scorer at
        // position 0.
        QTest::newRow("timekeeper, Yes") << 1 << 11 << true << "Timekeeper";
        QTest::newRow("timekeeper, No") << 1 << 11 << false << "Timekeeper";
        QTest::newRow("official scorer, Yes") << 0 << 12 << true << "Official Scorer";
        QTest::newRow("official scorer, No") << 0 << 12 << false << "Official Scorer";
    }

    // A second timekeeper or official scorer replaces the first after the
    // question that names him.
    void replacement()
    {
        QFETCH(int, typeIndex);
        QFETCH(int, type);
        QFETCH(bool, yes);
        QFETCH(QString, role);
        open();
        QSignalSpy updates(officials.get(), &GameOfficialTab::update);
        ModalAnswerer answer;
        enter(answer, typeIndex, 511, QStringLiteral("First"));
        officials->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Of these two types, only the official scorer brings the update signal when added.
        QCOMPARE(updates.count(), type == 12 ? 1 : 0);
        // The second click opens two boxes in turn. The dialog takes the new person 512; the
        // question then names the present holder 511, who would have to go.
        enter(answer, typeIndex, 512, QStringLiteral("Second"));
        answer.expect(QStringLiteral("QuestionBox"))
            .containing(QStringLiteral("Are you sure, you want to delete the game official below?\n  -Type: ") + role
                        + QStringLiteral("\n  -License: 511\n  -Name: First Fay"))
            .press(yes ? QMessageBox::Yes : QMessageBox::No);
        officials->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The expected licence in each place that is checked below: the new person after Yes, the
        // first one after No.
        const int holder = yes ? 512 : 511;
        QCOMPARE(licences(officials->table), QString::number(holder));
        QCOMPARE(game->game->officials.keys(), QList<int>{holder});
        // The game has one pointer for each of these two roles, next to the map of all officials.
        // Both have to agree.
        Official* place = type == 11 ? game->game->timekeeper : game->game->officialScorer;
        QCOMPARE(place->licenseNumber, holder);
        QCOMPARE(people(QStringLiteral("type>=11 AND type<=13")),
                 QStringList{QStringLiteral("%1:%2").arg(holder).arg(type)});
        QCOMPARE(calendar(type == 11 ? QStringLiteral("TimeKeeper") : QStringLiteral("OfficialScorer")),
                 QString::number(holder));
        // For the scorer each successful addition signals once: 2 after Yes and 1 after No. The
        // removal of the first doesn't add a signal of its own.
        QCOMPARE(updates.count(), type == 12 ? (yes ? 2 : 1) : 0);
        // The newest entry stands first in the log, so the removal of the first person was written
        // before the addition of the second.
        if (yes)
            QCOMPARE(TabGame::logged(QStringLiteral("Game")).mid(0, 2),
                     (QStringList{"Game | Second F. (512) has been added to the game",
                                  "Game | First F. (511) has been removed from the game"}));
        QVERIFY(game->fixture.queued().isEmpty());
    }

    void refusedReplacementKeepsTheHolder_data()
    {
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("refused");
        // Each pair is a position in the dialog and a stored type. Four refusals for two roles
        // give eight rows. The empty text stands for the case in which no statement is refused and
        // the commit fails instead.
        for (const auto& place : {qMakePair(1, 11), qMakePair(0, 12)}) {
            const char* name = place.second == 11 ? "timekeeper" : "official scorer";
            QTest::addRow("%s, the new row", name) << place.first << place.second << "INSERT ON people";
            QTest::addRow("%s, the present row", name) << place.first << place.second << "DELETE ON people";
            QTest::addRow("%s, the calendar", name) << place.first << place.second << "UPDATE ON v2_cal";
            QTest::addRow("%s, the commit", name) << place.first << place.second << "";
        }
    }

    // Yes to the replacement, and the file refuses it: the present holder
    // stays in the game, the table, the file and its calendar slot, and so
    // at the next opening.
    void refusedReplacementKeepsTheHolder()
    {
        QFETCH(int, typeIndex);
        QFETCH(int, type);
        QFETCH(QString, refused);
        open();
        QSignalSpy updates(officials.get(), &GameOfficialTab::update);
        ModalAnswerer answer;
        enter(answer, typeIndex, 511, QStringLiteral("First"));
        officials->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        const QString column = type == 11 ? QStringLiteral("TimeKeeper") : QStringLiteral("OfficialScorer");
        QCOMPARE(calendar(column), QStringLiteral("511"));
        // Signals and log entries are counted after the first person is in, so that the
        // comparisons below see just the refused step.
        const int signalled = updates.count();
        const int logged = TabGame::logged(QStringLiteral("Game")).size();
        // Without a refused statement, a reader of the file holds off the
        // commit of the whole step.
        const QString file = game->fixture.file->getDatabaseName();
        // Set up only now, because the refusal would otherwise have hit the first person too. An
        // empty text takes the reading lock, any other text refuses the named statement.
        QVERIFY(refused.isEmpty() ? TabGame::holdReading(file, true) : game->refuse(refused));
        enter(answer, typeIndex, 512, QStringLiteral("Second"));
        answer.expect(QStringLiteral("QuestionBox")).containing(QStringLiteral("-License: 511\n")).press(QMessageBox::Yes);
        // A blocked commit has a message of its own, while a refused statement brings the word
        // "refused". Either way the error is the third box of this click, after the dialog and the
        // question.
        answer.expect(QStringLiteral("ErrorBox"))
            .containing(refused.isEmpty() ? QStringLiteral("couldn't be written") : QStringLiteral("refused"))
            .press(QStringLiteral("OK"));
        officials->addButton->click();
        // The reader lets go before the first check, because a failed QVERIFY2 leaves the function
        // at once and would keep the file held.
        if (refused.isEmpty())
            TabGame::holdReading(file, false);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        Official* place = type == 11 ? game->game->timekeeper : game->game->officialScorer;
        // Checked before the pointer is used: a replacement stopped halfway could have left the
        // role without a holder.
        QVERIFY(place);
        QCOMPARE(place->licenseNumber, 511);
        QCOMPARE(game->game->officials.keys(), QList<int>{511});
        QCOMPARE(licences(officials->table), QStringLiteral("511"));
        QCOMPARE(people(QStringLiteral("type>=11 AND type<=13")), QStringList{QStringLiteral("511:%1").arg(type)});
        QCOMPARE(calendar(column), QStringLiteral("511"));
        // The refused step must neither signal a change nor write to the log.
        QCOMPARE(updates.count(), signalled);
        QCOMPARE(TabGame::logged(QStringLiteral("Game")).size(), logged);
        // Builds a second Game from the file. This shows that the holder is still stored and not
        // merely kept in the memory of the first one.
        const std::unique_ptr<Game> again = game->reopen();
        Official* reopened = type == 11 ? again->timekeeper : again->officialScorer;
        QVERIFY(reopened);
        QCOMPARE(reopened->licenseNumber, 511);
        QCOMPARE(again->officials.keys(), QList<int>{511});
    }

    void refusedDeleteKeepsThePerson_data()
    {
        QTest::addColumn<bool>("referee");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("refused");
        // The flag says to which tab a place belongs, and the type index is to be read in the
        // dialog of that tab. Four places with two refusals each give eight rows.
        const struct {
            const char* name;
            bool referee;
            int typeIndex;
            const char* column;
        } places[] = {{"referee", true, 0, "RefereeA"},
                      {"supervisor", true, 3, "SupervisorA"},
                      {"timekeeper", false, 1, "TimeKeeper"},
                      {"penalty timekeeper", false, 2, "PenaltyOfficialA"}};
        // A delete touches the person's own row and the calendar slot, so each of the two is
        // refused in turn.
        for (const auto& place : places) {
            QTest::addRow("%s, its row", place.name)
                << place.referee << place.typeIndex << place.column << "DELETE ON people";
            QTest::addRow("%s, the calendar", place.name)
                << place.referee << place.typeIndex << place.column << "UPDATE ON v2_cal";
        }
    }

    // A delete that the file refuses keeps the person in the game, the
    // table, its row and its calendar slot, and so at the next opening.
    void refusedDeleteKeepsThePerson()
    {
        QFETCH(bool, referee);
        QFETCH(int, typeIndex);
        QFETCH(QString, column);
        QFETCH(QString, refused);
        open();
        ModalAnswerer answer;
        enter(answer, typeIndex, 511, QStringLiteral("Kept"));
        (referee ? referees->addButton : officials->addButton)->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The two tables are different classes. The cast gives both sides of the choice the common
        // type QTableWidget*, without which it wouldn't compile.
        QTableWidget* table = referee ? static_cast<QTableWidget*>(referees->table) : officials->table;
        QCOMPARE(licences(table), QStringLiteral("511"));
        QCOMPARE(calendar(column), QStringLiteral("511"));
        // The condition type>=11 takes in the officials as well as the referees, so the same query
        // serves both tabs. The rows are noted now and have to be unchanged after the refusal.
        const QStringList rows = people(QStringLiteral("type>=11"));
        const int logged = TabGame::logged(QStringLiteral("Game")).size();
        // Made after the person was added, so that they hear just the attempt to delete.
        QSignalSpy refDeleted(referees.get(), &RefereeTab::refDeleted);
        QSignalSpy supDeleted(referees.get(), &RefereeTab::supDeleted);
        // Set up after the addition, which itself writes to the calendar and would fail under the
        // second refusal.
        QVERIFY(game->refuse(refused));
        emit table->cellClicked(0, 0);
        answer.expect(QStringLiteral("QuestionBox")).containing(QStringLiteral("-License: 511\n")).press(QMessageBox::Yes);
        // The user has already said Yes when the error comes, so the tab has to keep a person
        // whose removal was confirmed.
        answer.expect(QStringLiteral("ErrorBox")).containing(QStringLiteral("refused")).press(QStringLiteral("OK"));
        (referee ? referees->deleteButton : officials->deleteButton)->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The two roles live in different maps of the game. The lambda picks the right one and is
        // used for the running game and for the reopened one.
        const auto kept = [referee](const Game* held) {
            return referee ? held->allReferees.keys() : held->officials.keys();
        };
        QCOMPARE(kept(game->game), QList<int>{511});
        QCOMPARE(licences(table), QStringLiteral("511"));
        QCOMPARE(people(QStringLiteral("type>=11")), rows);
        QCOMPARE(calendar(column), QStringLiteral("511"));
        QCOMPARE(refDeleted.count() + supDeleted.count(), 0);
        QCOMPARE(TabGame::logged(QStringLiteral("Game")).size(), logged);
        // Opened anew from the file, the game must still have the person.
        const std::unique_ptr<Game> again = game->reopen();
        QCOMPARE(kept(again.get()), QList<int>{511});
    }

    // The holder comes from the game, even when the table lacks its row.
    void replacementWithoutARow()
    {
        open(false);
        // The scorer is put into the game and, through the handler, into the file, but not into
        // the table. The question can therefore not have its data from a row.
        auto* scorer = new Official(12, 511, QStringLiteral("Old"), QStringLiteral("Otto"));
        game->game->addOfficial(scorer);
        game->game->handler->addGameOfficial(game->game, scorer, 99);
        ModalAnswerer answer;
        enter(answer, 0, 512, QStringLiteral("New"), QStringLiteral("Nina"), false);
        answer.expect(QStringLiteral("QuestionBox")).containing(QStringLiteral("-License: 511")).press(QMessageBox::Yes);
        officials->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(game->game->officialScorer->licenseNumber, 512);
        // The table has just the new person; removing a holder who had no row there must not take
        // away another.
        QCOMPARE(licences(officials->table), QStringLiteral("512"));
        QCOMPARE(people(QStringLiteral("type=12")), QStringList{"512:12"});
    }

    void penaltyTimekeepers()
    {
        open(false);
        QSignalSpy updates(officials.get(), &GameOfficialTab::update);
        ModalAnswerer answer;
        // Two persons fit this role, so the second one is added without a question about the
        // first.
        for (int license : {513, 514}) {
            enter(answer, 2, license, QStringLiteral("Pen"), QStringLiteral("Fay"), false);
            officials->addButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(game->game->penaltyTimekeepers.size(), 2);
        QCOMPARE(licences(officials->table), QStringLiteral("513,514"));
        // A third is refused by the dialog, which stays open.
        enter(answer, 2, 515, QStringLiteral("Pen"), QStringLiteral("Fay"), false);
        // The third attempt brings three answers in order: the filled dialog, the error naming the
        // limit of 2, and the same dialog once more. It has to be cancelled, or the click on the
        // add button would never return.
        answer.expect(QStringLiteral("ErrorBox")).containing(QStringLiteral("2")).press(QStringLiteral("OK"));
        answer.expect(QStringLiteral("OfficialInfo")).press(QStringLiteral("Cancel"));
        officials->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(officials->table->rowCount(), 2);
        // The penalty timekeepers are added without the update signal, unlike the official scorer.
        QCOMPARE(updates.count(), 0);

        // Deleting row 0: nothing selected, no signal.
        emit officials->table->cellClicked(0, 0);
        answer.expect(QStringLiteral("QuestionBox")).containing(QStringLiteral("Pen. Timekeeper")).press(QMessageBox::Yes);
        officials->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // One row is left, yet all three buttons are disabled, so a row has to be clicked before
        // the next change. In everyCrewRowSelectable() the deletion of row 1 selects row 0
        // instead.
        QVERIFY(!officials->editButton->isEnabled());
        QVERIFY(!officials->deleteButton->isEnabled());
        QVERIFY(!officials->passportButton->isEnabled());
        QCOMPARE(game->game->penaltyTimekeepers.keys(), QList<int>{514});
        // The remaining person moves up: 514 was added second and now stands in the first slot,
        // with the second slot NULL.
        QCOMPARE(calendar(QStringLiteral("PenaltyOfficialA, PenaltyOfficialB")), QStringLiteral("514,") + GameFixture::null());
        QCOMPARE(updates.count(), 0);
    }

    void scorerEditedAndDeleted()
    {
        open(false);
        QSignalSpy updates(officials.get(), &GameOfficialTab::update);
        ModalAnswerer answer;
        // Both dialogs are queued ahead, and each of the two clicks below uses up one of them in
        // this order.
        enter(answer, 0, 511, QStringLiteral("Scorer"), QStringLiteral("Sue"), false);
        enter(answer, 1, 512, QStringLiteral("Keeper"), QStringLiteral("Tim"), false);
        officials->addButton->click();
        officials->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The timekeeper stands above the scorer, although he was added after him: the order of
        // the table isn't that of entry.
        QCOMPARE(licences(officials->table), QStringLiteral("512,511"));
        // Two persons were added, but only the scorer signals.
        QCOMPARE(updates.count(), 1);
        emit officials->table->cellClicked(0, 0);
        answer.expect(QStringLiteral("OfficialInfo")).fill(QStringLiteral("lastName"), QStringLiteral("Clock")).press("Ok");
        officials->editButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Editing the timekeeper in row 0 leaves the count at 1.
        QCOMPARE(updates.count(), 1);
        emit officials->table->cellClicked(1, 0);
        answer.expect(QStringLiteral("OfficialInfo")).fill(QStringLiteral("lastName"), QStringLiteral("Score")).press("Ok");
        officials->editButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Editing the scorer in row 1 does signal, which brings the count to 2.
        QCOMPARE(updates.count(), 2);
        // Looks in the file itself, as the changed name in the table alone wouldn't show that it
        // was stored.
        QCOMPARE(game->fixture.rows(QStringLiteral("SELECT lastName FROM people WHERE license=511"))
                     .value(0)
                     .value(QStringLiteral("lastName")),
                 QStringLiteral("Score"));
        // No row is clicked before this: the selection of row 1 outlasts the edit, and the delete
        // button works on the scorer.
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        officials->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Deleting the scorer doesn't signal, although adding and editing him does.
        QCOMPARE(updates.count(), 2);
        QVERIFY(!game->game->officialScorer);
        QCOMPARE(licences(officials->table), QStringLiteral("512"));
        // The tab is given away here as well, which leaves the member null for cleanup().
        QVERIFY(TabGame::screenshot(officials.release(), QStringLiteral("gameofficialtab"), QSize(520, 220)));
    }
};

QTEST_MAIN(RefereeTabTest)
#include "tst_refereetab.moc"
