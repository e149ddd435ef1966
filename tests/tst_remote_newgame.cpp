/*
 * Runs the new-game dialog through its blocking exec() against a live server and checks what it
 * leaves in its fields, on disk and in the log. Before each case init() restores the seeded rows,
 * fixes the clock and makes a new folder; connectTo() then builds the settings, the remote
 * connection and the right access code. The answers to the dialog and its boxes are queued in a
 * ModalAnswerer before exec(), because the test can't act while that call blocks. The cases that
 * stop or freeze a server use a private one, which is kept from case to case, so the shared one
 * stays usable. After each case cleanup() gives up the databases before the folder goes.
 */
#include "clocksource.h"
#include "codes.h"
#include "databaselock.h"
#include "federationserver.h"
#include "fontsubstitutes.h"
#include "gamedatabase.h"
#include "installsettings.h"
#include "logger.h"
#include "modalanswerer.h"
#include "newgame.h"
#include "progresswidget.h"
#include "query.h"
#include "remotedatabase.h"
#include "scratchdatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>
#include <QTimer>
#include <QtTest>

#include <memory>

// The new-game dialog against the federation of the tests: the roads of a
// synchronised game.

namespace {
const int game = 1234;
// The access code is derived from the game number and this start time together. The code for 19:30
// downloads the game, while wrongCode uses the one for 19:31 and is turned away.
const QDateTime gameTime(QDate(2024, 10, 5), QTime(19, 30));

// The sheet rows of game 1234 as the seed has them.
const char* const seedSheet =
    "DELETE FROM v4_Tavlon WHERE GameNumber=1234; "
    "INSERT INTO v4_Tavlon (SheetId,Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,Time_In,Time_Out,Licence_A,"
    "Duration,TavlonId) VALUES (1,1,2425,1234,'NLA',1,1,'EQ','00:05:10',NULL,NULL,1,NULL,7),"
    "(2,1,2425,1234,'NLA',2,4,'TOUT','00:30:00',NULL,NULL,NULL,NULL,NULL),"
    "(3,1,2425,1234,'NLA',2,2,'HOOK','00:12:00','00:12:00','00:14:00',6,2,NULL); "
    "UPDATE v2_cal SET GameStart=NULL WHERE nr=1234";

// Compared as a whole in wrongCode, so the number inside has to stay the same as the constant
// game.
const QString notFound = QStringLiteral(
    "You don't have the needed access rights for this game or the game (1234) doesn't exist. Please make sure you "
    "have the correct game number!\nIf you should have rights for this game, contact your secretariat.");

// Counts occurrences, not lines: a line that holds the text twice counts as two. A log that can't
// be opened gives -1, which differs from a log without the text (0).
int logLines(const QString& part)
{
    QFile file(Logger::instance()->fileName());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return -1;
    return QString::fromUtf8(file.readAll()).count(part);
}

// The folder is relative, so the result depends on the current directory at the time of the call.
QString gameFile(int number, const QString& code)
{
    return QDir(QStringLiteral("games/2425")).absoluteFilePath(GameDatabase::fileNameFor(number, code)
                                                               + QStringLiteral(".sqlite"));
}
} // namespace

class TestRemoteNewGame : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestFolder> folder;
    SettingsDatabase* settingsFile = nullptr;
    SettingsHandler* settingsHandler = nullptr;
    RemoteDatabase* remote = nullptr;
    QString code;
    // Outlives the single case, unlike the databases above. serverStopped leaves it stopped, and
    // the next user has to ask for it to run again.
    std::unique_ptr<FederationServer> privateServer;

    // The federation in use, the settings file refreshed from it.
    void connectTo(bool synchronise = true)
    {
        settingsFile = new SettingsDatabase();
        settingsHandler = new SettingsHandler(settingsFile);
        remote = FederationServer::connect();
        // Skipped when the server is already stopped, as there is nothing to refresh the settings
        // from. The connection object and the code are still made, so the dialog can be tried
        // without a server.
        if (synchronise)
            settingsFile->synchronize(remote);
        code = accessCodeFromTime(game, gameTime);
    }

    // Hides QObject::disconnect inside this class. The handler was built on the settings file, so
    // it goes first. The pointers are cleared because the fixture object serves all the cases, and
    // a stale one would be released a second time by the next cleanup.
    void disconnect()
    {
        delete settingsHandler;
        settingsHandler = nullptr;
        ScratchDatabase::drop(settingsFile);
        settingsFile = nullptr;
        ScratchDatabase::drop(remote);
        remote = nullptr;
    }

    // The main window's part: take the database over and let it go.
    static void takeOver(NewGame& dialog)
    {
        // The dialog is still alive here, so its pointer is cleared before the database is
        // dropped; otherwise it would keep one to a database that is gone.
        GameDatabase* taken = dialog.gameDatabase;
        dialog.gameDatabase = nullptr;
        ScratchDatabase::drop(taken);
    }

    // Opens the file afresh, so it counts what was really stored and not what the dialog holds in
    // memory. A failed query gives -1, so it can't pass for an empty calendar.
    static int calendarRows(int number, const QString& code)
    {
        auto* file = new GameDatabase(number, code);
        file->open();
        Query query(file);
        const int rows = query.execText(QStringLiteral("SELECT COUNT(*) FROM v2_cal WHERE downloaded='1'")) && query.next()
                             ? query.value(0).toInt()
                             : -1;
        // The result is released before the file closes, since an unfinished SQLite statement can
        // keep the database in use.
        query.finish();
        file->close();
        ScratchDatabase::drop(file);
        return rows;
    }

    // The private server, made at the first call; brought back when running
    // is asked and an earlier case stopped it. The failure's text, or empty.
    QString startPrivateServer(bool running)
    {
        // Three ways through: no server yet, so one is made and started; a stopped one is started
        // only if running is true; otherwise it is left as it is. With false, a server stopped by
        // an earlier row therefore stays stopped.
        if (!privateServer) {
            privateServer.reset(new FederationServer);
            if (!privateServer->start()) {
                const QString error = privateServer->lastError();
                // A server that failed its first start is thrown away, so the next call begins
                // with a new one. The error text is copied first, as it comes from that object.
                privateServer.reset();
                return error;
            }
        } else if (running && !privateServer->isRunning() && !privateServer->start()) {
            return privateServer->lastError();
        }
        return QString();
    }

private slots:
    void initTestCase()
    {
        FontSubstitutes::install();
        Logger::instance();
        // A failure here makes Qt Test skip the test functions, so they don't each fail for want
        // of a server.
        QVERIFY2(FederationServer::sharedAvailable(), "the federation fixture is not running");
    }

    void init()
    {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        // Undoes what an earlier case put into the shared tables, such as the two extra sheet rows
        // of refusedRowsAreShown.
        QVERIFY(FederationServer::sharedRootExec(QString::fromLatin1(seedSheet)));
        folder.reset(new TestFolder);
        // Needed before each case, since an earlier one may have switched to the private server.
        // The install settings are read again after the switch, in the same order as after
        // privateServer->use().
        FederationServer::useShared();
        InstallSettings::reload();
    }

    void cleanup()
    {
        disconnect();
        folder.reset();
        ClockSource::setFixedNow(QDateTime());
    }

    void cleanupTestCase()
    {
        privateServer.reset();
        // init() restores the rows only before a case, so the last case needs this to leave the
        // shared server as seeded.
        QVERIFY(FederationServer::sharedRootExec(QString::fromLatin1(seedSheet)));
    }

    void downloadAccepted()
    {
        connectTo();
        NewGame dialog(remote, settingsHandler, nullptr);
        dialog.setFontSize(9.25f);
        QVector<int> heights;
        auto* bar = dialog.findChild<QProgressBar*>();
        QVERIFY(bar);
        connect(bar, &QProgressBar::valueChanged, this, [&](int value) {
            // A value of 0 is left out, so only heights from the running download are collected,
            // not one from a reset of the bar.
            if (value > 0)
                heights << dialog.height();
        });
        ModalAnswerer answer;
        // The code is typed in lower case, yet the database must report it exactly as
        // accessCodeFromTime gave it.
        answer.expect("NewGame").fill("gameNr", QString::number(game)).fill("accessCode", code.toLower()).press("Create");
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(dialog.gameNumber, game);
        QVERIFY(dialog.sync);
        QVERIFY(dialog.gameDatabase);
        QVERIFY(!dialog.gameDatabase->getExisted());
        QCOMPARE(dialog.gameDatabase->getAccessCode(), code);
        QVERIFY(!heights.isEmpty());
        // The designed height with the progress is the smallest; it stays
        // while the download runs.
        QVERIFY(heights.first() >= 117 + 63);
        for (int height : heights)
            QCOMPARE(height, heights.first());
        QCOMPARE(bar->value(), 100);
        // The dialog's database is given up first, because calendarRows opens the same file
        // through a second object.
        takeOver(dialog);
        QCOMPARE(calendarRows(game, code), 1);
    }

    // A wrong code: one retry on a new connection, then the 99 text; the new
    // file goes, a stored one stays.
    void wrongCode_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("new file") << false;
        QTest::newRow("stored file") << true;
    }
    void wrongCode()
    {
        QFETCH(bool, stored);
        connectTo();
        const QString wrong = accessCodeFromTime(game, gameTime.addSecs(60));
        if (stored) {
            // The calendar row is what makes this a stored game. Without it the file would be of
            // the kind that fileWithoutGameIsDownloadedAgain covers, where the dialog asks whether
            // to delete it.
            auto* file = new GameDatabase(game, wrong);
            file->open();
            QVERIFY(ScratchDatabase::run(file, QStringLiteral("INSERT INTO v2_cal (nr, sport, datum, downloaded) VALUES "
                                                              "(1234, 1, '2024-10-05 19:30:00.000', '1')")));
            file->close();
            ScratchDatabase::drop(file);
        }
        // The log may already hold this text from an earlier row, so only the growth is checked:
        // 2, for the first try and the retry.
        const int before = logLines(QStringLiteral("Ex (99)"));
        NewGame dialog(remote, settingsHandler, nullptr);
        ModalAnswerer answer;
        answer.expect("NewGame").fill("gameNr", "1234").fill("accessCode", wrong).press("Create");
        answer.expect("ErrorBox").run([](QWidget* box) {
            QCOMPARE(static_cast<QMessageBox*>(box)->text(), notFound);
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // The error doesn't end exec(): the dialog comes back for another try, so a second answer
        // is needed to close it.
        answer.expect("NewGame").press("Cancel");
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(logLines(QStringLiteral("Ex (99)")) - before, 2);
        QCOMPARE(QFile::exists(gameFile(game, wrong)), stored);
        QVERIFY(!dialog.gameDatabase);
        QCOMPARE(dialog.gameNumber, 0);
        QVERIFY(!dialog.sync);
    }

    // The empty file that a download cut off half-way leaves is no stored
    // game: the right code downloads it again once the user agreed that it
    // goes. So is the zero-byte file left when even its first table could not
    // be made (disk full, power cut).
    void fileWithoutGameIsDownloadedAgain_data()
    {
        QTest::addColumn<bool>("zeroBytes");
        QTest::newRow("tables, no calendar row") << false;
        QTest::newRow("zero bytes") << true;
    }
    void fileWithoutGameIsDownloadedAgain()
    {
        QFETCH(bool, zeroBytes);
        connectTo();
        if (zeroBytes) {
            // QFile creates a file but not its folders, and the folder of the season may not exist
            // yet in a new test folder.
            QVERIFY(QDir().mkpath(QFileInfo(gameFile(game, code)).absolutePath()));
            QFile empty(gameFile(game, code));
            QVERIFY(empty.open(QIODevice::WriteOnly));
            empty.close();
            QCOMPARE(QFileInfo(empty).size(), qint64(0));
        } else {
            // Making the object and dropping it is enough to leave a file with tables but no game,
            // as the check below confirms.
            ScratchDatabase::drop(new GameDatabase(game, code));
        }
        QVERIFY(QFile::exists(gameFile(game, code)));
        NewGame dialog(remote, settingsHandler, nullptr);
        ModalAnswerer answer;
        answer.expect("NewGame").fill("gameNr", "1234").fill("accessCode", code).press("Create");
        answer.expect("QuestionBox")
            .containing(QDir::toNativeSeparators(QFileInfo(gameFile(game, code)).absoluteFilePath())
                        + QStringLiteral(" holds no game.\nDelete it and download the game again?"))
            .press(QMessageBox::Yes);
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The file was there before, but getExisted() must be false: it was deleted after the Yes
        // and made anew by the download.
        QVERIFY(!dialog.gameDatabase->getExisted());
        takeOver(dialog);
        QCOMPARE(calendarRows(game, code), 1);
    }

    // A stored game opens again with its code, untouched.
    void storedGameKept()
    {
        connectTo();
        {
            NewGame first(remote, settingsHandler, nullptr);
            ModalAnswerer answer;
            answer.expect("NewGame").fill("gameNr", "1234").fill("accessCode", code).press("Create");
            QCOMPARE(first.exec(), int(QDialog::Accepted));
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            takeOver(first);
        }
        // Taken after takeOver(), so that closing the first database can't change the time later
        // and spoil the comparison.
        const QDateTime written = QFileInfo(gameFile(game, code)).lastModified();
        NewGame again(remote, settingsHandler, nullptr);
        ModalAnswerer answer;
        answer.expect("NewGame").fill("gameNr", "1234").fill("accessCode", code).press("Create");
        QCOMPARE(again.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(again.gameDatabase->getExisted());
        // Rejecting while the dialog still holds the database checks that a stored game's file
        // survives. In wrongCode a newly made file is removed.
        again.reject();
        ScratchDatabase::drop(again.gameDatabase);
        again.gameDatabase = nullptr;
        QVERIFY(QFile::exists(gameFile(game, code)));
        QCOMPARE(QFileInfo(gameFile(game, code)).lastModified(), written);
    }

    // Rows the file refused are shown and logged, then the game opens. Two
    // rows that a game file inserted under one id (an insert replayed twice)
    // can't both be kept.
    void refusedRowsAreShown()
    {
        // Both rows have the TavlonId 800040 under different SheetIds. The first, PP1 on tab 1, is
        // stored; the second, TOUT on tab 4, clashes with it and is the one that the box and the
        // log must name.
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral(
            "INSERT INTO v4_Tavlon (SheetId,Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,TavlonId) VALUES "
            "(800040,1,2425,1234,'NLA',2,1,'PP1','00:41:00',800040), (800041,1,2425,1234,'NLA',1,4,'TOUT','00:40:00',800040)")));
        connectTo();
        NewGame dialog(remote, settingsHandler, nullptr);
        ModalAnswerer answer;
        answer.expect("NewGame").fill("gameNr", "1234").fill("accessCode", code).press("Create");
        answer.expect("ErrorBox")
            .containing("The game was downloaded, but these rows of its sheet couldn't be stored:\n-The sheet row 800040 "
                        "(tab 4, code TOUT")
            .press("OK");
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(logLines(QStringLiteral("The sheet row 800040 (tab 4, code TOUT")), 1);
        takeOver(dialog);
    }

    // The federation goes away while the connection stands (66), or before
    // it is made (100). No file is left either way. One private server, stopped
    // in the first row.
    void serverStopped_data()
    {
        QTest::addColumn<bool>("connectedBefore");
        QTest::addColumn<QString>("message");
        QTest::newRow("connected") << true << "An error occurred while downloading the game data.\nPlease make sure "
                                              "you have a working internet connection!";
        QTest::newRow("not connected") << false << "An error occurred while connecting to the database.\nPlease make "
                                                   "sure you have a working internet connection!";
    }
    // The rows depend on their order. The first starts the server, synchronises, opens the
    // connection and then stops the server. The second finds it stopped, so connectTo(false) skips
    // the refresh and the dialog has to connect by itself, which gives the other message.
    void serverStopped()
    {
        QFETCH(bool, connectedBefore);
        QFETCH(QString, message);
        const QString error = startPrivateServer(false);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        privateServer->use();
        InstallSettings::reload();
        connectTo(privateServer->isRunning());
        if (connectedBefore) {
            // The lock covers only the opening. Held during exec(), it would block any other
            // thread that needs the same mutex.
            QMutexLocker lock(&DatabaseLock::mutex());
            remote->open();
        }
        privateServer->stop();
        NewGame dialog(remote, settingsHandler, nullptr);
        ModalAnswerer answer;
        answer.expect("NewGame").fill("gameNr", "1234").fill("accessCode", code).press("Create");
        answer.expect("ErrorBox").run([message](QWidget* box) {
            QCOMPARE(static_cast<QMessageBox*>(box)->text(), message);
            QTest::keyClick(box, Qt::Key_Return);
        });
        answer.expect("NewGame").press("Cancel");
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(!QFile::exists(gameFile(game, code)));
    }

    // The federation takes the connection and never answers: the progress
    // keeps painting while the download waits, then the box tells why, as
    // when it stops answering. No file is left.
    void frozenDownloadKeepsItsProgressPainted()
    {
        // Asks for a running server because serverStopped, which comes earlier, leaves it stopped.
        const QString error = startPrivateServer(true);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        privateServer->use();
        InstallSettings::reload();
        connectTo();
        {
            QMutexLocker lock(&DatabaseLock::mutex());
            remote->open();
        }
        // Frozen only after the connection is open, so the wait falls into the download and not
        // into the connecting, which has a message of its own.
        QVERIFY(privateServer->freeze());
        NewGame dialog(remote, settingsHandler, nullptr);
        int asked = 0;
        QTimer poke;
        // The timer fires only while the event loop runs, so the count shows whether the dialog
        // stays responsive during the wait. A tick counts only if the bar is visible.
        QObject::connect(&poke, &QTimer::timeout, [&] {
            auto* shown = dialog.findChild<QProgressBar*>();
            if (shown && shown->isVisible()) {
                shown->update();
                ++asked;
            }
        });
        poke.start(100);
        // Copied when the error box appears, since the timer goes on ticking behind the box. It
        // stays -1 if the box never comes. At 100 ms a tick, the 5 required below mean about half
        // a second of waiting with the bar shown.
        int askedWhileWaiting = -1;
        ModalAnswerer answer;
        answer.expect("NewGame").fill("gameNr", "1234").fill("accessCode", code).press("Create");
        answer.expect("ErrorBox")
            .containing("An error occurred while downloading the game data.")
            .run([&](QWidget*) { askedWhileWaiting = asked; })
            .press(QMessageBox::Ok);
        answer.expect("NewGame").press("Cancel");
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        poke.stop();
        // Comes before the checks below, because a failing QVERIFY leaves the function at once and
        // the server would stay frozen for the clean-up.
        QVERIFY(privateServer->thaw());
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY2(askedWhileWaiting >= 5, qPrintable(QString::number(askedWhileWaiting)));
        QVERIFY(!QFile::exists(gameFile(game, code)));
    }
};

// Qt Test runs the slots in the order of their declaration, which the cases sharing the private
// server have to reckon with.
QTEST_MAIN(TestRemoteNewGame)
#include "tst_remote_newgame.moc"
