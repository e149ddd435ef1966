/*
 * Drives the dialog through its real widgets and checks the result code, its public fields and the
 * files left on disk. QtTest runs init() and cleanup() around every test function and every data
 * row, so each case gets a new folder, settings and remote object. Tests that run the dialog
 * modally first queue the expected windows and replies in a ModalAnswerer, then call exec(), which
 * blocks until the dialog closes, and last ask verify() whether the queue was met. Game files are
 * located by season, number and access code, which lets a test prepare a file beforehand or prove
 * that none remains.
 */
#include "databaseexception.h"
#include "fontsubstitutes.h"
#include "gamedatabase.h"
#include "modalanswerer.h"
#include "newgame.h"
#include "onlinestate.h"
#include "query.h"
#include "remotedatabase.h"
#include "scratchdatabase.h"
#include "screenshot.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "testfolder.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include <memory>

// The new-game dialog without a federation: input, local games, a federation
// that can't be reached.

class TestNewGame : public QObject
{
    Q_OBJECT

private:
    // init() sets this and the pointers below anew for each case, and cleanup() releases them, so
    // nothing may be kept from one test to the next.
    std::unique_ptr<TestFolder> folder;
    SettingsDatabase* settingsFile = nullptr;
    SettingsHandler* settingsHandler = nullptr;
    // Nothing listens on port 1.
    RemoteDatabase* remote = nullptr;

    // The path follows today's season and is resolved against the current working directory, so it
    // must be asked for while the test's folder is in use. An empty code gives the local name.
    static QString gameFile(int number, const QString& code)
    {
        return QDir(QStringLiteral("games/") + Database::seasonCode(QDate::currentDate()))
            .absoluteFilePath(GameDatabase::fileNameFor(number, code) + QStringLiteral(".sqlite"));
    }

    // A file that holds a downloaded game: under the local name, or under
    // its own (any access code names it).
    static void makeDownloadedFile(int number, const QString& code = QString())
    {
        // QVERIFY in here returns from this helper only, not from the calling test. The caller
        // therefore checks for itself that the file exists before going on.
        auto* file = new GameDatabase(number, code);
        file->open();
        QVERIFY(ScratchDatabase::run(file, QStringLiteral("INSERT INTO v2_cal (nr, sport, downloaded) VALUES (%1, 1, '1')")
                                               .arg(number)));
        file->close();
        ScratchDatabase::drop(file);
    }

private slots:
    // Runs once before all tests, so the fonts are in place before a dialog is laid out and
    // measured.
    void initTestCase() { FontSubstitutes::install(); }
    void init()
    {
        // The folder comes first and its install settings are written before the settings objects
        // are built on top of them.
        folder.reset(new TestFolder);
        folder->writeInstallSettings(QStringLiteral("[codes]\naccessDisplacement=23\n"));
        // This is static state that outlives a single test, so it is set again for each case.
        OnlineState::setForcedOffline(false);
        settingsFile = new SettingsDatabase();
        settingsHandler = new SettingsHandler(settingsFile);
        remote = new RemoteDatabase(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("federation"),
                                    QStringLiteral("tavlon"), QString(), 1);
    }
    void cleanup()
    {
        // The handler was built on settingsFile, so it goes before it. The folder goes last, after
        // both databases have been dropped.
        delete settingsHandler;
        ScratchDatabase::drop(settingsFile);
        ScratchDatabase::drop(remote);
        folder.reset();
    }

    void needsItsDatabases()
    {
        // Round 0 passes no remote database, round 1 no settings handler. Each must throw from the
        // constructor with the same text and code 0.
        for (int i = 0; i < 2; ++i) {
            bool refused = false;
            try {
                NewGame dialog(i ? remote : nullptr, i ? nullptr : settingsHandler, nullptr);
            } catch (const DatabaseException& e) {
                refused = e.message == QStringLiteral("The given database doesn't exist.") && e.code == 0;
            }
            QVERIFY(refused);
        }
    }

    // An empty message marks a number that must be accepted: 0 is valid, while -1 isn't.
    void gameNumber_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("letter") << "12a" << "The given game number isn't valid!";
        QTest::newRow("empty") << "" << "The given game number isn't valid!";
        QTest::newRow("negative") << "-1" << "The given game number isn't valid!";
        QTest::newRow("zero") << "0" << "";
    }
    void gameNumber()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        NewGame dialog(remote, settingsHandler, nullptr);
        ModalAnswerer answer;
        // With sync off, no access code is asked for, so the number alone decides the outcome.
        answer.expect("NewGame").titled("New Game").tick("sync", false).fill("gameNr", typed).press("Create");
        if (!message.isEmpty()) {
            answer.expect("ErrorBox").containing(message).press("OK");
            // After the error box the dialog is still open, so it needs a second answer or exec()
            // wouldn't return.
            answer.expect("NewGame").press("Cancel");
        }
        const int result = dialog.exec();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(result, message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
        if (message.isEmpty()) {
            QCOMPARE(dialog.gameNumber, typed.toInt());
            QVERIFY(!dialog.sync);
            // The local game's test file goes again; the main window makes its own.
            QVERIFY(!dialog.gameDatabase);
            QVERIFY(!QFile::exists(gameFile(typed.toInt(), QString())));
        }
    }

    void accessCodeField()
    {
        NewGame dialog(remote, settingsHandler, nullptr);
        // The fields are found by object name. A renamed widget gives a null pointer here.
        auto* code = dialog.findChild<QLineEdit*>("accessCode");
        auto* number = dialog.findChild<QLineEdit*>("gameNr");
        auto* sync = dialog.findChild<QCheckBox*>("sync");
        QVERIFY(sync->isChecked());
        QTest::keyClicks(code, "ab1f");
        QCOMPARE(code->text(), QStringLiteral("AB1F"));
        // Nine digits are typed and the ninth is dropped.
        QTest::keyClicks(number, "123456789");
        QCOMPARE(number->text(), QStringLiteral("12345678"));
        sync->click();
        QVERIFY(!code->isEnabled());
        QVERIFY(code->text().isEmpty());
        // Switching synchronisation on again enables the field but doesn't bring back the old
        // code.
        sync->click();
        QVERIFY(code->isEnabled());
        QVERIFY(code->text().isEmpty());
        dialog.setFontSize(9.25f);
        QVERIFY(!Screenshot::grab(&dialog, QStringLiteral("newgame")).isEmpty());
    }

    // The dialog opens with the focus in the game number: typed at once, the
    // number lands there.
    void focusStartsInGameNumber()
    {
        NewGame dialog(remote, settingsHandler, nullptr);
        dialog.setFontSize(9.25f);
        ModalAnswerer answer;
        answer.expect("NewGame")
            .run([](QWidget* w) {
                // A failed QCOMPARE leaves only the lambda, but QtTest still records the test as
                // failed.
                QCOMPARE(w->focusWidget(), w->findChild<QLineEdit*>("gameNr"));
                QTest::keyClicks(w->focusWidget(), "4321");
                QCOMPARE(w->findChild<QLineEdit*>("gameNr")->text(), QStringLiteral("4321"));
            })
            .press("Cancel");
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    void needsAnAccessCode()
    {
        NewGame dialog(remote, settingsHandler, nullptr);
        ModalAnswerer answer;
        // Synchronisation stays ticked, as it is by default, and the number is valid, so the
        // missing code is the only thing to refuse.
        answer.expect("NewGame").fill("gameNr", "12").press("Create");
        answer.expect("ErrorBox").containing("Please enter an access code!").press("OK");
        answer.expect("NewGame").press("Cancel");
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    void sizes_data()
    {
        QTest::addColumn<float>("points");
        QTest::addColumn<QSize>("size");
        // Each further point adds 12 to the width and 6 to the height: 264x111 at 8.25 becomes
        // 276x117 at 9.25.
        QTest::newRow("small") << 8.25f << QSize(264, 111);
        QTest::newRow("normal") << 9.25f << QSize(276, 117);
        QTest::newRow("big") << 10.25f << QSize(288, 123);
        QTest::newRow("huge") << 11.25f << QSize(300, 129);
    }
    void sizes()
    {
        QFETCH(float, points);
        NewGame dialog(remote, settingsHandler, nullptr);
        dialog.setFontSize(points);
        // The designed size is the smallest; the texts may need more.
        QFETCH(QSize, size);
        QVERIFY(dialog.width() >= size.width() && dialog.height() >= size.height());
        // Equal minimum and maximum sizes mean the user can't resize the dialog.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        // This label is one point larger than the rest: 9.25 gives 10.25.
        QCOMPARE(dialog.findChild<QLabel*>("label_2")->font().pointSizeF(), double(points + 1));
        QVERIFY(dialog.findChild<QLabel*>("label")->font().bold());
    }

    // A downloaded game can't be kept without synchronisation, whether its
    // file has the local name or its own; no local file is left, and a
    // downloaded file stays. One of another season doesn't count.
    void downloadedGameNeedsSynchronisation_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("refused");
        QTest::newRow("under the local name") << "local" << true;
        QTest::newRow("in its downloaded file") << "downloaded" << true;
        QTest::newRow("downloaded in another season") << "other season" << false;
    }

    void downloadedGameNeedsSynchronisation()
    {
        QFETCH(QString, where);
        QFETCH(bool, refused);
        const QString code = where == QLatin1String("local") ? QString() : QStringLiteral("ABC");
        makeDownloadedFile(55, code);
        QVERIFY(QFile::exists(gameFile(55, code)));
        if (where == QLatin1String("other season")) {
            const QString other = QStringLiteral("games/")
                                  + Database::seasonCode(QDate::currentDate().addYears(-1));
            // QFile::rename doesn't create folders, so last year's season folder must exist first.
            QVERIFY(QDir().mkpath(other));
            QVERIFY(QFile::rename(gameFile(55, code), other + QStringLiteral("/55.sqlite")));
        }
        NewGame dialog(remote, settingsHandler, nullptr);
        ModalAnswerer answer;
        answer.expect("NewGame").tick("sync", false).fill("gameNr", "55").press("Create");
        if (refused) {
            // The whole text is compared here, not just a part of it. The Return key then closes
            // the box through its default button.
            answer.expect("ErrorBox").run([](QWidget* box) {
                QCOMPARE(static_cast<QMessageBox*>(box)->text(),
                         QStringLiteral("The requested game can't be played without synchronization!\nPlease try "
                                        "again after you enabled the synchronization."));
                QTest::keyClick(box, Qt::Key_Return);
            });
            answer.expect("NewGame").press("Cancel");
        }
        QCOMPARE(dialog.exec(), int(refused ? QDialog::Rejected : QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        if (!refused) {
            QCOMPARE(dialog.gameNumber, 55);
            return;
        }
        QCOMPARE(dialog.gameNumber, 0);
        // In the "local" case the downloaded file itself has the local name, so it must still be
        // there. In the "downloaded" case a file of that name could only be a leftover of the
        // refused attempt.
        QCOMPARE(QFile::exists(gameFile(55, QString())), where == QLatin1String("local"));
        QVERIFY(QFile::exists(gameFile(55, code)));
    }

    // Nothing answers: the connection message, and the new file is gone.
    void federationNotReachable()
    {
        NewGame dialog(remote, settingsHandler, nullptr);
        dialog.setFontSize(9.25f);
        // Kept by value for the lambda below, to show that the failed attempt hasn't changed the
        // dialog's size.
        const QSize fixed = dialog.size();
        ModalAnswerer answer;
        answer.expect("NewGame").fill("gameNr", "77").fill("accessCode", "HJKLMNOP").press("Create");
        answer.expect("ErrorBox")
            .containing("An error occurred while connecting to the database.\nPlease make sure you have a working "
                        "internet connection!")
            .press("OK");
        answer.expect("NewGame").run([fixed](QWidget* d) {
            QCOMPARE(d->size(), fixed);
            static_cast<QDialog*>(d)->reject();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(!QFile::exists(gameFile(77, QStringLiteral("HJKLMNOP"))));
        QVERIFY(!dialog.gameDatabase);
        // The field isn't the checkbox: the box was left ticked, yet sync is false because no game
        // was accepted.
        QVERIFY(!dialog.sync);
    }
};

// Supplies main() with an application object, which widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestNewGame)
#include "tst_newgame.moc"
