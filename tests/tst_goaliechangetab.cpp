/*
 * Drives the goalie change tab through its own buttons and checks that the table, the team's list,
 * the sheet rows in the game file and the queue of waiting statements agree afterwards. A test
 * calls open() first to build the game, clock and tab; change() then adds a record through the
 * dialog, and state() folds the four places into one string for comparison. Dialog answers have to
 * be prepared before the click, because the click returns only once the modal dialog has closed.
 * cleanup() takes the objects down between tests, so no record carries over.
 */
#include "goaliechange.h"
#include "goaliechangeinfo.h"
#include "goaliechangetab.h"
#include "goaliechangetablewidget.h"
#include "tabgame.h"

#include <QtTest>
#include <memory>

namespace {
// Expected in the error box after refuseSheetWrites(). The part behind the line break is the
// database's own error text, so a match also shows that the cause reaches the user.
const QString refused = QStringLiteral("The change couldn't be written to the game file! Error:\nrefused");

// The dialog's time as period index, minute and second texts.
QString shownTime(QWidget* dialog)
{
    // Minute and second are the lists' texts without leading zeros: 5:30 in the second period
    // reads "1 5:30", the start of the game "0 0:0".
    return QString::number(TabGame::combo(dialog, "per")->currentIndex()) + QLatin1Char(' ')
           + TabGame::combo(dialog, "min")->currentText() + QLatin1Char(':')
           + TabGame::combo(dialog, "sec")->currentText();
}
}

class GoalieChangeTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TabGame> game;
    // Given to the tab as a bare pointer, so it has to outlive the tab. Members are destroyed in
    // reverse order, which keeps this true even without cleanup().
    std::unique_ptr<ClockTime> clock;
    std::unique_ptr<GoalieChangeTab> tab;

    // Builds the game first, because the tab is constructed from its settings, team, handler and
    // preferences. With withClock false the tab gets a null clock, but the clock object still
    // exists, so a test can set it in either case. Editing is switched on last, since the tests
    // click Add right after this.
    void open(bool sync, bool scoreboard, bool withClock = true)
    {
        game = std::make_unique<TabGame>(sync);
        game->preferences.scoreboard = scoreboard;
        clock = std::make_unique<ClockTime>();
        tab = std::make_unique<GoalieChangeTab>(game->settings, game->teamA, game->fixture.handler,
                                                &game->preferences, withClock ? clock.get() : nullptr);
        tab->setEditable(true);
    }

    // Period index 0 is the first period.
    void change(int period, const QString& min, const QString& in, const QString& out = QStringLiteral("-"))
    {
        // The second is fixed at 30, so the stored time is period * 1200 + min * 60 + 30: index 0
        // with minute 5 gives 330, index 1 with minute 2 gives 1350. "-" leaves that side without
        // a goalie.
        ModalAnswerer answer;
        answer.expect(QStringLiteral("GoalieChangeInfo"))
            .pick(QStringLiteral("per"), period)
            .pick(QStringLiteral("min"), min)
            .pick(QStringLiteral("sec"), QStringLiteral("30"))
            .pick(QStringLiteral("in"), in)
            .pick(QStringLiteral("out"), out)
            .press(QStringLiteral("Ok"));
        tab->addButton->click();
        // A failure here returns from this helper, not from the calling test, which runs on with
        // the failure recorded.
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // Table rows and list size come first, then code/time per change in memory, then code/licence
    // in/licence out per sheet row, then the queued kinds. One synchronised entry at 5:30 gives "1
    // 1 GOIN/330 GOIN/12/<NULL> INSERT".
    QString state() const
    {
        QStringList parts;
        parts << QString::number(tab->table->rowCount()) << QString::number(game->teamA->goalieChanges.size());
        for (const GoalieChange* c : qAsConst(game->teamA->goalieChanges))
            parts << c->getCode() + QLatin1Char('/') + QString::number(c->time);
        for (const auto& row : game->sheetRows(3))
            parts << row.value(QStringLiteral("CodeId")) + QLatin1Char('/') + row.value(QStringLiteral("Licence_A"))
                         + QLatin1Char('/') + row.value(QStringLiteral("Licence_B"));
        // An empty queue appends nothing, so the string of a local game ends with the sheet rows
        // and has no trailing space.
        parts << game->queuedKinds();
        return parts.join(QLatin1Char(' '));
    }

private slots:
    void cleanup()
    {
        // The tab goes first: it was built with pointers to the clock and to parts of the game.
        tab.reset();
        clock.reset();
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
        open(sync, false);
        change(0, QStringLiteral("5"), QStringLiteral("1"));
        // Shirt number 1 turns up in the file as licence 12, and the side nobody took as NULL. The
        // team's list and the file must carry the same code.
        QCOMPARE(state(), QStringLiteral("1 1 GOIN/330 GOIN/12/<NULL>") + (sync ? QStringLiteral(" INSERT") : QString()));
        QCOMPARE(tab->table->item(0, 1)->text(), QStringLiteral("Gamma Gil (1)"));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Goalie Change")),
                 QStringLiteral("Goalie Change | Eagles has changed goalies!"));
        // Kept so that the queued INSERT and the later UPDATE can be shown to address this very
        // row.
        const QString sheetId = game->sheetRows(3).first().value(QStringLiteral("SheetId"));
        if (sync) {
            const auto queued = game->fixture.queued();
            QVERIFY(queued.first().first.contains(QStringLiteral("`TavlonId`")));
            QCOMPARE(queued.first().second.value(QStringLiteral(":sheetId")), sheetId);
            QCOMPARE(queued.first().second.value(QStringLiteral(":code")), QStringLiteral("GOIN"));
        }

        // Edit: the other goalie leaves; the log line as the sheet has it.
        tab->table->cellClicked(0, 0);
        {
            ModalAnswerer answer;
            // Just the leaving goalie is picked; time and entering goalie stay as the dialog
            // loaded them from the record.
            answer.expect(QStringLiteral("GoalieChangeInfo")).pick(QStringLiteral("out"), QStringLiteral("30")).press(QStringLiteral("Ok"));
            tab->editButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        // With both sides filled the code turns from GOIN into GOCH, in memory and in the file.
        // The counts stay at 1 because the row is changed in place, and number 30 appears as
        // licence 13.
        QCOMPARE(state(), QStringLiteral("1 1 GOCH/330 GOCH/12/13") + (sync ? QStringLiteral(" INSERT UPDATE") : QString()));
        QCOMPARE(tab->table->item(0, 2)->text(), QStringLiteral("Delta Dan (30)"));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Goalie Change")),
                 QStringLiteral("Goalie Change | A goalie change ofEagles has been updated!"));
        if (sync) {
            // The row limit and the bound sheet id together keep the statement to the one edited
            // row.
            QVERIFY(game->fixture.queued().last().first.endsWith(QStringLiteral("LIMIT 1")));
            QCOMPARE(game->fixture.queued().last().second.value(QStringLiteral(":sheetId")), sheetId);
        }

        {
            ModalAnswerer answer;
            // The question shows the stored 330 seconds as minutes and seconds, 05:30.
            answer.expect(QStringLiteral("QuestionBox"))
                .containing(QStringLiteral("Are you sure, you want to delete the goalie change at 05:30?"))
                .press(QMessageBox::Yes);
            tab->deleteButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(state(), QStringLiteral("0 0") + (sync ? QStringLiteral(" INSERT UPDATE DELETE") : QString()));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Goalie Change")),
                 QStringLiteral("Goalie Change | A goalie change of Eagles has been deleted!"));
    }

    void deleteFirstOfTwo()
    {
        open(false, false);
        change(0, QStringLiteral("2"), QStringLiteral("1"));
        change(1, QStringLiteral("2"), QStringLiteral("30"), QStringLiteral("1"));
        tab->table->cellClicked(0, 0);
        ModalAnswerer answer;
        // Two answers for two clicks, used in this order: No has to leave both changes and the
        // selection alone, so that the second click can still delete row 0.
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::No);
        answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        tab->deleteButton->click();
        QCOMPARE(game->teamA->goalieChanges.size(), 2);
        tab->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(game->teamA->goalieChanges.size(), 1);
        // The selection moves one up from the deleted row, and 0 - 1 is -1: nothing is selected
        // although one change remains, so Edit and Delete have to be off.
        QCOMPARE(tab->selectedRow, -1);
        QVERIFY(!tab->editButton->isEnabled() && !tab->deleteButton->isEnabled());
    }

    // What the dialog is prepared with: the panel's game time while the
    // built-in scoreboard is on (changeable), a caller's time locked.
    void presetTime_data()
    {
        QTest::addColumn<bool>("scoreboard");
        QTest::addColumn<bool>("withClock");
        QTest::addColumn<float>("given");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("changeable");
        QTest::newRow("panel's time") << true << true << -1.0f << "1 5:30" << true;
        QTest::newRow("preference off") << false << true << -1.0f << "0 0:0" << true;
        QTest::newRow("no panel") << true << false << -1.0f << "0 0:0" << true;
        // 720 seconds are 12:00 of the first period. A time handed in by the caller can't be
        // changed in the dialog.
        QTest::newRow("caller's time") << false << true << 720.0f << "0 12:0" << false;
        // A negative time other than the test's marker -1 goes straight to addGoalieChange(). It
        // yields a changeable 0:0 and not the panel's time, even with the scoreboard on.
        QTest::newRow("negative") << true << true << -5.0f << "0 0:0" << true;
    }

    void presetTime()
    {
        QFETCH(bool, scoreboard);
        QFETCH(bool, withClock);
        QFETCH(float, given);
        QFETCH(QString, shown);
        QFETCH(bool, changeable);
        open(false, scoreboard, withClock);
        // 330 seconds into the second period are 1200 + 330 = 1530 of game time; split again by
        // period, that is index 1 and 5:30. The clock is set in all rows, so the rows showing 0:0
        // prove that it was left unread.
        clock->set(2, 330);
        QCOMPARE(clock->getGameTime(), 1530.0f);
        ModalAnswerer answer;
        // The checks run while the dialog is open, before Cancel closes it.
        answer.expect(QStringLiteral("GoalieChangeInfo")).run([&](QWidget* dialog) {
            QCOMPARE(shownTime(dialog), shown);
            QCOMPARE(TabGame::combo(dialog, "min")->isEnabled(), changeable);
        }).press(QStringLiteral("Cancel"));
        // -1 is the test's marker for the Add button; other values are passed as the caller's
        // time. The comparison is exact because both sides are the same literal.
        if (given == -1.0f)
            tab->addButton->click();
        else
            tab->addGoalieChange(given);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(state(), QStringLiteral("0 0"));
    }

    void refusedWrites_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("add") << "add";
        QTest::newRow("edit") << "edit";
        QTest::newRow("delete") << "delete";
    }

    void refusedWrites()
    {
        QFETCH(QString, action);
        open(true, false);
        // Edit and delete need a record and a selected row, and these must be in place before
        // writes are refused.
        if (action != QLatin1String("add")) {
            change(0, QStringLiteral("5"), QStringLiteral("1"));
            tab->table->cellClicked(0, 0);
        }
        // For edit and delete this already contains the INSERT queued by the setup, so a further
        // queued statement would show as a difference.
        const QString before = state();
        game->refuseSheetWrites();
        ModalAnswerer answer;
        if (action == QLatin1String("add"))
            answer.expect(QStringLiteral("GoalieChangeInfo")).pick(QStringLiteral("in"), QStringLiteral("30")).press(QStringLiteral("Ok"));
        else if (action == QLatin1String("edit"))
            answer.expect(QStringLiteral("GoalieChangeInfo")).pick(QStringLiteral("out"), QStringLiteral("30")).press(QStringLiteral("Ok"));
        else
            answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        // The error box comes second, after the dialog or question has been confirmed.
        answer.expect(QStringLiteral("ErrorBox")).containing(refused).press(QMessageBox::Ok);
        QPushButton* button = action == QLatin1String("edit")     ? tab->editButton
                              : action == QLatin1String("delete") ? tab->deleteButton
                                                                   : tab->addButton;
        button->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(state(), before);
        // state() doesn't read the cells, so the table is checked apart: the refused goalie must
        // not show up in the leaving column.
        if (action == QLatin1String("edit"))
            QCOMPARE(tab->table->item(0, 2)->text(), QStringLiteral("-"));
    }

    void buttonRules_data()
    {
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("editDelete");
        QTest::newRow("editable, row") << true << 0 << true;
        QTest::newRow("editable, no such row") << true << 1 << false;
        QTest::newRow("locked") << false << 0 << false;
    }

    void buttonRules()
    {
        QFETCH(bool, editable);
        QFETCH(int, row);
        QFETCH(bool, editDelete);
        open(false, false);
        change(0, QStringLiteral("0"), QStringLiteral("1"));
        tab->setEditable(editable);
        // Selects through the row header, the other way besides clicking a cell. Row 1 doesn't
        // exist with a single change, so it must not enable Edit or Delete.
        emit tab->table->verticalHeader()->sectionClicked(row);
        QCOMPARE(tab->addButton->isEnabled(), editable);
        QCOMPARE(tab->editButton->isEnabled(), editDelete);
        QCOMPARE(tab->deleteButton->isEnabled(), editDelete);
    }

    // The starting goalie, recorded outside the tab, is shown at the start.
    void startingGoalieAndScreenshot()
    {
        open(false, false);
        // Appended straight to the team, so the table knows nothing of it until showRow() is
        // called.
        game->teamA->goalieChanges.append(new GoalieChange(0, game->gil, nullptr));
        // showRow() reports whether the team has a change at that index: with one change, 0
        // succeeds and 1 fails.
        QVERIFY(tab->showRow(0));
        QVERIFY(!tab->showRow(1));
        change(1, QStringLiteral("4"), QStringLiteral("30"), QStringLiteral("1"));
        // Number 30 leaves and nobody enters. The time is 2 * 1200 + 19 * 60 + 30 = 3570, still
        // inside the third period.
        change(2, QStringLiteral("19"), QStringLiteral("-"), QStringLiteral("30"));
        tab->setFontSize(9.25f);
        QCOMPARE(tab->table->rowCount(), 3);
        // release() gives up ownership, so the reset in cleanup() finds an empty pointer.
        QVERIFY(TabGame::screenshot(tab.release(), QStringLiteral("goaliechangetab"), QSize(480, 260)));
    }
};

// Supplies main(), which runs the private slots; a slot ending in _data feeds the slot of the same
// name row by row. The .moc include below is needed because the Q_OBJECT class is declared in this
// .cpp file.
QTEST_MAIN(GoalieChangeTabTest)
#include "tst_goaliechangetab.moc"
