/*
 * Plays hockey games on a Controlpanel under Qt Test and checks what comes out of it. Each test
 * gets a fresh set of objects from init(), hands the game over with open(), usually calls
 * updateButtons(), and then acts through clicks on the panel's buttons. Game time moves by hand:
 * tick() advances the fake clock and fires the panel's own refresh timer, and seconds(), until(),
 * playUntil() and untilStopped() are loops around it. The results are read from the labels of
 * panel and scoreboard, the stored clock row, the queued statements and the counters in the fake
 * host. The helpers share the member pointers, so they work only between init() and cleanup().
 */
#include "clockgame.h"
#include "countdown.h"
#include "fakehost.h"
#include "horn.h"
#include "penaltytimer.h"
#include "preferences.h"
#include "scoreboard.h"
#include "screenshot.h"
#include "testfolder.h"
#include "timer.h"

#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>
#include <memory>

// The control panel with its clock, periods, overtime, shoot-out and end,
// driven by a fake clock and a fake main window over the real model, game
// file and queue.
class ControlpanelTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestFolder> folder;
    // These raw pointers are owned by the test: init() creates them and cleanup() deletes them, so
    // a test must not delete them or keep them for the next one.
    ClockGame* g = nullptr;
    FakeHost* host = nullptr;
    Preferences* prefs = nullptr;
    Controlpanel* panel = nullptr;
    // Counted up by the player that initTestCase() installs. Tests compare it with a value saved
    // earlier, so a horn too many fails as well as a missing one.
    int horns = 0;

    // Settings of the league before the game is set on the panel; a stored
    // clock row when given.
    void open(const std::function<void(Settings*)>& configure = nullptr, const QString& storedTime = QString(),
              int storedPeriod = 1, bool started = true)
    {
        // The settings are changed before setGame(), so the panel already finds the periods,
        // breaks and overtime of this test when it takes the game over.
        if (configure)
            configure(g->settings);
        // The update has no WHERE clause and so covers the whole timer table. A failing QVERIFY
        // leaves only this helper, in which case the game is never set on the panel.
        if (!storedTime.isEmpty())
            QVERIFY(g->fixture.exec(QStringLiteral("UPDATE timer SET period=") + QString::number(storedPeriod)
                                    + QStringLiteral(", `time`='") + storedTime + QStringLiteral("'")));
        // Set on the model directly, since no main window starts the game here. With false the
        // panel has a game that is not yet under way.
        g->game->started = started;
        panel->setGame(g->game, host);
    }

    // Five minutes of overtime, then penalty shots.
    static void overtimeAndShots(Settings* s)
    {
        // With three periods of 1200 s, regulation ends at 3600 s and this overtime at 3900 s. The
        // overtime tests below use these numbers.
        s->overtime = true;
        s->overtimeLength = 300;
        s->penaltyShots = true;
    }

    // Finds the timer by its interval of 250 ms, so a change of that interval in the panel must be
    // followed here. A nullptr is a valid answer: tests use it to check that the panel is not
    // ticking.
    QTimer* refreshTimer() const
    {
        for (QTimer* t : panel->findChildren<QTimer*>())
            if (t->interval() == 250)
                return t;
        return nullptr;
    }

    // One tick of the panel's timer after the given milliseconds, with its
    // four receivers in their order; the tabs' game time must be the panel's.
    void tick(int ms = 250)
    {
        // The time has to pass before the timeout is raised, or the receivers would still read the
        // time of the tick before.
        ClockGame::pass(ms);
        QTimer* t = refreshTimer();
        // Ticking without a game, or after stopTimer(), fails here, because the panel then has no
        // timer.
        QVERIFY(t);
        // Raises the timer's signal by name. With a direct connection the receivers have finished
        // when the call returns, so the checks below see their results.
        QMetaObject::invokeMethod(t, "timeout", Qt::DirectConnection);
        QCOMPARE(panel->penaltyTimersA->gameTime(), panel->getGameTime());
        QCOMPARE(panel->penaltyTimersB->gameTime(), panel->getGameTime());
        // Each penalty of a tab is either running or waiting. One that is lost between the two
        // lists, or stands in both, makes the sums differ at the next tick.
        for (const PenaltyTimerTab* tab : {panel->penaltyTimersA, panel->penaltyTimersB})
            QCOMPARE(tab->penalties.size(), tab->running.size() + tab->waiting.size());
    }
    // Four ticks make a second, so seconds(10) runs 40 of them. A rest shorter than a quarter of a
    // second is cut off.
    void seconds(float s)
    {
        for (int i = int(s * 4); i > 0; --i)
            tick();
    }
    // Ticks until the panel's game time reaches the given seconds.
    void until(float gameTime)
    {
        // The time is compared before each tick, so nothing runs when it is already reached.
        // Otherwise the last tick is the one that reaches it, and the time may lie past the target
        // by less than one tick.
        for (int i = 0; panel->getGameTime() < gameTime; ++i) {
            // The clock must run all the way. A period end or extra break before the target stops
            // it and fails here, and playUntil() is the helper for crossing those. The count keeps
            // a clock that stands still from looping forever.
            QVERIFY2(i < 100000 && panel->clock->running, "the clock does not get there");
            tick();
        }
    }
    // Plays on to the given game time, starting the clock again after every
    // period end, break and extra break.
    void playUntil(float gameTime)
    {
        // The ticks go on through a break too. Game time stands still then while the count-down
        // runs off, which brings the next period.
        for (int i = 0; panel->getGameTime() < gameTime; ++i) {
            QVERIFY2(i < 100000, "the game does not get there");
            // Start is pressed only when neither the clock nor a count-down runs. During a break
            // the button is disabled, and with the clock running the same click would stop it.
            if (!panel->clock->running && !panel->countDown->running)
                start();
            tick();
        }
    }
    // Ticks until the break's count-down or the time-out has ended.
    void untilStopped()
    {
        // Gives up without a failure after 20000 ticks, which is 5000 s, so the checks after the
        // call have to notice a count-down that never ends.
        for (int i = 0; i < 20000 && panel->countDown->running; ++i)
            tick();
    }

    // Widgets are looked up by their object names. An unknown name gives nullptr, which the
    // callers use at once, so renaming a widget in the panel means renaming it here.
    QPushButton* button(const char* name) const { return panel->findChild<QPushButton*>(name); }
    QLabel* label(const char* name) const { return panel->findChild<QLabel*>(name); }
    QLabel* board(const char* name) const { return panel->scoreboard->findChild<QLabel*>(name); }
    // Sends a real mouse click, so a disabled button does not react, just as for a user. Tests
    // have to bring the panel into a state where the button is enabled first.
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }

    // StartStop, NewPeriod, TimeOut, SoundHorn, GoalA, GoalB, PenaltyA, PenaltyB.
    QString states() const
    {
        // One digit per button in the order of the list. "10001111" means that the clock can be
        // stopped and goals and penalties entered, while new period, time-out and horn are off.
        QString s;
        for (const char* name : {"StartStop", "NewPeriod", "TimeOut", "SoundHorn", "GoalA", "GoalB", "PenaltyA",
                                 "PenaltyB"})
            s += button(name)->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
        return s;
    }

    // The stored time counts from the start of the period, unlike the times of penalties, which
    // count from the start of the game. At 3790 s the row holds period 4 and 00:03:10, while a
    // penalty ended then holds 01:03:10.
    QPair<QString, QString> storedClock() const
    {
        const auto rows = g->fixture.rows(QStringLiteral("SELECT period, `time` FROM timer"));
        return rows.isEmpty() ? qMakePair(QString(), QString())
                              : qMakePair(rows.first().value("period"), rows.first().value("time"));
    }

    int queuedPeriodScores(int period) const
    {
        // The closing backtick belongs to the search text, so that the column of period 1 does not
        // also match one of period 10.
        int n = 0;
        for (const auto& q : g->fixture.queued())
            n += q.first.contains(QStringLiteral("ScoreH_P") + QString::number(period) + QStringLiteral("`")) ? 1 : 0;
        return n;
    }

    // Home and visiting goals of the newest queued score of a period.
    QPair<QString, QString> lastPeriodScore(int period) const
    {
        // Later matches overwrite earlier ones, so the last one in the queue wins. Without a match
        // both strings stay empty.
        QPair<QString, QString> result;
        for (const auto& q : g->fixture.queued())
            if (q.first.contains(QStringLiteral("ScoreH_P") + QString::number(period) + QStringLiteral("`")))
                result = {q.second.value(":scoreH"), q.second.value(":scoreV")};
        return result;
    }

    // False is the home team A and true the visiting team B, as in the calls on the model. During
    // regulation and overtime the click opens the fake goal dialog, in the shoot-out it counts a
    // shot.
    void goal(bool teamB) { click(teamB ? "GoalB" : "GoalA"); }
    // The same button starts and stops the clock, so the effect depends on its state. Tests also
    // call start() to stop a running clock.
    void start() { click("StartStop"); }

    // Regulation with the given goals at the given game seconds, played to
    // its end (the tick that finds it over has run). Short breaks.
    void playRegulation(const QVector<QPair<float, bool>>& goals)
    {
        // The goals have to be listed in ascending time. playUntil() cannot go back, so a late
        // entry would be scored at the time already reached.
        for (const auto& at : goals) {
            playUntil(at.first);
            goal(at.second);
        }
        // The regulation length comes from the settings, so shortened periods work too: 3 periods
        // of 120 s end at 360 s.
        playUntil(float(g->settings->periods) * g->settings->periodLength);
        tick();
    }

    // Regulation ends 1:1, the overtime runs, and the home team gets a
    // Major at 01:40 of it.
    Penalty* majorInOvertime()
    {
        // The buttons must be refreshed before the first click of the game, which follows inside
        // playRegulation().
        panel->updateButtons();
        playRegulation({{600, false}, {1800, true}});
        start();
        // The fake host answers the penalty dialog from these fields, so they are set before the
        // click. They keep their values for later clicks until a test changes them.
        host->penaltyType = 1;
        host->penaltyNumber = 10;
        // 3700 s is 100 s into the overtime. A Major lasts 300 s and would end at 4000 s, beyond
        // the overtime's end at 3900 s, so it is still being served whenever the game ends.
        until(3700);
        click("PenaltyA");
        return host->lastPenalty;
    }

private slots:
    void initTestCase()
    {
        qRegisterMetaType<Penalty*>("Penalty*");
        // Installed once for the whole class, so no sound is played in any test. The function
        // holds this object and not a panel, and so outlives the panels that cleanup() deletes.
        Horn::setPlayer([this](const QString&) { ++horns; });
    }

    // Qt Test runs this before each test function and again before each data row. The order
    // matters: the host needs the game, and the panel needs the settings handler, the preferences
    // and the host.
    void init()
    {
        folder.reset(new TestFolder);
        horns = 0;
        g = new ClockGame();
        host = new FakeHost(g);
        prefs = new Preferences();
        prefs->setScoreboard(true);
        panel = new Controlpanel(g->fixture.settingsHandler, prefs, host);
        // Host and panel refer to each other, and the panel did not exist yet when the host was
        // created, so this link is closed last.
        host->panel = panel;
    }

    // Runs after each test, a failed one included. The order is the reverse of init(): the panel
    // goes first because it was given the others, and the folder goes last, after the objects that
    // may work in it.
    void cleanup()
    {
        delete panel;
        delete prefs;
        delete host;
        delete g;
        folder.reset();
    }

    void beforeAndAfterAGameIsSet()
    {
        QCOMPARE(label("Notice")->text(), QStringLiteral("Start a new game to continue"));
        QCOMPARE(label("scoreA")->text(), QStringLiteral("-"));
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("--:--"));
        QCOMPARE(label("ExtraTimer")->text(), QStringLiteral("--:--"));
        QCOMPARE(states(), QStringLiteral("00000000"));
        QCOMPARE(panel->windowTitle(), QStringLiteral("Control Panel"));
        QCOMPARE(panel->size(), QSize(800, 580));
        // No game, no timer: the panel begins to tick only when setGame() has run.
        QVERIFY(!refreshTimer());

        // A game that is set but not started shows its clock and period, while the score keeps its
        // dash and only the horn can be used.
        open(nullptr, QString(), 1, false);
        QCOMPARE(states(), QStringLiteral("00010000"));
        QCOMPARE(label("scoreA")->text(), QStringLiteral("-"));
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("00:00"));
        QCOMPARE(label("period")->text(), QStringLiteral("1"));
        QCOMPARE(label("teamB2")->text(), QStringLiteral("Visitors"));
        QVERIFY(refreshTimer());
        // Changing the model does not tell the panel, so the buttons and the score have to be
        // asked for an update.
        g->game->started = true;
        panel->updateButtons();
        panel->updateScoreA();
        QCOMPARE(states(), QStringLiteral("10111111"));
        QCOMPARE(label("scoreA")->text(), QStringLiteral("0"));

        // Switching the built-in scoreboard off stops the tick.
        panel->stopTimer();
        QVERIFY(!refreshTimer());
        panel->startTimer();
        QVERIFY(refreshTimer());

        panel->removeGame();
        QCOMPARE(states(), QStringLiteral("00000000"));
        QVERIFY(!refreshTimer());
        QCOMPARE(label("teamB2")->text(), QStringLiteral("Visitors")); // the labels keep their texts
        QCOMPARE(panel->getGameTime(), 0.0f);
        // Without a game there is nothing to end, and the question must be answered with no
        // instead of reaching for the removed game.
        QVERIFY(!panel->canEndGame(false));
    }

    void buttonStates_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("startStopText");
        //                                              SNTHGgPp
        QTest::newRow("started, clock stopped") << "stopped" << "10111111" << "Start Time";
        QTest::newRow("clock running") << "running" << "10001111" << "Stop Time";
        QTest::newRow("clock stopped again") << "stoppedAgain" << "10111111" << "Start Time";
        QTest::newRow("break after a period") << "break" << "01011111" << "Start Time";
        QTest::newRow("next period begun") << "nextPeriod" << "10111111" << "Start Time";
        // The time-out button stays enabled during a time-out because a second click cancels it.
        // Start is locked until then.
        QTest::newRow("time-out") << "timeOut" << "00111111" << "Start Time";
        // Shots are entered with the two goal buttons, and everything else is off: no clock runs
        // and no penalties are given.
        QTest::newRow("shoot-out") << "shootOut" << "00001100" << "Start Time";
        QTest::newRow("end shown") << "end" << "00000000" << "Start Time";
    }
    void buttonStates()
    {
        QFETCH(QString, moment);
        QFETCH(QString, expected);
        QFETCH(QString, startStopText);
        open([](Settings* s) {
            s->penaltyShots = true;
            // Short periods and breaks keep the rows that play a whole regulation quick: 360 s of
            // play and 20 s of breaks.
            s->periodLength = 120;
            s->periodBreaks = {10, 10};
        });
        panel->updateButtons();
        if (moment == "running" || moment == "stoppedAgain") {
            start();
            tick();
            if (moment == "stoppedAgain")
                start();
        } else if (moment == "break" || moment == "nextPeriod") {
            start();
            // The tick that reaches 120 s also ends the period, so the break is already running
            // when until() returns.
            until(120);
            if (moment == "nextPeriod")
                click("NewPeriod");
        } else if (moment == "timeOut") {
            click("TimeOut");
            QCOMPARE(button("TimeOut")->text(), QStringLiteral("Cancel"));
        } else if (moment == "shootOut" || moment == "end") {
            // Without a goal the game is tied at 0:0 after 360 s. The overtime is not switched on
            // here, so the shoot-out follows at once.
            playRegulation({});
            QCOMPARE(label("Notice")->text(), QStringLiteral("Penalty Shots"));
            if (moment == "end") {
                goal(false);
                // This call does more than ask: it lets the host enter the winner's goal for the
                // 1:0 in shots. endGame() comes after it so that this goal is part of the ended
                // game.
                QVERIFY(panel->penaltyShotsDecided());
                panel->endGame(panel->getGameTime(), true);
            }
        }
        QCOMPARE(states(), expected);
        QCOMPARE(button("StartStop")->text(), startStopText);
    }

    // The shown lead is capped, not the score: with a limit of 10 and two goals of B, 15 goals of
    // A are shown as 2 + 10 = 12. A limit of 0 means no cap.
    void scoreIsCapped_data()
    {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("goalsA");
        QTest::addColumn<QString>("shownA");
        QTest::newRow("lead above the limit") << 10 << 15 << "12";
        QTest::newRow("lead of the limit") << 10 << 12 << "12";
        QTest::newRow("no limit") << 0 << 15 << "15";
    }
    void scoreIsCapped()
    {
        QFETCH(int, limit);
        QFETCH(int, goalsA);
        QFETCH(QString, shownA);
        open([limit](Settings* s) { s->goalLimit = limit; });
        // The first goalsA rounds score for A and the last two for B.
        for (int i = 0; i < goalsA + 2; ++i) {
            const bool b = i >= goalsA;
            g->game->addGoal(new Goal("EQ", 10, g->team(b)->players.first(), nullptr, nullptr), b);
        }
        // Only B's update is called, although A's label is checked too. A's shown score depends on
        // B's goals, so a goal of B has to redraw both.
        panel->updateScoreB();
        QCOMPARE(label("scoreA")->text(), shownA);
        QCOMPARE(label("scoreB")->text(), QStringLiteral("2"));
        QCOMPARE(board("scoreA")->text(), shownA);
    }

    void goalPresetsAndReleases()
    {
        open();
        panel->updateButtons();
        start();
        seconds(10);
        // Three minors of B typed with their own start run outside the
        // limit: a difference of 3 would preset "PS" (and -3 throws).
        for (int nr : {30, 31, 32})
            panel->penaltyTimersB->createTimer(g->penalty(true, 0, nr, 5, false, 5));
        // All three run at once although the panel otherwise lets only two be served, so the raw
        // difference of running penalties is 3.
        QCOMPARE(panel->penaltyTimersB->runningCount, 3);
        // The dialog is cancelled: the calls and their presets are recorded, but no goal is
        // stored.
        host->acceptGoal = false;
        goal(false);
        goal(true);
        QCOMPARE(host->goalCalls.size(), 2);
        // The preset is held between -2 and 2 here: the difference of 3 becomes 2 for a goal of A
        // and -2 for one of B.
        QCOMPARE(host->goalCalls.at(0).situation, 2);
        QCOMPARE(host->goalCalls.at(1).situation, -2);
        QCOMPARE(g->team(false)->goals.size(), 0);

        // PP2 of A ends one minor of B at the goal's time, EQ none.
        host->acceptGoal = true;
        seconds(2);
        // Read before the click, because the release has to carry the time at which the button was
        // pressed.
        const float pressed = panel->getGameTime();
        goal(false);
        QCOMPARE(g->team(false)->goals.last()->situation, QStringLiteral("PP2"));
        QCOMPARE(panel->penaltyTimersB->runningCount, 2);
        // Counts the penalties ended at exactly that time, so that ending two minors for one goal
        // would be noticed.
        int released = 0;
        for (Penalty* p : g->team(true)->penalties)
            if (p->timeOut == pressed)
                ++released;
        QCOMPARE(released, 1);
        // Overrides the preset as if the user had chosen another situation. B still has two minors
        // running, and an equal-strength goal must not end either of them.
        host->goalSituation = "EQ";
        goal(false);
        QCOMPARE(panel->penaltyTimersB->runningCount, 2);
        QCOMPARE(label("scoreA")->text(), QStringLiteral("2"));
    }

    void releaseKeepsTheTimeOfThePress()
    {
        open();
        panel->updateButtons();
        start();
        host->penaltyNumber = 30;
        click("PenaltyB"); // minor of 30 from 0 s to 120 s
        host->penaltyType = 1;
        host->penaltyNumber = 31;
        click("PenaltyB"); // a major: no goal ends it
        host->penaltyType = 0;
        host->penaltyNumber = 32;
        click("PenaltyB"); // waits for the minor to end
        // Two penalties of a team are served at once. The third stays in the waiting list and has
        // no start yet.
        QCOMPARE(panel->penaltyTimersB->waiting.size(), 1);
        until(110);
        // The goal dialog stays open 20 s while the clock runs: 30's minor
        // ends, 32's starts. 32 was not served at the goal: nothing ends.
        host->whileDialogOpen = [this] { seconds(20); };
        // The press is at 110 s and the dialog closes 20 s later, at 130 s.
        const float pressed = panel->getGameTime();
        goal(false);
        QCOMPARE(g->team(false)->goals.last()->situation, QStringLiteral("PP2"));
        Penalty* third = g->team(true)->penalties.at(2);
        // The first minor ended by itself at its full 120 s. Had the goal released it, 110 s would
        // stand here.
        QCOMPARE(g->team(true)->penalties.at(0)->timeOut, 120.0f);
        // -1 marks a penalty that has not ended. The third one started only after the press, so
        // the goal has no claim on it although it is running when the dialog closes.
        QCOMPARE(third->timeOut, -1.0f);
        QVERIFY(third->timeIn > pressed);
        QCOMPARE(panel->penaltyTimersB->runningCount, 2);
    }

    void wholeGame()
    {
        // The test plays one game in a single run, and the later numbers build on the earlier
        // steps. Moving a goal, a penalty or a horn changes the scores and horn counts expected
        // further down.
        open([](Settings* s) {
            s->periodBreaks = {60, 90};
            s->overtime = true;
            s->overtimeLength = 300;
            s->penaltyShots = true;
        });
        panel->updateButtons();
        QCOMPARE(storedClock(), qMakePair(QStringLiteral("1"), QStringLiteral("00:00:00")));
        start();

        // Times are cut, never rounded.
        until(59.75f);
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("00:59"));
        tick();
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("01:00"));
        QCOMPARE(board("mainTimer")->text(), QStringLiteral("01:00"));
        QCOMPARE(storedClock().second, QStringLiteral("00:01:00"));

        // A minor of B from the panel at 100 s; A scores in power play.
        until(100);
        host->penaltyNumber = 30;
        click("PenaltyB");
        Penalty* minor = host->lastPenalty;
        QCOMPARE(g->stored(minor).first, QStringLiteral("00:01:40"));
        // After one tick the minor has 119.75 s left, which is cut to 01:59.
        tick();
        QCOMPARE(board("penNrLabelB1")->text(), QStringLiteral("30"));
        QCOMPARE(board("penLabelB1")->text(), QStringLiteral("01:59"));
        // The goal at 150 s ends the minor after 50 s, so it is queued again with 00:02:30 as its
        // end.
        until(150);
        goal(false);
        QCOMPARE(g->team(false)->goals.last()->situation, QStringLiteral("PP1"));
        QCOMPARE(g->queuedTimes(minor).last(), qMakePair(QStringLiteral("00:01:40"), QStringLiteral("00:02:30")));

        // A major of A at 1100 s runs across the end of the period.
        until(1100);
        host->penaltyType = 1;
        host->penaltyNumber = 10;
        click("PenaltyA");
        Penalty* major = host->lastPenalty;
        // The field keeps its value, so it is put back for the next penalty.
        host->penaltyType = 0;
        const int hornsBefore = horns;
        until(1200);
        tick();
        QCOMPARE(horns, hornsBefore + 1);
        QCOMPARE(label("Notice")->text(), QStringLiteral("End of the period"));
        QCOMPARE(storedClock(), qMakePair(QStringLiteral("1"), QStringLiteral("00:20:00")));
        // The panel is never shown in this test, so isVisible() would be false throughout.
        // isVisibleTo() tells whether the label would be seen if the panel were.
        QVERIFY(label("ExtraTimer")->isVisibleTo(panel));
        // From 1100 s to 1200 s the Major has served 100 of its 300 s, and it stands still at 200
        // s during the break.
        QCOMPARE(panel->penaltyTimersA->running.first()->toString(), QStringLiteral("03:20"));
        // The score of a period is queued when the next one begins, not at its last second. That
        // leaves room for goals entered during the break.
        QCOMPARE(queuedPeriodScores(1), 0);
        // A goal entered in the break stands at the period's last second and
        // counts in that period, shoot-out or not.
        goal(false);
        QCOMPARE(g->team(false)->goals.last()->time, 1200.0f);

        // The break of 60 s ends by itself: horn, period 2, score of period 1.
        untilStopped();
        QCOMPARE(horns, hornsBefore + 2);
        QCOMPARE(label("period")->text(), QStringLiteral("2"));
        QCOMPARE(board("period")->text(), QStringLiteral("2"));
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("00:00"));
        QCOMPARE(queuedPeriodScores(1), 1);
        // The goal at 150 s and the one from the break together make 2:0.
        QCOMPARE(lastPeriodScore(1), qMakePair(QStringLiteral("2"), QStringLiteral("0")));
        tick();
        QCOMPARE(storedClock(), qMakePair(QStringLiteral("2"), QStringLiteral("00:00:00")));

        // The major goes on in period 2 and ends at its nominal end.
        start();
        // The penalty continues over the break without losing or gaining time: 1100 s + 300 s =
        // 1400 s, whichever tick notices it.
        until(1401);
        QCOMPARE(major->timeOut, 1400.0f);

        // A time-out of 30 s with the clock stopped, then one cancelled.
        start();
        click("TimeOut");
        QCOMPARE(label("ExtraTimer")->text(), QStringLiteral("00:30"));
        // After a quarter of a second 29.75 s are left, shown as 00:29.
        tick();
        QCOMPARE(label("ExtraTimer")->text(), QStringLiteral("00:29"));
        untilStopped();
        QVERIFY(!panel->inTimeOut);
        QVERIFY(!label("ExtraTimer")->isVisibleTo(panel));
        QCOMPARE(button("TimeOut")->text(), QStringLiteral("Time Out"));
        QVERIFY(button("StartStop")->isEnabled());
        click("TimeOut");
        seconds(5);
        click("TimeOut");
        QVERIFY(!panel->inTimeOut && !panel->countDown->running);
        QCOMPARE(horns, hornsBefore + 2); // time-outs sound nothing

        // B equalises in period 2; the second break is cut short.
        start();
        // Two goals of B make it 2:2, the tie that later leads to the overtime and the shoot-out.
        until(2000);
        goal(true);
        goal(true);
        until(2400);
        tick();
        QVERIFY(!button("StartStop")->isEnabled());
        // pass() moves the clock without firing the timer, so the count-down has not noticed the
        // time and it is the button that ends the break.
        ClockGame::pass(89500); // 0.5 s of the break left
        click("NewPeriod");
        QCOMPARE(label("period")->text(), QStringLiteral("3"));
        QVERIFY(!button("NewPeriod")->isEnabled());
        QCOMPARE(queuedPeriodScores(2), 1);

        // Tied after regulation: overtime at once, no horn of its own.
        const int hornsAtEnd = horns + 2; // the end of period 3 and of the break before it
        start();
        until(3600);
        tick();
        QCOMPARE(host->overtimes, 1);
        QCOMPARE(label("Notice")->text(), QStringLiteral("Overtime"));
        QCOMPARE(label("period")->text(), QStringLiteral("4"));
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("00:00"));
        // One of the two horns counted on is still due, and it sounds at the end of the overtime.
        QCOMPARE(horns, hornsAtEnd - 1);
        QCOMPARE(queuedPeriodScores(3), 1);

        // Still tied at 5:00 of overtime: horn and the shoot-out.
        start();
        until(3900);
        tick();
        QCOMPARE(horns, hornsAtEnd);
        QCOMPARE(host->shootOuts, 1);
        QCOMPARE(label("Notice")->text(), QStringLiteral("Penalty Shots"));
        // The labels now count shots and start from zero, while the goals of the game remain in
        // the model.
        QCOMPARE(label("scoreA")->text(), QStringLiteral("0"));
        QCOMPARE(board("scoreB")->text(), QStringLiteral("0"));
        for (int i = 0; i < 3; ++i)
            goal(false);
        goal(true);
        goal(true);
        QCOMPARE(label("scoreA")->text(), QStringLiteral("3"));
        QCOMPARE(label("scoreB")->text(), QStringLiteral("2"));
        // The four calls are the goal at 150 s, the one in the break and the two of B.
        QCOMPARE(host->goalCalls.size(), 4); // shots open no dialog

        // The main window ends the game: the winner's goal, then the end.
        host->acceptGoal = false;
        QVERIFY(!panel->penaltyShotsDecided()); // cancelled: the shoot-out goes on
        QCOMPARE(label("Notice")->text(), QStringLiteral("Penalty Shots"));
        host->acceptGoal = true;
        QVERIFY(panel->penaltyShotsDecided());
        // 3 is the preset for the goal that decides the shoot-out, the value which a goal in play
        // must not reach.
        QCOMPARE(host->goalCalls.last().situation, 3);
        QCOMPARE(g->team(false)->goals.last()->time, 3900.0f);
        // The labels read the game's score again: 2:2 plus the winner's goal is 3:2, which happens
        // to be the same as the shots.
        QCOMPARE(label("scoreA")->text(), QStringLiteral("3"));
        QCOMPARE(board("scoreA")->text(), QStringLiteral("3"));
        QCOMPARE(board("scoreB")->text(), QStringLiteral("2"));
        QVERIFY(panel->canEndGame(false));
        panel->endGame(panel->getGameTime(), true);
        QCOMPARE(label("Notice")->text(), QStringLiteral("End of the game"));
        QCOMPARE(states(), QStringLiteral("00000000"));
        // The ticks go on after the end has been shown, and they may neither queue a statement nor
        // sound the horn.
        const int queuedAtEnd = g->fixture.queued().size();
        seconds(30);
        QCOMPARE(g->fixture.queued().size(), queuedAtEnd);
        QCOMPARE(horns, hornsAtEnd);

        // The period scores add up to the score, the shoot-out goal aside.
        QCOMPARE(g->team(false)->goalsPerPeriod(g->settings), QVector<int>({2, 0, 0}));
        QCOMPARE(g->team(true)->goalsPerPeriod(g->settings), QVector<int>({0, 2, 0}));
        QVERIFY(g->team(false)->hasPenaltyShotGoal(g->settings));
    }

    void extraBreaks()
    {
        open([](Settings* s) { s->setExtraBreakInterval(300); });
        panel->updateButtons();
        start();
        host->penaltyNumber = 30;
        // The minor given at 250 s would run to 370 s, so it is still being served when the first
        // extra break comes at 300 s.
        until(250);
        click("PenaltyB");
        Penalty* minor = host->lastPenalty;
        QVector<float> stops;
        int hornsBefore = horns;
        // 5200 ticks make 1300 s, enough for the period of 1200 s and some of the break after it.
        // The clock restarts in the same round as an extra break, so the stops use up no ticks.
        for (int i = 0; i < 4 * 1300 && panel->currentPeriod == 1; ++i) {
            tick();
            // An extra break stops the clock without starting a count-down. The break after the
            // period does start one and is therefore not taken for a stop.
            if (!panel->clock->running && !panel->countDown->running) {
                stops.append(panel->clock->getTime());
                start();
            }
        }
        // Breaks at 300, 600 and 900 s; at 1200 s the period ends instead.
        QCOMPARE(stops.size(), 3);
        // The clock stops at the first tick at or after the mark. 0.3 s leaves room for one tick
        // of 0.25 s.
        for (int k = 0; k < 3; ++k)
            QVERIFY(stops.at(k) >= 300.0f * (k + 1) && stops.at(k) < 300.0f * (k + 1) + 0.3f);
        // The extra break ends the running minor, at 300 s instead of its nominal 370 s.
        QCOMPARE(minor->timeOut, stops.at(0));
        QVERIFY(panel->countDown->running); // the break after the period
        // One horn for each of the three extra breaks and one for the end of the period.
        QCOMPARE(horns, hornsBefore + 4);
    }

    void suddenDeath_data()
    {
        QTest::addColumn<bool>("clockRunning");
        QTest::newRow("clock running") << true;
        QTest::newRow("clock stopped") << false;
    }
    void suddenDeath()
    {
        QFETCH(bool, clockRunning);
        open(overtimeAndShots);
        Penalty* major = majorInOvertime();
        QCOMPARE(label("Notice")->text(), QStringLiteral("Overtime"));
        until(3790);
        // The clock is running here, so this click stops it.
        if (!clockRunning)
            start();
        const int hornsBefore = horns;
        // The dialog stays open 20 s; the game ended at the press.
        host->whileDialogOpen = [this] { seconds(20); };
        goal(true);
        QCOMPARE(label("Notice")->text(), QStringLiteral("End of the game"));
        QCOMPARE(states(), QStringLiteral("00000000"));
        QVERIFY(!panel->clock->running);
        // With the clock running, the 20 s of the dialog would have brought it to 3810 s. The
        // panel has to go back to the time of the press.
        QCOMPARE(panel->getGameTime(), 3790.0f);
        // The Major would have run to 4000 s, but the end of the game closes it at the time of the
        // goal.
        QCOMPARE(major->timeOut, 3790.0f);
        QCOMPARE(g->stored(major).second, QStringLiteral("01:03:10"));
        host->whileDialogOpen = nullptr;
        const int queued = g->fixture.queued().size();
        // 300 s would carry the clock well past the end of the overtime at 3900 s, so this shows
        // that no shoot-out, horn or write follows the end.
        seconds(300);
        QCOMPARE(horns, hornsBefore);
        QCOMPARE(storedClock(), qMakePair(QStringLiteral("4"), QStringLiteral("00:03:10")));
        QCOMPARE(g->fixture.queued().size(), queued);
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("03:10"));
    }

    // Ticks of 237 ms overrun the overtime's length: it stops at exactly its
    // length, as a period does, and so do the end of the game and the held
    // penalties; the shoot-out, when it follows, begins there.
    void overtimeStopsAtItsLength_data()
    {
        QTest::addColumn<bool>("shots");
        QTest::newRow("then the end") << false;
        QTest::newRow("then the shoot-out") << true;
    }
    void overtimeStopsAtItsLength()
    {
        QFETCH(bool, shots);
        // The shared settings come first and the row's value after them, or they would overwrite
        // it.
        open([shots](Settings* s) {
            overtimeAndShots(s);
            s->penaltyShots = shots;
        });
        Penalty* major = majorInOvertime();
        QVERIFY(major);
        // From 3700 s, 844 ticks of 0.237 s make 200.028 s, so the last one would land 0.028 s
        // past the end. QCOMPARE on floats allows about 0.039 s at 3900 s and would let that pass,
        // hence the plain comparison below.
        for (int i = 0; i < 2000 && panel->clock->running; ++i)
            tick(237);
        QVERIFY(!panel->clock->running);
        // Exactly: a float compare forgives the overrun.
        QVERIFY2(panel->getGameTime() == 3900.0f, qPrintable(QString::number(double(panel->getGameTime()), 'f', 3)));
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("05:00"));
        QCOMPARE(storedClock(), qMakePair(QStringLiteral("4"), QStringLiteral("00:05:00")));
        QCOMPARE(panel->inPenaltyShots, shots);
        // A shoot-out does not end the running penalties, while the end of the game does. The flag
        // decides which of the two is expected.
        if (shots) {
            // Still held, with the 100 s it has left at the overtime's end.
            QCOMPARE(major->timeOut, -1.0f);
            QCOMPARE(panel->penaltyTimersA->running.size(), 1);
            // The Major ends nominally at 4000 s, and 100 s of it remain at 3900 s. The small
            // tolerance is for float arithmetic and is far below the overrun of 0.028 s.
            const float left = panel->penaltyTimersA->running.first()->getTime();
            QVERIFY2(qAbs(left - 100.0f) < 0.002f, qPrintable(QString::number(double(left), 'f', 3)));
        } else {
            QCOMPARE(label("Notice")->text(), QStringLiteral("End of the game"));
            QVERIFY2(major->timeOut == 3900.0f, qPrintable(QString::number(double(major->timeOut), 'f', 3)));
            QCOMPARE(g->stored(major).second, QStringLiteral("01:05:00"));
        }
    }

    void overtimeGoalWhileTheShootOutBegins()
    {
        open(overtimeAndShots);
        panel->updateButtons();
        playRegulation({{600, false}, {1800, true}});
        start();
        // One second before the end: five seconds with the dialog open are enough to cross it.
        until(3899);
        // The dialog stays open across the end of the overtime: the tick
        // begins the shoot-out meanwhile, but the goal fell before.
        host->whileDialogOpen = [this] { seconds(5); };
        goal(true);
        // The shoot-out really began while the dialog was open. The second overtime call comes
        // from taking it back, as a game without such a goal counts one.
        QCOMPARE(host->shootOuts, 1);
        QCOMPARE(host->overtimes, 2);
        QVERIFY(!panel->inPenaltyShots);
        QCOMPARE(label("Notice")->text(), QStringLiteral("End of the game"));
        QCOMPARE(label("scoreB")->text(), QStringLiteral("2"));
        QCOMPARE(board("scoreA")->text(), QStringLiteral("1"));
        // The clock returns from 3900 s to the time of the press.
        QCOMPARE(panel->getGameTime(), 3899.0f);
        // With no shoot-out going on, nothing is left to decide and the answer is true.
        QVERIFY(panel->penaltyShotsDecided());
        QCOMPARE(states(), QStringLiteral("00000000"));
    }

    void endShownStopsBreaksAndTimeOuts()
    {
        open();
        panel->updateButtons();
        start();
        until(1200);
        // The break is running now, with a count-down that would otherwise lead to period 2.
        tick();
        // An unfinished end during the break.
        panel->endGame(panel->getGameTime(), false);
        const int hornsBefore = horns;
        const int queued = g->fixture.queued().size();
        // The count-down must have been stopped with the end, or it would run off here, sound the
        // horn and begin period 2.
        seconds(1000);
        QCOMPARE(panel->currentPeriod, 1);
        QCOMPARE(horns, hornsBefore);
        QCOMPARE(g->fixture.queued().size(), queued);
        QCOMPARE(states(), QStringLiteral("00000000"));
        QVERIFY(!label("ExtraTimer")->isVisibleTo(panel));

        // A time-out running at the end.
        panel->removeGame();
        open();
        panel->updateButtons();
        click("TimeOut");
        panel->endGame(panel->getGameTime(), false);
        // Longer than the 30 s of a time-out. The end of an ordinary time-out enables the start
        // button again, which must not happen once the end is shown.
        seconds(40);
        QVERIFY(!button("StartStop")->isEnabled());
        QCOMPARE(button("TimeOut")->text(), QStringLiteral("Time Out"));
        QVERIFY(!panel->inTimeOut);
    }

    void reload_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("period");
        QTest::addColumn<bool>("tied");
        QTest::addColumn<int>("shownPeriod");
        QTest::addColumn<QString>("shownClock");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("overtimes");
        QTest::addColumn<int>("shootOuts");
        QTest::newRow("mid period") << "00:05:00" << 2 << true << 2 << "05:00" << "" << 0 << 0;
        // The period is over but its end has not been played, so the clock waits at 20:00 without
        // a notice. The second part of the test goes on from there.
        QTest::newRow("closed in the first break") << "00:20:00" << 1 << true << 1 << "20:00" << "" << 0 << 0;
        // Period 3 at 20:00 is 3600 s, the end of regulation. A tie moves the panel on to period 4
        // at 00:00, and a decided game in the next row stays where it is and shows its end.
        QTest::newRow("tied at the end of regulation") << "00:20:00" << 3 << true << 4 << "00:00" << "Overtime" << 1 << 0;
        QTest::newRow("decided at the end of regulation") << "00:20:00" << 3 << false << 3 << "20:00"
                                                          << "End of the game" << 0 << 0;
        QTest::newRow("in overtime, tied") << "00:02:00" << 4 << true << 4 << "02:00" << "Overtime" << 1 << 0;
        QTest::newRow("in overtime, decided") << "00:02:00" << 4 << false << 4 << "02:00" << "End of the game" << 0 << 0;
        // 5:00 in period 4 is the full length of the overtime, so the panel goes straight to the
        // shoot-out and the overtime is not announced again.
        QTest::newRow("overtime played out") << "00:05:00" << 4 << true << 4 << "05:00" << "Penalty Shots" << 0 << 1;
        // A period the game cannot have discards the time as well, and the panel begins at period
        // 1 with 00:00.
        QTest::newRow("period out of range") << "00:05:00" << 9 << true << 1 << "00:00" << "" << 0 << 0;
        // Here the period is usable and is kept. Only the time falls back to zero.
        QTest::newRow("unreadable time") << "xx" << 2 << true << 2 << "00:00" << "" << 0 << 0;
    }
    void reload()
    {
        QFETCH(QString, time);
        QFETCH(int, period);
        QFETCH(bool, tied);
        QFETCH(int, shownPeriod);
        QFETCH(QString, shownClock);
        QFETCH(QString, notice);
        QFETCH(int, overtimes);
        QFETCH(int, shootOuts);
        // The goal is added before open(), because setGame() chooses between overtime, shoot-out
        // and end by the score it finds.
        if (!tied)
            g->game->addGoal(new Goal("EQ", 100, g->team(false)->players.first(), nullptr, nullptr), false);
        const int hornsBefore = horns;
        open(overtimeAndShots, time, period);
        QCOMPARE(panel->currentPeriod, shownPeriod);
        QCOMPARE(label("mainTimer")->text(), shownClock);
        QCOMPARE(label("Notice")->text(), notice);
        QCOMPARE(host->overtimes, overtimes);
        QCOMPARE(host->shootOuts, shootOuts);
        // Restoring a clock must not sound the horn, even when it stands at the end of a period.
        QCOMPARE(horns, hornsBefore);
        QVERIFY(!panel->clock->running);
        QCOMPARE(panel->penaltyTimersA->gameTime(), panel->getGameTime());
        if (QTest::currentDataTag() == QByteArray("tied at the end of regulation")) {
            // The overtime is played, not skipped.
            panel->updateButtons();
            // From here the overtime has to run its whole 300 s before the shoot-out begins.
            start();
            until(3800);
            QCOMPARE(label("Notice")->text(), QStringLiteral("Overtime"));
            until(3900);
            tick();
            QCOMPARE(host->shootOuts, 1);
        }
        if (QTest::currentDataTag() == QByteArray("closed in the first break")) {
            panel->updateButtons();
            // The restored clock is already at the length of the period, so the first tick after
            // the start ends it, with its horn.
            start();
            tick();
            QCOMPARE(label("Notice")->text(), QStringLiteral("End of the period"));
            QCOMPARE(horns, hornsBefore + 1);
        }
    }

    void reloadCountsTakenExtraBreaks()
    {
        open([](Settings* s) { s->setExtraBreakInterval(300); }, "00:05:00", 2);
        // The stored time is 300 s into period 2, which means the break at 300 s has been taken.
        // The count of 2 stands for the next one, at 2 x 300 = 600 s.
        QCOMPARE(panel->extraBreakCount, 2);
        panel->updateButtons();
        start();
        // 599 s into the period the clock still runs, and at 600 s it stops. A wrong count would
        // stop it too early or not at all.
        until(1200 + 599);
        QVERIFY(panel->clock->running);
        until(1200 + 600);
        QVERIFY(!panel->clock->running);
    }

    void missingBreakIsZero()
    {
        // With an empty list the break has no length. It must still pass through the usual steps
        // instead of reading beyond the list.
        open([](Settings* s) { s->periodBreaks.clear(); });
        panel->updateButtons();
        start();
        const int hornsBefore = horns;
        until(1200);
        QCOMPARE(horns, hornsBefore + 1);
        // The count-down of zero seconds is started all the same, and the next tick ends it with
        // its own horn and begins period 2.
        QVERIFY(panel->countDown->running);
        tick();
        QCOMPARE(horns, hornsBefore + 2);
        QCOMPARE(panel->currentPeriod, 2);
    }

    // Ticks come late by up to 13 ms and the clock is stopped and started
    // at random: the tabs' game time stays the panel's at every tick (tick()
    // checks it), and each run-out penalty ran exactly its length.
    void jitteredGame()
    {
        open([](Settings* s) { s->periodBreaks = {30, 30}; });
        panel->updateButtons();
        // A fixed seed gives the same ticks, stops and penalties in each run, so a failure can be
        // repeated.
        QRandomGenerator random(20241005);
        start();
        int issued = 0;
        // Keeps the largest deviation of the whole game and is checked once at the end. A minor of
        // 120 s started at 1000 s must have 90 s left at 1030 s, and the distance from that is
        // what is measured.
        float worst = 0;
        for (;;) {
            // bounded(14) gives 0 to 13, so the tick lasts 237 to 250 ms.
            tick(237 + int(random.bounded(14)));
            // Every running penalty has served exactly the game time since
            // its start.
            for (const PenaltyTimerTab* tab : {panel->penaltyTimersA, panel->penaltyTimersB})
                for (PenaltyTimer* t : tab->running)
                    worst = qMax(worst, qAbs(t->getTime() - (t->penalty->duration
                                                              - (panel->getGameTime() - t->penalty->timeIn))));
            if (panel->currentPeriod == 3 && !panel->clock->running && panel->getGameTime() >= 3600)
                break;
            // During a break only the ticks are needed. The buttons for clock and penalties come
            // into play again when it is over.
            if (panel->countDown->running)
                continue;
            if (!panel->clock->running) {
                start();
                continue;
            }
            // In about one of 40 ticks the clock is stopped for one tick and started again. Time
            // passing in between must not count for the game or for the penalties.
            if (random.bounded(40) == 0) {
                start();
                tick(237 + int(random.bounded(14)));
                start();
            }
            if (random.bounded(200) == 0 && issued < 40) {
                // Odd counts go to A with numbers from 10, even ones to B from 30: the count 3
                // gives A's 13, and 4 gives B's 34.
                host->penaltyNumber = (issued % 2 ? 10 : 30) + issued % 5;
                click(issued % 2 ? "PenaltyA" : "PenaltyB");
                ++issued;
            }
        }
        // Makes sure that the random choices gave enough penalties for the checks to mean
        // something.
        QVERIFY(issued > 10);
        QVERIFY2(worst < 0.002f, qPrintable(QString::number(worst)));
        // No goal falls in this game, so a penalty that has ended ran out by itself. Those not
        // ended by 3600 s still have -1 as their end and are left out.
        for (bool b : {false, true})
            for (const Penalty* p : g->team(b)->penalties)
                if (p->timeOut >= 0)
                    QCOMPARE(p->timeOut - p->timeIn, p->duration);
    }

    void failedStoresNeverStopTheGame()
    {
        open();
        panel->updateButtons();
        start();
        until(100);
        click("PenaltyB");
        // From here on the game file is closed while a minor is running, so its end at 220 s can
        // no longer be written. The game in memory has to go on regardless.
        g->closeFile();
        host->penaltyType = -1; // no dialog can store a penalty any more
        until(1200);
        tick();
        QCOMPARE(label("Notice")->text(), QStringLiteral("End of the period"));
        untilStopped();
        QCOMPARE(panel->currentPeriod, 2);
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("00:00"));
        // A penalty that reaches the timers now still runs and ends.
        auto* p = new Penalty(0, 1200, g->member(true, 31), 120, "X", "", false);
        // The penalty goes to the model and the timers by hand, past the dialog and its storing.
        g->game->addPenalty(p, true);
        panel->penaltyTimersB->createTimer(p);
        start();
        until(1321);
        QCOMPARE(p->timeIn, 1200.0f);
        QCOMPARE(p->timeOut, 1320.0f);
        QVERIFY(panel->penaltyTimersB->running.isEmpty());
        // The minor given at 100 s ended after its 120 s, although the file was already closed
        // then.
        QCOMPARE(g->team(true)->penalties.first()->timeOut, 220.0f);
    }

    void scoreboardShowsTwoPenaltiesPerSide()
    {
        open();
        panel->updateButtons();
        start();
        panel->penaltyTimersA->createTimer(g->penalty(false, 2, 10, 0, true)); // start-now: never shown
        tick();
        // The penalty is in the tab, but neither row of the board appears. The rows stay free for
        // the two penalties that follow.
        QVERIFY(!board("penLabelA1")->isVisibleTo(panel->scoreboard));
        QVERIFY(!board("penNrLabelA2")->isVisibleTo(panel->scoreboard));
        panel->penaltyTimersA->createTimer(g->penalty(false, 0, 11, 0));
        seconds(10);
        panel->penaltyTimersA->createTimer(g->penalty(false, 1, 12, 10));
        tick();
        // The earlier of the two has the first row. About ten seconds of its 120 are over, so it
        // shows 01:49.
        QCOMPARE(board("penNrLabelA1")->text(), QStringLiteral("11"));
        QCOMPARE(board("penLabelA1")->text(), QStringLiteral("01:49"));
        QCOMPARE(board("penNrLabelA2")->text(), QStringLiteral("12"));
        QCOMPARE(board("penLabelA2")->text(), QStringLiteral("04:59"));
        QVERIFY(board("penLabelA2")->isVisibleTo(panel->scoreboard));
        // Index 1 is the minor of number 11, because the hidden penalty was added first.
        Penalty* edited = g->team(false)->penalties.at(1);
        edited->player = g->member(false, 14);
        // Changing the penalty does not reach the board by itself. The timer takes the new player
        // over here, and the next tick draws it.
        panel->penaltyTimersA->updateTimer(edited);
        tick();
        QCOMPARE(board("penNrLabelA1")->text(), QStringLiteral("14"));
        // The minor is over at 120 s, so the remaining penalty moves up to the first row and the
        // second one disappears.
        until(121);
        QCOMPARE(board("penNrLabelA1")->text(), QStringLiteral("12"));
        QVERIFY(!board("penLabelA2")->isVisibleTo(panel->scoreboard));
        QVERIFY(!board("penLabelB1")->isVisibleTo(panel->scoreboard));
    }

    void teamNamesLogosAndClosing()
    {
        open();
        host->homeName = "Lions";
        host->visitingName = "Bears";
        const QString logo = folder->filePath("logo.png");
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(logo));
        host->homeLogoPath = logo;
        // This file is never written. A logo that cannot be read has to leave an empty pixmap
        // instead of stopping the update.
        host->visitingLogoPath = folder->filePath("missing.png");
        // The panel fetches names and logo paths from the host, so the host's fields are filled
        // before this call.
        panel->updateTeamNames();
        QCOMPARE(label("teamA")->text(), QStringLiteral("Lions"));
        QCOMPARE(label("teamB2")->text(), QStringLiteral("Bears"));
        QCOMPARE(board("teamA")->text(), QStringLiteral("Lions"));
        QVERIFY(!board("logoA")->pixmap(Qt::ReturnByValue).isNull());
        QVERIFY(board("logoB")->pixmap(Qt::ReturnByValue).isNull());

        // Closing the scoreboard tells the main window; closing the panel
        // closes a shown scoreboard.
        QSignalSpy closing(panel->scoreboard, &Scoreboard::closing);
        panel->scoreboard->show();
        panel->show();
        panel->close();
        // Closing the panel closes the scoreboard with it, and the host hears of that exactly
        // once.
        QCOMPARE(closing.count(), 1);
        QCOMPARE(host->hides, 1);
        QVERIFY(!panel->scoreboard->isVisible());
    }

    void secondGameStartsClean()
    {
        open();
        panel->updateButtons();
        start();
        host->penaltyType = 4; // a match penalty: its local Major runs
        click("PenaltyB");
        host->penaltyType = 0;
        click("PenaltyB");
        click("PenaltyB");
        click("PenaltyB");
        // One timer for the match penalty and three for the minors. As two are served at once,
        // some of them are waiting, and removeGame() has to clear both lists.
        QCOMPARE(panel->penaltyTimersB->penalties.size(), 4);
        panel->removeGame();
        QVERIFY(panel->penaltyTimersB->penalties.isEmpty());
        // The tab must let go of the clock too, so that nothing of the removed game is used until
        // the next one is set.
        QVERIFY(!panel->penaltyTimersB->clock);
        open();
        QCOMPARE(label("mainTimer")->text(), QStringLiteral("00:00"));
        QCOMPARE(panel->currentPeriod, 1);
        QVERIFY(panel->penaltyTimersB->penalties.isEmpty());
    }

    void screenshotsInPlay()
    {
        open();
        panel->updateTeamNames();
        panel->updateButtons();
        start();
        until(300);
        goal(false);
        // Two penalties of B and one of A fill rows on both sides of the scoreboard, so that the
        // pictures show a game in play.
        for (int nr : {30, 31}) {
            host->penaltyNumber = nr;
            click("PenaltyB");
            seconds(15);
        }
        host->penaltyNumber = 10;
        click("PenaltyA");
        seconds(20);
        // Only checks that a picture was made. What it looks like is not compared.
        QVERIFY(!Screenshot::grab(panel, "controlpanel").isEmpty());
        QVERIFY(!Screenshot::grab(panel->scoreboard, "scoreboard").isEmpty());
    }
};

// Creates the application object that widgets need and runs the private slots as tests. The moc
// file is included below because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(ControlpanelTest)
#include "tst_controlpanel.moc"
