#include "fontsubstitutes.h"
#include "logger.h"
#include "modalanswerer.h"
#include "tavlon.h"
#include "testfolder.h"

#include <QAction>
#include <QMenu>
#include <QRegularExpression>
#include <QFile>
#include <QtTest>

#include <memory>

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder;

private slots:
    void initTestCase() { FontSubstitutes::install(); }
    void init() { folder.reset(new TestFolder); }
    void cleanup() { folder.reset(); }

    // Without the federation's settings the start fails with the
    // administrator's message and leaves no settings file behind.
    void startWithoutInstallSettings()
    {
        ModalAnswerer answer;
        answer.expect("ErrorBox")
            .titled("Error")
            .containing("Please contact the system administrator and give him the message below!\n\n"
                        "The host can't be empty!")
            .press(QMessageBox::Ok);
        auto* window = new Tavlon(nullptr);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(!window->runAllowed);
        QVERIFY(!window->waiting);
        QVERIFY(!QFile::exists(folder->filePath("games/settings.sqlite")));
        delete window;
    }

    // Every action of the menus with its text, shortcut and state once a
    // window has started without a game; the federation is not needed.
    void actions_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shortcut");
        QTest::addColumn<bool>("enabled");
        struct Row {
            const char* name;
            const char* menu;
            const char* text;
            const char* shortcut;
            bool enabled;
        };
        const Row rows[] = {
            {"actionOpen", "menuFile", "Open", "Ctrl+O", true},
            {"actionPreferences", "menuFile", "Preferences", "", true},
            {"actionClose", "menuFile", "Close", "", true},
            {"actionGameOfficials", "menuGame", "Game Officials", "F3", true},
            {"actionReferees", "menuGame", "Referees", "F4", true},
            {"actionPlayers", "menuGame", "Players", "F5", true},
            {"actionTeamOfficials", "menuGame", "Team Officials", "F6", true},
            {"actionGoals", "menuGame", "Goals", "F7", true},
            {"actionPenalties", "menuGame", "Penalties", "F8", true},
            {"actionGoalieChanges", "menuGame", "Goalie Changes", "F9", true},
            {"actionTime_Outs", "menuGame", "Time-Outs", "F10", true},
            {"actionSignatures", "menuGame", "Signatures", "F12", true},
            {"actionSettings", "menuGame", "Settings", "", false},
            {"actionTavlon", "menuGame", "Tavlon", "Ctrl+P", false},
            {"actionStart", "menuGame", "Start", "", false},
            {"actionNormal", "menuEnd", "Normal", "", true},
            {"actionOvertime", "menuEnd", "Overtime", "", true},
            {"actionPenalty_Shots", "menuEnd", "Penalty Shots", "", true},
            {"actionUnfinished", "menuEnd", "Unfinished", "", true},
            {"actionControlpanel", "menuTools", "Control panel", "", false},
            {"actionShowScoreBoard", "menuScoreboard", "Show", "", true},
            {"actionHideScoreboard", "menuScoreboard", "Hide", "", false},
            {"actionEnableFullscreen", "menuFullscreen", "Enable", "", true},
            {"actionDisableFullscreen", "menuFullscreen", "Disable", "", false},
            {"actionUnlock", "menuTools", "Unlock", "", false},
            {"actionLock", "menuTools", "Lock", "", false},
            {"actionSend_Tavlon", "menuTools", "Send Tavlon", "", false},
            {"actionShowLog", "menuLog", "Show", "", true},
            {"actionHideLog", "menuLog", "Hide", "", false},
            {"actionHelp", "menuHelp", "Help", "F1", true},
            {"actionKnownIssues", "menuHelp", "Known Issues", "", true},
            {"actionCheck_for_updates", "menuHelp", "Check for updates", "", true},
            {"actionLicense", "menuHelp", "License", "", true},
            {"actionAbout", "menuHelp", "About", "", true},
        };
        for (const Row& row : rows)
            QTest::newRow(row.name) << row.menu << row.text << row.shortcut << row.enabled;
    }
    void actions()
    {
        QFETCH(QString, menu);
        QFETCH(QString, text);
        QFETCH(QString, shortcut);
        QFETCH(bool, enabled);
        ModalAnswerer answer;
        answer.expect("ErrorBox").press(QMessageBox::Ok);
        Tavlon window(nullptr);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        auto* action = window.findChild<QAction*>(QTest::currentDataTag());
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut().toString(), shortcut);
        QCOMPARE(action->isEnabled(), enabled);
        auto* owner = window.findChild<QMenu*>(menu);
        QVERIFY(owner);
        QVERIFY(owner->actions().contains(action));
        QCOMPARE(window.findChildren<QAction*>(QRegularExpression("^action")).size(), 34);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
