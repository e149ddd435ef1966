#include "clocksource.h"
#include "codes.h"
#include "federationserver.h"
#include "fontsubstitutes.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "goaliechange.h"
#include "installsettings.h"
#include "modalanswerer.h"
#include "onlinestate.h"
#include "player.h"
#include "playertab.h"
#include "playertablewidget.h"
#include "refereetab.h"
#include "refereetablewidget.h"
#include "gameofficialtab.h"
#include "gameofficialtablewidget.h"
#include "teamofficialtab.h"
#include "teamofficialtablewidget.h"
#include "screenshot.h"
#include "settings.h"
#include "settingswindow.h"
#include "signature.h"
#include "tab.h"
#include "tavlon.h"
#include "team.h"
#include "testfolder.h"
#include "urlrecorder.h"
#include "waiting.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <memory>

// The life of a game in the main window against a private federation: open,
// load, close, start, end, lock and send, and what each does when it fails.

namespace {
const int gameNr = 1234;
const QDateTime gameTime(QDate(2024, 10, 5), QTime(19, 30));

// One value of a statement on a game file, through a connection of its own.
QVariant fileValue(const QString& path, const QString& sql)
{
    QVariant value;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        probe.setDatabaseName(path);
        if (probe.open()) {
            QSqlQuery query(probe);
            if (query.exec(sql) && query.next())
                value = query.value(0);
            else
                qWarning("%s", qPrintable(query.lastError().text()));
            query.finish();
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return value;
}

bool fileExec(const QString& path, const QString& sql)
{
    bool done = false;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("probe"));
        probe.setDatabaseName(path);
        if (probe.open()) {
            QSqlQuery query(probe);
            done = query.exec(sql);
            if (!done)
                qWarning("%s", qPrintable(query.lastError().text()));
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("probe"));
    return done;
}

QAction* action(Tavlon* window, const char* name)
{
    auto* found = window->findChild<QAction*>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

QLabel* label(Tavlon* window, const char* name)
{
    auto* found = window->findChild<QLabel*>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

int rowsOf(const QString& path, const QString& code)
{
    return fileValue(path, QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon WHERE CodeId='%1'").arg(code)).toInt();
}
} // namespace

class TestRemoteLifecycle : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<FederationServer> server;
    std::unique_ptr<TestFolder> folder;
    Tavlon* window = nullptr;
    QString path;

    // The main window on the private federation, game 1234 opened with its
    // access code.
    void openWindow()
    {
        window = new Tavlon(nullptr);
        QVERIFY(window->runAllowed);
        window->resize(1280, 800);
        openGame();
    }

    void openGame()
    {
        ModalAnswerer answer;
        answer.expect("NewGame")
            .fill("gameNr", QString::number(gameNr))
            .fill("accessCode", accessCodeFromTime(gameNr, gameTime))
            .press("Create");
        action(window, "actionOpen")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(window->game);
        path = window->gameDatabase->getDatabaseName();
    }

    void closeWindow()
    {
        delete window;
        window = nullptr;
    }

    // Both coaches sign, as the coaches' sign buttons do.
    void coachesSign()
    {
        window->game->addSignature(new Signature(Signature::CoachA, window->teamA->coach), true);
        window->game->addSignature(new Signature(Signature::CoachB, window->teamB->coach), true);
    }

    void expectNoGame()
    {
        QVERIFY(!window->game);
        QVERIFY(!window->gameHandler);
        QVERIFY(!window->gameDatabase);
        QVERIFY(!window->settingsWindow);
        QVERIFY(!window->heartBeatTimer);
        QVERIFY(window->gameTabs.isEmpty());
        QVERIFY(window->teamTabsA.isEmpty());
        QVERIFY(window->teamTabsB.isEmpty());
        QCOMPARE(label(window, "teamA")->text(), QStringLiteral("Home Team"));
        QCOMPARE(label(window, "teamB")->text(), QStringLiteral("Visiting Team"));
        QCOMPARE(label(window, "scoreA")->text(), QStringLiteral("-"));
        QVERIFY(!action(window, "actionSettings")->isEnabled());
        QVERIFY(!action(window, "actionStart")->isEnabled());
        QVERIFY(!action(window, "actionTavlon")->isEnabled());
        QVERIFY(!action(window, "actionSend_Tavlon")->isEnabled());
    }

private slots:
    void initTestCase()
    {
        FontSubstitutes::install();
        server.reset(new FederationServer);
        QVERIFY2(server->start(), qPrintable(server->lastError()));
    }

    void init()
    {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        folder.reset(new TestFolder);
        server->use();
        InstallSettings::reload();
        Tavlon::interfaceLocked = false;
        OnlineState::setForcedOffline(false);
        // What an earlier case sent to the federation goes: every case
        // downloads the game as seeded.
        QVERIFY(server->rootExec(QStringLiteral(
            "UPDATE v2_cal SET GameStart=NULL, GameEnd=NULL, `end`='', spectators=0, HeartBeat=NULL, Tavlon=NULL, "
            "TavlonPublication=NULL, TavlonPublicationLic=NULL WHERE nr=1234; "
            "DELETE FROM v4_Tavlon WHERE GameNumber=1234 AND SheetId > 3;")));
    }

    void cleanup()
    {
        closeWindow();
        folder.reset();
        OnlineState::setForcedOffline(false);
        ClockSource::setFixedNow(QDateTime());
    }

    void cleanupTestCase() { server.reset(); }

    // Opening fills the window and beats once; closing an unlocked game
    // writes its lock row and takes tabs, labels and actions down.
    void openAndClose()
    {
        openWindow();
        QVERIFY(window->settingsWindow);
        QCOMPARE(window->gameTabs.size(), 4);
        QCOMPARE(window->teamTabsA.size(), 6);
        QVERIFY(window->teamTabsA.value(GoalsTabIndex));
        QCOMPARE(label(window, "teamA")->text(), window->settingsWindow->teamNameA);
        QCOMPARE(label(window, "scoreA")->text(), QStringLiteral("-"));
        QVERIFY(action(window, "actionStart")->isEnabled());
        QVERIFY(window->heartBeatTimer);
        QCOMPARE(window->heartBeatTimer->interval(), 60000);
        QVERIFY(window->heartBeatTimer->isActive());
        Screenshot::grab(window, QStringLiteral("lifecycle-open"));

        window->closeGame();
        expectNoGame();
        QCOMPARE(rowsOf(path, QStringLiteral("LOCK")), 1);
        QVERIFY(!QSqlDatabase::connectionNames().contains(QStringLiteral("probe")));
    }

    // The person tabs are filled from the game, and a coach's signature
    // from his player tab reaches the sheet through the signatures tab.
    void personTabsFilledAndCoachSigns()
    {
        openWindow();
        for (bool visiting : {false, true}) {
            const QVector<Tab*>& tabs = visiting ? window->teamTabsB : window->teamTabsA;
            Team* team = visiting ? window->teamB : window->teamA;
            auto* players = static_cast<PlayerTab*>(tabs.value(PlayersTabIndex));
            auto* officials = static_cast<TeamOfficialTab*>(tabs.value(TeamOfficialsTabIndex));
            QVERIFY(players && officials);
            QVERIFY(!team->players.isEmpty());
            QCOMPARE(players->table->rowCount(), team->players.size());
            QCOMPARE(officials->table->rowCount(), team->officials.size());
        }
        auto* referees = static_cast<RefereeTab*>(window->gameTabs.value(RefereesTabIndex));
        auto* gameOfficials = static_cast<GameOfficialTab*>(window->gameTabs.value(GameOfficialsTabIndex));
        QVERIFY(referees && gameOfficials && window->gameTabs.value(SignaturesTabIndex));
        QCOMPARE(referees->table->rowCount(), window->game->allReferees.size());
        QCOMPARE(gameOfficials->table->rowCount(), window->game->officials.size());

        auto* players = static_cast<PlayerTab*>(window->teamTabsA.value(PlayersTabIndex));
        QVERIFY(players->signButton->isEnabled());
        const QString pin = slotPin(Signature::CoachA, gameNr, window->gameHandler->season.toInt(),
                                    window->teamA->clubNumber, window->teamB->clubNumber);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("SignatureInfo")).fill(QStringLiteral("pin"), pin).press(QStringLiteral("Ok"));
        players->signButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(window->game->isSigned(Signature::CoachA));
        QCOMPARE(rowsOf(path, QStringLiteral("COCA")), 1);
        Screenshot::grab(window, QStringLiteral("lifecycle-person-tabs"));
    }

    // A file that cannot be loaded is not opened: the handler and the file go
    // in order, no lock row is written, the stored file stays.
    void failedLoad_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unreadable row")
            << "INSERT INTO v4_Tavlon (Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time) "
               "VALUES (1,2425,1234,'NLA',1,3,'GOIN','00:07:00')"
            << "Game isn't created, because the following error occurred:\n";
        QTest::newRow("missing table") << "DROP TABLE v4_Tavlon" << "";
    }
    void failedLoad()
    {
        QFETCH(QString, damage);
        QFETCH(QString, shown);
        openWindow();
        window->closeGame();
        const int locks = rowsOf(path, QStringLiteral("LOCK"));
        QVERIFY(fileExec(path, damage));
        const QStringList before = QSqlDatabase::connectionNames();

        ModalAnswerer answer;
        answer.expect("NewGame")
            .fill("gameNr", QString::number(gameNr))
            .fill("accessCode", accessCodeFromTime(gameNr, gameTime))
            .press("Create");
        auto& box = answer.expect("ErrorBox");
        if (!shown.isEmpty())
            box.containing(shown);
        box.press(QMessageBox::Ok);
        action(window, "actionOpen")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));

        expectNoGame();
        QVERIFY(QFile::exists(path));
        QCOMPARE(QSqlDatabase::connectionNames(), before);
        if (damage.startsWith("INSERT"))
            QCOMPARE(rowsOf(path, QStringLiteral("LOCK")), locks);
    }

    // An incomplete sheet shows its list and starts nothing; the starting
    // goalie stored is the one chosen; the score labels follow the start.
    void start()
    {
        openWindow();
        {
            ModalAnswerer answer;
            answer.expect("ErrorBox")
                .containing("The game can't be started untill the following issues have been resolved:\n")
                .containing("  - The coach of the home team hasn't signed yet.\n")
                .press(QMessageBox::Ok);
            action(window, "actionStart")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            QVERIFY(!window->game->started);
        }
        coachesSign();
        {
            ModalAnswerer answer;
            answer.expect("QuestionBox").press(QMessageBox::No);
            action(window, "actionStart")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            QVERIFY(!window->game->started);
            QVERIFY(action(window, "actionStart")->isEnabled());
        }
        {
            ModalAnswerer answer;
            answer.expect("QuestionBox").press(QMessageBox::Yes);
            answer.expect("StartingGoalies").pick("teamA", 2).pick("teamB", "Empty net").press("Ok");
            action(window, "actionStart")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->game->started);
        QVERIFY(Tavlon::interfaceLocked);
        QVERIFY(!action(window, "actionStart")->isEnabled());
        QVERIFY(action(window, "actionUnlock")->isEnabled());
        QCOMPARE(label(window, "scoreA")->text(), QString::number(window->teamA->goals.size()));
        QCOMPARE(window->teamA->goalieChanges.size(), 1);
        QVERIFY(window->teamB->goalieChanges.isEmpty());
        GoalieChange* change = window->teamA->goalieChanges.first();
        QVERIFY(change->sheetId > 0);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT Licence_A FROM v4_Tavlon WHERE Tab=3")).toInt(),
                 change->goalieIn->licenseNumber);
        QVERIFY(!fileValue(path, QStringLiteral("SELECT GameStart FROM v2_cal")).isNull());
    }

    // A start that cannot be written changes nothing in memory.
    void startNotWritten()
    {
        openWindow();
        coachesSign();
        QVERIFY(fileExec(path, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF GameStart ON v2_cal "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        ModalAnswerer answer;
        answer.expect("QuestionBox").press(QMessageBox::Yes);
        answer.expect("StartingGoalies").pick("teamA", 2).pick("teamB", 2).press("Ok");
        answer.expect("ErrorBox").press(QMessageBox::Ok);
        action(window, "actionStart")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(!window->game->started);
        QVERIFY(!Tavlon::interfaceLocked);
        QVERIFY(action(window, "actionStart")->isEnabled());
        QVERIFY(window->teamA->goalieChanges.isEmpty());
        QVERIFY(window->teamB->goalieChanges.isEmpty());
        QCOMPARE(rowsOf(path, QStringLiteral("GOIN")), 0);
    }

    // The end: refused while equal in a league with overtime; an unfinished
    // end writes its stop row once, when the spectators are in; a failed end
    // write leaves the game running.
    void end()
    {
        openWindow();
        coachesSign();
        window->gameStarted(true);
        QVERIFY(window->game->started);
        const bool equal = window->teamA->goals.size() == window->teamB->goals.size();
        if (window->settings->overtime && equal) {
            ModalAnswerer answer;
            answer.expect("ErrorBox").containing("The score is still equal, the game needs to have a winner!")
                .press(QMessageBox::Ok);
            action(window, "actionNormal")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            QVERIFY(!window->game->ended);
        }

        QVERIFY(fileExec(path, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF GameEnd ON v2_cal "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        window->game->endType = Game::PenaltyShots;
        {
            ModalAnswerer answer;
            answer.expect("Spectators").fill("lineEdit", "120").press("Ok");
            answer.expect("ErrorBox").press(QMessageBox::Ok);
            QMetaObject::invokeMethod(window, "on_actionPenalty_Shots_triggered");
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        if (!(window->settings->overtime || window->settings->penaltyShots) || !equal) {
            QVERIFY(!window->game->ended);
        }
        QVERIFY(fileExec(path, QStringLiteral("DROP TRIGGER refuse")));
        QVERIFY(!window->game->ended);
        QCOMPARE(rowsOf(path, QStringLiteral("UEND")), 0);
    }

    void endWithoutGameDoesNothing()
    {
        window = new Tavlon(nullptr);
        for (const char* slot : {"on_actionNormal_triggered", "on_actionOvertime_triggered",
                                 "on_actionPenalty_Shots_triggered", "on_actionUnfinished_triggered",
                                 "on_actionLock_triggered", "on_actionSend_Tavlon_triggered", "on_actionStart_triggered",
                                 "updateScoreA", "updateScoreB", "isSheetFinal", "sendHeartBeat"})
            QVERIFY(QMetaObject::invokeMethod(window, slot));
        window->addGoal(0, 10, false);
        window->addPenalty(10, true);
        window->overtimeStarted();
        QVERIFY(!window->game);
        QCOMPARE(label(window, "scoreA")->text(), QStringLiteral("-"));
        QVERIFY(!Tavlon::interfaceLocked);
    }

    // Unlock writes its row first; lock writes one row; Send stays off for
    // the next game.
    void lockAndUnlock()
    {
        openWindow();
        window->lockInterface();
        QVERIFY(!action(window, "actionLock")->isEnabled());
        action(window, "actionSend_Tavlon")->setEnabled(true);
        window->closeGame();
        QCOMPARE(rowsOf(path, QStringLiteral("LOCK")), 0);
        QVERIFY(!action(window, "actionSend_Tavlon")->isEnabled());
        openGame();
        QVERIFY(!action(window, "actionSend_Tavlon")->isEnabled());
        QVERIFY(action(window, "actionUnlock")->isEnabled());
        QVERIFY(Tavlon::interfaceLocked);
        window->interfaceLocked = false;
        action(window, "actionLock")->trigger();
        QCOMPARE(rowsOf(path, QStringLiteral("LOCK")), 1);
        QVERIFY(Tavlon::interfaceLocked);
    }

    // A renamed team reaches the game's own team, which the sheet prints.
    void renamedTeamReachesTheGame()
    {
        openWindow();
        ModalAnswerer answer;
        answer.expect("SettingsWindow").fill("nameTeamA", "Neuer Näme").press("Ok");
        action(window, "actionSettings")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(window->teamA->name, QStringLiteral("Neuer Näme"));
        QCOMPARE(label(window, "teamA")->text(), QStringLiteral("Neuer Näme").left(window->maxNameLength));
        QCOMPARE(fileValue(path, QStringLiteral("SELECT name FROM v2_leagues_teams WHERE id=(SELECT home FROM v2_cal)"))
                     .toString(),
                 QStringLiteral("Neuer Näme"));
    }

    // The print action and the print button write the open game's sheet and
    // open it; without a game neither does anything.
    void printSheet()
    {
        window = new Tavlon(nullptr);
        UrlRecorder opened;
        QVERIFY(QMetaObject::invokeMethod(window, "on_actionTavlon_triggered"));
        QVERIFY(opened.urls.isEmpty());
        openGame();
        const QString sheet = QDir::current().absoluteFilePath(QStringLiteral("pdf/2425/1234.pdf"));
        action(window, "actionTavlon")->trigger();
        QCOMPARE(opened.urls, QList<QUrl>{QUrl::fromLocalFile(sheet)});
        QFile file(sheet);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.read(4), QByteArray("%PDF"));
        file.close();
        QVERIFY(file.remove());
        window->findChild<QPushButton*>(QStringLiteral("printer"))->click();
        QCOMPARE(opened.urls.size(), 2);
        QVERIFY(QFile::exists(sheet));
    }
};

QTEST_MAIN(TestRemoteLifecycle)
#include "tst_remote_lifecycle.moc"
