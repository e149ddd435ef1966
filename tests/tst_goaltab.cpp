/*
 * Tests the goal tab from its buttons down to the stored data: goals are added, edited, deleted,
 * cancelled and refused, and afterwards the table, the team's list, the game file, the queue and
 * the score signal are compared. open() builds a game, a tab and a spy on updateScore; add() then
 * enters a goal through the real dialog by way of scoreGoal(). state() gathers the stored places
 * in one string, so a test can show that a failed step changed nothing. Expected dialogs are
 * queued before the click that opens them, because that click blocks until they are closed.
 */
#include "goal.h"
#include "goalinfo.h"
#include "goaltab.h"
#include "goaltablewidget.h"
#include "nrtablewidget.h"
#include "screenshot.h"
#include "tabgame.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {
// Must appear in the error box once refuseSheetWrites() is active; the last line is the text
// raised by the database.
const QString refused = QStringLiteral("The change couldn't be written to the game file! Error:\nrefused");

// Answers the goal dialog: period 1 at min:sec, scorer and assist by shirt number.
void scoreGoal(ModalAnswerer& answer, const QString& min, const QString& sec, const QString& scorer,
               const QString& assist = QStringLiteral("-"))
{
    // Queues the answer without opening the dialog, so the caller can add further expected boxes,
    // such as an error, before it clicks. The situation isn't picked and stays as the dialog
    // presets it.
    answer.expect(QStringLiteral("GoalInfo"))
        .pick(QStringLiteral("per"), 0)
        .pick(QStringLiteral("min"), min)
        .pick(QStringLiteral("sec"), sec)
        .pick(QStringLiteral("scorer"), scorer)
        .pick(QStringLiteral("assist"), assist)
        .press(QStringLiteral("Ok"));
}
}

class GoalTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TabGame> game;
    // Built from pointers into game, so it must be destroyed before it; the declaration order sees
    // to this if cleanup() doesn't run.
    std::unique_ptr<GoalTab> tab;
    // Counts how often the tab asks for a new score. Adding and deleting must raise it by one,
    // editing and failures must not.
    std::unique_ptr<QSignalSpy> scores;

    // The spy is attached before the first user action, so its count starts at 0 for the test.
    void open(bool sync)
    {
        game = std::make_unique<TabGame>(sync);
        tab = std::make_unique<GoalTab>(game->settings, game->teamA, game->fixture.handler, &game->preferences,
                                        game->game);
        scores = std::make_unique<QSignalSpy>(tab.get(), &GoalTab::updateScore);
        tab->setEditable(true);
    }

    // Adds a goal through the Add button and the dialog.
    void add(const QString& min, const QString& scorer, const QString& assist = QStringLiteral("-"))
    {
        // The second is 0, so minute 12 is stored as 720. A failed check ends this helper but not
        // the calling test.
        ModalAnswerer answer;
        scoreGoal(answer, min, QStringLiteral("0"), scorer, assist);
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // Reads the time column from top to bottom, which gives the order the user sees and not that
    // of the team's list.
    QStringList times() const
    {
        QStringList texts;
        for (int r = 0; r < tab->table->rowCount(); ++r)
            texts << tab->table->item(r, 1)->text();
        return texts;
    }

    // What the tab, the team, the file and the queue hold.
    QString state() const
    {
        QStringList parts;
        parts << QString::number(tab->table->rowCount()) << QString::number(game->teamA->goals.size());
        // A goal without an assist shows 0 in the third place, so a lost or added assist is
        // visible.
        for (const Goal* g : qAsConst(game->teamA->goals))
            parts << g->situation + QLatin1Char('/') + QString::number(g->time) + QLatin1Char('/')
                         + QString::number(g->assist ? g->assist->number : 0);
        for (const auto& row : game->sheetRows(1))
            parts << row.value(QStringLiteral("CodeId")) + QLatin1Char('/') + row.value(QStringLiteral("Licence_B"));
        parts << game->queuedKinds();
        return parts.join(QLatin1Char(' '));
    }

private slots:
    void cleanup()
    {
        // Taken down in reverse order of creation: the spy watches the tab, and the tab uses the
        // game.
        scores.reset();
        tab.reset();
        game.reset();
    }

    void addEditDelete_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::newRow("synchronised") << true;
        QTest::newRow("local") << false;
    }

    void addEditDelete()
    {
        QFETCH(bool, sync);
        open(sync);
        add(QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("4"));
        QCOMPARE(tab->table->rowCount(), 1);
        QCOMPARE(game->teamA->goals.size(), 1);
        // The edit below has to change this same object, so the pointer stays good up to the
        // deletion and isn't used afterwards.
        Goal* goal = game->teamA->goals.first();
        QCOMPARE(goal->scorer, game->anna);
        QCOMPARE(tab->table->item(0, 5)->text(), QStringLiteral("Alpha Anna - Beta Ben"));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Goal")), QStringLiteral("Goal | Eagles has scored a goal!"));
        QCOMPARE(scores->count(), 1);
        auto rows = game->sheetRows(1);
        QCOMPARE(rows.size(), 1);
        // The file keeps the time with hours, 00:12:00, where the table shows 12:00.
        QCOMPARE(rows.first().value(QStringLiteral("Time")), QStringLiteral("00:12:00"));
        QCOMPARE(rows.first().value(QStringLiteral("Team")), QStringLiteral("1"));
        // The file stores licences, not shirt numbers: scorer number 10 has licence 10 as well,
        // but assist number 4 has licence 11.
        QCOMPARE(rows.first().value(QStringLiteral("Licence_A")), QStringLiteral("10"));
        QCOMPARE(rows.first().value(QStringLiteral("Licence_B")), QStringLiteral("11"));
        const QString sheetId = rows.first().value(QStringLiteral("SheetId"));
        // The id given by the file is copied into the goal in memory; edit and delete need it to
        // find the row again.
        QCOMPARE(QString::number(goal->sheetId), sheetId);
        // A local game must leave the queue empty, so its size is compared in both modes and the
        // content just in the synchronised one.
        auto queued = game->fixture.queued();
        QCOMPARE(queued.size(), sync ? 1 : 0);
        if (sync) {
            QVERIFY(queued.first().first.startsWith(QStringLiteral("INSERT INTO `v4_Tavlon`")));
            QVERIFY(queued.first().first.contains(QStringLiteral("`TavlonId`")));
            QCOMPARE(queued.first().second.value(QStringLiteral(":sheetId")), sheetId);
            QCOMPARE(queued.first().second.value(QStringLiteral(":tab")), QStringLiteral("1"));
            QCOMPARE(queued.first().second.value(QStringLiteral(":licA")), QStringLiteral("10"));
        }

        // Edit: the assist goes; no score refresh.
        tab->table->cellClicked(0, 0);
        // Selecting a row is what enables Edit; without it the click below would do nothing and
        // the expected dialog wouldn't come.
        QVERIFY(tab->editButton->isEnabled());
        {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("GoalInfo")).pick(QStringLiteral("assist"), QStringLiteral("-")).press(QStringLiteral("Ok"));
            tab->editButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        // The missing assist has to reach every place: null in memory, an empty cell, NULL in the
        // file and NULL among the queued values.
        QCOMPARE(goal->assist, nullptr);
        QCOMPARE(tab->table->item(0, 3)->text(), QString());
        QCOMPARE(game->sheetRows(1).first().value(QStringLiteral("Licence_B")), GameFixture::null());
        QCOMPARE(TabGame::lastLog(QStringLiteral("Goal")), QStringLiteral("Goal | A goal of Eagles has been updated!"));
        // Still 1 from adding: removing an assist doesn't change the score.
        QCOMPARE(scores->count(), 1);
        queued = game->fixture.queued();
        QCOMPARE(queued.size(), sync ? 2 : 0);
        if (sync) {
            QVERIFY(queued.last().first.startsWith(QStringLiteral("UPDATE `v4_Tavlon`")));
            // The row limit and the sheet id bound below keep the statement to this one goal.
            QVERIFY(queued.last().first.endsWith(QStringLiteral("LIMIT 1")));
            QCOMPARE(queued.last().second.value(QStringLiteral(":sheetId")), sheetId);
            QCOMPARE(queued.last().second.value(QStringLiteral(":licB")), GameFixture::null());
        }

        // Delete: No keeps it, Yes removes it everywhere.
        {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("QuestionBox"))
                .containing(QStringLiteral("Are you sure, you want to delete the goal scored at 12:00?"))
                .press(QMessageBox::No);
            tab->deleteButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        // After No the row is still selected, so the next click on Delete can ask about the same
        // goal.
        QCOMPARE(game->teamA->goals.size(), 1);
        {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
            tab->deleteButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(tab->table->rowCount(), 0);
        QVERIFY(game->teamA->goals.isEmpty());
        QVERIFY(game->sheetRows(1).isEmpty());
        QCOMPARE(TabGame::lastLog(QStringLiteral("Goal")), QStringLiteral("Goal | A goal of Eagles has been deleted!"));
        // One for adding, one for deleting.
        QCOMPARE(scores->count(), 2);
        QVERIFY(!tab->editButton->isEnabled() && !tab->deleteButton->isEnabled());
        // The deleted row was 0, and one less is -1, so nothing stays selected and both buttons
        // are off.
        QCOMPARE(tab->selectedRow, -1);
        queued = game->fixture.queued();
        // Three steps, three statements in the order they were made; an UPDATE ahead of its INSERT
        // would find no row on the receiving side.
        QCOMPARE(game->queuedKinds(), sync ? (QStringList{"INSERT", "UPDATE", "DELETE"}) : QStringList());
        if (sync) {
            QVERIFY(queued.last().first.endsWith(QStringLiteral("LIMIT 1")));
            QCOMPARE(queued.last().second.value(QStringLiteral(":sheetId")), sheetId);
        }
    }

    void cancelAddsNothing()
    {
        open(true);
        // Counted beforehand because the log may hold lines from earlier tests; what matters is
        // that none is added.
        const int logRows = TabGame::logged(QStringLiteral("Goal")).size();
        ModalAnswerer answer;
        answer.expect(QStringLiteral("GoalInfo")).press(QStringLiteral("Cancel"));
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(state(), QStringLiteral("0 0"));
        QCOMPARE(scores->count(), 0);
        QCOMPARE(TabGame::logged(QStringLiteral("Goal")).size(), logRows);
    }

    // The goals stay in time order; deleting the one at index 2 of three
    // leaves index 1 selected.
    void orderAndSelection()
    {
        open(false);
        // Entered as minutes 1, 5, 3, so the third goal has to be inserted between the others.
        add(QStringLiteral("1"), QStringLiteral("10"));
        add(QStringLiteral("5"), QStringLiteral("4"));
        add(QStringLiteral("3"), QStringLiteral("10"));
        QCOMPARE(times(), (QStringList{"01:00", "03:00", "05:00"}));
        // The team's list is sorted too: 180 seconds at index 1. Row and list index have to agree,
        // because a selected row is used to pick the goal.
        QCOMPARE(game->teamA->goals.at(1)->time, 180.0f);
        emit tab->table->verticalHeader()->sectionClicked(2);
        QCOMPARE(tab->selectedRow, 2);
        ModalAnswerer answer;
        // Naming 05:00 in the question proves that row 2 led to the last goal and not to the one
        // entered last, 03:00.
        answer.expect(QStringLiteral("QuestionBox")).containing(QStringLiteral("05:00")).press(QMessageBox::Yes);
        tab->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(times(), (QStringList{"01:00", "03:00"}));
        // 2 - 1 = 1, which is a row that exists, so Edit and Delete stay on.
        QCOMPARE(tab->selectedRow, 1);
        QVERIFY(tab->editButton->isEnabled() && tab->deleteButton->isEnabled());
    }

    // The control panel's goal button: situation and time preset, time locked.
    void presetFromPanel()
    {
        open(true);
        ModalAnswerer answer;
        // The presets are checked before the scorer is picked and Ok closes the dialog.
        answer.expect(QStringLiteral("GoalInfo")).run([](QWidget* dialog) {
            QCOMPARE(TabGame::combo(dialog, "situation")->currentText(), QStringLiteral("PP1"));
            QVERIFY(!TabGame::combo(dialog, "min")->isEnabled());
            QCOMPARE(TabGame::combo(dialog, "min")->currentText(), QStringLiteral("10"));
        }).pick(QStringLiteral("scorer"), QStringLiteral("10")).press(QStringLiteral("Ok"));
        // Index 1 is PP1 in the dialog's list and 600 seconds are minute 10. The scorer is left to
        // the user.
        tab->addGoal(1, 600);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(game->teamA->goals.size(), 1);
        QCOMPARE(game->teamA->goals.first()->situation, QStringLiteral("PP1"));
        QCOMPARE(game->teamA->goals.first()->time, 600.0f);
    }

    // A situation beyond the dialog's list is refused in the error box.
    void invalidSituation()
    {
        open(true);
        ModalAnswerer answer;
        // The error box is the one window expected; a goal dialog opening first would fail the
        // check.
        answer.expect(QStringLiteral("ErrorBox")).containing(QStringLiteral("Invalid situation!")).press(QMessageBox::Ok);
        tab->addGoal(5, 600);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(state(), QStringLiteral("0 0"));
        QCOMPARE(scores->count(), 0);
    }

    // A refused write shows the handler's text and changes nothing.
    void refusedWrites_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("message");
        QTest::newRow("add") << "add" << refused;
        // With the file closed the message comes from the missing connection, so just its
        // beginning is compared.
        QTest::newRow("add, file closed") << "closed" << "There is no connection to the";
        QTest::newRow("edit") << "edit" << refused;
        QTest::newRow("delete") << "delete" << refused;
    }

    void refusedWrites()
    {
        QFETCH(QString, action);
        QFETCH(QString, message);
        open(true);
        // Edit and delete need a stored goal and a selection, made while the file still accepts
        // writes.
        if (action != QLatin1String("add") && action != QLatin1String("closed")) {
            add(QStringLiteral("12"), QStringLiteral("10"), QStringLiteral("4"));
            tab->table->cellClicked(0, 0);
        }
        // Taken after the setup and before the fault, so it includes the setup's own goal and
        // INSERT. The signal count is 1 here for edit and delete, 0 for the two ways of adding.
        const QString before = state();
        const int scored = scores->count();
        // An empty table has no item at this place, so the pointer is tested before its text is
        // read.
        const QString cells = tab->table->item(0, 3) ? tab->table->item(0, 3)->text() : QString();
        // Two different faults: a closed file fails before a statement can run, a refusing one
        // fails while writing.
        if (action == QLatin1String("closed"))
            game->fixture.handler->database->close();
        else
            game->refuseSheetWrites();

        ModalAnswerer answer;
        if (action == QLatin1String("add") || action == QLatin1String("closed"))
            scoreGoal(answer, QStringLiteral("12"), QStringLiteral("0"), QStringLiteral("10"));
        else if (action == QLatin1String("edit"))
            answer.expect(QStringLiteral("GoalInfo")).pick(QStringLiteral("assist"), QStringLiteral("-")).press(QStringLiteral("Ok"));
        else
            answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        // Expected second, after the dialog or question has been confirmed, because the write is
        // tried only then.
        answer.expect(QStringLiteral("ErrorBox")).titled(QStringLiteral("Error")).containing(message).press(QMessageBox::Ok);
        QPushButton* button = action == QLatin1String("edit")     ? tab->editButton
                              : action == QLatin1String("delete") ? tab->deleteButton
                                                                   : tab->addButton;
        button->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // Opened again before state() reads the sheet rows; otherwise the comparison would be
        // about the closed file and not about what was stored.
        if (action == QLatin1String("closed"))
            game->fixture.handler->database->open();
        QCOMPARE(state(), before);
        QCOMPARE(scores->count(), scored);
        // The assist cell isn't part of state(). After a refused edit it must still show the old
        // assist, so the table must not be changed ahead of the write.
        if (tab->table->rowCount() > 0)
            QCOMPARE(tab->table->item(0, 3)->text(), cells);
    }

    // The file took the goal but the queue refused it: the goal stands,
    // marked in the file for the federation, and no error is shown.
    void refusingQueueKeepsTheGoal()
    {
        open(true);
        // The trigger sits in the settings file, where the queue is kept, so the game file still
        // takes the goal and just the queue insert aborts.
        QVERIFY(ScratchDatabase::run(game->fixture.settingsFile,
                                     QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON waiting_query BEGIN "
                                                    "SELECT RAISE(ABORT, 'queue refused'); END")));
        add(QStringLiteral("12"), QStringLiteral("10"));
        QCOMPARE(tab->table->rowCount(), 1);
        QCOMPARE(game->teamA->goals.size(), 1);
        QCOMPARE(game->sheetRows(1).size(), 1);
        QCOMPARE(scores->count(), 1);
        QVERIFY(game->fixture.queued().isEmpty());
        // The outbox row is the mark that stays behind when the queue fails; the goal would
        // otherwise be missing there without a trace.
        QCOMPARE(game->fixture.rows(QStringLiteral("SELECT * FROM outbox")).size(), 1);
        QCOMPARE(TabGame::lastLog(QStringLiteral("Goal")), QStringLiteral("Goal | Eagles has scored a goal!"));
    }

    void buttonRules_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("editDelete");
        QTest::addColumn<int>("selected");
        // Columns after the name: editable, clicked row, Add on, Edit and Delete on, selected row.
        // One goal exists, so 0 is the one valid row.
        QTest::newRow("editable, row") << true << 0 << true << true << 0;
        QTest::newRow("editable, past the goals") << true << 1 << true << false << -1;
        QTest::newRow("editable, no row") << true << -1 << true << false << -1;
        // A click on a valid row in a locked tab selects nothing, so no selection is left over
        // that could be used once the tab is unlocked.
        QTest::newRow("locked, row") << false << 0 << false << false << -1;
    }

    void buttonRules()
    {
        QFETCH(bool, editable);
        QFETCH(int, row);
        QFETCH(bool, add);
        QFETCH(bool, editDelete);
        QFETCH(int, selected);
        open(false);
        // this-> is needed because the local add from QFETCH hides the method of that name.
        this->add(QStringLiteral("2"), QStringLiteral("10"));
        // Comes after the goal is added, since adding needs the enabled button, and before the
        // click whose effect depends on it.
        tab->setEditable(editable);
        tab->table->cellClicked(row, 0);
        QCOMPARE(tab->addButton->isEnabled(), add);
        QCOMPARE(tab->editButton->isEnabled(), editDelete);
        QCOMPARE(tab->deleteButton->isEnabled(), editDelete);
        QCOMPARE(tab->selectedRow, selected);
    }

    void loadedGoals()
    {
        open(false);
        // Put into the team without the tab and out of order, 420, 120 and 240 seconds, as goals
        // that were stored earlier might come.
        for (int minute : {7, 2, 4})
            game->teamA->goals.append(new Goal(QStringLiteral("EQ"), minute * 60, game->anna, nullptr, nullptr));
        for (int i = 0; i < 3; ++i)
            tab->showRow(i);
        // Index 3 is past the last goal and has to be ignored: the signal count stays at 3, one
        // per goal shown.
        tab->showRow(3);
        QCOMPARE(scores->count(), 3);
        QCOMPARE(times(), (QStringList{"02:00", "04:00", "07:00"}));
    }

    void helpTableAndScreenshot()
    {
        open(false);
        tab->loadHelpTable();
        const int rows = tab->goalInfo->helpTable->rowCount();
        QVERIFY(rows > 0);
        // Loading a second time must refill the help table and not append to it, so the row count
        // stays the same.
        tab->loadHelpTable();
        QCOMPARE(tab->goalInfo->helpTable->rowCount(), rows);
        tab->setFontSize(9.25f);
        // 9.25 has an exact binary form, so the float passed in and the double read back are
        // equal.
        QCOMPARE(tab->table->font().pointSizeF(), 9.25);

        add(QStringLiteral("3"), QStringLiteral("10"), QStringLiteral("4"));
        add(QStringLiteral("11"), QStringLiteral("4"));
        add(QStringLiteral("17"), QStringLiteral("30"), QStringLiteral("10"));
        tab->table->cellClicked(1, 0);
        // The tab is released from the fixture here, so the reset in cleanup() has nothing left to
        // delete.
        QVERIFY(TabGame::screenshot(tab.release(), QStringLiteral("goaltab"), QSize(760, 300)));

        // The spy isn't needed once the picture is taken, and its tab no longer belongs to the
        // test.
        scores.reset();
    }
};

// Supplies main(); the .moc file below carries the meta-object code for the Q_OBJECT class
// declared in this .cpp file, without which the slots couldn't be found.
QTEST_MAIN(GoalTabTest)
#include "tst_goaltab.moc"
