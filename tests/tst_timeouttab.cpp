/*
 * Runs the time-outs tab against a test game and checks that its table, the team's list, the game
 * file and the upload queue stay in step. A test calls open first, which builds the game, the
 * clock and the tab with the wanted settings; the dialogs that a click brings up are answered by a
 * ModalAnswerer prepared before that click. The state method then folds the four places into one
 * string, so a single comparison covers a successful change as well as a refused one.
 */
#include "tabgame.h"
#include "timeout.h"
#include "timeoutinfo.h"
#include "timeouttab.h"
#include "timeouttablewidget.h"

#include <QtTest>
#include <memory>

namespace {
// Ends in the error text that the refused write reports, so the box must pass the cause on and not
// only say that something failed.
const QString refused = QStringLiteral("The change couldn't be written to the game file! Error:\nrefused");
}

class TimeOutTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TabGame> game;
    std::unique_ptr<ClockTime> clock;
    std::unique_ptr<TimeOutTab> tab;

    // Limit and scoreboard preference are set before the tab is built on them. The game is
    // replaced first, while an older tab would still point into it, so a second call within one
    // test needs cleanup before it.
    void open(bool sync, bool scoreboard, int limit = 1)
    {
        game = std::make_unique<TabGame>(sync);
        game->preferences.scoreboard = scoreboard;
        game->settings->timeOuts = limit;
        clock = std::make_unique<ClockTime>();
        tab = std::make_unique<TimeOutTab>(game->settings, game->teamA, game->fixture.handler, &game->preferences,
                                           clock.get());
        tab->setEditable(true);
    }

    // The period is picked by index and the minute by its text: 2 and "12" give 2 * 1200 + 12 * 60
    // + 4 = 3124 s, shown as 52:04. A failed check in here returns only from this helper; the
    // calling test runs on, though it counts as failed.
    void callTimeOut(int period, const QString& min)
    {
        ModalAnswerer answer;
        answer.expect(QStringLiteral("TimeOutInfo"))
            .pick(QStringLiteral("per"), period)
            .pick(QStringLiteral("min"), min)
            .pick(QStringLiteral("sec"), QStringLiteral("4"))
            .press(QStringLiteral("Ok"));
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // Joins the table's row count, the size of the team's list, the time-out rows of the game file
    // and the kinds of queued statements. One synchronised time-out gives "1 1 TOUT/00:52:04
    // INSERT"; without synchronisation the last part is absent.
    QString state() const
    {
        QStringList parts;
        parts << QString::number(tab->table->rowCount()) << QString::number(game->teamA->timeOuts.size());
        for (const auto& row : game->sheetRows(4))
            parts << row.value(QStringLiteral("CodeId")) + QLatin1Char('/') + row.value(QStringLiteral("Time"));
        parts << game->queuedKinds();
        return parts.join(QLatin1Char(' '));
    }

private slots:
    void cleanup()
    {
        // The tab points to the clock and into the game, so it is destroyed before them.
        tab.reset();
        clock.reset();
        game.reset();
    }

    // With one time-out allowed, Add goes off after it and on after its deletion.
    void addDelete_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::newRow("synchronised") << true;
        QTest::newRow("local") << false;
    }

    void addDelete()
    {
        QFETCH(bool, sync);
        open(sync, false);
        QVERIFY(tab->editButton->isHidden());
        QVERIFY(tab->addButton->isEnabled());
        // This uses up the limit of 1 that open sets by default, which is why Add must be off
        // afterwards.
        callTimeOut(2, QStringLiteral("12"));
        QCOMPARE(state(), QStringLiteral("1 1 TOUT/00:52:04") + (sync ? QStringLiteral(" INSERT") : QString()));
        QCOMPARE(tab->table->item(0, 0)->text(), QStringLiteral("52:04"));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Time-Out")), QStringLiteral("Time-Out | Eagles has called a time-out!"));
        QVERIFY(!tab->addButton->isEnabled());
        // Read while the row still exists; after the deletion the game file no longer has it, and
        // the queued DELETE is compared with this id.
        const QString sheetId = game->sheetRows(4).first().value(QStringLiteral("SheetId"));
        if (sync)
            QCOMPARE(game->fixture.queued().first().second.value(QStringLiteral(":sheetId")), sheetId);

        // Emits the table's click signal directly, which selects the row without a simulated mouse
        // press.
        tab->table->cellClicked(0, 0);
        QVERIFY(tab->deleteButton->isEnabled());
        QVERIFY(!tab->editButton->isEnabled());
        ModalAnswerer answer;
        answer.expect(QStringLiteral("QuestionBox"))
            .containing(QStringLiteral("Are you sure, you want to delete the time-out at 52:04?"))
            .press(QMessageBox::Yes);
        tab->deleteButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The queue keeps its INSERT and gains a DELETE; the deletion doesn't take the earlier
        // statement back.
        QCOMPARE(state(), QStringLiteral("0 0") + (sync ? QStringLiteral(" INSERT DELETE") : QString()));
        QCOMPARE(TabGame::lastLog(QStringLiteral("Time-Out")),
                 QStringLiteral("Time-Out | A time-out of Eagles has been deleted!"));
        QVERIFY(tab->addButton->isEnabled());
        QVERIFY(!tab->deleteButton->isEnabled());
        if (sync) {
            QVERIFY(game->fixture.queued().last().first.endsWith(QStringLiteral("LIMIT 1")));
            QCOMPARE(game->fixture.queued().last().second.value(QStringLiteral(":sheetId")), sheetId);
        }
    }

    void presetTime_data()
    {
        QTest::addColumn<bool>("scoreboard");
        QTest::addColumn<float>("given");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("changeable");
        // The clock is set to period 3 and 724 s, that is 12:04, so the period index is 2 and the
        // seconds read "4" without a leading zero.
        QTest::newRow("panel's time") << true << -1.0f << "2 12:4" << true;
        QTest::newRow("preference off") << false << -1.0f << "0 0:0" << true;
        QTest::newRow("caller's time") << true << 0.0f << "0 0:0" << false;
        // 1530 = 1200 + 330, so 5:30 of the period with index 1. A time given by the caller is
        // used with the preference off too, and it locks the fields.
        QTest::newRow("caller's later time") << false << 1530.0f << "1 5:30" << false;
    }

    void presetTime()
    {
        QFETCH(bool, scoreboard);
        QFETCH(float, given);
        QFETCH(QString, shown);
        QFETCH(bool, changeable);
        open(false, scoreboard);
        clock->set(3, 724);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("TimeOutInfo")).run([&](QWidget* dialog) {
            const QString time = QString::number(TabGame::combo(dialog, "per")->currentIndex()) + QLatin1Char(' ')
                                 + TabGame::combo(dialog, "min")->currentText() + QLatin1Char(':')
                                 + TabGame::combo(dialog, "sec")->currentText();
            QCOMPARE(time, shown);
            QCOMPARE(TabGame::combo(dialog, "per")->isEnabled(), changeable);
        }).press(QStringLiteral("Cancel"));
        // -1 marks a row that presses Add. It can't be confused with 0, which is a real time a
        // caller may give.
        if (given == -1.0f)
            tab->addButton->click();
        else
            tab->addTimeOut(given);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(state(), QStringLiteral("0 0"));
    }

    // Add and Delete by the editable state, the selection and the limit.
    void buttonRules_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("timeOuts");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("add");
        QTest::addColumn<bool>("remove");
        QTest::newRow("below the limit") << 2 << 1 << true << 0 << true << true;
        QTest::newRow("at the limit") << 1 << 1 << true << 0 << false << true;
        // No row exists to be clicked, so -1 stands for no selection, and a limit of 0 keeps Add
        // off from the beginning.
        QTest::newRow("limit 0") << 0 << 0 << true << -1 << false << false;
        QTest::newRow("locked") << 2 << 1 << false << 0 << false << false;
        // Row 1 lies just past the single time-out in row 0: Delete must stay off, while Add isn't
        // affected by a bad selection.
        QTest::newRow("no such row") << 2 << 1 << true << 1 << true << false;
    }

    void buttonRules()
    {
        QFETCH(int, limit);
        QFETCH(int, timeOuts);
        QFETCH(bool, editable);
        QFETCH(int, row);
        QFETCH(bool, add);
        QFETCH(bool, remove);
        open(false, false, limit);
        for (int i = 0; i < timeOuts; ++i) {
            // Put straight into the team's list and shown by showRow, without the dialog and the
            // game file, since only the buttons matter here.
            game->teamA->timeOuts.append(new TimeOut(600 * (i + 1)));
            QVERIFY(tab->showRow(i));
        }
        // Comes after the rows were added and before the click, so the locked row also proves that
        // a click doesn't switch Delete on.
        tab->setEditable(editable);
        tab->table->cellClicked(row, 0);
        QCOMPARE(tab->addButton->isEnabled(), add);
        QCOMPARE(tab->deleteButton->isEnabled(), remove);
        QVERIFY(tab->editButton->isHidden());
        // Locked and unlocked again: the still valid selection comes back.
        tab->setEditable(false);
        QVERIFY(!tab->addButton->isEnabled() && !tab->deleteButton->isEnabled());
        tab->setEditable(editable);
        QCOMPARE(tab->addButton->isEnabled(), add);
        QCOMPARE(tab->deleteButton->isEnabled(), remove);
    }

    void refusedWrites_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::newRow("add") << true;
        QTest::newRow("delete") << false;
    }

    void refusedWrites()
    {
        QFETCH(bool, adding);
        // A limit of 2 leaves room after the one prepared time-out, so Add must be on at the end
        // in both rows.
        open(true, false, 2);
        if (!adding) {
            callTimeOut(0, QStringLiteral("3"));
            tab->table->cellClicked(0, 0);
        }
        // Taken after the preparation and before writes are refused. The comparison at the end
        // then shows that nothing was left half done: no table row, no list entry, no file row and
        // no queued statement.
        const QString before = state();
        game->refuseSheetWrites();
        ModalAnswerer answer;
        if (adding)
            answer.expect(QStringLiteral("TimeOutInfo")).pick(QStringLiteral("min"), QStringLiteral("7")).press(QStringLiteral("Ok"));
        else
            answer.expect(QStringLiteral("QuestionBox")).press(QMessageBox::Yes);
        // Expected after the first dialog, because the write is tried only once the user has
        // confirmed.
        answer.expect(QStringLiteral("ErrorBox")).containing(refused).press(QMessageBox::Ok);
        (adding ? tab->addButton : tab->deleteButton)->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(state(), before);
        QVERIFY(tab->addButton->isEnabled());
    }

    void screenshot()
    {
        open(false, false, 3);
        callTimeOut(0, QStringLiteral("14"));
        callTimeOut(2, QStringLiteral("2"));
        tab->setFontSize(9.25f);
        // Gives up ownership of the tab here, so cleanup finds nothing to delete for it; game and
        // clock live on until then.
        QVERIFY(TabGame::screenshot(tab.release(), QStringLiteral("timeouttab"), QSize(240, 220)));
    }
};

QTEST_MAIN(TimeOutTabTest)
#include "tst_timeouttab.moc"
