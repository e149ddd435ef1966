/*
 * Checks the dialog in which a goal is entered or edited. A test prepares it with newGoal() or
 * editGoal(), sets the combo boxes by entry and presses Ok through DialogGame, which returns the
 * message shown, or an empty string if the goal was accepted. The outcome is then read from
 * dialog->goal: a new goal is taken over by the test in a unique_ptr, whereas an edited one is the
 * caller's own object. DialogGame supplies the settings, preferences, teams and game that the
 * dialog points into, so it has to outlive the dialog.
 */
#include "dialoggame.h"
#include "expect.h"
#include "goal.h"
#include "goalexception.h"
#include "goalinfo.h"
#include "nrtablewidget.h"
#include "penalty.h"
#include "screenshot.h"
#include "teamexception.h"

#include <QComboBox>
#include <QtTest>
#include <memory>

namespace {
// Shorthands for two static helpers: combo finds a combo box by object name, and number gives a
// player's number, or 0 where the goal has no such player.
const auto combo = &DialogGame::combo;
const auto number = &DialogGame::number;
// The messages are compared word for word with what the dialog shows, line breaks included.
const QString noScorer = QStringLiteral("Select the player that scored the goal!");
const QString twice = QStringLiteral("A player can only occur once per goal!\nPlease make sure the person who scored "
                                     "the goal and the people who gave the assists are different people.");
const QString invalidTime = QStringLiteral("Please select a valid time!");

}

// The goal dialog, played by its caller (the goals tab or the control
// panel): players 7, 12 and 19 of team A, 3 x 1200 s without overtime.
class GoalDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogGame> caller;
    // Declared after caller, so it is destroyed first even when cleanup() isn't reached.
    std::unique_ptr<GoalInfo> dialog;

    // Kept apart from init() so that a test can change lengths or preferences first and then build
    // a new dialog on them.
    void build()
    {
        dialog = std::make_unique<GoalInfo>(caller->settings, caller->teamA, &caller->preferences, caller->game,
                                            nullptr);
    }

private slots:
    void initTestCase() { DialogGame::setUpWindows(); }

    void init()
    {
        caller = std::make_unique<DialogGame>();
        // The licenses rise with the numbers, 507, 512 and 519. The combo entries used throughout
        // follow from that: 1 is #7, 2 is #12 and 3 is #19, while 0 means nobody.
        caller->player(caller->teamA, 2, 507, 7, "Seven", "Sam");
        caller->player(caller->teamA, 1, 512, 12, "Twelve", "Tim");
        caller->player(caller->teamA, 2, 519, 19, "Nineteen", "Nils");
        // Number 7 exists in both teams, so picking the scorer by number must stay within the
        // dialog's own team.
        caller->player(caller->teamB, 2, 607, 7, "Other", "Otto");
        build();
    }

    void cleanup()
    {
        dialog.reset();
        caller.reset();
    }

    void preparesRefuseTheCallersErrors()
    {
        // A dialog without a team can be built; only the prepare calls refuse it.
        GoalInfo teamless(caller->settings, nullptr, &caller->preferences, caller->game, nullptr);
        QCOMPARE(expectThrow<TeamException>([&] { teamless.newGoal(); }).message,
                 QStringLiteral("You have to set a team before you can create a goal!"));
        QCOMPARE(expectThrow<TeamException>([&] { teamless.newGoal(0, 10); }).message,
                 QStringLiteral("You have to set a team before you can create a goal!"));
        // Both the team and the goal are missing here, and the team is complained about first.
        QCOMPARE(expectThrow<TeamException>([&] { teamless.editGoal(nullptr); }).message,
                 QStringLiteral("You have to set a team before you can edit a goal!"));
        QCOMPARE(expectThrow<GoalException>([&] { dialog->editGoal(nullptr); }).message,
                 QStringLiteral("The given goal doesn't exist!"));
        // The first argument isn't the combo entry but lies two below it: 3 gives PS, which is
        // entry 5, and 4 gives DP, entry 6. Both 5 and -3 are outside the accepted range.
        QCOMPARE(expectThrow<GoalException>([&] { dialog->newGoal(5, 10); }).message,
                 QStringLiteral("Invalid situation!"));
        QCOMPARE(expectThrow<GoalException>([&] { dialog->newGoal(-3, 10); }).message,
                 QStringLiteral("Invalid situation!"));
        // Also shows that the refused calls before it leave the dialog usable.
        dialog->newGoal(4, 10);
        QCOMPARE(combo(*dialog, "situation")->currentText(), QStringLiteral("DP"));
    }

    // Entries: situation index; period, minute, second entries; scorer and
    // assists as combo entries (1 = #7, 2 = #12, 3 = #19).
    void validation_data()
    {
        QTest::addColumn<int>("situation");
        QTest::addColumn<int>("per");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("sec");
        QTest::addColumn<int>("scorer");
        QTest::addColumn<int>("a1");
        QTest::addColumn<int>("a2");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("firstAssist");
        QTest::addColumn<int>("secondAssist");

        // The first rows pin the order of the checks: a missing scorer is reported before a
        // repeated player, and a repeated player before a bad time. Period entry -1 means that
        // nothing is chosen.
        QTest::newRow("no scorer wins over all") << 2 << -1 << 0 << 0 << 0 << 1 << 1 << noScorer << 0 << 0;
        QTest::newRow("scorer is first assist") << 2 << 0 << 0 << 0 << 1 << 1 << 0 << twice << 0 << 0;
        QTest::newRow("scorer is second assist") << 2 << 0 << 0 << 0 << 1 << 0 << 1 << twice << 0 << 0;
        QTest::newRow("both assists alike") << 2 << 0 << 0 << 0 << 1 << 2 << 2 << twice << 0 << 0;
        QTest::newRow("twice wins over the time") << 2 << -1 << 0 << 0 << 1 << 1 << 0 << twice << 0 << 0;
        QTest::newRow("no period") << 2 << -1 << 0 << 0 << 1 << 0 << 0 << invalidTime << 0 << 0;
        // 2 * 1200 + 20 * 60 = 3600 is the exact end of the game. EQ is refused there, while PS,
        // DP and ENG are accepted. One second later, at 3601, even PS is refused.
        QTest::newRow("EQ at the end") << 2 << 2 << 20 << 0 << 1 << 0 << 0 << invalidTime << 0 << 0;
        QTest::newRow("after the end") << 5 << 2 << 20 << 1 << 1 << 0 << 0 << invalidTime << 0 << 0;
        QTest::newRow("PS at the end") << 5 << 2 << 20 << 0 << 1 << 0 << 0 << QString() << 0 << 0;
        QTest::newRow("DP at the end") << 6 << 2 << 20 << 0 << 1 << 2 << 0 << QString() << 12 << 0;
        QTest::newRow("ENG at the end") << 7 << 2 << 20 << 0 << 1 << 0 << 0 << QString() << 0 << 0;
        // Period entry 1 is the second period, so the expected time is 1 * 1200 + 5 * 60 + 30 =
        // 1530.
        QTest::newRow("two assists") << 3 << 1 << 5 << 30 << 1 << 2 << 3 << QString() << 12 << 19;
        // Only the second assist is chosen, as #12, and the finished goal must carry it as the
        // first.
        QTest::newRow("lone second assist moves up") << 2 << 0 << 0 << 0 << 1 << 0 << 2 << QString() << 12 << 0;
    }

    void validation()
    {
        QFETCH(int, situation);
        QFETCH(int, per);
        QFETCH(int, min);
        QFETCH(int, sec);
        QFETCH(int, scorer);
        QFETCH(int, a1);
        QFETCH(int, a2);
        QFETCH(QString, message);
        QFETCH(int, firstAssist);
        QFETCH(int, secondAssist);
        dialog->newGoal();
        combo(*dialog, "situation")->setCurrentIndex(situation);
        combo(*dialog, "per")->setCurrentIndex(per);
        combo(*dialog, "min")->setCurrentIndex(min);
        combo(*dialog, "sec")->setCurrentIndex(sec);
        combo(*dialog, "scorer")->setCurrentIndex(scorer);
        combo(*dialog, "assist")->setCurrentIndex(a1);
        combo(*dialog, "assist2")->setCurrentIndex(a2);
        // An empty message in the row means that Ok has to be accepted without any complaint.
        QCOMPARE(DialogGame::pressOk(*dialog, message), message);
        if (!message.isEmpty()) {
            // After a refusal there is no goal, and the choices are still in place so that the
            // user can correct them.
            QVERIFY(!dialog->goal);
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QCOMPARE(combo(*dialog, "scorer")->currentIndex(), scorer);
            QCOMPARE(combo(*dialog, "assist")->currentIndex(), a1);
            QCOMPARE(combo(*dialog, "assist2")->currentIndex(), a2);
            QCOMPARE(combo(*dialog, "per")->currentIndex(), per);
            return;
        }
        // A newly created goal belongs to whoever reads it from the dialog, so it is taken over
        // before any check can leave the test.
        std::unique_ptr<Goal> goal(dialog->goal);
        QVERIFY(goal);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(goal->situation, combo(*dialog, "situation")->currentText());
        QCOMPARE(goal->time, float(per * 1200 + min * 60 + sec));
        // Each accepted row has entry 1 as its scorer, which is #7.
        QCOMPARE(number(goal->scorer), 7);
        QCOMPARE(number(goal->assist), firstAssist);
        QCOMPARE(number(goal->secondAssist), secondAssist);
    }

    // A minute and second past the chosen period's length would put the goal
    // into another period: refused, the dialog stays open. The end of a
    // period is still its own (an empty-net goal at the very end of the
    // overtime too).
    void timeWithinItsPeriod_data()
    {
        // Declares the columns as well as the rows shared with other dialogs, so it has to run
        // before a row is added. The time is written as period, minute and second, and the last
        // column only matters for accepted rows.
        DialogGame::periodRows();
        // Past the overtime's length, counting up, is past the game's end too.
        QTest::newRow("5:30 in the overtime")
            << 1200.f << false << "4 5 30"
            << QStringLiteral("The time lies outside its period!\nPlease select a minute and second within the "
                              "period's length.")
            << 0.f;
    }
    void timeWithinItsPeriod()
    {
        QFETCH(float, periodLength);
        QFETCH(bool, down);
        QFETCH(QString, time);
        QFETCH(QString, message);
        QFETCH(float, taken);
        // The dialog made by init() was built on the old lengths and preferences. It is removed
        // before they change, and a new one is built afterwards.
        dialog.reset();
        caller->useLengths(periodLength);
        caller->preferences.countsDown = down;
        build();
        dialog->newGoal();
        // Entry 7 is ENG, which is allowed at the very end of the game. With EQ, the rows at the
        // end would be refused for another reason than the one tested.
        combo(*dialog, "situation")->setCurrentIndex(7);
        DialogGame::chooseTime(*dialog, time);
        combo(*dialog, "scorer")->setCurrentIndex(1);
        QCOMPARE(DialogGame::pressOk(*dialog, message), message);
        if (!message.isEmpty()) {
            QVERIFY(!dialog->goal);
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            // The chosen period stays as it was; the dialog doesn't move the time into a
            // neighbouring period.
            QCOMPARE(combo(*dialog, "per")->currentText(), time.section(' ', 0, 0));
            return;
        }
        std::unique_ptr<Goal> goal(dialog->goal);
        QVERIFY(goal);
        QCOMPARE(goal->time, taken);
    }

    // A penalty shot has no assists, whatever was chosen before.
    void penaltyShotClearsAssists()
    {
        dialog->newGoal();
        combo(*dialog, "scorer")->setCurrentIndex(1);
        combo(*dialog, "assist")->setCurrentIndex(2);
        combo(*dialog, "assist2")->setCurrentIndex(3);
        // Switching to PS must reset both assists at once, not only when Ok is pressed.
        combo(*dialog, "situation")->setCurrentIndex(5);
        QVERIFY(!combo(*dialog, "assist")->isEnabled());
        QCOMPARE(combo(*dialog, "assist")->currentIndex(), 0);
        QCOMPARE(combo(*dialog, "assist2")->currentIndex(), 0);
        QCOMPARE(DialogGame::pressOk(*dialog), QString());
        std::unique_ptr<Goal> goal(dialog->goal);
        QVERIFY(!goal->assist && !goal->secondAssist);
        // The lock isn't permanent: going back to EQ opens the assist again.
        combo(*dialog, "situation")->setCurrentIndex(2);
        QVERIFY(combo(*dialog, "assist")->isEnabled());
    }

    void defaultSituation_data()
    {
        QTest::addColumn<QVector<int>>("own");
        QTest::addColumn<QVector<int>>("other");
        QTest::addColumn<int>("sport");
        QTest::addColumn<QString>("situation");
        // Penalty codes: 0 Minor, 1 Major, 2 Misconduct, 10 coincident Minor,
        // 20 ended Minor, 30 a second Minor of the same player.
        QTest::newRow("none") << QVector<int>{} << QVector<int>{} << 1 << "EQ";
        // The result is seen from team A, whose goal it is: penalties of the other team give PP,
        // its own give SH.
        QTest::newRow("other team's Minor") << QVector<int>{} << QVector<int>{0} << 1 << "PP1";
        QTest::newRow("own Major") << QVector<int>{1} << QVector<int>{} << 1 << "SH1";
        // Players are counted rather than penalties, so two Minors of one player make a difference
        // of one only.
        QTest::newRow("one player twice") << QVector<int>{} << QVector<int>{0, 30} << 1 << "PP1";
        QTest::newRow("not counted") << QVector<int>{} << QVector<int>{2, 10, 20} << 1 << "EQ";
        QTest::newRow("two against none") << QVector<int>{} << QVector<int>{0, 1} << 1 << "PP2";
        // The same two penalties as in the row above, but with sport 2 the advantage stops at one.
        QTest::newRow("inline counts one") << QVector<int>{} << QVector<int>{0, 1} << 2 << "PP1";
    }

    void defaultSituation()
    {
        QFETCH(QVector<int>, own);
        QFETCH(QVector<int>, other);
        QFETCH(int, sport);
        QFETCH(QString, situation);
        caller->settings->setSport(sport);
        // Gives team B a second player, so that a Minor and a Major can fall on different people
        // there.
        caller->player(caller->teamB, 2, 612, 12);
        // Turns the codes into penalties that start at 100 s and last 120 s. The last digit is the
        // type, so 10, 20 and 30 are all Minors. Only a Major goes to the team's last player; the
        // rest go to the first, which is how 0 and 30 hit the same one.
        auto give = [](Team* team, const QVector<int>& kinds) {
            for (int kind : kinds) {
                Player* first = team->players.first();
                Player* last = team->players.last();
                const int type = kind % 10;
                auto* p = new Penalty(type, 100, kind == 30 ? first : (kind == 1 ? last : first), 120, "X", "X",
                                      kind == 10 || type == 2);
                if (kind == 1 && team->players.size() == 1)
                    p->player = first;
                // 100 + 120 = 220: the penalty has run its full time and must no longer count.
                if (kind == 20)
                    p->timeOut = 220;
                team->addPenalty(p);
            }
        };
        give(caller->teamA, own);
        give(caller->teamB, other);
        // Called without arguments, newGoal() derives the situation from the penalties, so they
        // have to be in place before it.
        dialog->newGoal();
        QCOMPARE(combo(*dialog, "situation")->currentText(), situation);
    }

    // The control panel's penalty-shot winner comes at or after the end of
    // play: it stands at the end of the game, time locked.
    void penaltyShotPreset_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<float>("time");
        QTest::addColumn<QString>("shown");
        // The same moment reads differently by direction: counting up, the third period ends at
        // 20:00, counting down at 0:00.
        QTest::newRow("up, at the end") << false << 3600.f << "3 20 0";
        QTest::newRow("down, at the end") << true << 3600.f << "3 0 0";
        // 3725 lies 125 s after the end of play and is pulled back to 3600.
        QTest::newRow("up, after the end") << false << 3725.f << "3 20 0";
    }

    void penaltyShotPreset()
    {
        QFETCH(bool, down);
        QFETCH(float, time);
        QFETCH(QString, shown);
        caller->preferences.countsDown = down;
        dialog->newGoal(3, time);
        QCOMPARE(combo(*dialog, "situation")->currentText(), QStringLiteral("PS"));
        QCOMPARE(combo(*dialog, "per")->currentText() + ' ' + combo(*dialog, "min")->currentText() + ' '
                     + combo(*dialog, "sec")->currentText(),
                 shown);
        // The time can't be edited for this preset, so the focus starts on the situation.
        QVERIFY(!combo(*dialog, "per")->isEnabled());
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "situation"));
        combo(*dialog, "scorer")->setCurrentIndex(2);
        QCOMPARE(DialogGame::pressOk(*dialog), QString());
        std::unique_ptr<Goal> goal(dialog->goal);
        QCOMPARE(goal->time, 3600.f);
        QCOMPARE(goal->situation, QStringLiteral("PS"));
    }

    // Ok without a change leaves every field as it was, a penalty-shot goal
    // at the end of the game included; a lone second assist is shown and
    // kept (as the first).
    void editRoundTrip_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<float>("time");
        QTest::addColumn<int>("a1");
        QTest::addColumn<int>("a2");
        QTest::addColumn<bool>("down");
        QTest::newRow("two assists") << "PP1" << 1234.f << 12 << 19 << false;
        // 1200 is both the end of the first period and the start of the second. Whichever way it
        // is shown, it must come back as 1200.
        QTest::newRow("two assists, down") << "SH2" << 1200.f << 12 << 19 << true;
        QTest::newRow("PS at the end") << "PS" << 3600.f << 0 << 0 << false;
        QTest::newRow("PS at the end, down") << "PS" << 3600.f << 0 << 0 << true;
        QTest::newRow("ENG at the end") << "ENG" << 3600.f << 12 << 0 << false;
        QTest::newRow("lone second assist") << "EQ" << 50.f << 0 << 19 << false;
    }

    void editRoundTrip()
    {
        QFETCH(QString, situation);
        QFETCH(float, time);
        QFETCH(int, a1);
        QFETCH(int, a2);
        QFETCH(bool, down);
        caller->preferences.countsDown = down;
        Team* team = caller->teamA;
        // numbers maps a shirt number to a license and getPlayer() takes the license, so 12 leads
        // to 512. A 0 stands for no player and gives a null pointer.
        auto byNumber = [team](int nr) { return nr ? team->getPlayer(team->numbers.value(nr)) : nullptr; };
        Goal goal(situation, time, byNumber(7), byNumber(a1), byNumber(a2));
        // The sheet id isn't shown in the dialog, so this checks that editing leaves it alone.
        goal.sheetId = 44;

        // A previous use must leave nothing behind.
        dialog->newGoal();
        combo(*dialog, "assist")->setCurrentIndex(3);
        dialog->reject();

        dialog->editGoal(&goal);
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "situation"));
        // The time of an existing goal is locked, as it is for the penalty-shot preset.
        QVERIFY(!combo(*dialog, "per")->isEnabled());
        if (a2 && !a1) {
            QCOMPARE(combo(*dialog, "assist")->currentText(), QString::number(a2));
            QCOMPARE(combo(*dialog, "assist2")->currentIndex(), 0);
        }
        QCOMPARE(DialogGame::pressOk(*dialog), QString());
        // The goal is edited in place and lives on this test's stack, so it isn't put into a
        // unique_ptr like the new ones.
        QCOMPARE(dialog->goal, &goal);
        QCOMPARE(goal.situation, situation);
        QCOMPARE(goal.time, time);
        QCOMPARE(number(goal.scorer), 7);
        // With a1 = 0 and a2 = 19 the goal ends up with 19 as its first assist and no second one.
        QCOMPARE(number(goal.assist), a1 ? a1 : a2);
        QCOMPARE(number(goal.secondAssist), a1 ? a2 : 0);
        QCOMPARE(goal.sheetId, 44);

        // A refused change, then Cancel: nothing changed.
        dialog->editGoal(&goal);
        combo(*dialog, "situation")->setCurrentIndex(0);
        // Entry 1 is #7, the scorer, so Ok must refuse. The goal may only be written after all
        // checks have passed, and therefore still has its old values after Cancel.
        combo(*dialog, "assist")->setCurrentIndex(1);
        QCOMPARE(DialogGame::pressOk(*dialog, twice), twice);
        dialog->reject();
        QCOMPARE(goal.situation, situation);
        QCOMPARE(number(goal.assist), a1 ? a1 : a2);
    }

    // Enter submits from any field; typing a number picks it.
    void keyboard()
    {
        // Follows the tab key from the situation onwards, so a field added to the dialog has to be
        // placed in this list too.
        QCOMPARE(DialogGame::tabOrder(combo(*dialog, "situation")),
                 QStringList({"situation", "per", "min", "sec", "scorer", "assist", "assist2", "okButton",
                              "cancelButton", "helpTable"}));
        dialog->newGoal();
        dialog->show();
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "situation"));
        QTest::keyClicks(combo(*dialog, "per"), "2");
        QTest::keyClicks(combo(*dialog, "min"), "12");
        QTest::keyClicks(combo(*dialog, "sec"), "34");
        QTest::keyClicks(combo(*dialog, "scorer"), "12");
        QTest::keyClicks(combo(*dialog, "assist"), "19");
        QCOMPARE(combo(*dialog, "scorer")->currentText(), QStringLiteral("12"));
        // Return is pressed in a combo box, not on the button, and still has to accept the dialog.
        QTest::keyClick(combo(*dialog, "assist"), Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        std::unique_ptr<Goal> goal(dialog->goal);
        QVERIFY(goal);
        // Typing "2" picks the second period, so the time is 1200 + 720 + 34 = 1954.
        QCOMPARE(goal->time, float(1200 + 12 * 60 + 34));
        QCOMPARE(number(goal->scorer), 12);
        QCOMPARE(number(goal->assist), 19);

        dialog->newGoal();
        dialog->show();
        QTest::keyClick(combo(*dialog, "situation"), Qt::Key_Escape);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        // The goal accepted before must not show up again after a cancelled second use.
        QVERIFY(!dialog->goal);
    }

    void screenshot()
    {
        // The official joins after the dialog was built, so the help table is filled again and the
        // height fitted to it afterwards.
        caller->official(caller->teamA, 3, 800);
        dialog->helpTable->fill(caller->teamA);
        dialog->fitHeight();
        dialog->setFontSize(caller->preferences.fontSize);
        // 2345 = 1200 + 19 * 60 + 5, a goal in the second period at 19:05.
        dialog->newGoal(1, 2345);
        combo(*dialog, "scorer")->setCurrentIndex(2);
        combo(*dialog, "assist")->setCurrentIndex(1);
        QVERIFY(!Screenshot::grab(dialog.get(), "goalinfo").isEmpty());
    }
};

QTEST_MAIN(GoalDialogTest)
#include "tst_goaldialog.moc"
