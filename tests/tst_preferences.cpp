#include "preferences.h"
#include "testfolder.h"

#include <QSettings>
#include <QtTest>

#include <memory>

class TestPreferences : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder;

    static QSettings* user() { return new QSettings(QStringLiteral("Tavlon"), QStringLiteral("Tavlon")); }

private slots:
    void init() { folder.reset(new TestFolder); }
    void cleanup() { folder.reset(); }

    // First run: the three keys are written with their defaults.
    void firstRunWritesDefaults()
    {
        {
            Preferences preferences;
            QCOMPARE(preferences.scoreboard, false);
            QCOMPARE(preferences.countsDown, false);
            QCOMPARE(preferences.fontSize, 9.25f);
        }
        std::unique_ptr<QSettings> stored(user());
        QCOMPARE(stored->value("preferences/scoreboard").toBool(), false);
        QVERIFY(stored->contains("preferences/scoreboard"));
        QVERIFY(stored->contains("preferences/countsdown"));
        QCOMPARE(stored->value("preferences/fontsize").toInt(), 1);
        QVERIFY(QFile::exists(folder->filePath("config/Tavlon/Tavlon.conf")));
    }

    void storedValuesAreRead_data()
    {
        QTest::addColumn<QVariant>("scoreboard");
        QTest::addColumn<QVariant>("countsDown");
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<bool>("readScoreboard");
        QTest::addColumn<bool>("readCountsDown");
        QTest::addColumn<float>("points");
        QTest::addColumn<int>("writtenIndex");
        QTest::newRow("small") << QVariant(true) << QVariant(false) << QVariant(0) << true << false << 8.25f << 0;
        QTest::newRow("big, down") << QVariant(false) << QVariant(true) << QVariant(2) << false << true << 10.25f << 2;
        QTest::newRow("huge") << QVariant(true) << QVariant(true) << QVariant(3) << true << true << 11.25f << 3;
        QTest::newRow("index 4 falls back to Normal") << QVariant(false) << QVariant(false) << QVariant(4) << false << false << 9.25f << 1;
        QTest::newRow("index -1 falls back to Normal") << QVariant(false) << QVariant(false) << QVariant(-1) << false << false << 9.25f << 1;
        QTest::newRow("index 40 falls back to Normal") << QVariant(false) << QVariant(false) << QVariant(40) << false << false << 9.25f << 1;
        QTest::newRow("text index reads as 0") << QVariant("false") << QVariant("true") << QVariant("big") << false << true << 8.25f << 0;
    }
    void storedValuesAreRead()
    {
        QFETCH(QVariant, scoreboard);
        QFETCH(QVariant, countsDown);
        QFETCH(QVariant, index);
        {
            std::unique_ptr<QSettings> stored(user());
            stored->setValue("preferences/scoreboard", scoreboard);
            stored->setValue("preferences/countsdown", countsDown);
            stored->setValue("preferences/fontsize", index);
        }
        Preferences preferences;
        QTEST(preferences.scoreboard, "readScoreboard");
        QTEST(preferences.countsDown, "readCountsDown");
        QTEST(preferences.fontSize, "points");
        std::unique_ptr<QSettings> stored(user());
        QTEST(stored->value("preferences/fontsize").toInt(), "writtenIndex");
    }

    void settersWriteAtOnce()
    {
        Preferences preferences;
        preferences.setScoreboard(true);
        preferences.setCountsDown(true);
        preferences.setFontSize(3);
        QCOMPARE(preferences.fontSize, 11.25f);
        std::unique_ptr<QSettings> stored(user());
        QCOMPARE(stored->value("preferences/scoreboard").toBool(), true);
        QCOMPARE(stored->value("preferences/countsdown").toBool(), true);
        QCOMPARE(stored->value("preferences/fontsize").toInt(), 3);
        preferences.setFontSize(9);
        QCOMPARE(preferences.fontSize, 9.25f);
        stored->sync();
        QCOMPARE(stored->value("preferences/fontsize").toInt(), 1);
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
