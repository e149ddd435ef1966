/*
 * Checks the plain settings record on its own, without a database: its start values, the defaults
 * a sport brings, what clearing and copying leave alone, and how the extra break is switched. Each
 * slot builds its own record, so the slots share no state and can run in any order.
 */
#include "settings.h"

#include <QtTest>
#include <cmath>

class SettingsTest : public QObject
{
    Q_OBJECT

private slots:
    void startValues()
    {
        const Settings s;
        QCOMPARE(s.templateNumber, 1);
        QCOMPARE(s.sport, 0);
        QCOMPARE(s.maxRunningPenalties, 0);
        QCOMPARE(s.penaltyLengths[4], 0.0f);
        QVERIFY(s.periodBreaks.isEmpty());
        const Settings ice(1);
        QCOMPARE(ice.sport, 1);
        QCOMPARE(ice.penaltyLengths[0], 0.0f); // the sport alone sets no defaults
    }

    void sportDefaults_data()
    {
        QTest::addColumn<int>("sport");
        QTest::addColumn<QVector<float>>("lengths");
        QTest::addColumn<int>("running");
        // Lengths in seconds. Sports 0 and 2 share this list; sport 1 differs in the first, second
        // and fifth entry.
        const QVector<float> other{90, 240, 600, 1200, 1440};
        QTest::newRow("none") << 0 << other << 1;
        QTest::newRow("ice") << 1 << QVector<float>{120, 300, 600, 1200, 1500} << 2;
        QTest::newRow("inline") << 2 << other << 1;
    }

    void sportDefaults()
    {
        QFETCH(int, sport);
        QFETCH(QVector<float>, lengths);
        QFETCH(int, running);
        Settings s;
        // Set before the sport, so the last check proves that setSport() leaves the period count
        // alone.
        s.periods = 3;
        s.setSport(sport);
        QCOMPARE(s.sport, sport);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(s.penaltyLengths[i], lengths[i]);
        QCOMPARE(s.maxRunningPenalties, running);
        QCOMPARE(s.periods, 3);
    }

    void clearKeepsBreaks()
    {
        Settings s;
        s.setSport(1);
        s.templateNumber = 4;
        s.periodBreaks = {900, 900};
        s.clear();
        QCOMPARE(s.sport, 0);
        QCOMPARE(s.templateNumber, 1);
        for (float length : s.penaltyLengths)
            QCOMPARE(length, 0.0f);
        // A caller that reuses a cleared record has to replace the breaks itself.
        QCOMPARE(s.periodBreaks, (QVector<float>{900, 900}));
    }

    void copyLeavesBreaksBehind()
    {
        Settings s;
        s.setSport(2);
        s.periodBreaks = {600};
        const Settings copy(s);
        QCOMPARE(copy.penaltyLengths[1], 240.0f);
        QVERIFY(copy.periodBreaks.isEmpty());
    }

    void extraBreakInterval()
    {
        Settings s;
        s.setExtraBreakInterval(600);
        QVERIFY(s.extraBreak);
        QCOMPARE(s.extraBreakInterval, 600.0f);
        // Zero switches the break off but keeps the old 600, so read the interval only while
        // extraBreak is true.
        s.setExtraBreakInterval(0);
        QVERIFY(!s.extraBreak);
        QCOMPARE(s.extraBreakInterval, 600.0f);
        s.setExtraBreakInterval(std::nanf(""));
        QVERIFY(!s.extraBreak);
        s.setExtraBreakInterval(-5);
        QVERIFY(!s.extraBreak);
    }
};

QTEST_MAIN(SettingsTest)
#include "tst_settings.moc"
