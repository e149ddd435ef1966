/*
 * Checks two dialogs without their callers: the one that records or edits a goalie change, and the
 * one that asks both teams for a goalie before the game. init() builds a fresh team and change
 * dialog for each test. A test then prepares the dialog with newGoalieChange() or
 * editGoalieChange(), sets its lists, presses Ok and reads the outcome from the dialog's
 * goalieChange, or from the teams for the starting goalies. A new change is taken over by the test
 * in a unique_ptr, whereas an edited one stays the caller's object and is altered in place.
 */
#include "dialoggame.h"
#include "expect.h"
#include "goalexception.h"
#include "goaliechange.h"
#include "goaliechangeinfo.h"
#include "screenshot.h"
#include "startinggoalies.h"
#include "teamexception.h"

#include <QComboBox>
#include <QtTest>
#include <memory>

namespace {
// Short names for the static helpers, so that they can be called like free functions in this file.
const auto combo = &DialogGame::combo;
// The comparisons below count on 0 for a side without a goalie.
const auto number = &DialogGame::number;
// The three refusals in the order in which the dialog tests for them: a missing goalie is reported
// before an identical pair, and both before an invalid time.
const QString nobody = QStringLiteral("No-one leaves or enters the field!");
const QString same = QStringLiteral("One player can't leave and enter the field at the same time!");
const QString invalidTime = QStringLiteral("Please select a valid time!");

}

// The goalie-change dialog (played by its tab) and the starting goalies
// (played by the main window). Team A's goalies wear 1, 12 and 30 (the third
// was made a goalie later, as an edit allows); 3 x 1200 s.
class GoalieDialogsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogGame> caller;
    // Replaced within a test when other period lengths or a count-down clock are needed, as these
    // are set before the dialog is built.
    std::unique_ptr<GoalieChangeInfo> dialog;

    // Finds a goalie by shirt number; for team A these are 1, 12 and 30. A number missing from
    // goalieNumbers would yield the default value and so not the wanted player, which is why
    // edit() handles 0 itself.
    Player* goalie(int nr) const { return caller->teamA->getPlayer(caller->teamA->goalieNumbers.value(nr)); }

private slots:
    void initTestCase() { DialogGame::setUpWindows(); }

    // The goalies are added as 30, 1, 12 on purpose of the tests that expect them by number:
    // insertion order would give a different list. Number 9 is no goalie and must stay out of the
    // lists.
    void init()
    {
        caller = std::make_unique<DialogGame>();
        caller->player(caller->teamA, 0, 530, 30, "Thirty", "Theo");
        caller->player(caller->teamA, 0, 501, 1, "One", "Olga");
        Player* third = caller->player(caller->teamA, 1, 512, 12, "Twelve", "Tina");
        // Type 0 is the goalie type, as for 30 and 1. The new type is set on the player first and
        // then announced to the team through editPlayer().
        third->setType(0);
        caller->teamA->editPlayer(third, true);
        caller->player(caller->teamA, 2, 509, 9);
        dialog = std::make_unique<GoalieChangeInfo>(caller->settings, caller->teamA, &caller->preferences, nullptr);
    }

    void cleanup()
    {
        // The dialog was built with pointers to the caller's team and preferences, so it has to go
        // before the caller.
        dialog.reset();
        caller.reset();
    }

    void preparesRefuseTheCallersErrors()
    {
        // A dialog built without a team can be constructed; the error comes when a change is
        // prepared.
        GoalieChangeInfo teamless(caller->settings, nullptr, &caller->preferences, nullptr);
        const QString create = QStringLiteral("You have to set a team before you can create a goalie change!");
        QCOMPARE(expectThrow<TeamException>([&] { teamless.newGoalieChange(); }).message, create);
        QCOMPARE(expectThrow<TeamException>([&] { teamless.newGoalieChange(5, true); }).message, create);
        // Team and change are both missing here, and the team's message wins, so the team is
        // tested first.
        QCOMPARE(expectThrow<TeamException>([&] { teamless.editGoalieChange(nullptr); }).message,
                 QStringLiteral("You have to set a team before you can edit a goalie change!"));
        // With a team present the null change itself is refused, by a different exception type.
        QCOMPARE(expectThrow<GoalException>([&] { dialog->editGoalieChange(nullptr); }).message,
                 QStringLiteral("The given goalie change doesn't exist!"));
    }

    // Entries of out and in: 1 = #1, 2 = #12, 3 = #30.
    void validation_data()
    {
        QTest::addColumn<int>("per");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("sec");
        QTest::addColumn<int>("out");
        QTest::addColumn<int>("in");
        QTest::addColumn<QString>("message");
        QTest::addColumn<float>("time");
        // Period -1 makes the time invalid as well, yet the missing goalies are what gets
        // reported. The next row shows the same for an identical pair.
        QTest::newRow("nobody wins over the time") << -1 << 0 << 0 << 0 << 0 << nobody << 0.f;
        QTest::newRow("one goalie both ways") << -1 << 0 << 0 << 2 << 2 << same << 0.f;
        QTest::newRow("no period") << -1 << 0 << 0 << 1 << 2 << invalidTime << 0.f;
        // 2 * 1200 + 20 * 60 + 1 = 3601, one second past the three periods. The row below, at
        // exactly 3600, is accepted, so the end itself belongs to the game.
        QTest::newRow("after the end") << 2 << 20 << 1 << 1 << 2 << invalidTime << 0.f;
        QTest::newRow("at the end") << 2 << 20 << 0 << 1 << 0 << QString() << 3600.f;
        // 1200 + 2 * 60 + 3 = 1323. Entry 3 of the leaving list is number 30, entry 1 of the
        // entering list number 1.
        QTest::newRow("exchange") << 1 << 2 << 3 << 3 << 1 << QString() << 1323.f;
        QTest::newRow("entering only") << 0 << 0 << 0 << 0 << 2 << QString() << 0.f;
    }

    void validation()
    {
        QFETCH(int, per);
        QFETCH(int, min);
        QFETCH(int, sec);
        QFETCH(int, out);
        QFETCH(int, in);
        QFETCH(QString, message);
        QFETCH(float, time);
        dialog->newGoalieChange();
        // The entry for nobody plus three goalies. A count of 5 would mean that number 9 had
        // slipped in.
        QCOMPARE(combo(*dialog, "in")->count(), 4);
        combo(*dialog, "per")->setCurrentIndex(per);
        combo(*dialog, "min")->setCurrentIndex(min);
        combo(*dialog, "sec")->setCurrentIndex(sec);
        combo(*dialog, "out")->setCurrentIndex(out);
        combo(*dialog, "in")->setCurrentIndex(in);
        // pressOk() is told which message to expect and returns the one shown, an empty string if
        // the dialog accepted.
        QCOMPARE(DialogGame::pressOk(*dialog, message), message);
        if (!message.isEmpty()) {
            // A refusal creates no change and keeps both choices, so the user has to correct just
            // what was wrong.
            QVERIFY(!dialog->goalieChange);
            QCOMPARE(combo(*dialog, "out")->currentIndex(), out);
            QCOMPARE(combo(*dialog, "in")->currentIndex(), in);
            return;
        }
        // The test takes over the new change and frees it at the end of the slot.
        std::unique_ptr<GoalieChange> change(dialog->goalieChange);
        QCOMPARE(change->time, time);
        // Translates list entries into shirt numbers: entry 2 is 12, entry 0 nobody.
        const int numbers[] = {0, 1, 12, 30};
        QCOMPARE(number(change->goalieOut), numbers[out]);
        QCOMPARE(number(change->goalieIn), numbers[in]);
    }

    // A minute and second past the chosen period's length would put the
    // change into another period: refused, the dialog stays open.
    void timeWithinItsPeriod_data() { DialogGame::periodRows(); }
    void timeWithinItsPeriod()
    {
        QFETCH(float, periodLength);
        QFETCH(bool, down);
        QFETCH(QString, time);
        QFETCH(QString, message);
        QFETCH(float, taken);
        caller->useLengths(periodLength);
        caller->preferences.countsDown = down;
        // Built again because the dialog from init() was constructed with the earlier period
        // lengths and counting direction.
        dialog = std::make_unique<GoalieChangeInfo>(caller->settings, caller->teamA, &caller->preferences, nullptr);
        dialog->newGoalieChange();
        DialogGame::chooseTime(*dialog, time);
        // Numbers 1 and 12 are a valid pair, so the time is the one thing that can be refused.
        combo(*dialog, "out")->setCurrentIndex(1);
        combo(*dialog, "in")->setCurrentIndex(2);
        QCOMPARE(DialogGame::pressOk(*dialog, message), message);
        if (!message.isEmpty()) {
            QVERIFY(!dialog->goalieChange);
            // Rejected is also the result of a dialog that hasn't been finished, so this shows
            // that Ok didn't accept it.
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            return;
        }
        std::unique_ptr<GoalieChange> change(dialog->goalieChange);
        QCOMPARE(change->time, taken);
    }

    // An edit stores the pair that was chosen; the time stays.
    void edit_data()
    {
        QTest::addColumn<float>("time");
        QTest::addColumn<int>("recordIn");
        QTest::addColumn<int>("recordOut");
        QTest::addColumn<int>("chosenIn");
        QTest::addColumn<int>("chosenOut");
        QTest::addColumn<bool>("down");
        QTest::newRow("unchanged") << 754.f << 1 << 12 << 1 << 12 << false;
        QTest::newRow("unchanged at 0") << 0.f << 1 << 0 << 1 << 0 << false;
        QTest::newRow("unchanged at the end") << 3600.f << 0 << 12 << 0 << 12 << false;
        QTest::newRow("unchanged at the end, down") << 3600.f << 30 << 12 << 30 << 12 << true;
        // While the test sets the two lists one after the other, both show 12 for a moment. This
        // must not matter, as the pair is judged on Ok.
        QTest::newRow("the exact exchange") << 754.f << 1 << 12 << 12 << 1 << false;
        QTest::newRow("out goes in, a third comes out") << 754.f << 1 << 12 << 12 << 30 << false;
        QTest::newRow("entering becomes leaving") << 754.f << 1 << 0 << 0 << 12 << false;
        QTest::newRow("another goalie enters") << 754.f << 1 << 12 << 30 << 12 << false;
    }

    void edit()
    {
        QFETCH(float, time);
        QFETCH(int, recordIn);
        QFETCH(int, recordOut);
        QFETCH(int, chosenIn);
        QFETCH(int, chosenOut);
        QFETCH(bool, down);
        caller->preferences.countsDown = down;
        // Lives on the stack, so the dialog may write to it but must not delete it.
        GoalieChange change(time, recordIn ? goalie(recordIn) : nullptr, recordOut ? goalie(recordOut) : nullptr);
        // A number different from the default, so that a change of it by the edit would be
        // noticed.
        change.sheetId = 12;
        dialog->editGoalieChange(&change);
        // The time can't be edited, so the focus goes to the first list that can be changed.
        QVERIFY(!combo(*dialog, "per")->isEnabled());
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "out"));
        QCOMPARE(combo(*dialog, "in")->currentText(), recordIn ? QString::number(recordIn) : QStringLiteral("-"));
        QCOMPARE(combo(*dialog, "out")->currentText(), recordOut ? QString::number(recordOut) : QStringLiteral("-"));
        // The shirt number is turned into a list index by the dialog's own goalieNumbers, so the
        // test doesn't depend on the order of the entries.
        combo(*dialog, "in")->setCurrentIndex(Info::indexOfNr(chosenIn, dialog->goalieNumbers));
        combo(*dialog, "out")->setCurrentIndex(Info::indexOfNr(chosenOut, dialog->goalieNumbers));
        QCOMPARE(DialogGame::pressOk(*dialog), QString());
        // The same object comes back, altered in place, with time and sheet id untouched.
        QCOMPARE(dialog->goalieChange, &change);
        QCOMPARE(number(change.goalieIn), chosenIn);
        QCOMPARE(number(change.goalieOut), chosenOut);
        QCOMPARE(change.time, time);
        QCOMPARE(change.sheetId, 12);
    }

    // A refused edit, then Cancel: the record is as it was.
    void refusedEdit()
    {
        GoalieChange change(754, goalie(1), goalie(12));
        dialog->editGoalieChange(&change);
        // Entry 0 on both sides first, then entry 2, number 12, on both sides. If a refused Ok
        // wrote its choice into the record, the last two comparisons would find it.
        combo(*dialog, "in")->setCurrentIndex(0);
        combo(*dialog, "out")->setCurrentIndex(0);
        QCOMPARE(DialogGame::pressOk(*dialog, nobody), nobody);
        combo(*dialog, "in")->setCurrentIndex(2);
        combo(*dialog, "out")->setCurrentIndex(2);
        QCOMPARE(DialogGame::pressOk(*dialog, same), same);
        dialog->reject();
        QCOMPARE(number(change.goalieIn), 1);
        QCOMPARE(number(change.goalieOut), 12);
    }

    // From the clock the leaving goalie has the focus; typing his number
    // and Enter records it.
    void keyboard()
    {
        QCOMPARE(DialogGame::tabOrder(combo(*dialog, "per")),
                 QStringList({"per", "min", "sec", "out", "in", "okButton", "cancelButton"}));
        // 75 seconds are 1:15 of the first period; the second argument locks the time, as for a
        // change taken from the clock.
        dialog->newGoalieChange(75, true);
        dialog->show();
        QCOMPARE(combo(*dialog, "per")->currentText() + ' ' + combo(*dialog, "min")->currentText() + ' '
                     + combo(*dialog, "sec")->currentText(),
                 QStringLiteral("1 1 15"));
        QVERIFY(!combo(*dialog, "sec")->isEnabled());
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "out"));
        QTest::keyClicks(combo(*dialog, "out"), "30");
        QTest::keyClicks(combo(*dialog, "in"), "12");
        // Enter in a list has to press Ok without a detour over the button.
        QTest::keyClick(combo(*dialog, "in"), Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Taken over before the dialog is prepared again below.
        std::unique_ptr<GoalieChange> change(dialog->goalieChange);
        QCOMPARE(change->time, 75.f);
        QCOMPARE(number(change->goalieOut), 30);
        QCOMPARE(number(change->goalieIn), 12);

        // The same dialog is used a second time: the lock, the focus and the chosen goalies of the
        // first round must not linger.
        dialog->newGoalieChange();
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "per"));
        QVERIFY(combo(*dialog, "sec")->isEnabled());
        QCOMPARE(combo(*dialog, "out")->currentIndex(), 0);
    }

    void goalieChangeScreenshot()
    {
        dialog->setFontSize(caller->preferences.fontSize);
        // 2795 = 2 * 1200 + 395, so the picture shows 6:35 of the third period, with number 1
        // leaving and number 30 entering.
        dialog->newGoalieChange(2795, false);
        combo(*dialog, "out")->setCurrentIndex(1);
        combo(*dialog, "in")->setCurrentIndex(3);
        QVERIFY(!Screenshot::grab(dialog.get(), "goaliechangeinfo").isEmpty());
    }

    void startingGoaliesNeedBothTeams()
    {
        // The constructor itself throws, so no half-built dialog exists. Each team is left out
        // once, because a test of one pointer alone would pass one of the two cases.
        QCOMPARE(expectThrow<TeamException>([&] { StartingGoalies(caller->teamA, nullptr, nullptr); }).message,
                 QStringLiteral("One of the given teams doesn't exist!"));
        QCOMPARE(expectThrow<TeamException>([&] { StartingGoalies(nullptr, caller->teamB, nullptr); }).message,
                 QStringLiteral("One of the given teams doesn't exist!"));
    }

    // Run as the main window runs it: the goalies are offered by number; the
    // home team is asked for first; a refusal records nothing, so a second
    // Ok leaves exactly one change per team.
    void startingGoalies()
    {
        // init() fills team A only, and without a goalie team B could answer with nothing but an
        // empty net.
        caller->player(caller->teamB, 0, 640, 40);
        StartingGoalies start(caller->teamA, caller->teamB, nullptr);
        QStringList offered;
        for (int i = 0; i < combo(start, "teamA")->count(); ++i)
            offered << combo(start, "teamA")->itemText(i);
        // "-" means not answered yet and is refused; "Empty net" is a real answer.
        QCOMPARE(offered, QStringList({"-", "Empty net", "1", "12", "30"}));
        QCOMPARE(DialogGame::tabOrder(combo(start, "teamA")), QStringList({"teamA", "teamB", "pushButton"}));

        ModalAnswerer answer;
        // exec() stays in its loop through both refusals. The answers alternate between the dialog
        // and the error box on top of it, five in total, and the choice of 12 from the second
        // round must still be there in the last one.
        answer.expect("StartingGoalies").press("Ok");
        answer.expect("ErrorBox").containing("You have to select a goalie for Home!").press(QMessageBox::Ok);
        answer.expect("StartingGoalies").pick("teamA", "12").press("Ok");
        answer.expect("ErrorBox").containing("You have to select a goalie for Visitors!").press(QMessageBox::Ok);
        answer.expect("StartingGoalies").pick("teamB", "40").press("Ok");
        QCOMPARE(start.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(answer.seen().size(), 5);
        QCOMPARE(caller->teamA->goalieChanges.size(), 1);
        QCOMPARE(caller->teamB->goalieChanges.size(), 1);
        const GoalieChange* home = caller->teamA->goalieChanges.first();
        QCOMPARE(home->time, 0.f);
        QCOMPARE(number(home->goalieIn), 12);
        // A starting goalie replaces nobody, so the leaving side is null and the time 0.
        QVERIFY(!home->goalieOut);
        QCOMPARE(number(caller->teamB->goalieChanges.first()->goalieIn), 40);
    }

    void startingWithAnEmptyNet()
    {
        StartingGoalies start(caller->teamA, caller->teamB, nullptr);
        // Team B has no goalies here, which leaves "-" and "Empty net" at index 1.
        QCOMPARE(combo(start, "teamB")->count(), 2);
        combo(start, "teamA")->setCurrentIndex(1);
        combo(start, "teamB")->setCurrentIndex(1);
        // This dialog's button is called pushButton, so its name is passed to pressOk().
        QCOMPARE(DialogGame::pressOk(start, QString(), "pushButton"), QString());
        QCOMPARE(start.result(), int(QDialog::Accepted));
        // An empty net is accepted but recorded as no change at all, not as a change without
        // players.
        QVERIFY(caller->teamA->goalieChanges.isEmpty());
        QVERIFY(caller->teamB->goalieChanges.isEmpty());
    }

    // Closing abandons the start; Enter answers from the keyboard.
    void startingGoaliesKeyboard()
    {
        QWidget window;
        window.setGeometry(100, 100, 800, 600);
        StartingGoalies start(caller->teamA, caller->teamB, &window);
        // With a parent window the dialog opens centred on it.
        QCOMPARE(start.geometry().center(), window.geometry().center());
        ModalAnswerer answer;
        answer.expect("StartingGoalies").reject();
        QCOMPARE(start.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(caller->teamA->goalieChanges.isEmpty());

        // The abandoned dialog is shown again, so the rejection must have left it usable.
        start.show();
        QTest::keyClicks(combo(start, "teamA"), "30");
        // "E" is enough to reach "Empty net", as the other entries start with a dash or a digit.
        QTest::keyClicks(combo(start, "teamB"), "E");
        QTest::keyClick(combo(start, "teamB"), Qt::Key_Return);
        QCOMPARE(start.result(), int(QDialog::Accepted));
        QCOMPARE(number(caller->teamA->goalieChanges.value(0)->goalieIn), 30);
        QVERIFY(caller->teamB->goalieChanges.isEmpty());
    }

    void startingGoaliesScreenshot()
    {
        StartingGoalies start(caller->teamA, caller->teamB, nullptr);
        // Index 3 is number 12 here, because "-" and "Empty net" come before the numbers; in the
        // change dialog the same index is number 30.
        combo(start, "teamA")->setCurrentIndex(3);
        QVERIFY(!Screenshot::grab(&start, "startinggoalies").isEmpty());
    }
};

// Supplies main() for the slots above: initTestCase() runs once, init() and cleanup() around each
// test and each data row.
QTEST_MAIN(GoalieDialogsTest)
#include "tst_goaliedialogs.moc"
