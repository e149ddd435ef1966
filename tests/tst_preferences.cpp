/*
 * Checks that stored preferences survive a round trip through the settings file and that the
 * preference dialog shows and saves them. Each test, and each data row, runs in a new TestFolder
 * that init() makes and cleanup() removes, so no stored value passes from one to the next. A
 * Preferences object does the reading and writing, and a second QSettings from user() looks at the
 * same store from outside. The dialog tests fill a Preferences first, hand it to the dialog and
 * then look up its widgets by object name.
 */
#include "fontsubstitutes.h"
#include "modalanswerer.h"
#include "preferencedialog.h"
#include "preferences.h"
#include "screenshot.h"
#include "testfolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSettings>
#include <QtTest>

#include <memory>

class TestPreferences : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder;

    // The caller owns the result. Organisation and application name decide which file QSettings
    // opens, here config/Tavlon/Tavlon.conf in the test folder, so they have to match what
    // Preferences uses.
    static QSettings* user() { return new QSettings(QStringLiteral("Tavlon"), QStringLiteral("Tavlon")); }

private slots:
    void initTestCase() { FontSubstitutes::install(); }
    void init() { folder.reset(new TestFolder); }
    void cleanup() { folder.reset(); }

    // First run: the three keys are written with their defaults.
    void firstRunWritesDefaults()
    {
        {
            // The inner block ends this object before the store is opened, so the checks below see
            // what it left behind.
            Preferences preferences;
            QCOMPARE(preferences.scoreboard, false);
            QCOMPARE(preferences.countsDown, false);
            QCOMPARE(preferences.fontSize, 9.25f);
        }
        std::unique_ptr<QSettings> stored(user());
        QCOMPARE(stored->value("preferences/scoreboard").toBool(), false);
        // A missing key also reads as false through toBool(), so the line above can't tell a
        // written default from none at all; contains() can.
        QVERIFY(stored->contains("preferences/scoreboard"));
        QVERIFY(stored->contains("preferences/countsdown"));
        // The file holds the index of the size, not the points: index 1 stands for 9.25.
        QCOMPARE(stored->value("preferences/fontsize").toInt(), 1);
        QVERIFY(QFile::exists(folder->filePath("config/Tavlon/Tavlon.conf")));
    }

    void storedValuesAreRead_data()
    {
        // The stored values are QVariant columns because the last row puts texts where flags and a
        // number belong.
        QTest::addColumn<QVariant>("scoreboard");
        QTest::addColumn<QVariant>("countsDown");
        QTest::addColumn<QVariant>("index");
        QTest::addColumn<bool>("readScoreboard");
        QTest::addColumn<bool>("readCountsDown");
        QTest::addColumn<float>("points");
        QTest::addColumn<int>("writtenIndex");
        // The points are 8.25 plus the index, so 0 gives 8.25 and 3 gives 11.25. Outside 0 to 3
        // the index counts as 1, and that 1 is also written back.
        QTest::newRow("small") << QVariant(true) << QVariant(false) << QVariant(0) << true << false << 8.25f << 0;
        QTest::newRow("big, down") << QVariant(false) << QVariant(true) << QVariant(2) << false << true << 10.25f << 2;
        QTest::newRow("huge") << QVariant(true) << QVariant(true) << QVariant(3) << true << true << 11.25f << 3;
        QTest::newRow("index 4 falls back to Normal") << QVariant(false) << QVariant(false) << QVariant(4) << false << false << 9.25f << 1;
        QTest::newRow("index -1 falls back to Normal") << QVariant(false) << QVariant(false) << QVariant(-1) << false << false << 9.25f << 1;
        QTest::newRow("index 40 falls back to Normal") << QVariant(false) << QVariant(false) << QVariant(40) << false << false << 9.25f << 1;
        // The text "big" converts to the number 0, which is a valid index, so this row ends at
        // 8.25 and not at the fallback of 9.25.
        QTest::newRow("text index reads as 0") << QVariant("false") << QVariant("true") << QVariant("big") << false << true << 8.25f << 0;
    }
    void storedValuesAreRead()
    {
        QFETCH(QVariant, scoreboard);
        QFETCH(QVariant, countsDown);
        QFETCH(QVariant, index);
        {
            // QSettings writes pending changes when destroyed, so this block has to end before
            // Preferences reads the store.
            std::unique_ptr<QSettings> stored(user());
            stored->setValue("preferences/scoreboard", scoreboard);
            stored->setValue("preferences/countsdown", countsDown);
            stored->setValue("preferences/fontsize", index);
        }
        Preferences preferences;
        QTEST(preferences.scoreboard, "readScoreboard");
        QTEST(preferences.countsDown, "readCountsDown");
        QTEST(preferences.fontSize, "points");
        // Reading the store again shows the correction: for a stored 40 the index found here is 1.
        std::unique_ptr<QSettings> stored(user());
        QTEST(stored->value("preferences/fontsize").toInt(), "writtenIndex");
    }

    void settersWriteAtOnce()
    {
        Preferences preferences;
        preferences.setScoreboard(true);
        preferences.setCountsDown(true);
        // The setter takes the index; the member then holds the points, 8.25 + 3 = 11.25.
        preferences.setFontSize(3);
        QCOMPARE(preferences.fontSize, 11.25f);
        // The Preferences object is still alive, so what is read here can't have been written by
        // its destructor.
        std::unique_ptr<QSettings> stored(user());
        QCOMPARE(stored->value("preferences/scoreboard").toBool(), true);
        QCOMPARE(stored->value("preferences/countsdown").toBool(), true);
        QCOMPARE(stored->value("preferences/fontsize").toInt(), 3);
        preferences.setFontSize(9);
        QCOMPARE(preferences.fontSize, 9.25f);
        // This QSettings was opened before the last change; sync() makes it take in what was
        // written since.
        stored->sync();
        QCOMPARE(stored->value("preferences/fontsize").toInt(), 1);
    }

    // ---- the dialog

    void dialogShowsThePreferences_data()
    {
        QTest::addColumn<bool>("scoreboard");
        QTest::addColumn<bool>("countsDown");
        QTest::addColumn<int>("index");
        // The direction is the index in the combo box, 0 for up and 1 for down. With the
        // scoreboard on it is 0 and locked, even when counting down is stored, as in the third
        // row.
        QTest::addColumn<int>("direction");
        QTest::addColumn<bool>("directionEnabled");
        QTest::addColumn<QSize>("size");
        // The designed size grows by 5 pixels both ways with each font index: 302 x 115 at 0, 317
        // x 130 at 3.
        QTest::newRow("small, counting down") << false << true << 0 << 1 << true << QSize(302, 115);
        QTest::newRow("normal") << false << false << 1 << 0 << true << QSize(307, 120);
        QTest::newRow("big, scoreboard forces up") << true << true << 2 << 0 << false << QSize(312, 125);
        QTest::newRow("huge, scoreboard") << true << false << 3 << 0 << false << QSize(317, 130);
    }
    void dialogShowsThePreferences()
    {
        QFETCH(bool, scoreboard);
        QFETCH(bool, countsDown);
        QFETCH(int, index);
        Preferences preferences;
        preferences.setScoreboard(scoreboard);
        preferences.setCountsDown(countsDown);
        preferences.setFontSize(index);
        PreferenceDialog dialog(&preferences, nullptr);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Preferences"));
        QCOMPARE(dialog.findChild<QCheckBox*>("checkBox")->isChecked(), scoreboard);
        QTEST(dialog.findChild<QComboBox*>("comboBox")->currentIndex(), "direction");
        QTEST(dialog.findChild<QComboBox*>("comboBox")->isEnabled(), "directionEnabled");
        QCOMPARE(dialog.findChild<QComboBox*>("fontSize")->currentIndex(), index);
        // The designed size is the smallest; the texts may need more.
        QFETCH(QSize, size);
        QVERIFY(dialog.width() >= size.width() && dialog.height() >= size.height());
        // Equal minimum and maximum mean that the user can't resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        for (const char* name : {"label", "label_2", "label_3"}) {
            const QFont font = dialog.findChild<QLabel*>(name)->font();
            // These labels are one point larger than the chosen size, so 9.25 gives 10.25.
            QCOMPARE(font.pointSizeF(), double(preferences.fontSize + 1));
            QVERIFY(font.bold());
        }
        if (index == 1)
            QVERIFY(!Screenshot::grab(&dialog, QStringLiteral("preferencedialog")).isEmpty());
    }

    void withoutPreferencesTheFormStays()
    {
        // Without preferences nothing is applied: the dialog keeps the size of its form and
        // preselects font index 1.
        PreferenceDialog dialog(nullptr, nullptr);
        QCOMPARE(dialog.size(), QSize(302, 130));
        QCOMPARE(dialog.findChild<QComboBox*>("fontSize")->currentIndex(), 1);
    }

    void scoreboardLocksTheDirection()
    {
        Preferences preferences;
        preferences.setCountsDown(true);
        PreferenceDialog dialog(&preferences, nullptr);
        auto* box = dialog.findChild<QCheckBox*>("checkBox");
        auto* direction = dialog.findChild<QComboBox*>("comboBox");
        QCOMPARE(direction->currentIndex(), 1);
        // The first click ticks the box, which sets the direction to up and locks it. The second
        // click unlocks it but doesn't bring back the earlier choice of down.
        box->click();
        QVERIFY(!direction->isEnabled());
        QCOMPARE(direction->currentIndex(), 0);
        box->click();
        QVERIFY(direction->isEnabled());
        QCOMPARE(direction->currentIndex(), 0);
    }

    void okSavesCancelKeeps_data()
    {
        QTest::addColumn<QString>("button");
        // The last three columns are what a new Preferences must read afterwards. For Cancel they
        // are the state from before the dialog, with counting down still on.
        QTest::addColumn<bool>("scoreboard");
        QTest::addColumn<bool>("countsDown");
        QTest::addColumn<int>("index");
        QTest::newRow("Ok") << "Ok" << true << false << 3;
        QTest::newRow("Cancel") << "Cancel" << false << true << 1;
    }
    void okSavesCancelKeeps()
    {
        QFETCH(QString, button);
        Preferences preferences;
        preferences.setCountsDown(true);
        PreferenceDialog dialog(&preferences, nullptr);
        // The answers are laid down before exec(), which doesn't return until the dialog is
        // closed.
        ModalAnswerer answer;
        // Down first: the scoreboard then forces Up, which is saved.
        answer.expect("PreferenceDialog").titled("Preferences").pick("comboBox", "Down").tick("checkBox", true)
            .pick("fontSize", "Huge").press(button);
        const bool accepted = dialog.exec() == QDialog::Accepted;
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(accepted, button == QLatin1String("Ok"));
        // Saving is the caller's step after an accepted dialog.
        if (accepted)
            dialog.savePreferences(&preferences);
        Preferences reread;
        QTEST(reread.scoreboard, "scoreboard");
        QTEST(reread.countsDown, "countsDown");
        // Turns points back into the index: 11.25 - 8.25 = 3. Quarters are exact in a float, so
        // the cast can't cut the result to 2.
        QTEST(int(reread.fontSize - 8.25f), "index");
    }
};

QTEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
