/*
 * Starts the whole main window in a folder of its own, with a federation address that refuses
 * connections, and checks what the user meets: start-up boxes, files and log lines, menus, tabs,
 * scoreboard and preferences. Installation settings and an earlier settings file must be in place
 * before a Tavlon is built, because the constructor already does the start-up and decides on
 * runAllowed. Boxes are modal and open inside the constructor or a triggered action, so a
 * ModalAnswerer is told beforehand what to expect and press, and verify() tells afterwards whether
 * it came so. Tests that just need a ready window get it from offlineWindow().
 */
#include "about.h"
#include "controlpanel.h"
#include "fontsubstitutes.h"
#include "internetnotifier.h"
#include "logger.h"
#include "modalanswerer.h"
#include "preferences.h"
#include "scoreboard.h"
#include "screenshot.h"
#include "settingsdatabase.h"
#include "status.h"
#include "synchronizenotifier.h"
#include "tavlon.h"
#include "testfolder.h"
#include "urlrecorder.h"
#include "waiting.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QStatusBar>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QScreen>
#include <QFile>
#include <QtTest>

#include <memory>
#include <sys/stat.h>

class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // Holds a folder only between init() and cleanup(). Tavlon and SettingsDatabase aren't given
    // its path, so it has to stand before either of them is created.
    std::unique_ptr<TestFolder> folder;

    // A federation that refuses at once: nothing listens on port 1.
    static QString unreachable(const QString& site = QStringLiteral("http://127.0.0.1"))
    {
        // The site goes in as it is, even when empty or not a web address, which webPages() makes
        // use of. The password is the word that startOffline() looks for in the log.
        return QStringLiteral("[federation]\nhost=127.0.0.1\nport=1\ndatabase=federation\nuser=tavlon\n"
                              "password=secret\n[web]\nsite=") + site + QStringLiteral("\nnotice=Notice text\n");
    }

    // A settings file of an earlier run.
    static void earlierRun()
    {
        // The lambda ends the life of the SettingsDatabase and lets only the connection's name
        // out, because Qt warns when a connection is removed while it's still in use. The file
        // stays behind, and it is what makes the next start a later run.
        const QString connection = [] {
            SettingsDatabase earlier;
            return earlier.getConnectionName();
        }();
        QSqlDatabase::removeDatabase(connection);
    }

    // The log lines of the run so far, as "code | message".
    static QStringList logLines()
    {
        // Handles the events still pending, so that what they log is in the file before it is
        // read.
        QCoreApplication::processEvents();
        QFile file(Logger::instance()->fileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            // Cuts off the time stamp with the first separator, three characters long, so that a
            // line reads "DB | Thread created!". Pieces without a separator, such as the empty one
            // after the last line break, are left out.
            const int first = line.indexOf(QStringLiteral(" | "));
            if (first >= 0)
                lines << line.mid(first + 3);
        }
        return lines;
    }

    // A window started offline on the settings of an earlier run: ready, no box.
    std::unique_ptr<Tavlon> offlineWindow()
    {
        // Both files have to be there before the constructor runs. Without the first the start
        // fails over the empty host, and without the second it ends as a first run.
        folder->writeInstallSettings(unreachable());
        earlierRun();
        ModalAnswerer answer;
        auto window = std::make_unique<Tavlon>(nullptr);
        // Nothing was expected of the answerer, so a box that does come up is reported. QVERIFY
        // returns without a value and can't be used in a function that returns a window, hence the
        // warning; callers check runAllowed where they depend on it.
        if (!answer.verify(0) || !window->runAllowed)
            qWarning("%s", qPrintable(answer.report()));
        return window;
    }

private slots:
    void initTestCase() { FontSubstitutes::install(); }
    // reset() builds the new folder before it drops an old one, so cleanup() has to empty the
    // pointer first, or two folders would exist for a moment.
    void init() { folder.reset(new TestFolder); }
    void cleanup() { folder.reset(); }

    // Without the federation's settings the start fails with the
    // administrator's message and leaves no settings file behind.
    void startWithoutInstallSettings()
    {
        ModalAnswerer answer;
        // Expected before the window is made: the box opens within the constructor, which doesn't
        // go on until the box is answered.
        answer.expect("ErrorBox")
            .titled("Error")
            .containing("Please contact the system administrator and give him the message below!\n\n"
                        "The host can't be empty!")
            .press(QMessageBox::Ok);
        auto window = std::make_unique<Tavlon>(nullptr);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(!window->runAllowed);
        QVERIFY(!window->waiting);
        QVERIFY(!QFile::exists(folder->filePath("games/settings.sqlite")));
        const QStringList lines = logLines();
        const QStringList expected = {"GUI | Logger initialised!", "DB | Settings database created!",
                                      "DB | Handler of settings database created!"};
        QCOMPARE(lines.mid(0, 3), expected);
        // indexOf() gives -1 for a line that isn't there. Asking for more than 2 puts the error
        // after the three opening lines, and the second condition then asks for the connection
        // message after the error, so neither can be absent.
        const int refused = lines.indexOf("Ex (0) | The host can't be empty!");
        QVERIFY2(refused > 2 && lines.indexOf("DB | No database connection!") > refused, qPrintable(lines.join('\n')));
        QVERIFY(!lines.contains("DB | Thread created!"));
    }

    // An installation upgraded from a version that left its folders 0755
    // and its files 0644: at the start the program's own folders (games/,
    // logs/, pdf/) and what is in them become 0700 and 0600, each change in
    // the log; the installation file, other files of the working folder and
    // what a link points to keep their modes.
    void earlierVersionsFilesAreTightened()
    {
        folder->writeInstallSettings(unreachable());
        earlierRun();
        // Makes the file or folder if it's missing and returns its path, so the lists below are
        // built while the files are made. The mode is set with chmod() because that of a new file
        // depends on the umask.
        const auto made = [this](const QString& name, bool isFolder) {
            const QString path = folder->filePath(name);
            if (isFolder) {
                QDir().mkpath(path);
            } else {
                QFile file(path);
                // Append keeps what a file already holds. The settings file of the earlier run is
                // opened here as well, and WriteOnly alone would empty it.
                file.open(QIODevice::WriteOnly | QIODevice::Append);
            }
            ::chmod(QFile::encodeName(path).constData(), isFolder ? 0755 : 0644);
            return path;
        };
        // The folders come first, since opening a file for writing doesn't make its parent:
        // games/2425 must exist before 1234.sqlite can.
        const QStringList folders{made("games", true), made("games/2425", true), made("logs", true),
                                  made("pdf", true), made("pdf/2425", true)};
        const QStringList files{made("games/settings.sqlite", false), made("games/2425/1234.sqlite", false),
                                made("logs/20240101120000000.log", false), made("pdf/2425/1234.pdf", false)};
        const QStringList others{made("tavlon.ini", false), made("notes.txt", false), made("federation", true),
                                 made("elsewhere.txt", false)};
        // The link lies inside games/ but leads to elsewhere.txt, the last of the others. A change
        // of mode that followed the link would show in the final check of those files.
        QVERIFY(QFile::link(others.last(), folder->filePath("games/2425/linked.txt")));
        // st_mode also holds the type of the file, which the mask takes away, so a folder compares
        // as plain 0755. A path that can't be read gives -1, which equals no mode and fails the
        // comparison.
        const auto modeOf = [](const QString& path) {
            struct stat found;
            return ::stat(QFile::encodeName(path).constData(), &found) == 0 ? int(found.st_mode & 07777) : -1;
        };
        // Makes sure of the starting modes, so that the 0700 and 0600 found later must come from
        // the start of the window.
        for (const QString& path : folders + files + others)
            QCOMPARE(modeOf(path), QFileInfo(path).isDir() ? 0755 : 0644);

        const std::unique_ptr<Tavlon> window = offlineWindow();
        QVERIFY(window->runAllowed);
        const QStringList lines = logLines();
        for (const QString& path : folders + files) {
            QCOMPARE(modeOf(path), QFileInfo(path).isDir() ? 0700 : 0600);
            // The line names the mode from before the change, so it says 0755 for a folder that is
            // 0700 by now.
            const QString line = QStringLiteral("GUI | Made readable by its owner only: %1 (was %2)")
                                     .arg(path, QFileInfo(path).isDir() ? "0755" : "0644");
            QVERIFY2(lines.count(line) == 1, qPrintable(line + QStringLiteral("\n") + lines.join('\n')));
        }
        for (const QString& path : others)
            QCOMPARE(modeOf(path), QFileInfo(path).isDir() ? 0755 : 0644);
        // Nothing else is named.
        const int told = lines.filter(QStringLiteral("Made readable by its owner only")).size();
        // Five folders and four files make nine lines. As each of the nine was found exactly once
        // above, an equal total leaves no line for another path.
        QCOMPARE(told, folders.size() + files.size());
    }

    // The start-up without a federation: the first run ends with the
    // first-run message and leaves no settings file; a later run goes on
    // offline with the file of the earlier one.
    void startOffline_data()
    {
        QTest::addColumn<bool>("earlier");
        QTest::newRow("first run") << false;
        QTest::newRow("later run") << true;
    }
    void startOffline()
    {
        QFETCH(bool, earlier);
        folder->writeInstallSettings(unreachable());
        if (earlier)
            earlierRun();
        ModalAnswerer answer;
        if (!earlier)
            answer.expect("ErrorBox")
                .titled("Error")
                .containing("Can't find/create a settings database!\nPlease run the application when you have an "
                            "internet connection!\nThis is normally only required the first time you run this "
                            "application.")
                .press(QMessageBox::Ok);
        auto window = std::make_unique<Tavlon>(nullptr);
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        // The data column is the expected outcome too: the program may run, and the settings file
        // remains, exactly when an earlier run had left one.
        QCOMPARE(window->runAllowed, earlier);
        QCOMPARE(QFile::exists(folder->filePath("games/settings.sqlite")), earlier);
        QStringList lines = logLines();
        QStringList expected = {"GUI | Logger initialised!",
                                "DB | Settings database created!",
                                "DB | Handler of settings database created!",
                                "DB | Connection to federation database created!",
                                "DB | Thread created!",
                                "DB | Waiting queries loaded!"};
        // The six lines must stand together in this order, counted back from the last: found at
        // index 7, the block starts at 7 - 6 + 1 = 2. What was logged before them doesn't matter.
        const int at = lines.indexOf(expected.last());
        QVERIFY2(at >= 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.mid(at - expected.size() + 1, expected.size()), expected);
        const QStringList rest = lines.mid(at + 1);
        // Searched only after the block, so index 0 is a proper hit. The wording after the code is
        // left open, but the error has to come before the general message about the connection.
        const int error = rest.indexOf(QRegularExpression("^Ex \\(66\\) \\| .*"));
        const int lost = rest.indexOf("DB | No database connection!");
        QVERIFY2(error >= 0 && lost > error, qPrintable(lines.join('\n')));
        QVERIFY(!lines.contains("DB | Settings database synchronized!"));
        QVERIFY(lines.contains("GUI | GUI initialised!"));
        // The password is never written to the log.
        QVERIFY(!lines.join('\n').contains("secret"));
        // Nothing runs on a window that failed: show() starts no thread.
        window->show();
        if (!earlier) {
            // After a failed start the queue is null, while status exists and can be asked, though
            // its thread was never started.
            QVERIFY(!window->waiting);
            QVERIFY(!window->status->isRunning());
            QVERIFY(!window->isVisible());
        } else {
            QVERIFY(window->waiting);
            QVERIFY(window->status->isRunning());
        }
    }

    // A settings file that a start failed with is removed, whatever the
    // failure: the next start then finds a first run again.
    void failedStartThenFirstRun()
    {
        {
            // The inner block destroys the first window before the files are looked for, so the
            // check sees what is left once the window is gone.
            ModalAnswerer answer;
            answer.expect("ErrorBox").containing("The host can't be empty!").press(QMessageBox::Ok);
            Tavlon window(nullptr);
            QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        }
        QVERIFY(!QFile::exists(folder->filePath("games/settings.sqlite")));
        // SQLite keeps a -wal file beside a database in write-ahead mode. It has to go together
        // with the database it belongs to.
        QVERIFY(!QFile::exists(folder->filePath("games/settings.sqlite-wal")));
        folder->writeInstallSettings(unreachable());
        ModalAnswerer answer;
        answer.expect("ErrorBox").containing("Can't find/create a settings database!").press(QMessageBox::Ok);
        // The installation settings are complete now, so the start gets past the host and stops at
        // the missing settings file instead, as a first run without a connection does.
        Tavlon window(nullptr);
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        QVERIFY(!window.runAllowed);
    }

    // A damaged settings file is named to the user before anything else.
    void damagedSettingsFile()
    {
        folder->writeInstallSettings(unreachable());
        QDir().mkpath(folder->filePath("games"));
        QFile damaged(folder->filePath("games/settings.sqlite"));
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        // The bytes don't begin with the header that SQLite looks for, so the file exists but
        // can't be opened as a database.
        damaged.write(QByteArray(8192, 'x'));
        damaged.close();
        ModalAnswerer answer;
        // Two boxes, in this order: the damage is told first, and then the start ends like an
        // offline first run, because the damaged file doesn't count as one of an earlier run.
        answer.expect("ErrorBox").containing("The settings file was damaged").press(QMessageBox::Ok);
        answer.expect("ErrorBox").containing("Can't find/create a settings database!").press(QMessageBox::Ok);
        auto window = std::make_unique<Tavlon>(nullptr);
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        QVERIFY(!window->runAllowed);
    }

    void startedOfflineWindow()
    {
        auto window = offlineWindow();
        QVERIFY(window->runAllowed);
        // The name labels have their length before the first resize.
        QCOMPARE(window->maxNameLength, 16);
        QCOMPARE(window->size(), QSize(1024, 588));
        QCOMPARE(window->minimumSize(), QSize(1024, 588));
        QCOMPARE(window->windowTitle(), QStringLiteral("Tavlon"));
        QCOMPARE(window->noticeLabel->text(), QStringLiteral("<b>Notice text</b>"));
        QVERIFY(!window->findChild<QStatusBar*>("statusBar")->isSizeGripEnabled());
        QVERIFY(window->controlpanel);
        QVERIFY(!window->controlpanel->isVisible());
        QVERIFY(!Logger::instance()->isVisible());
        QCOMPARE(window->findChild<QLabel*>("teamA")->text(), QStringLiteral("Home Team"));
        QCOMPARE(window->findChild<QLabel*>("scoreB")->text(), QStringLiteral("-"));
        QCOMPARE(window->findChild<QLabel*>("teamA")->font().pointSizeF(), 30.0);
        window->show();
        // A hidden widget gets its resize event only when it is shown, so the window has to be up
        // before the sizes below can have an effect.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->resize(1920, 1080);
        QCOMPARE(window->maxNameLength, 33);
        // Back at a width of 1024 the length is 16 again, though the height is now 700 instead of
        // 588: the room for the names depends on the width, and shrinking undoes what growing did.
        window->resize(1024, 700);
        QCOMPARE(window->maxNameLength, 16);
    }

    // F5 to F10 bring the Teams page with the same list on both sides, F12,
    // F3 and F4 the Game page; a page chosen on one side moves the other.
    void tabJumps_data()
    {
        // With mainPage 0, the Teams page, page is the index expected in both tabA and tabB. With
        // 1, the Game page, it is the index in tab.
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("mainPage");
        QTest::addColumn<int>("page");
        QTest::newRow("F5") << "actionPlayers" << 0 << 0;
        QTest::newRow("F6") << "actionTeamOfficials" << 0 << 1;
        QTest::newRow("F7") << "actionGoals" << 0 << 2;
        QTest::newRow("F8") << "actionPenalties" << 0 << 3;
        QTest::newRow("F9") << "actionGoalieChanges" << 0 << 4;
        QTest::newRow("F10") << "actionTime_Outs" << 0 << 5;
        QTest::newRow("F12") << "actionSignatures" << 1 << 1;
        QTest::newRow("F3") << "actionGameOfficials" << 1 << 2;
        QTest::newRow("F4") << "actionReferees" << 1 << 3;
    }
    void tabJumps()
    {
        QFETCH(QString, action);
        QFETCH(int, mainPage);
        QFETCH(int, page);
        auto window = offlineWindow();
        auto* mainTabs = window->findChild<QTabWidget*>("mainTabs");
        auto* tabA = window->findChild<QTabWidget*>("tabA");
        auto* tabB = window->findChild<QTabWidget*>("tabB");
        auto* tab = window->findChild<QTabWidget*>("tab");
        // Starts from the other main page, 1 for 0 and 0 for 1, so the action has to bring the
        // change itself and can't pass on a page that was open anyway.
        mainTabs->setCurrentIndex(1 - mainPage);
        window->findChild<QAction*>(action)->trigger();
        QCOMPARE(mainTabs->currentIndex(), mainPage);
        if (mainPage == 0) {
            QCOMPARE(tabA->currentIndex(), page);
            QCOMPARE(tabB->currentIndex(), page);
        } else {
            QCOMPARE(tab->currentIndex(), page);
        }
        tabB->setCurrentIndex(2);
        QCOMPARE(tabA->currentIndex(), 2);
    }

    void logView()
    {
        auto window = offlineWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->resize(1024, 588);
        window->findChild<QAction*>("actionShowLog")->trigger();
        QVERIFY(Logger::instance()->isVisible());
        // 768 for the log where the screen has them, else the screen's height.
        const int available = window->screen()->availableGeometry().height()
                              - (window->frameGeometry().height() - window->height());
        // With 1000 points available the minimum is 768, with 670 it is 670, and with 500 it stays
        // at the usual 588. The height available is that of the screen without the window's frame,
        // so the title bar fits as well.
        QCOMPARE(window->minimumHeight(), qMax(588, qMin(768, available)));
        QVERIFY(window->height() >= window->minimumHeight());
        QVERIFY(!window->findChild<QAction*>("actionShowLog")->isEnabled());
        QVERIFY(window->findChild<QAction*>("actionHideLog")->isEnabled());
        window->resize(1280, 800);
        Screenshot::grab(window.get(), QStringLiteral("mainwindow-log"));
        window->findChild<QAction*>("actionHideLog")->trigger();
        QVERIFY(!Logger::instance()->isVisible());
        // The larger minimum has to go with the log, or the window could no longer be made as
        // small as before.
        QCOMPARE(window->minimumHeight(), 588);
        QVERIFY(window->findChild<QAction*>("actionShowLog")->isEnabled());
        QVERIFY(!window->findChild<QAction*>("actionHideLog")->isEnabled());
    }

    // Each menu opened once for a reviewer.
    void menuScreenshots()
    {
        auto window = offlineWindow();
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        Screenshot::grab(window.get(), QStringLiteral("mainwindow"));
        for (const char* name : {"menuFile", "menuGame", "menuTools", "menuHelp"}) {
            auto* menu = window->findChild<QMenu*>(name);
            // popup() returns at once, whereas exec() would hold the test until somebody closed
            // the menu.
            menu->popup(window->mapToGlobal(QPoint(10, 20)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            Screenshot::grab(menu, QStringLiteral("mainwindow-") + QString::fromLatin1(name));
            menu->hide();
        }
    }

    // The scoreboard views switch in pairs; the scoreboard closed by its own
    // frame resets them like Hide; a full-screen scoreboard hidden comes back
    // as a normal window.
    void scoreboardViews()
    {
        auto window = offlineWindow();
        Scoreboard* board = window->controlpanel->scoreboard;
        // Looks the action up by its object name on each use; a misspelt name gives null and ends
        // the test in a crash rather than a failed check.
        auto action = [&](const char* name) { return window->findChild<QAction*>(name); };
        auto* fullscreen = window->findChild<QMenu*>("menuFullscreen");
        action("actionShowScoreBoard")->trigger();
        QVERIFY(board->isVisible());
        QVERIFY(!action("actionShowScoreBoard")->isEnabled());
        QVERIFY(action("actionHideScoreboard")->isEnabled());
        QVERIFY(fullscreen->isEnabled());
        action("actionEnableFullscreen")->trigger();
        QVERIFY(board->isFullScreen());
        QVERIFY(!action("actionEnableFullscreen")->isEnabled());
        QVERIFY(action("actionDisableFullscreen")->isEnabled());
        // Hiding from full screen has to undo both states: the board leaves full screen, and the
        // pair Enable and Disable goes back to its start, so that the next Show begins with a
        // normal window.
        action("actionHideScoreboard")->trigger();
        QVERIFY(!board->isVisible());
        QVERIFY(!board->isFullScreen());
        QVERIFY(action("actionEnableFullscreen")->isEnabled());
        QVERIFY(!fullscreen->isEnabled());
        action("actionShowScoreBoard")->trigger();
        QVERIFY(!board->isFullScreen());
        // Closes the board without using a menu action, as its frame would, so the menu has to
        // learn of it from the board itself.
        board->close();
        QVERIFY(action("actionShowScoreBoard")->isEnabled());
        QVERIFY(!action("actionHideScoreboard")->isEnabled());
        QVERIFY(!fullscreen->isEnabled());
    }

    // Closing the main window closes the control panel, a scoreboard shown
    // without it and the About dialog, so the program ends.
    void closingClosesEverything()
    {
        auto window = offlineWindow();
        window->show();
        window->findChild<QAction*>("actionShowScoreBoard")->trigger();
        window->findChild<QAction*>("actionAbout")->trigger();
        QVERIFY(window->about->isVisible());
        QVERIFY(window->controlpanel->scoreboard->isVisible());
        // The control panel was never opened, yet it holds the scoreboard that is now visible.
        // Closing has to reach the board even so.
        QVERIFY(!window->controlpanel->isVisible());
        window->findChild<QAction*>("actionClose")->trigger();
        QVERIFY(!window->isVisible());
        QVERIFY(!window->controlpanel->scoreboard->isVisible());
        QVERIFY(!window->about->isVisible());
        // Qt ends the program when the last visible top-level window has closed, so another one
        // left open would keep it running. Menus are top-level widgets too and are let through.
        for (QWidget* widget : QApplication::topLevelWidgets())
            QVERIFY2(!widget->isVisible() || qobject_cast<QMenu*>(widget), qPrintable(widget->objectName()));
    }

    // The web pages open only as the installation's site and a fixed path,
    // and only when that site is an http(s) address.
    void webPages_data()
    {
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("opened");
        QTest::newRow("help") << "https://127.0.0.1" << "actionHelp" << "https://127.0.0.1/en/help";
        QTest::newRow("known issues") << "https://127.0.0.1" << "actionKnownIssues"
                                      << "https://127.0.0.1/en/support/tickets";
        QTest::newRow("licence") << "http://127.0.0.1" << "actionLicense" << "http://127.0.0.1/en/license-agreement";
        QTest::newRow("file site") << "file:///etc" << "actionHelp" << "";
        QTest::newRow("no site") << "" << "actionLicense" << "";
    }
    void webPages()
    {
        QFETCH(QString, site);
        QFETCH(QString, action);
        QFETCH(QString, opened);
        folder->writeInstallSettings(unreachable(site));
        earlierRun();
        Tavlon window(nullptr);
        UrlRecorder recorder;
        window.findChild<QAction*>(action)->trigger();
        // An empty column has to become an empty list. A list made from it would hold one empty
        // address and never equal a recorder that saw nothing.
        QCOMPARE(recorder.urls, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(opened)});
    }

    // Without a program for web pages a box gives the page's address.
    void webPageWithoutBrowser()
    {
        folder->writeInstallSettings(unreachable(QStringLiteral("https://127.0.0.1")));
        earlierRun();
        Tavlon window(nullptr);
        // On Unix Qt looks for a browser through these two variables and the programs on PATH.
        // With all of them gone it finds none, opening the page fails, and the box comes instead.
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray());
        qunsetenv("BROWSER");
        qunsetenv("DEFAULT_BROWSER");
        ModalAnswerer answer;
        answer.expect("InfoBox").titled("Web page").containing("https://127.0.0.1/en/help").press(QMessageBox::Ok);
        window.findChild<QAction*>("actionHelp")->trigger();
        // Put back before the check, because QVERIFY2 leaves the function when it fails and the
        // tests after this one would go on without a PATH.
        qputenv("PATH", path);
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
    }

    // A new font size reaches the tab widgets, the notice and the
    // indicators at once; the names and scores keep their 30 points. The
    // same size changes nothing; the scoreboard preference without a game
    // enables nothing and starts no timer.
    void preferencesApplied()
    {
        auto window = offlineWindow();
        QCOMPARE(window->findChild<QTabWidget*>("tabA")->font().pointSizeF(), 9.25);
        // The names keep what their room gives them.
        const double nameA = window->findChild<QLabel*>("teamA")->font().pointSizeF();
        const double nameB = window->findChild<QLabel*>("teamB")->font().pointSizeF();
        ModalAnswerer answer;
        // Both changes go through one Ok: the size, from 9.25 to the 11.25 points of Huge, and the
        // tick for the scoreboard. The dialog is answered while trigger() is still running.
        answer.expect("PreferenceDialog").pick("fontSize", "Huge").tick("checkBox", true).press("Ok");
        window->findChild<QAction*>("actionPreferences")->trigger();
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        QCOMPARE(window->preferences->fontSize, 11.25f);
        for (const char* name : {"mainTabs", "tab", "tabA", "tabB"})
            QCOMPARE(window->findChild<QTabWidget*>(name)->font().pointSizeF(), 11.25);
        QCOMPARE(window->noticeLabel->font().pointSizeF(), 11.25);
        QCOMPARE(QApplication::font().pointSizeF(), 11.25);
        // The casts are needed because the elements of a braced list must have one type. A
        // notifier can have several labels, and it is enough that one of them has the new size.
        for (Notifier* notifier : {static_cast<Notifier*>(window->internetNotifier),
                                   static_cast<Notifier*>(window->synchronizeNotifier)}) {
            const QList<QLabel*> labels = notifier->findChildren<QLabel*>();
            QVERIFY(std::any_of(labels.begin(), labels.end(),
                                [](QLabel* label) { return label->font().pointSizeF() == 11.25; }));
        }
        for (const char* name : {"scoreA", "scoreB"})
            QCOMPARE(window->findChild<QLabel*>(name)->font().pointSizeF(), 30.0);
        QCOMPARE(window->findChild<QLabel*>("teamA")->font().pointSizeF(), nameA);
        QCOMPARE(window->findChild<QLabel*>("teamB")->font().pointSizeF(), nameB);
        // The preference itself is kept, but without a game the entries for the control panel and
        // the scoreboard stay disabled.
        QVERIFY(window->preferences->scoreboard);
        QVERIFY(!window->findChild<QAction*>("actionControlpanel")->isEnabled());
        QVERIFY(!window->findChild<QMenu*>("menuScoreboard")->isEnabled());
        // findChild() searches the children of children too, so this rules out a QTimer at any
        // depth below the control panel.
        QVERIFY(!window->controlpanel->findChild<QTimer*>());

        // The same answerer goes on to a second round. Cancel must leave the 11.25 of the first
        // round in place, not go back to 9.25.
        answer.expect("PreferenceDialog").press("Cancel");
        window->findChild<QAction*>("actionPreferences")->trigger();
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        QCOMPARE(window->preferences->fontSize, 11.25f);
    }

    // Help > Check for updates without the federation says so; the program
    // goes on.
    void updateCheckOffline()
    {
        auto window = offlineWindow();
        ModalAnswerer answer;
        answer.expect("ErrorBox")
            .titled("Error")
            .containing("You need a working internet connection to check for updates!")
            .press(QMessageBox::Ok);
        window->findChild<QAction*>("actionCheck_for_updates")->trigger();
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        // A failed check for updates is no failed start: the box is answered and the window may
        // still be used.
        QVERIFY(window->runAllowed);
    }

    // Starting and closing the window twenty times with both threads running.
    void startAndCloseCycles()
    {
        folder->writeInstallSettings(unreachable());
        earlierRun();
        for (int i = 0; i < 20; ++i) {
            // The files are written once, so each round after the first is a later run on what the
            // round before left. The window is destroyed at the end of the round, before the next
            // one starts its own threads.
            auto window = std::make_unique<Tavlon>(nullptr);
            QVERIFY(window->runAllowed);
            window->show();
            QVERIFY(window->status->isRunning());
            // Lets the events of the freshly shown window be handled while the thread runs, so
            // that closing follows on some real activity.
            QCoreApplication::processEvents();
            window->close();
        }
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
        // The first field is the object name and becomes the data tag, by which actions() finds
        // the action again. An empty shortcut means that the action must have none.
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
        // No installation settings are written, so each row begins with the box of a failed start,
        // whose wording isn't checked here. The menus are complete even then, which is all this
        // test needs.
        answer.expect("ErrorBox").press(QMessageBox::Ok);
        Tavlon window(nullptr);
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        auto* action = window.findChild<QAction*>(QTest::currentDataTag());
        QVERIFY(action);
        QCOMPARE(action->text(), text);
        QCOMPARE(action->shortcut().toString(), shortcut);
        // This is the state of the action, not of its menu: in scoreboardViews()
        // actionEnableFullscreen is enabled while menuFullscreen is not.
        QCOMPARE(action->isEnabled(), enabled);
        auto* owner = window.findChild<QMenu*>(menu);
        QVERIFY(owner);
        QVERIFY(owner->actions().contains(action));
        // The number is the length of the table above. A new action whose name begins with
        // "action" therefore needs a row there and a higher number here.
        QCOMPARE(window.findChildren<QAction*>(QRegularExpression("^action")).size(), 34);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
