#include "clockgame.h"
#include "penaltytimer.h"
#include "penaltytimertab.h"
#include "penatlytimertablewidget.h"
#include "timer.h"

#include <QSignalSpy>
#include <QtTest>

// The penalty timers of one team, without the control panel: the tab runs on
// a clock of its own that the test starts, stops and moves.
class PenaltyTimersTest : public QObject
{
    Q_OBJECT

    ClockGame* g = nullptr;
    Timer* clock = nullptr;
    PenaltyTimerTab* tab = nullptr;

    void makeTab(bool teamB = true)
    {
        delete tab;
        tab = new PenaltyTimerTab(teamB ? 1 : 0, nullptr);
        tab->settings = g->settings;
        tab->gameHandler = g->fixture.handler;
        tab->clock = clock;
        tab->runningLimit = g->settings->maxRunningPenalties;
    }

    void run()
    {
        clock->start();
        tab->startAll();
    }

    void stop()
    {
        clock->stop();
        tab->stopAll();
    }

    // Moves the game on by whole ticks of 250 ms, checking after each one
    // that the held penalties are exactly those of the two pages.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            ClockGame::pass(250);
            tab->updateTimers();
            checkPages();
        }
    }
    void seconds(float s) { ticks(int(s * 4)); }

    void checkPages()
    {
        QCOMPARE(tab->penalties.size(), tab->running.size() + tab->waiting.size());
        for (int i = 0; i < tab->running.size(); ++i)
            QCOMPARE(tab->running.at(i)->penalty, tab->penalties.at(i));
        for (int j = 0; j < tab->waiting.size(); ++j)
            QCOMPARE(tab->waiting.at(j)->penalty, tab->penalties.at(tab->running.size() + j));
        int counted = 0;
        for (const PenaltyTimer* t : qAsConst(tab->running))
            counted += t->waiting ? 1 : 0;
        QCOMPARE(tab->runningCount, counted);
    }

    QStringList runNumbers() const
    {
        QStringList result;
        for (const PenaltyTimer* t : tab->running)
            result << QString::number(t->playerNumber);
        return result;
    }
    QStringList waitNumbers() const
    {
        QStringList result;
        for (const PenaltyTimer* t : tab->waiting)
            result << QString::number(t->playerNumber);
        return result;
    }

private slots:
    void initTestCase() { qRegisterMetaType<Penalty*>("Penalty*"); }

    void init()
    {
        g = new ClockGame();
        clock = new Timer();
        makeTab();
    }

    void cleanup()
    {
        delete tab;
        tab = nullptr;
        delete clock;
        delete g;
    }

    void tableSortsTimersAndPenaltiesTogether()
    {
        QVector<Penalty*> penalties;
        QVector<PenaltyTimer*> timers;
        PenatlyTimerTableWidget table(&penalties, &timers);
        QCOMPARE(table.selectionMode(), QAbstractItemView::NoSelection);
        QCOMPARE(table.minimumWidth(), 109);
        QCOMPARE(table.maximumWidth(), 109);
        table.addTimer(nullptr);
        QCOMPARE(table.rowCount(), 0);
        const float lengths[] = {90, 120, 45, 6000, 5999};
        Penalty* byLength[5];
        for (int i = 0; i < 5; ++i) {
            byLength[i] = g->penalty(true, 0, 30 + (i % 5), 0);
            byLength[i]->duration = lengths[i];
            penalties.append(byLength[i]);
            table.addTimer(new PenaltyTimer(byLength[i]));
        }
        table.sortRows(0, table.rowCount());
        QStringList texts;
        for (int r = 0; r < table.rowCount(); ++r)
            texts << table.item(r, 1)->text();
        // Text order: three-digit minutes come before "99:59".
        QCOMPARE(texts, QStringList({"00:45", "01:30", "02:00", "100:00", "99:59"}));
        for (int r = 0; r < timers.size(); ++r)
            QCOMPARE(timers.at(r)->penalty, penalties.at(r));
        QCOMPARE(penalties.at(0), byLength[2]);

        PenaltyTimer* kept = timers.at(0);
        table.removeTimer(0, false);
        QCOMPARE(table.rowCount(), 4);
        QCOMPARE(kept->penalty, byLength[2]); // still alive (ASan would say otherwise)
        delete kept;
        table.setNr(0, 77);
        QCOMPARE(timers.at(0)->playerNumber, 77);
        QCOMPARE(table.item(0, 0)->text(), QStringLiteral("77"));
        QCOMPARE(penalties.size(), 5); // the table never drops penalties
    }

    void thirdMinorWaitsAndStartsAtTheRunOut()
    {
        run();
        seconds(10);
        Penalty* a = g->penalty(true, 0, 30, 10);
        Penalty* b = g->penalty(true, 0, 31, 10);
        seconds(5);
        Penalty* c = g->penalty(true, 0, 32, 15);
        QSignalSpy announced(tab, &PenaltyTimerTab::updatePenalty);
        tab->createTimer(a);
        tab->createTimer(b);
        tab->createTimer(c);
        checkPages();
        QCOMPARE(runNumbers(), QStringList({"30", "31"}));
        QCOMPARE(waitNumbers(), QStringList({"32"}));
        QCOMPARE(tab->runningCount, 2);
        QCOMPARE(announced.count(), 2);
        QCOMPARE(g->stored(a), qMakePair(QStringLiteral("00:00:15"), GameFixture::null()));
        QCOMPARE(g->stored(c).first, GameFixture::null());

        // Two minutes after their start both end at their nominal time and
        // the waiting one starts at the tick that saw them end.
        seconds(120);
        ticks(1);
        QCOMPARE(runNumbers(), QStringList({"32"}));
        QCOMPARE(a->timeOut, 135.0f);
        QCOMPARE(b->timeOut, 135.0f);
        QCOMPARE(c->timeIn, 135.25f);
        QCOMPARE(g->stored(a), qMakePair(QStringLiteral("00:00:15"), QStringLiteral("00:02:15")));
        QCOMPARE(g->queuedTimes(a),
                 (QVector<QPair<QString, QString>>{{"00:00:15", GameFixture::null()}, {"00:00:15", "00:02:15"}}));
        QCOMPARE(g->queuedTimes(c), (QVector<QPair<QString, QString>>{{"00:02:15", GameFixture::null()}}));
        QCOMPARE(tab->servingNumbers, QVector<int>({32}));
    }

    void timerAtZeroEndsAtTheFirstTickBelow()
    {
        run();
        Penalty* p = g->penalty(true, 0, 30, 0);
        tab->createTimer(p);
        seconds(120);
        QCOMPARE(runNumbers(), QStringList({"30"}));
        QCOMPARE(tab->pageTables.at(0)->item(0, 1)->text(), QStringLiteral("00:00"));
        ticks(1);
        QVERIFY(tab->running.isEmpty());
        QCOMPARE(p->timeOut, 120.0f);
        QCOMPARE(tab->runningCount, 0);
        QVERIFY(tab->servingNumbers.isEmpty());
    }

    void penaltiesWithoutTimer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("localOnly");
        QTest::newRow("game misconduct") << int(Penalty::GameMisconduct) << false << false;
        QTest::newRow("match penalty") << int(Penalty::MatchPenalty) << false << false;
        QTest::newRow("ended minor") << int(Penalty::Minor) << true << false;
        // Handed over by the penalty tab of a game opened again: freed here.
        QTest::newRow("ended companion") << int(Penalty::MatchPenalty) << true << true;
    }
    void penaltiesWithoutTimer()
    {
        QFETCH(int, type);
        QFETCH(bool, ended);
        QFETCH(bool, localOnly);
        Penalty* p = g->penalty(true, type, 30, 0, type >= 2);
        if (localOnly)
            p = g->companion(true, p);
        if (ended)
            p->timeOut = 100;
        QSignalSpy announced(tab, &PenaltyTimerTab::updatePenalty);
        tab->createTimer(p);
        QVERIFY(tab->penalties.isEmpty());
        QVERIFY(tab->running.isEmpty() && tab->waiting.isEmpty());
        QCOMPARE(announced.count(), 0);
    }

    void sameNumberBlocks_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<bool>("secondWaits");
        QTest::newRow("minor after minor") << 0 << 0 << true;
        QTest::newRow("major after minor") << 0 << 1 << true;
        QTest::newRow("misconduct after minor") << 0 << 2 << true;
        QTest::newRow("minor after misconduct") << 2 << 0 << false;
        QTest::newRow("minor after major") << 1 << 0 << true;
    }
    void sameNumberBlocks()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(bool, secondWaits);
        run();
        Penalty* a = g->penalty(true, first, 30, 0, first == 2);
        Penalty* b = g->penalty(true, second, 30, 0, second == 2);
        tab->createTimer(a);
        tab->createTimer(b);
        checkPages();
        QCOMPARE(tab->waiting.size(), secondWaits ? 1 : 0);
        if (secondWaits) {
            // Only the end of the first lets the second run.
            seconds(a->duration);
            ticks(1);
            QCOMPARE(tab->waiting.size(), 0);
            QCOMPARE(tab->running.last()->penalty, b);
            // A start-now penalty counts its wait as served.
            QCOMPARE(b->timeIn, b->startNow ? 0.0f : a->duration + 0.25f);
        }
    }

    void queueIsStrict()
    {
        run();
        Penalty* a = g->penalty(true, 0, 30, 0);
        Penalty* blocked = g->penalty(true, 0, 30, 0);
        Penalty* later = g->penalty(true, 0, 31, 0);
        Penalty* misconduct = g->penalty(true, 2, 32, 0, true);
        for (Penalty* p : {a, blocked, later, misconduct})
            tab->createTimer(p);
        checkPages();
        // 31 could run (one place left) but stands behind 30's second minor;
        // the misconduct is not in the queue.
        QCOMPARE(runNumbers(), QStringList({"30", "32"}));
        QCOMPARE(waitNumbers(), QStringList({"30", "31"}));
        QCOMPARE(tab->runningCount, 1);
        seconds(120);
        ticks(1);
        QCOMPARE(waitNumbers(), QStringList());
        QCOMPARE(tab->runningCount, 2);
    }

    void startNowAndTypedStarts()
    {
        run();
        seconds(100);
        // Given at 60 s as start-now: runs with what is left, never counts.
        Penalty* now = g->penalty(true, 0, 30, 60, true);
        // Typed with its own start at 90 s: runs outside queue and limit.
        Penalty* typed1 = g->penalty(true, 0, 31, 90, false, 90);
        Penalty* typed2 = g->penalty(true, 0, 32, 90, false, 90);
        Penalty* typed3 = g->penalty(true, 0, 33, 90, false, 90);
        for (Penalty* p : {now, typed1, typed2, typed3})
            tab->createTimer(p);
        checkPages();
        QCOMPARE(tab->running.size(), 4);
        QCOMPARE(tab->runningCount, 3);
        for (const PenaltyTimer* t : tab->running) {
            const float expected = t->penalty == now ? 80.0f : 110.0f;
            QCOMPARE(t->length, expected);
        }
        QCOMPARE(now->timeIn, 60.0f);
        // A goal releases a counted minor, never the start-now one.
        tab->releaseTimer(101);
        QCOMPARE(now->timeOut, -1.0f);
        QCOMPARE(tab->runningCount, 2);
    }

    // Penalties whose own time lies ahead of the clock wait for it on the
    // Wait page and keep no place in the queue: one given now starts past
    // them. At its time a typed one starts outside queue and limit, as if
    // typed in then, with the stored start kept; one without a start of its
    // own joins the queue then. A waiting one can go again before its time.
    void nothingStartsBeforeItsTime()
    {
        run();
        seconds(10);
        Penalty* typed = g->penalty(true, 0, 30, 60, false, 60);
        Penalty* misconduct = g->penalty(true, 2, 31, 40, true);
        Penalty* companion = g->companion(true, g->penalty(true, 4, 32, 50, true));
        Penalty* dropped = g->penalty(true, 0, 33, 70, false, 70);
        Penalty* now = g->penalty(true, 0, 34, 10);
        for (Penalty* p : {typed, misconduct, companion, dropped, now})
            tab->createTimer(p);
        checkPages();
        QCOMPARE(runNumbers(), QStringList{"34"});
        QCOMPARE(waitNumbers(), (QStringList{"30", "31", "32", "33"}));
        tab->deleteTimer(new Penalty(*dropped));
        checkPages();
        QCOMPARE(waitNumbers(), (QStringList{"30", "31", "32"}));

        seconds(30); // 40 s
        QCOMPARE(runNumbers(), (QStringList{"34", "31"}));
        QCOMPARE(misconduct->timeIn, 40.0f);
        seconds(10); // 50 s: two may run, the companion joins the minor
        QCOMPARE(waitNumbers(), QStringList{"30"});
        QCOMPARE(companion->timeIn, 50.0f);
        QCOMPARE(tab->runningCount, 2);
        seconds(10); // 60 s: the typed minor runs beside them, outside the limit
        QCOMPARE(waitNumbers(), QStringList());
        QCOMPARE(tab->runningCount, 3);
        QCOMPARE(typed->timeIn, 60.0f);
        QCOMPARE(g->stored(typed).first, QStringLiteral("00:01:00"));
        seconds(121);
        QCOMPARE(typed->timeOut, 180.0f);
        QCOMPARE(g->stored(typed), qMakePair(QStringLiteral("00:01:00"), QStringLiteral("00:03:00")));
        QCOMPARE(g->stored(dropped).first, QStringLiteral("00:01:10"));
    }

    // An extra break or the end of the game ends what the tab holds, but not
    // a penalty whose own time is still ahead: it stays as typed, nothing of
    // it is stored or announced, and it waits on for that time.
    void resetLeavesAPenaltyAheadOfItsTime()
    {
        run();
        seconds(10);
        Penalty* running = g->penalty(true, 0, 30, 10);
        Penalty* typed = g->penalty(true, 0, 31, 60, false, 60);
        Penalty* given = g->penalty(true, 0, 32, 70);
        Penalty* companion = g->companion(true, g->penalty(true, 4, 33, 80, true));
        Penalty* atTheBreak = g->penalty(true, 0, 34, 30, false, 30);
        for (Penalty* p : {running, typed, given, companion, atTheBreak})
            tab->createTimer(p);
        seconds(20); // 30 s: 34 has just started at its own time
        stop();
        const int queuedBefore = g->fixture.queued().size();
        QSignalSpy announced(tab, &PenaltyTimerTab::updatePenalty);
        tab->reset(30);
        checkPages();
        QCOMPARE(announced.count(), 2);
        QCOMPARE(g->fixture.queued().size(), queuedBefore + 2);
        QCOMPARE(running->timeOut, 30.0f);
        QCOMPARE(atTheBreak->timeOut, 30.0f);
        for (Penalty* p : {typed, given, companion})
            QCOMPARE(p->timeOut, -1.0f);
        QCOMPARE(g->stored(typed), qMakePair(QStringLiteral("00:01:00"), GameFixture::null()));
        QCOMPARE(g->stored(given), qMakePair(GameFixture::null(), GameFixture::null()));
        QCOMPARE(runNumbers(), QStringList());
        QCOMPARE(waitNumbers(), (QStringList{"31", "32", "33"}));

        run();
        seconds(50); // 80 s: the companion waits behind the limit of two
        QCOMPARE(runNumbers(), (QStringList{"31", "32"}));
        QCOMPARE(waitNumbers(), QStringList{"33"});
        QCOMPARE(typed->timeIn, 60.0f);
        QCOMPARE(given->timeIn, 70.0f);
        stop();
        tab->reset(80);
        QCOMPARE(g->stored(typed), qMakePair(QStringLiteral("00:01:00"), QStringLiteral("00:01:20")));
        QVERIFY(tab->penalties.isEmpty());
    }

    void inlineLimitRisesAtTheThreshold()
    {
        delete g;
        g = new ClockGame(Settings::Inline);
        makeTab();
        QCOMPARE(tab->runningLimit, 1);
        tab->periodStart = 2400;
        clock->setTime(1000); // game time 3400
        run();
        Penalty* a = g->penalty(true, 0, 30, 3400);
        Penalty* b = g->penalty(true, 0, 31, 3400);
        tab->createTimer(a);
        tab->createTimer(b);
        QCOMPARE(waitNumbers(), QStringList({"31"}));
        // 3480 s: the limit rises, but only when a penalty is looked at.
        seconds(80);
        QCOMPARE(tab->gameTime(), 3480.0f);
        QCOMPARE(waitNumbers(), QStringList({"31"}));
        Penalty* c = g->penalty(true, 0, 32, 3480);
        tab->createTimer(c);
        QCOMPARE(tab->runningLimit, 2);
        QCOMPARE(g->settings->maxRunningPenalties, 2);
        QCOMPARE(runNumbers().size(), 2);
        QCOMPARE(b->timeIn, 3480.0f);
        QCOMPARE(waitNumbers(), QStringList({"32"}));
    }

    void powerPlayGoalRelease()
    {
        run();
        Penalty* major = g->penalty(true, 1, 30, 0);
        tab->createTimer(major);
        seconds(10);
        tab->releaseTimer(10); // only a major runs
        QCOMPARE(tab->running.size(), 1);
        Penalty* first = g->penalty(true, 0, 31, 10);
        tab->createTimer(first);
        seconds(20);
        Penalty* second = g->penalty(true, 0, 32, 30);
        tab->createTimer(second); // waits: two already run
        QCOMPARE(waitNumbers(), QStringList({"32"}));
        // The goal falls at 40 s, but the dialog closes at 140 s: the minor
        // of 31 ran out at 130 s and 32 started then. Only 31 was served at
        // the goal, and it has already ended: nothing is released.
        seconds(100);
        ticks(1);
        QCOMPARE(second->timeIn, 130.25f);
        tab->releaseTimer(40);
        QCOMPARE(second->timeOut, -1.0f);
        QCOMPARE(first->timeOut, 130.0f);
        // A goal now releases the running minor at the goal's time.
        tab->releaseTimer(141);
        QCOMPARE(second->timeOut, 141.0f);
        QCOMPARE(g->stored(second).second, QStringLiteral("00:02:21"));
        QCOMPARE(major->timeOut, -1.0f);
        checkPages();
    }

    void resetEndsOrForgets()
    {
        run();
        Penalty* a = g->penalty(true, 0, 30, 0);
        Penalty* b = g->penalty(true, 0, 31, 0);
        Penalty* waitingOne = g->penalty(true, 0, 32, 0);
        Penalty* match = g->penalty(true, 4, 33, 0, true);
        Penalty* major = g->companion(true, match);
        for (Penalty* p : {a, b, waitingOne, major})
            tab->createTimer(p);
        QCOMPARE(tab->penalties.size(), 4);
        const int queuedBefore = g->fixture.queued().size();
        tab->reset(-1);
        QCOMPARE(g->fixture.queued().size(), queuedBefore);
        QVERIFY(tab->penalties.isEmpty());
        QCOMPARE(a->timeOut, -1.0f);
        // The companion went with the reset (LSan checks it is freed).

        Penalty* major2 = g->companion(true, match);
        for (Penalty* p : {a, b, waitingOne, major2})
            tab->createTimer(p);
        seconds(30);
        QSignalSpy announced(tab, &PenaltyTimerTab::updatePenalty);
        tab->reset(30);
        QCOMPARE(announced.count(), 4);
        QCOMPARE(waitingOne->timeIn, -1.0f);
        QCOMPARE(waitingOne->timeOut, 30.0f);
        QCOMPARE(g->stored(waitingOne), qMakePair(GameFixture::null(), QStringLiteral("00:00:30")));
        QCOMPARE(tab->runningCount, 0);
        QVERIFY(tab->servingNumbers.isEmpty() && tab->queue.isEmpty());
        QVERIFY(!tab->clockRunning);
    }

    void companionEndsLocallyAndIsFreed()
    {
        run();
        Penalty* match = g->penalty(true, 4, 33, 0, true);
        Penalty* major = g->companion(true, match);
        tab->createTimer(match);
        tab->createTimer(major);
        QCOMPARE(runNumbers(), QStringList({"33"}));
        const int queuedBefore = g->fixture.queued().size();
        QSignalSpy announced(tab, &PenaltyTimerTab::updatePenalty);
        seconds(300);
        ticks(1);
        QVERIFY(tab->running.isEmpty());
        QCOMPARE(announced.count(), 0);
        QCOMPARE(g->fixture.queued().size(), queuedBefore); // local only
        const auto rows = g->fixture.rows(QStringLiteral("SELECT Time_Out FROM v4_Tavlon WHERE NoSync=1"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("Time_Out")), QStringLiteral("00:05:00"));
    }

    void reloadedPenalties()
    {
        // A game loaded again at game time 600 s: one minor started at 400 s
        // (ran out meanwhile), one at 550 s (70 s left).
        tab->periodStart = 0;
        clock->setTime(600);
        Penalty* expired = g->penalty(true, 0, 30, 400, false, 400);
        Penalty* live = g->penalty(true, 0, 31, 550, false, 550);
        tab->createTimer(expired);
        tab->createTimer(live);
        QCOMPARE(runNumbers(), QStringList({"30", "31"}));
        ticks(1); // the clock stands: game time still 600
        QCOMPARE(expired->timeOut, 520.0f);
        QCOMPARE(runNumbers(), QStringList({"31"}));
        QCOMPARE(tab->running.first()->toString(), QStringLiteral("01:10"));
    }

    void deleteAndEdit()
    {
        run();
        Penalty* a = g->penalty(true, 0, 30, 0);
        Penalty* b = g->penalty(true, 0, 31, 0);
        Penalty* c = g->penalty(true, 0, 32, 0);
        for (Penalty* p : {a, b, c})
            tab->createTimer(p);
        QCOMPARE(waitNumbers(), QStringList({"32"}));
        const int queuedBefore = g->fixture.queued().size();

        // Unknown penalty: nothing changes, the copy is still freed.
        Penalty* stranger = g->penalty(true, 0, 34, 0);
        tab->deleteTimer(new Penalty(*stranger));
        QCOMPARE(tab->penalties.size(), 3);
        tab->updateTimer(stranger);
        QCOMPARE(tab->penalties.size(), 3);

        // Deleting a running one lets the waiting one start.
        tab->deleteTimer(new Penalty(*a));
        checkPages();
        QCOMPARE(runNumbers(), QStringList({"31", "32"}));
        QCOMPARE(tab->servingNumbers, QVector<int>({31, 32}));

        // The player of b is changed to 33: the number shown and the number
        // blocked follow the edit.
        b->player = g->member(true, 33);
        tab->updateTimer(b);
        QCOMPARE(runNumbers(), QStringList({"33", "32"}));
        QCOMPARE(tab->servingNumbers, QVector<int>({33, 32}));

        // An edit that gives an end removes the timer silently.
        QSignalSpy announced(tab, &PenaltyTimerTab::updatePenalty);
        c->timeOut = 50;
        tab->updateTimer(c);
        QCOMPARE(runNumbers(), QStringList({"33"}));
        QCOMPARE(announced.count(), 0);
        QCOMPARE(tab->servingNumbers, QVector<int>({33}));
        checkPages();
        // Only the start of c was stored by the tab meanwhile.
        QCOMPARE(g->fixture.queued().size(), queuedBefore + 1 + 1); // stranger's insert and c's start
    }

    void failedWritesNeverStopTheTimers()
    {
        run();
        Penalty* a = g->penalty(true, 0, 30, 0);
        Penalty* b = g->penalty(true, 0, 31, 0);
        Penalty* c = g->penalty(true, 0, 32, 0);
        g->closeFile();
        for (Penalty* p : {a, b, c})
            tab->createTimer(p);
        checkPages();
        QCOMPARE(a->timeIn, 0.0f);
        seconds(120);
        ticks(1);
        QCOMPARE(a->timeOut, 120.0f);
        QCOMPARE(runNumbers(), QStringList({"32"}));
        tab->reset(200);
        QCOMPARE(c->timeOut, 200.0f);
    }
};

QTEST_MAIN(PenaltyTimersTest)
#include "tst_penaltytimers.moc"
