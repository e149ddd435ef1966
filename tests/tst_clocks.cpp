/*
 * Drives Timer, CountDown and PenaltyTimer with a fake clock, so that no test has to wait. init
 * sets fakeNow and makes ClockSource read it; the tests then call pass to move it on between
 * start, stop and getTime. cleanup takes the source away again, and both run around each data row.
 */
#include "clocksource.h"
#include "countdown.h"
#include "penalty.h"
#include "penaltyexception.h"
#include "penaltytimer.h"
#include "player.h"
#include "teammember.h"
#include "timer.h"

#include <QtTest>

namespace {
// At namespace scope, so the lambda in init reads it without a capture.
qint64 fakeNow = 0;
}

class ClocksTest : public QObject
{
    Q_OBJECT

    // Moves the fake clock on by the given milliseconds.
    static void pass(qint64 ms) { fakeNow += ms; }

private slots:
    void init()
    {
        // Starts above 0, so a clock that showed the raw reading instead of a difference would be
        // found out.
        fakeNow = 1000;
        ClockSource::setElapsedSource([] { return fakeNow; });
    }

    void cleanup() { ClockSource::setElapsedSource(nullptr); }

    // Only running spans add up: 1.5 s until the stop, 10 s of pause left out, then 1 s more, 2.5
    // s in all.
    void pauseDoesNotCount()
    {
        Timer t;
        QCOMPARE(t.getTime(), 0.0f);
        QVERIFY(!t.running);
        t.start();
        pass(1500);
        t.stop();
        pass(10000);
        QCOMPARE(t.getTime(), 1.5f);
        t.start();
        pass(1000);
        QCOMPARE(t.getTime(), 2.5f);
        QVERIFY(t.running);
    }

    void startAndStopTwiceChangeNothing()
    {
        Timer t;
        t.start();
        pass(2000);
        t.start(); // must not restart the running time
        pass(1000);
        QCOMPARE(t.getTime(), 3.0f);
        t.stop();
        pass(5000);
        t.stop(); // must not move the stop reading
        QCOMPARE(t.getTime(), 3.0f);
        t.start();
        pass(500);
        QCOMPARE(t.getTime(), 3.5f);
    }

    // setTime on a running clock stops it and replaces what it has counted: the 7 s vanish, 90
    // stands still for 3 s, and after a new start 2 s make it 92.
    void setTimeThenGoOn()
    {
        Timer t;
        t.start();
        pass(7000);
        t.setTime(90);
        QVERIFY(!t.running);
        pass(3000);
        QCOMPARE(t.getTime(), 90.0f);
        QCOMPARE(t.toString(), QStringLiteral("01:30"));
        t.start();
        pass(2000);
        QCOMPARE(t.getTime(), 92.0f);
        t.reset();
        QVERIFY(!t.running);
        QCOMPARE(t.getTime(), 0.0f);
    }

    // The calls go through a Timer pointer and must still reach the CountDown versions, which also
    // set length; a reset of the base part alone would leave 120 there.
    void resetThroughBase()
    {
        CountDown c;
        c.setTime(120);
        Timer* base = &c;
        base->reset();
        QCOMPARE(c.length, 0.0f);
        QCOMPARE(base->getTime(), 0.0f);
        base->setTime(45); // the count-down's own setTime
        QCOMPARE(c.length, 45.0f);
        QCOMPARE(base->toString(), QStringLiteral("00:45"));
    }

    // Milliseconds stay exact after days of uptime, where a float of
    // milliseconds would have steps of many milliseconds.
    void exactAfterLongUptime_data()
    {
        QTest::addColumn<qint64>("uptime");
        // A float steps by 2 at 18,000,003, by 32 at 360,000,003 and by 2048 after a year, so the
        // difference has to be taken before anything becomes a float.
        QTest::newRow("5 hours") << qint64(5) * 3600 * 1000 + 3;
        QTest::newRow("100 hours") << qint64(100) * 3600 * 1000 + 3;
        QTest::newRow("a year") << qint64(365) * 24 * 3600 * 1000 + 7;
    }

    void exactAfterLongUptime()
    {
        QFETCH(qint64, uptime);
        fakeNow = uptime;
        Timer t;
        t.start();
        pass(1);
        QCOMPARE(t.getTime(), 0.001f);
        // 1 + 1499 + 1000 ms count, the 777 ms of pause do not: 2.5 s.
        pass(1499);
        t.stop();
        pass(777);
        t.start();
        pass(1000);
        QCOMPARE(t.getTime(), 2.5f);

        CountDown c;
        c.setTime(60);
        c.start();
        pass(1);
        QCOMPARE(c.getTime(), 59.999f);
    }

    // Fractions are cut toward zero, so -0.4 gives 00:00 without a sign and -65.5 gives -01:05.
    // Minutes are not folded into hours: 6059 is 100 * 60 + 59, shown as 100:59.
    void text_data()
    {
        QTest::addColumn<float>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0f << "00:00";
        QTest::newRow("fraction dropped") << 0.4f << "00:00";
        QTest::newRow("just under a minute") << 59.99f << "00:59";
        QTest::newRow("ten minutes") << 600.0f << "10:00";
        QTest::newRow("past 99 minutes") << 6000.0f << "100:00";
        QTest::newRow("long") << 6059.0f << "100:59";
        QTest::newRow("under a second below zero") << -0.4f << "00:00";
        QTest::newRow("below zero") << -5.0f << "-00:05";
        QTest::newRow("over a minute below zero") << -65.5f << "-01:05";
    }

    void text()
    {
        QFETCH(float, seconds);
        QFETCH(QString, text);
        Timer t;
        t.setTime(seconds);
        QCOMPARE(t.toString(), text);
    }

    void countDown()
    {
        CountDown c;
        QCOMPARE(c.getTime(), 0.0f);
        c.setTime(120);
        pass(4000);
        QCOMPARE(c.getTime(), 120.0f); // reads the full length until started
        QCOMPARE(c.toString(), QStringLiteral("02:00"));
        c.start();
        pass(30000);
        QCOMPARE(c.getTime(), 90.0f);
        c.stop();
        pass(60000);
        QCOMPARE(c.getTime(), 90.0f);
        c.start();
        // 90 s were left, so 95 s more reach -5; another 60.5 s give -65.5, shown as -01:05.
        pass(95000);
        QCOMPARE(c.getTime(), -5.0f); // nothing stops it at zero
        QCOMPARE(c.toString(), QStringLiteral("-00:05"));
        pass(60500);
        QCOMPARE(c.toString(), QStringLiteral("-01:05"));
        c.reset();
        QVERIFY(!c.running);
        QCOMPARE(c.length, 0.0f);
        QCOMPARE(c.getTime(), 0.0f);
    }

    // waiting is the opposite of startNow, and waitingMinor also needs type 0. The number is the
    // player's 7, or 0 for a TeamMember that is no Player.
    void penaltyTimer_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("startNow");
        QTest::addColumn<bool>("official");
        QTest::addColumn<bool>("waiting");
        QTest::addColumn<bool>("waitingMinor");
        QTest::addColumn<int>("number");
        QTest::newRow("waiting minor") << 0 << false << false << true << true << 7;
        QTest::newRow("start-now minor") << 0 << true << false << false << false << 7;
        QTest::newRow("waiting major") << 1 << false << false << true << false << 7;
        QTest::newRow("official's minor") << 0 << false << true << true << true << 0;
    }

    void penaltyTimer()
    {
        QFETCH(int, type);
        QFETCH(bool, startNow);
        QFETCH(bool, official);
        QFETCH(bool, waiting);
        QFETCH(bool, waitingMinor);
        QFETCH(int, number);
        Player player(2, 4711, 7, true, "Muster", "Hans");
        TeamMember coach(3, 815, "Trainer", "Toni");
        Penalty penalty(type, 300, official ? static_cast<TeamMember*>(&coach) : &player, 120, "HOOK", "Hooking",
                        startNow);
        // The timer keeps the pointer to penalty, so it is declared after it: locals go in reverse
        // order, the timer first.
        PenaltyTimer timer(&penalty);
        QCOMPARE(timer.waiting, waiting);
        QCOMPARE(timer.waitingMinor, waitingMinor);
        QCOMPARE(timer.playerNumber, number);
        QCOMPARE(timer.penalty, &penalty);
        QVERIFY(!timer.running);
        QCOMPARE(timer.getTime(), 120.0f);
        timer.start();
        pass(20000);
        QCOMPARE(timer.toString(), QStringLiteral("01:40"));
    }

    void penaltyTimerNeedsAPenalty()
    {
        try {
            PenaltyTimer timer(nullptr);
            QFAIL("no error");
        } catch (const PenaltyException& e) {
            QCOMPARE(e.message, QStringLiteral("The given penalty doesn't exist!"));
        }
    }
};

QTEST_MAIN(ClocksTest)
#include "tst_clocks.moc"
