/*
 * Drives the time-out dialog through preset times, chosen times and key presses, and checks the
 * TimeOut it produces or the message it refuses with. One game and one dialog are built before the
 * first test and shared by most of them, so a test sets the counting direction it needs and calls
 * newTimeOut, which starts a new entry, before touching the fields. An accepted entry leaves its
 * result in the dialog's timeOut pointer, which the tests then own; a refused or cancelled one
 * leaves it null.
 */
#include "dialoggame.h"
#include "expect.h"
#include "screenshot.h"
#include "teamexception.h"
#include "timeout.h"
#include "timeoutinfo.h"

#include <QComboBox>
#include <QScopeGuard>
#include <QtTest>
#include <memory>

namespace {
// Works as a plain function pointer because combo is a static member; auto could not deduce the
// type if combo were overloaded.
const auto combo = &DialogGame::combo;
const QString invalidTime = QStringLiteral("Please select a valid time!");

}

// The time-out dialog, played by the time-outs tab: 3 x 1200 s with 300 s
// of overtime.
class TimeOutDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogGame> caller;
    std::unique_ptr<TimeOutInfo> dialog;

private slots:
    void initTestCase()
    {
        DialogGame::setUpWindows();
        caller = std::make_unique<DialogGame>(3, 1200, true, 300);
        dialog = std::make_unique<TimeOutInfo>(caller->settings, caller->teamA, &caller->preferences, nullptr);
    }

    void cleanupTestCase()
    {
        // The dialog holds pointers to the game's settings, team and preferences, so it goes
        // before their owner.
        dialog.reset();
        caller.reset();
    }

    void withoutTeam()
    {
        // The missing team is accepted by the constructor; the exception comes from newTimeOut,
        // with a preset time as well as without one.
        TimeOutInfo teamless(caller->settings, nullptr, &caller->preferences, nullptr);
        const QString message = QStringLiteral("You have to set a team before you can call a timeOut!");
        QCOMPARE(expectThrow<TeamException>([&] { teamless.newTimeOut(); }).message, message);
        QCOMPARE(expectThrow<TeamException>([&] { teamless.newTimeOut(5, true); }).message, message);
    }

    void validation_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("per");
        QTest::addColumn<int>("min");
        QTest::addColumn<int>("sec");
        QTest::addColumn<QString>("message");
        QTest::addColumn<float>("time");
        // Index -1 clears the period's selection, so there is no period to count from.
        QTest::newRow("no period") << false << -1 << 0 << 0 << invalidTime << 0.f;
        QTest::newRow("after the overtime") << false << 3 << 6 << 0 << invalidTime << 0.f;
        // With 20:01 left of a 20:00 period the time would be 1200 - 1201 = -1, a second before
        // the start.
        QTest::newRow("before the game, counting down") << true << 0 << 20 << 1 << invalidTime << 0.f;
        // Indexes count from 0, so 3 is the overtime: 3 * 1200 + 300 = 3900, the last time that is
        // accepted. Counting down, the same moment is 0:00 left.
        QTest::newRow("end of the overtime") << false << 3 << 5 << 0 << QString() << 3900.f;
        QTest::newRow("end of the overtime, down") << true << 3 << 0 << 0 << QString() << 3900.f;
        // 1200 + 20 * 60 + 30 = 2430 is inside the game but belongs to the third period, hence a
        // message of its own.
        QTest::newRow("a minute past a period")
            << false << 1 << 20 << 30
            << QStringLiteral("The time lies outside its period!\nPlease select a minute and second within the "
                              "period's length.")
            << 0.f;
    }

    void validation()
    {
        QFETCH(bool, down);
        QFETCH(int, per);
        QFETCH(int, min);
        QFETCH(int, sec);
        QFETCH(QString, message);
        QFETCH(float, time);
        // Set before newTimeOut, and in every row, because the preferences are shared and keep the
        // value of the row before.
        caller->preferences.countsDown = down;
        dialog->newTimeOut();
        QVERIFY(combo(*dialog, "per")->isEnabled());
        combo(*dialog, "per")->setCurrentIndex(per);
        combo(*dialog, "min")->setCurrentIndex(min);
        combo(*dialog, "sec")->setCurrentIndex(sec);
        QCOMPARE(DialogGame::pressOk(*dialog, message), message);
        if (!message.isEmpty()) {
            // A refusal must create no time-out and must keep the chosen period, so the user can
            // correct the entry.
            QVERIFY(!dialog->timeOut);
            QCOMPARE(combo(*dialog, "per")->currentIndex(), per);
            return;
        }
        // Takes over the raw pointer, so the time-out is deleted when the row ends.
        std::unique_ptr<TimeOut> timeOut(dialog->timeOut);
        QCOMPARE(timeOut->time, time);
    }

    // A minute and second past the chosen period's length would put the
    // time-out into another period: refused, the dialog stays open.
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
        // A failing check returns from the function at once; the guard still gives the shared game
        // its 1200 s periods back for the tests that follow.
        auto restore = qScopeGuard([this] { caller->useLengths(1200); });
        TimeOutInfo timed(caller->settings, caller->teamA, &caller->preferences, nullptr);
        timed.newTimeOut();
        DialogGame::chooseTime(timed, time);
        QCOMPARE(DialogGame::pressOk(timed, message), message);
        if (!message.isEmpty()) {
            QVERIFY(!timed.timeOut);
            // Rejected is also the result of a dialog that hasn't been finished, so this shows
            // that Ok didn't accept it.
            QCOMPARE(timed.result(), int(QDialog::Rejected));
            return;
        }
        std::unique_ptr<TimeOut> timeOut(timed.timeOut);
        QCOMPARE(timeOut->time, taken);
    }

    // A preset from the clock: Ok has the focus and Enter takes it; Escape
    // cancels. Without a preset the period has the focus.
    void keyboard()
    {
        caller->preferences.countsDown = false;
        QCOMPARE(DialogGame::tabOrder(combo(*dialog, "per")),
                 QStringList({"per", "min", "sec", "okButton", "cancelButton"}));
        // 1275 is 1:15 into the second period. The second argument locks the fields, which leaves
        // Ok as the place for the focus.
        dialog->newTimeOut(1275, true);
        dialog->show();
        QCOMPARE(dialog->focusWidget(), dialog->findChild<QWidget*>("okButton"));
        QVERIFY(!combo(*dialog, "per")->isEnabled());
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        std::unique_ptr<TimeOut> timeOut(dialog->timeOut);
        QCOMPARE(timeOut->time, 1275.f);

        dialog->newTimeOut();
        dialog->show();
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "per"));
        QVERIFY(combo(*dialog, "per")->isEnabled());
        // Typing selects the entry with that text, not that index: "3" is the third period, so 2 *
        // 1200 + 19 * 60 + 59 = 3599.
        QTest::keyClicks(combo(*dialog, "per"), "3");
        QTest::keyClicks(combo(*dialog, "min"), "19");
        QTest::keyClicks(combo(*dialog, "sec"), "59");
        QTest::keyClick(combo(*dialog, "sec"), Qt::Key_Return);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        timeOut.reset(dialog->timeOut);
        QCOMPARE(timeOut->time, 3599.f);

        // Cancelling has to leave timeOut null even though a preset time was waiting to be taken.
        dialog->newTimeOut(100, false);
        dialog->show();
        QTest::keyClick(dialog->focusWidget(), Qt::Key_Escape);
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QVERIFY(!dialog->timeOut);
    }

    void screenshot()
    {
        dialog->setFontSize(caller->preferences.fontSize);
        QVERIFY(dialog->width() >= 213 && dialog->height() >= 80);
        dialog->newTimeOut(2795, false);
        QVERIFY(!Screenshot::grab(dialog.get(), "timeoutinfo").isEmpty());
    }
};

QTEST_MAIN(TimeOutDialogTest)
#include "tst_timeoutdialog.moc"
