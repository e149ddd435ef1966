#include "clocksource.h"
#include "codes.h"
#include "controlpanel.h"
#include "federationserver.h"
#include "fontsubstitutes.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "gamewindow.h"
#include "goaliechange.h"
#include "installsettings.h"
#include "logger.h"
#include "modalanswerer.h"
#include "onlinestate.h"
#include "player.h"
#include "playertab.h"
#include "playertablewidget.h"
#include "preferences.h"
#include "refereetab.h"
#include "refereetablewidget.h"
#include "gameofficialtab.h"
#include "gameofficialtablewidget.h"
#include "teamofficialtab.h"
#include "teamofficialtablewidget.h"
#include "screenshot.h"
#include "settings.h"
#include "settingshandler.h"
#include "settingsdatabase.h"
#include "settingswindow.h"
#include "status.h"
#include "signature.h"
#include "synchronizenotifier.h"
#include "tab.h"
#include "tavlon.h"
#include "team.h"
#include "testfolder.h"
#include "urlrecorder.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QResizeEvent>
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
const int gameNr = GameWindow::gameNr;
const QDateTime gameTime = GameWindow::gameTime();

QVariant fileValue(const QString& path, const QString& sql)
{
    return GameWindow::fileValue(path, sql);
}

bool fileExec(const QString& path, const QString& sql)
{
    return GameWindow::onFile(path, sql);
}

QAction* action(Tavlon* window, const char* name)
{
    return GameWindow::action(window, name);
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

// A second connection that holds a lock on an SQLite file until released:
// "BEGIN IMMEDIATE" refuses other writers and lets readers on, "BEGIN
// EXCLUSIVE" refuses both (a file of the rollback journal).
class FileHold
{
public:
    FileHold(const QString& path, const QString& begin)
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        held = db.open() && QSqlQuery(db).exec(begin);
    }
    ~FileHold() { release(); }
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;

    void release()
    {
        if (!QSqlDatabase::contains(name))
            return;
        {
            QSqlDatabase db = QSqlDatabase::database(name, false);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }

    const QString name = QStringLiteral("hold");
    bool held = false;
};

// Writes to a game file refused while it lives: by a trigger named
// "refuse" (the statement given), or with none given by a second connection
// holding the write lock. Readers go on either way: the dialogs look things
// up before they write.
class WriteRefusal
{
public:
    WriteRefusal(const QString& path, const QString& trigger) : path(path), trigger(trigger)
    {
        if (trigger.isEmpty()) {
            hold.reset(new FileHold(path, QStringLiteral("BEGIN IMMEDIATE")));
            ready = hold->held;
        } else {
            ready = GameWindow::onFile(path, trigger);
        }
    }
    ~WriteRefusal() { release(); }

    bool release()
    {
        if (!ready)
            return true;
        ready = false;
        hold.reset();
        return trigger.isEmpty() || GameWindow::onFile(path, QStringLiteral("DROP TRIGGER refuse"));
    }

    bool ready = false;

private:
    const QString path;
    const QString trigger;
    std::unique_ptr<FileHold> hold;
};

// The times of the sheet rows of a code that a window queued for the
// federation, oldest first.
QStringList queuedTimes(Tavlon* window, const QString& code)
{
    QStringList times;
    const QList<WaitingQuery*> stored = window->settingsHandler->loadWaitingQueries();
    for (const WaitingQuery* query : stored)
        if (query->values.value(QStringLiteral(":code")).toString() == code)
            times << query->values.value(QStringLiteral(":time")).toString();
    qDeleteAll(stored);
    return times;
}

int queuedWith(Tavlon* window, const QString& code)
{
    return queuedTimes(window, code).size();
}

int queuedText(Tavlon* window, const QString& part)
{
    int count = 0;
    const QList<WaitingQuery*> stored = window->settingsHandler->loadWaitingQueries();
    for (const WaitingQuery* query : stored)
        count += query->query.contains(part) ? 1 : 0;
    qDeleteAll(stored);
    return count;
}

// Lines of a log file that contain the text.
int loggedInFile(const QString& fileName, const QString& text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QString::fromUtf8(file.readAll()).count(text);
}

// Log lines of a code that contain the text.
int logged(const QString& code, const QString& text)
{
    Logger* log = Logger::instance();
    QCoreApplication::processEvents();
    int count = 0;
    for (int r = 0; r < log->rowCount(); ++r)
        if (log->item(r, 1)->text() == code && log->item(r, 2)->text().contains(text))
            ++count;
    return count;
}

// Stop time in the unfinished-game dialog (period, minute, second as shown)
// and the referees' slot PINs.
void answerStop(ModalAnswerer& answer, Tavlon* window, int period, int minute, int second)
{
    const int season = window->gameHandler->season.toInt();
    const int clubA = window->teamA->clubNumber;
    const int clubB = window->teamB->clubNumber;
    answer.expect("UnfinishedGame")
        .pick("per", period)
        .pick("min", minute + 1)
        .pick("sec", second + 1)
        .fill("pinA", slotPin(Signature::FirstReferee, gameNr, season, clubA, clubB))
        .fill("pinB", slotPin(Signature::SecondReferee, gameNr, season, clubA, clubB))
        .press("Confirm");
}

// The federation's team rows and calendar row as seeded.
const QString seededTeams = QStringLiteral(
    "UPDATE v2_leagues_teams SET id=11 WHERE team_id=101; UPDATE v2_leagues_teams SET id=12 WHERE team_id=102; "
    "UPDATE v2_cal SET home=11, visit=12 WHERE nr=1234; "
    "UPDATE v3_memberships SET ExtraTeam1=12 WHERE Lic=9; UPDATE v3_memberships SET ExtraTeam2=11 WHERE Lic=10;");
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
        QString report;
        QVERIFY2(GameWindow::open(window, &report), qPrintable(report));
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

    // The coaches sign and the game starts, as Start does; then the queue
    // keeps what the case writes (the federation is out of reach).
    void startGame()
    {
        coachesSign();
        QVERIFY(window->gameStarted(true));
        OnlineState::setForcedOffline(true);
    }

    // A goal of the visiting team at 25:00 beside the seeded home goal: 1:1.
    void seedEqualScore()
    {
        QVERIFY(server->rootExec(QStringLiteral(
            "INSERT INTO v4_Tavlon (Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,Licence_A) "
            "VALUES (1,2425,1234,'NLA',2,1,'EQ','00:25:00',6)")));
    }

    // The installation of the federation plus the clubs whose members may
    // unlock (the referees' club 99).
    void allowUnlock()
    {
        QFile env(server->envPath());
        QVERIFY(env.open(QIODevice::ReadOnly));
        folder->writeInstallSettings(QString::fromUtf8(env.readAll()) + QStringLiteral("\n[unlock]\nclubs=99\n"));
    }

    // Tools > Unlock answered by referee 900001 with his unlock code.
    void answerUnlock(ModalAnswerer& answer)
    {
        answer.expect("SignatureInfo")
            .fill("license", QStringLiteral("900001"))
            .fill("pin", unlockCode(900001, 99))
            .press("Ok");
    }

    void expectEndActions(bool enabled)
    {
        for (const char* name : {"actionNormal", "actionOvertime", "actionPenalty_Shots", "actionUnfinished"})
            QVERIFY2(action(window, name)->isEnabled() == enabled, name);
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
        QVERIFY(server->rootExec(seededTeams));
    }

    void cleanup()
    {
        closeWindow();
        QVERIFY(server->rootExec(seededTeams));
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

    // The end of a league with overtime and penalty shots (NLA), the
    // built-in scoreboard off: an equal score never ends; a winner ends with
    // its score, end letter and spectators in the file and in the queue.
    void end_data()
    {
        QTest::addColumn<bool>("equal");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("letter");
        const QString refused;
        QTest::newRow("normal at 1:0") << false << "on_actionNormal_triggered" << "n";
        QTest::newRow("penalty shots at 1:0") << false << "on_actionPenalty_Shots_triggered" << "p";
        QTest::newRow("normal at 1:1") << true << "on_actionNormal_triggered" << refused;
        QTest::newRow("overtime at 1:1") << true << "on_actionOvertime_triggered" << refused;
        QTest::newRow("penalty shots at 1:1") << true << "on_actionPenalty_Shots_triggered" << refused;
    }
    void end()
    {
        QFETCH(bool, equal);
        QFETCH(QString, slot);
        QFETCH(QString, letter);
        if (equal)
            seedEqualScore();
        openWindow();
        QVERIFY(window->settings->overtime);
        QVERIFY(window->settings->penaltyShots);
        QVERIFY(!window->preferences->scoreboard);
        QCOMPARE(window->teamA->goals.size(), 1);
        QCOMPARE(window->teamB->goals.size(), equal ? 1 : 0);
        startGame();

        ModalAnswerer answer;
        if (letter.isEmpty())
            answer.expect("ErrorBox").containing("The score is still equal, the game needs to have a winner!")
                .press(QMessageBox::Ok);
        else
            answer.expect("Spectators").fill("lineEdit", "120").press("Ok");
        QVERIFY(QMetaObject::invokeMethod(window, qPrintable(slot)));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));

        QCOMPARE(window->game->ended, !letter.isEmpty());
        expectEndActions(letter.isEmpty());
        QCOMPARE(fileValue(path, QStringLiteral("SELECT GameEnd IS NULL FROM v2_cal")).toInt(), letter.isEmpty() ? 1 : 0);
        QCOMPARE(queuedText(window, QStringLiteral("`GameEnd`=:time")), letter.isEmpty() ? 0 : 1);
        if (letter.isEmpty())
            return;
        QCOMPARE(fileValue(path, QStringLiteral("SELECT `end` FROM v2_cal")).toString(), letter);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT score_home || ':' || score_visit || ' ' || spectators FROM v2_cal"))
                     .toString(),
                 QStringLiteral("1:0 120"));
        QCOMPARE(rowsOf(path, QStringLiteral("UEND")), 0);
    }

    // An unfinished end writes its stop row once, when the end is committed:
    // not when the spectators are cancelled; the next try writes its own time.
    void unfinishedStopRowWhenCommitted()
    {
        openWindow();
        startGame();
        {
            ModalAnswerer answer;
            answerStop(answer, window, 2, 12, 30);
            answer.expect("Spectators").reject();
            action(window, "actionUnfinished")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(!window->game->ended);
        expectEndActions(true);
        QCOMPARE(rowsOf(path, QStringLiteral("UEND")), 0);
        QCOMPARE(queuedWith(window, QStringLiteral("UEND")), 0);
        QCOMPARE(GameWindow::unqueuedMarks(path), 0);
        {
            ModalAnswerer answer;
            answerStop(answer, window, 3, 5, 0);
            answer.expect("Spectators").fill("lineEdit", "80").press("Ok");
            action(window, "actionUnfinished")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->game->ended);
        QCOMPARE(rowsOf(path, QStringLiteral("UEND")), 1);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT Time FROM v4_Tavlon WHERE CodeId='UEND'")).toString(),
                 QStringLiteral("00:45:00"));
        QCOMPARE(queuedTimes(window, QStringLiteral("UEND")), QStringList{QStringLiteral("00:45:00")});
        QCOMPARE(fileValue(path, QStringLiteral("SELECT `end` FROM v2_cal")).toString(), QStringLiteral("e"));
    }

    // The stop row is in, the calendar refuses the end: the retry ends the
    // game at the stop written, without a second stop row.
    void unfinishedRetryAfterFailedEnd_data()
    {
        QTest::addColumn<bool>("reopen");
        QTest::newRow("same opening") << false;
        QTest::newRow("game opened again") << true;
    }
    void unfinishedRetryAfterFailedEnd()
    {
        QFETCH(bool, reopen);
        openWindow();
        startGame();
        QVERIFY(fileExec(path, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF GameEnd ON v2_cal "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        {
            ModalAnswerer answer;
            answerStop(answer, window, 2, 12, 30);
            answer.expect("Spectators").fill("lineEdit", "80").press("Ok");
            answer.expect("ErrorBox").containing("refused").press(QMessageBox::Ok);
            action(window, "actionUnfinished")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(!window->game->ended);
        expectEndActions(true);
        QCOMPARE(rowsOf(path, QStringLiteral("UEND")), 1);
        QCOMPARE(queuedWith(window, QStringLiteral("UEND")), 1);
        QCOMPARE(queuedText(window, QStringLiteral("`GameEnd`=:time")), 0);

        QVERIFY(fileExec(path, QStringLiteral("DROP TRIGGER refuse")));
        if (reopen) {
            window->closeGame();
            openGame();
            QVERIFY(!window->game->ended);
        }
        {
            ModalAnswerer answer;
            answer.expect("Spectators").fill("lineEdit", "80").press("Ok");
            action(window, "actionUnfinished")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->game->ended);
        QCOMPARE(rowsOf(path, QStringLiteral("UEND")), 1);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT Time FROM v4_Tavlon WHERE CodeId='UEND'")).toString(),
                 QStringLiteral("00:32:30"));
        QCOMPARE(queuedTimes(window, QStringLiteral("UEND")), QStringList{QStringLiteral("00:32:30")});
        QCOMPARE(queuedText(window, QStringLiteral("`GameEnd`=:time")), 1);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT `end` || ' ' || spectators FROM v2_cal")).toString(),
                 QStringLiteral("e 80"));
    }

    // A tie after overtime with the built-in scoreboard: the panel, restored
    // in the shoot-out from the stored clock, has the home team ahead on
    // shots; End > Penalty Shots adds the winner's goal and ends the game.
    void endAfterShootOut()
    {
        seedEqualScore();
        openWindow();
        startGame();
        window->closeGame();
        QCOMPARE(fileValue(path, QStringLiteral("SELECT COUNT(*) FROM timer")).toInt(), 1);
        QVERIFY(fileExec(path, QStringLiteral("UPDATE timer SET period=4, `time`='00:05:00'")));
        window->preferences->setScoreboard(true);
        openGame();
        Controlpanel* panel = window->controlpanel;
        QVERIFY(panel);
        QVERIFY(window->game->started);
        QVERIFY(panel->inPenaltyShots);
        QCOMPARE(window->game->endType, int(Game::PenaltyShots));
        // Only the ends that fit a shoot-out are offered.
        QVERIFY(!action(window, "actionNormal")->isEnabled());
        QVERIFY(!action(window, "actionOvertime")->isEnabled());
        QVERIFY(action(window, "actionPenalty_Shots")->isEnabled());
        QVERIFY(action(window, "actionUnfinished")->isEnabled());
        auto* goalA = panel->findChild<QPushButton*>(QStringLiteral("GoalA"));
        auto* goalB = panel->findChild<QPushButton*>(QStringLiteral("GoalB"));
        QVERIFY(goalA && goalA->isEnabled() && goalB && goalB->isEnabled());
        goalA->click();
        goalB->click();
        goalA->click();
        QCOMPARE(panel->shotGoalsA, 2);
        QCOMPARE(panel->shotGoalsB, 1);
        QCOMPARE(window->teamA->goals.size(), 1);
        QVERIFY(action(window, "actionPenalty_Shots")->isEnabled());

        ModalAnswerer answer;
        answer.expect("GoalInfo").pick("scorer", 1).press("Ok");
        answer.expect("Spectators").fill("lineEdit", "300").press("Ok");
        action(window, "actionPenalty_Shots")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));

        QVERIFY(window->game->ended);
        QCOMPARE(window->teamA->goals.size(), 2);
        QCOMPARE(window->teamB->goals.size(), 1);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT `end` || ' ' || score_home || ':' || score_visit FROM v2_cal"))
                     .toString(),
                 QStringLiteral("p 2:1"));
        QCOMPARE(fileValue(path, QStringLiteral("SELECT CodeId || ' ' || Time FROM v4_Tavlon WHERE Tab=1 AND Team=1 "
                                                "ORDER BY SheetId DESC LIMIT 1"))
                     .toString(),
                 QStringLiteral("PS 01:05:00"));
        QCOMPARE(label(window, "scoreA")->text(), QStringLiteral("2"));
    }

    // End and unlock write first: while the file refuses the row (a trigger,
    // or another connection holding the write lock) nothing changes in
    // memory, the actions stay and no row is left; the retry writes one.
    void endNotWritten_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("calendar refused") << "CREATE TRIGGER refuse BEFORE UPDATE OF GameEnd ON v2_cal "
                                             "BEGIN SELECT RAISE(ABORT, 'refused'); END";
        QTest::newRow("file held") << "";
    }
    void endNotWritten()
    {
        QFETCH(QString, refusal);
        openWindow();
        startGame();
        WriteRefusal refused(path, refusal);
        QVERIFY(refused.ready);
        {
            ModalAnswerer answer;
            answer.expect("Spectators").fill("lineEdit", "120").press("Ok");
            answer.expect("ErrorBox").containing("The change couldn't be written to the game file!").press(QMessageBox::Ok);
            action(window, "actionNormal")->trigger();
            QVERIFY2(answer.verify(10000), qPrintable(answer.report()));
        }
        QVERIFY(!window->game->ended);
        expectEndActions(true);
        QCOMPARE(queuedText(window, QStringLiteral("`GameEnd`=:time")), 0);
        QVERIFY(refused.release());
        QCOMPARE(fileValue(path, QStringLiteral("SELECT GameEnd IS NULL FROM v2_cal")).toInt(), 1);
        QCOMPARE(GameWindow::unqueuedMarks(path), 0);

        {
            ModalAnswerer answer;
            answer.expect("Spectators").fill("lineEdit", "120").press("Ok");
            action(window, "actionNormal")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->game->ended);
        expectEndActions(false);
        QCOMPARE(queuedText(window, QStringLiteral("`GameEnd`=:time")), 1);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT `end` || ' ' || spectators FROM v2_cal")).toString(),
                 QStringLiteral("n 120"));
    }

    void unlockNotWritten_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::newRow("row refused") << "CREATE TRIGGER refuse BEFORE INSERT ON v4_Tavlon WHEN NEW.CodeId='UNLCK' "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END";
        QTest::newRow("file held") << "";
    }
    void unlockNotWritten()
    {
        QFETCH(QString, refusal);
        allowUnlock();
        openWindow();
        startGame();
        QVERIFY(Tavlon::interfaceLocked);
        WriteRefusal refused(path, refusal);
        QVERIFY(refused.ready);
        {
            ModalAnswerer answer;
            answerUnlock(answer);
            answer.expect("ErrorBox").containing("The change couldn't be written to the game file!").press(QMessageBox::Ok);
            action(window, "actionUnlock")->trigger();
            QVERIFY2(answer.verify(10000), qPrintable(answer.report()));
        }
        QVERIFY(Tavlon::interfaceLocked);
        QVERIFY(action(window, "actionUnlock")->isEnabled());
        QVERIFY(!action(window, "actionLock")->isEnabled());
        QCOMPARE(queuedWith(window, QStringLiteral("UNLCK")), 0);
        QVERIFY(refused.release());
        QCOMPARE(rowsOf(path, QStringLiteral("UNLCK")), 0);

        {
            ModalAnswerer answer;
            answerUnlock(answer);
            action(window, "actionUnlock")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(!Tavlon::interfaceLocked);
        QVERIFY(!action(window, "actionUnlock")->isEnabled());
        QVERIFY(action(window, "actionLock")->isEnabled());
        QCOMPARE(rowsOf(path, QStringLiteral("UNLCK")), 1);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT Licence_A FROM v4_Tavlon WHERE CodeId='UNLCK'")).toInt(), 900001);
        QCOMPARE(queuedWith(window, QStringLiteral("UNLCK")), 1);
    }

    // A heart-beat that the queue can't store (its file held by another
    // connection) is logged and dropped; the next one is queued.
    void heartBeatNotStored()
    {
        openWindow();
        OnlineState::setForcedOffline(true);
        QVERIFY(window->heartBeatTimer);
        const QString beat = QStringLiteral("`HeartBeat`=now()");
        const int beats = queuedText(window, beat);
        const QString notQueued = QStringLiteral("The heart-beat couldn't be queued: ");
        const int logLines = logged(QStringLiteral("DB"), notQueued);
        {
            FileHold hold(window->settingsDatabase->getDatabaseName(), QStringLiteral("BEGIN EXCLUSIVE"));
            QVERIFY(hold.held);
            QVERIFY(QMetaObject::invokeMethod(window->heartBeatTimer, "timeout", Qt::DirectConnection));
        }
        QCOMPARE(logged(QStringLiteral("DB"), notQueued), logLines + 1);
        QVERIFY(window->game);
        QVERIFY(window->heartBeatTimer && window->heartBeatTimer->isActive());
        QCOMPARE(queuedText(window, beat), beats);
        QVERIFY(QMetaObject::invokeMethod(window->heartBeatTimer, "timeout", Qt::DirectConnection));
        QCOMPARE(queuedText(window, beat), beats + 1);
    }

    // The lock row at the close can't be written (the game file held): the
    // close goes on, logged and shown while the window stays, and leaves no
    // connection of the game.
    void closeWithFileHeld_data()
    {
        QTest::addColumn<bool>("wholeWindow");
        QTest::newRow("game closed") << false;
        QTest::newRow("window closed") << true;
    }
    void closeWithFileHeld()
    {
        QFETCH(bool, wholeWindow);
        const QStringList before = QSqlDatabase::connectionNames();
        openWindow();
        QVERIFY(!Tavlon::interfaceLocked);
        const QString connection = window->gameDatabase->getConnectionName();
        // The window takes its log with it: the file tells.
        const QString logFile = Logger::instance()->fileName();
        const QString notWritten = QStringLiteral("The lock row couldn't be written: ");
        const int logLines = loggedInFile(logFile, notWritten);
        {
            FileHold hold(path, QStringLiteral("BEGIN EXCLUSIVE"));
            QVERIFY(hold.held);
            ModalAnswerer answer;
            if (!wholeWindow)
                answer.expect("ErrorBox").press(QMessageBox::Ok);
            if (wholeWindow)
                closeWindow();
            else
                window->closeGame();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            QCOMPARE(loggedInFile(logFile, notWritten), logLines + 1);
            QVERIFY(!QSqlDatabase::connectionNames().contains(connection));
            if (!wholeWindow)
                expectNoGame();
        }
        if (wholeWindow)
            QCOMPARE(QSqlDatabase::connectionNames(), before);
        QCOMPARE(rowsOf(path, QStringLiteral("LOCK")), 0);
    }

    // Send whose upload can't be queued: held game file → the error box;
    // held queue file → the upload stays marked in the game file for the
    // next change. The sheet's upload copy goes either way.
    void sendNotQueued_data()
    {
        QTest::addColumn<bool>("gameFile");
        QTest::newRow("game file held") << true;
        QTest::newRow("queue file held") << false;
    }
    void sendNotQueued()
    {
        QFETCH(bool, gameFile);
        openWindow();
        startGame();
        {
            ModalAnswerer answer;
            answer.expect("Spectators").fill("lineEdit", "120").press("Ok");
            action(window, "actionNormal")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->game->ended);
        const QString upload = QStringLiteral("`Tavlon`=:tavlonPdf");
        const QDir pdfs(folder->filePath(QStringLiteral("pdf/") + window->gameHandler->season));
        {
            FileHold hold(gameFile ? path : window->settingsDatabase->getDatabaseName(),
                          gameFile ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN EXCLUSIVE"));
            QVERIFY(hold.held);
            ModalAnswerer answer;
            if (gameFile)
                answer.expect("ErrorBox").containing("The change couldn't be written to the game file!")
                    .press(QMessageBox::Ok);
            QVERIFY(QMetaObject::invokeMethod(window, "on_actionSend_Tavlon_triggered"));
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
        QCOMPARE(queuedText(window, upload), 0);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT COUNT(*) FROM outbox WHERE query LIKE '%tavlonPdf%'")).toInt(),
                 gameFile ? 0 : 1);

        QVERIFY(QMetaObject::invokeMethod(window, "on_actionSend_Tavlon_triggered"));
        QCOMPARE(pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
        QCOMPARE(queuedText(window, upload), gameFile ? 1 : 2);
        QCOMPARE(GameWindow::unqueuedMarks(path), 0);
    }

    void endWithoutGameDoesNothing()
    {
        window = new Tavlon(nullptr);
        for (const char* slot : {"on_actionNormal_triggered", "on_actionOvertime_triggered",
                                 "on_actionPenalty_Shots_triggered", "on_actionUnfinished_triggered",
                                 "on_actionSend_Tavlon_triggered", "on_actionStart_triggered",
                                 "updateScoreA", "updateScoreB", "isSheetFinal", "sendHeartBeat"})
            QVERIFY(QMetaObject::invokeMethod(window, slot));
        window->addGoal(0, 10, false);
        window->addPenalty(10, true);
        window->overtimeStarted();
        QVERIFY(!window->game);
        QCOMPARE(label(window, "scoreA")->text(), QStringLiteral("-"));
        QVERIFY(!Tavlon::interfaceLocked);
        // Lock without a game only locks: there is no sheet for its row.
        QVERIFY(QMetaObject::invokeMethod(window, "on_actionLock_triggered"));
        QVERIFY(Tavlon::interfaceLocked);
        QVERIFY(action(window, "actionUnlock")->isEnabled());
    }

    // A game stopped before its start is ended for good: no later state of
    // the actions offers the start again, and the start slot does nothing.
    void stoppedBeforeStartNeverStarts()
    {
        openWindow();
        coachesSign();
        {
            ModalAnswerer answer;
            answerStop(answer, window, 1, 0, 0);
            answer.expect("Spectators").fill("lineEdit", "0").press("Ok");
            action(window, "actionUnfinished")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->game->ended);
        QVERIFY(!action(window, "actionStart")->isEnabled());
        {
            ModalAnswerer answer;
            answer.expect("PreferenceDialog").reject();
            action(window, "actionPreferences")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(!action(window, "actionStart")->isEnabled());
        QVERIFY(QMetaObject::invokeMethod(window, "on_actionStart_triggered"));
        QVERIFY(!window->game->started);
        QVERIFY(fileValue(path, QStringLiteral("SELECT GameStart FROM v2_cal")).isNull());
        QCOMPARE(queuedText(window, QStringLiteral("`GameStart`")), 0);
    }

    // A goal in overtime takes the game back from the shoot-out: the
    // overtime end is offered again, the normal one is not.
    void backFromShootOutOffersOvertimeEnd()
    {
        openWindow();
        startGame();
        window->penaltyShotsStarted();
        QVERIFY(!action(window, "actionOvertime")->isEnabled());
        window->overtimeStarted();
        QCOMPARE(window->game->endType, int(Game::Overtime));
        QVERIFY(!action(window, "actionNormal")->isEnabled());
        QVERIFY(action(window, "actionOvertime")->isEnabled());
        QVERIFY(action(window, "actionPenalty_Shots")->isEnabled());
    }

    // The status line reads "Synchronized" only when nothing waits: changes
    // kept as marks in the game file because the queue file can't be written
    // are counted there, with the reason, until the queue takes them with the
    // next change; then they reach the federation.
    void statusLineCountsChangesThatWait()
    {
        openWindow();
        startGame();
        OnlineState::setForcedOffline(false);
        window->startThreads();
        Notifier* status = window->synchronizeNotifier;
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Synchronized"), 20000);
        const QString settingsPath = window->settingsDatabase->getDatabaseName();
        QVERIFY(GameWindow::onFile(settingsPath, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON waiting_query "
                                                               "BEGIN SELECT RAISE(ABORT, 'read-only'); END")));
        auto goal = [&](float time) {
            ModalAnswerer answer;
            answer.expect("GoalInfo").pick("scorer", 1).press("Ok");
            window->addGoal(0, time, false);
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        };
        for (int minute = 1; minute <= 3; ++minute)
            goal(minute * 60.0f);
        // Beside the seeded one.
        QCOMPARE(window->teamA->goals.size(), 4);
        const QString held = QStringLiteral("Not synchronized (3 remaining): the queue file can't be written");
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), held, 5000);
        QCOMPARE(status->picture(), QStringLiteral("<img src=\":/Images/error.png\"/>"));
        QVERIFY2(status->toolTip().contains(QStringLiteral("the queue file can't be written")),
                 qPrintable(status->toolTip()));
        // Still so after several looks of the status thread.
        QTest::qWait(3 * Status::periodMs);
        QCOMPARE(status->text(), held);

        QVERIFY(GameWindow::onFile(settingsPath, QStringLiteral("DROP TRIGGER refuse")));
        goal(240.0f);
        QTRY_COMPARE_WITH_TIMEOUT(status->text(), QStringLiteral("Synchronized"), 20000);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT COUNT(*) FROM outbox")).toInt(), 0);
        QString arrived;
        QVERIFY(server->rootExec(QStringLiteral("SELECT TavlonId FROM v4_Tavlon WHERE Season=2425 AND GameNumber=1234 "
                                                "AND Tab=1 ORDER BY TavlonId"),
                                 &arrived));
        QStringList onFile;
        GameWindow::onFile(path, QStringLiteral("SELECT SheetId FROM v4_Tavlon WHERE Tab=1 ORDER BY SheetId"),
                           [&](QSqlQuery& query) {
                               while (query.next())
                                   onFile << query.value(0).toString();
                           });
        QCOMPARE(arrived.split(QLatin1Char('\n'), Qt::SkipEmptyParts), onFile);
        QCOMPARE(onFile.size(), 5);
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

    // The federation's ids of the team rows stay in the downloaded file, and
    // either side's may be 1 or 2 (the ids of a local game): the names and
    // club numbers go only to each side's own row, through load, resize,
    // close and reopen.
    void teamRowsOfTheFederation_data()
    {
        QTest::addColumn<int>("home");
        QTest::addColumn<int>("visiting");
        QTest::newRow("home 2, visiting 1") << 2 << 1;
        QTest::newRow("home 2, visiting 7") << 2 << 7;
    }
    void teamRowsOfTheFederation()
    {
        QFETCH(int, home);
        QFETCH(int, visiting);
        QVERIFY(server->rootExec(
            QStringLiteral("UPDATE v2_leagues_teams SET id=%1 WHERE team_id=101; "
                           "UPDATE v2_leagues_teams SET id=%2 WHERE team_id=102; "
                           "UPDATE v2_cal SET home=%1, visit=%2 WHERE nr=1234; "
                           "UPDATE v3_memberships SET ExtraTeam1=%2 WHERE Lic=9; "
                           "UPDATE v3_memberships SET ExtraTeam2=%1 WHERE Lic=10;")
                .arg(home)
                .arg(visiting)));
        const QString teams = QStringLiteral("SELECT group_concat(id || ' ' || team_id || ' ' || name, ', ') FROM "
                                             "(SELECT * FROM v2_leagues_teams ORDER BY team_id)");
        const QString expected = QStringLiteral("%1 101 Home Team, %2 102 Visitors").arg(home).arg(visiting);
        for (int round = 0; round < 2; ++round) {
            if (round == 0)
                openWindow();
            else
                openGame();
            QCOMPARE(window->settingsWindow->clubNumberA, 101);
            QCOMPARE(window->settingsWindow->clubNumberB, 102);
            QCOMPARE(fileValue(path, teams).toString(), expected);
            QResizeEvent resize(QSize(900, 700), window->size());
            QCoreApplication::sendEvent(window, &resize);
            QCOMPARE(label(window, "teamA")->text(), QStringLiteral("Home Team").left(window->maxNameLength));
            QCOMPARE(label(window, "teamB")->text(), QStringLiteral("Visitors").left(window->maxNameLength));
            QCOMPARE(window->teamA->clubNumber, 101);
            QCOMPARE(window->teamB->clubNumber, 102);
            window->closeGame();
            QCOMPARE(fileValue(path, teams).toString(), expected);
        }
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
