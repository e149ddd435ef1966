/*
 * Drives the real Tavlon main window through Qt Test against a live federation database, checking
 * its log, its message boxes and the rows it leaves behind. A test first writes the install
 * settings into its temporary folder and only then builds a window, since the constructor already
 * connects and checks for updates. Boxes block their caller, so the expected answers are
 * registered before the step that raises them. Tests that freeze the database start a server of
 * their own; the others use a shared one, whose version entry is put back after each test.
 */
#include "federationserver.h"
#include "fontsubstitutes.h"
#include "logger.h"
#include "modalanswerer.h"
#include "query.h"
#include "settingsdatabase.h"
#include "status.h"
#include "statusdialog.h"
#include "tavlon.h"
#include "testfolder.h"
#include "urlrecorder.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QAction>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

// The main window against the federation: start-up, update check, the
// replay of an earlier run's statements and the shut-down against a server
// that no longer answers.
class TestRemoteMainWindow : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder;

    // Appends the site section to the server's settings text. The leading newline keeps the
    // section header on a line of its own even if that text ends without one.
    static QString withSite(const QString& envPath)
    {
        QFile env(envPath);
        env.open(QIODevice::ReadOnly);
        return QString::fromUtf8(env.readAll()) + QStringLiteral("\n[web]\nsite=https://127.0.0.1\n");
    }

    void useShared() { folder->writeInstallSettings(withSite(FederationServer::sharedEnvPath())); }

    static bool setVersion(const QString& version)
    {
        return FederationServer::sharedRootExec(
            QStringLiteral("UPDATE v3_vars SET v1='%1' WHERE id='TAVLONVERSION'").arg(version));
    }

    // Cuts each line after its first separator, so that tests compare without the changing prefix:
    // "x | DB | Thread created!" becomes "DB | Thread created!". Lines without a separator are
    // dropped, and a log that can't be opened gives an empty list.
    static QStringList logLines()
    {
        // Lets events already posted be handled before the file is read.
        QCoreApplication::processEvents();
        QFile file(Logger::instance()->fileName());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList lines;
        for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const int first = line.indexOf(QStringLiteral(" | "));
            if (first >= 0)
                lines << line.mid(first + 3);
        }
        return lines;
    }

    // Statements still waiting in the settings file.
    static int queuedStatements()
    {
        // Stays -1 when the file or its table can't be read, so a failed look is never taken for
        // an empty queue.
        int count = -1;
        {
            // The handle and the query live in this inner block because Qt wants every user of a
            // connection gone before removeDatabase is called on it.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peek"));
            db.setDatabaseName(QStringLiteral("games/settings.sqlite"));
            if (db.open()) {
                QSqlQuery query(db);
                if (query.exec(QStringLiteral("SELECT COUNT(*) FROM waiting_query")) && query.next())
                    count = query.value(0).toInt();
            }
        }
        QSqlDatabase::removeDatabase(QStringLiteral("peek"));
        return count;
    }

    // Builds one insert whose only varying parts are the game and the second. The second is padded
    // to two digits, so 3 is stored as 00:00:03 and the rows of one game can be told apart by
    // time.
    static WaitingQuery* timeOutRow(int gameNr, int second)
    {
        return new WaitingQuery(
            QStringLiteral("INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, "
                           "`CodeId`, `Time`) VALUES (1, 2425, :nr, 'NLA', 1, 4, 'TOUT', :time)"),
            {{QStringLiteral(":nr"), gameNr},
             {QStringLiteral(":time"), QStringLiteral("00:00:%1").arg(second, 2, 10, QChar('0'))}});
    }

    // Polls until the queue is empty and its thread has stopped; either one alone isn't enough. An
    // empty queue with no thread running returns true at once, and false means the time ran out.
    static bool waitForQueue(Tavlon* window, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < ms) {
            if (window->waiting->remaining() == 0 && !window->waiting->isRunning())
                return true;
            // Keeps the event loop turning between looks, which a plain sleep would not do.
            QTest::qWait(20);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        FontSubstitutes::install();
        // A skip in initTestCase skips all tests of the class.
        if (!FederationServer::sharedAvailable())
            QSKIP("the federation fixture is not running");
    }
    void init() { folder.reset(new TestFolder); }
    // Runs after every data row, also after a failed check. QVERIFY leaves the test function
    // early, so its local window is already destroyed when the folder goes.
    void cleanup()
    {
        setVersion(QStringLiteral("1.3.0.2"));
        folder.reset();
    }

    // A first start against the federation: the whole log sequence, the
    // silent check asks nothing, the threads start with the window.
    void firstStart()
    {
        useShared();
        ModalAnswerer answer;
        auto window = std::make_unique<Tavlon>(nullptr);
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        QVERIFY(window->runAllowed);
        // The spy is attached before show, so that a thread that finishes quickly is still
        // recorded.
        QSignalSpy finished(window->waiting, &QThread::finished);
        window->show();
        // wait only reports a signal that arrives during the wait. The count covers a thread that
        // had finished before it began.
        QVERIFY(finished.wait(5000) || finished.count() == 1);
        QCoreApplication::processEvents();
        QStringList lines = logLines();
        // This line is taken out before the comparison, so the start passes with or without it.
        lines.removeAll(QStringLiteral("DB | Waiting for the federation's leagues, penalty codes and team-member codes..."));
        const QStringList expected = {"GUI | Logger initialised!",
                                      "DB | Settings database created!",
                                      "DB | Handler of settings database created!",
                                      "DB | Connection to federation database created!",
                                      "DB | Thread created!",
                                      "DB | Waiting queries loaded!",
                                      "DB | Settings database synchronized!"};
        // Compares only the first seven entries, in their exact order; later entries are checked
        // one by one below.
        QCOMPARE(lines.mid(0, expected.size()), expected);
        QVERIFY(lines.contains("GUI | Control panel initialised!"));
        QCOMPARE(lines.filter(QRegularExpression("^GUI \\| GUI initialised!$")).size(), 1);
        // indexOf gives -1 for a missing line. The GUI line is known to exist by now, so a missing
        // start entry fails the next check, and a missing end entry fails the one after.
        const int started = lines.indexOf("DB | Synchronization started");
        QVERIFY2(started > lines.indexOf("GUI | GUI initialised!"), qPrintable(lines.join('\n')));
        QVERIFY(lines.indexOf("DB | Database is completely synchronized") > started);
    }

    // A newer version at start: Yes opens the download page and leaves the
    // window not ready; No lets the start go on.
    void updateAtStart_data()
    {
        QTest::addColumn<bool>("download");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void updateAtStart()
    {
        QFETCH(bool, download);
        useShared();
        // Newer by number but smaller as text: 10 is above 2, while the character 1 sorts before
        // 2. A plain string comparison would miss this update.
        QVERIFY(setVersion(QStringLiteral("1.3.0.10")));
        // Has to exist before the window, because the download page is opened from within the
        // constructor.
        UrlRecorder opened;
        ModalAnswerer answer;
        answer.expect("InfoBox")
            .titled("New Update available")
            .containing("A new update is available!\nDo you want to download it now?")
            .press(download ? QMessageBox::Yes : QMessageBox::No);
        auto window = std::make_unique<Tavlon>(nullptr);
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        QCOMPARE(window->runAllowed, !download);
        // Yes must open exactly one address, No none at all.
        QCOMPARE(opened.urls, download ? QList<QUrl>{QUrl("https://127.0.0.1/en/download")} : QList<QUrl>());
    }

    // Help > Check for updates: the progress, then the answer.
    void updateFromMenu_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("same") << "1.3.0.2" << "InfoBox" << "Up to date" << "You have the latest version of Tavlon.";
        // The federation offers a lower number than in the row above, which must count as up to
        // date and not merely as different.
        QTest::newRow("older by number") << "1.3.0.1" << "InfoBox" << "Up to date"
                                         << "You have the latest version of Tavlon.";
        QTest::newRow("no version") << "" << "ErrorBox" << "Error"
                                    << "You need a working internet connection to check for updates!";
    }
    void updateFromMenu()
    {
        QFETCH(QString, latest);
        QFETCH(QString, box);
        QFETCH(QString, title);
        QFETCH(QString, text);
        useShared();
        // Built while the shared version is still the usual one, so the check at start raises no
        // box and only the menu's check meets the changed entry.
        auto window = std::make_unique<Tavlon>(nullptr);
        QVERIFY(window->runAllowed);
        // For the "no version" row the entry is renamed instead of deleted, so it can't be found
        // by its id but keeps its value for renaming back.
        if (latest.isEmpty())
            QVERIFY(FederationServer::sharedRootExec(
                QStringLiteral("UPDATE v3_vars SET id='TAVLONVERSION_' WHERE id='TAVLONVERSION'")));
        else
            QVERIFY(setVersion(latest));
        ModalAnswerer answer;
        // Remains -1 if the callback never runs or one of its checks fails, since QVERIFY there
        // leaves only the lambda. The comparison below then fails the test.
        int progress = -1;
        // The progress is read while the box is open, as the status dialog is gone once the menu
        // action has returned.
        answer.expect(box).titled(title).containing(text).run([&](QWidget*) {
            auto* dialog = window->findChild<StatusDialog*>();
            QVERIFY(dialog && dialog->isVisible());
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Checking for updates"));
            progress = dialog->findChild<QProgressBar*>()->value();
        }).press(QMessageBox::Ok);
        window->findChild<QAction*>("actionCheck_for_updates")->trigger();
        // The name is put back before the checks below, which could leave the function early.
        if (latest.isEmpty())
            QVERIFY(FederationServer::sharedRootExec(
                QStringLiteral("UPDATE v3_vars SET id='TAVLONVERSION' WHERE id='TAVLONVERSION_'")));
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        // A check that finds no version stops at 35; one that reaches an answer has gone to 100.
        QCOMPARE(progress, latest.isEmpty() ? 35 : 100);
        QVERIFY(!window->findChild<StatusDialog*>());
        QVERIFY(window->runAllowed);
    }

    // A start against a federation that takes connections and never answers:
    // the status dialog keeps painting while the synchronisation waits, and
    // after one read timeout the start goes on offline.
    void frozenStartKeepsTheDialogPainted()
    {
        FederationServer server;
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        // The timeout is inserted right behind the section header so that it belongs to that
        // section and not to the site section at the end.
        folder->writeInstallSettings(withSite(server.envPath())
                                         .replace(QStringLiteral("[federation]\n"),
                                                  QStringLiteral("[federation]\nreadtimeout=2\n")));
        // The settings file of an earlier start.
        std::make_unique<Tavlon>(nullptr).reset();
        QVERIFY(QFile::exists(QStringLiteral("games/settings.sqlite")));
        // Frozen only after the first window has come and gone, so that just the second start
        // meets a silent server.
        QVERIFY(server.freeze());
        // Installed on the application, this filter sees the events of all widgets in the GUI
        // thread. Painting a child counts too, since window() leads to its top-level dialog, so
        // one repaint may add more than one. Returning false lets each event go on to its
        // receiver.
        struct Paints : QObject {
            int count = 0;
            bool eventFilter(QObject* watched, QEvent* event) override
            {
                auto* widget = qobject_cast<QWidget*>(watched);
                if (event->type() == QEvent::Paint && widget
                    && widget->window()->windowTitle() == QStringLiteral("Starting Tavlon"))
                    ++count;
                return false;
            }
        } paints;
        qApp->installEventFilter(&paints);
        // Asks for a repaint of the dialog whenever the GUI thread comes by.
        int asked = 0;
        // The timer fires only when the constructor lets the event loop run. asked therefore shows
        // that the wait handles events, and paints.count that the requested repaints really
        // happen.
        QTimer poke;
        QObject::connect(&poke, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() && top->windowTitle() == QStringLiteral("Starting Tavlon")) {
                    top->update();
                    ++asked;
                }
        });
        poke.start(100);
        auto window = std::make_unique<Tavlon>(nullptr);
        poke.stop();
        qApp->removeEventFilter(&paints);
        // Thawed before the checks and before the window is destroyed, so neither a failed check
        // nor the window's end meets a frozen server.
        QVERIFY(server.thaw());
        QVERIFY(window->runAllowed);
        QVERIFY2(asked >= 3, qPrintable(QString::number(asked)));
        QVERIFY2(paints.count >= 3, qPrintable(QString::number(paints.count)));
        QVERIFY(logLines().contains(QStringLiteral("DB | No database connection!")));
        window.reset();
        server.stop();
    }

    // Help > Check for updates against a federation that takes connections
    // and never answers: the progress keeps painting while the check waits,
    // then the error box tells why.
    void frozenUpdateCheckKeepsItsProgressPainted()
    {
        FederationServer server;
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        folder->writeInstallSettings(withSite(server.envPath()));
        // The window starts while the server still answers; the freeze then hits only the update
        // check.
        auto window = std::make_unique<Tavlon>(nullptr);
        QVERIFY(window->runAllowed);
        QVERIFY(server.freeze());
        int asked = 0;
        QTimer poke;
        QObject::connect(&poke, &QTimer::timeout, [&] {
            // Looked up on every tick, because the dialog exists only while a check is under way.
            auto* dialog = window->findChild<StatusDialog*>();
            if (dialog && dialog->isVisible()) {
                dialog->update();
                ++asked;
            }
        });
        poke.start(100);
        // The timer goes on ticking while the error box is open. Taking the count as the box
        // appears leaves those ticks out, so only the wait itself is measured.
        int askedWhileWaiting = -1;
        ModalAnswerer answer;
        answer.expect("ErrorBox")
            .containing("You need a working internet connection to check for updates!")
            .run([&](QWidget*) { askedWhileWaiting = asked; })
            .press(QMessageBox::Ok);
        window->findChild<QAction*>("actionCheck_for_updates")->trigger();
        poke.stop();
        QVERIFY(server.thaw());
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        QVERIFY2(askedWhileWaiting >= 5, qPrintable(QString::number(askedWhileWaiting)));
        window.reset();
        server.stop();
    }

    // Statements queued by an earlier run reach the federation in their
    // order after the next start, once each.
    void earlierStatementsReplayed()
    {
        const int gameNr = 4711;
        // Removes rows an aborted run may have left in the shared database, which would spoil the
        // exact comparison below.
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("DELETE FROM v4_Tavlon WHERE GameNumber=%1").arg(gameNr)));
        // The earlier run, offline.
        folder->writeInstallSettings(QStringLiteral("[federation]\nhost=127.0.0.1\nport=1\ndatabase=federation\n"
                                                    "user=tavlon\npassword=x\n"));
        {
            // Only the connection's name leaves the lambda. The object is destroyed on return, so
            // nothing uses the connection when it is removed.
            const QString name = [] { SettingsDatabase earlier; return earlier.getConnectionName(); }();
            QSqlDatabase::removeDatabase(name);
        }
        {
            // This window is never shown and ends with the block, so its rows are counted in the
            // file after it has gone.
            Tavlon earlier(nullptr);
            QVERIFY(earlier.runAllowed);
            for (int second = 1; second <= 6; ++second)
                earlier.waiting->addQuery(timeOutRow(gameNr, second), false);
        }
        QCOMPARE(queuedStatements(), 6);

        useShared();
        auto window = std::make_unique<Tavlon>(nullptr);
        QVERIFY(window->runAllowed);
        QCOMPARE(window->waiting->remaining(), 6);
        // Loading the statements doesn't take them out of the file: six are in memory and six
        // still on disk, so a crash before the replay would lose none.
        QCOMPARE(queuedStatements(), 6);
        window->show();
        QVERIFY(waitForQueue(window.get(), 20000));
        QString times;
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("SELECT Time FROM v4_Tavlon WHERE GameNumber=%1 ORDER BY SheetId").arg(gameNr), &times));
        // The rows are sorted by SheetId, which the insert doesn't set, and not by Time, which
        // would hide a wrong order. The full list also catches a statement sent twice. Empty parts
        // are skipped because of line ends in the output.
        QCOMPARE(times.split('\n', Qt::SkipEmptyParts),
                 QStringList({"00:00:01", "00:00:02", "00:00:03", "00:00:04", "00:00:05", "00:00:06"}));
        window.reset();
        QCOMPARE(queuedStatements(), 0);
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("DELETE FROM v4_Tavlon WHERE GameNumber=%1").arg(gameNr)));
    }

    // Closing the program while the replay hangs on a server that no longer
    // answers: the process ends, what was not replayed stays queued.
    void shutDownAgainstFrozenServer()
    {
        FederationServer server;
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        folder->writeInstallSettings(withSite(server.envPath()));
        auto window = std::make_unique<Tavlon>(nullptr);
        QVERIFY(window->runAllowed);
        window->show();
        // Lets the start's own work finish first, so that the statements below are all that the
        // frozen server holds up.
        QVERIFY(waitForQueue(window.get(), 5000));
        QVERIFY(server.freeze());
        for (int second = 1; second <= 5; ++second)
            window->waiting->addQuery(timeOutRow(4712, second), true);
        // Gives the thread time to take up a statement and hang on it; the next check confirms
        // that it is still busy.
        QTest::qWait(100);
        QVERIFY(window->waiting->isRunning());
        window->close();
        window.reset();
        // Of the five statements, one may be under way when the window closes, so at least four
        // must remain. They are counted before the thaw, while the server still can't answer.
        QVERIFY(queuedStatements() >= 4);
        QVERIFY(server.thaw());
        server.stop();
    }
};

// Creates the QApplication that widgets need. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRemoteMainWindow)
#include "tst_remote_mainwindow.moc"
