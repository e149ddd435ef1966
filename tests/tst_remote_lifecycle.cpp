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
#include "goaltab.h"
#include "goaltablewidget.h"
#include "installsettings.h"
#include "logger.h"
#include "modalanswerer.h"
#include "onlinestate.h"
#include "penalty.h"
#include "penaltytab.h"
#include "penaltytimer.h"
#include "penaltytimertab.h"
#include "pinthrottle.h"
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
#include "timer.h"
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
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <memory>

#include <sys/stat.h>

// The life of a game in the main window against a private federation: open,
// load, close, start, end, lock and send, and what each does when it fails.

namespace {
const int gameNr = GameWindow::gameNr;
// A downloaded game's number can't be played locally in the same season.
const int localNr = gameNr + 1;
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

// A header name shows whole, or elided with its whole text as tool tip.
bool showsName(QLabel* label, const QString& name)
{
    if (label->text() == name)
        return label->toolTip().isEmpty();
    return label->text().endsWith(QChar(0x2026)) && name.startsWith(label->text().chopped(1))
           && label->toolTip() == name;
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

// The mode bits of a file or folder; -1 when it is not there.
int modeOf(const QString& path)
{
    struct stat found;
    return ::stat(QFile::encodeName(path).constData(), &found) == 0 ? int(found.st_mode & 07777) : -1;
}

// Every folder and file below the working folder's games/, logs/ and pdf/
// whose mode is not 0700 (folders) or 0600 (files), with its mode; and the
// count of files checked.
QStringList notOwnersAlone(int* files)
{
    QStringList open;
    *files = 0;
    for (const QString& top : {QStringLiteral("games"), QStringLiteral("logs"), QStringLiteral("pdf")}) {
        const QString root = QDir::current().absoluteFilePath(top);
        QStringList paths{root};
        QDirIterator below(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                           QDirIterator::Subdirectories);
        while (below.hasNext())
            paths << below.next();
        for (const QString& path : paths) {
            const bool folder = QFileInfo(path).isDir();
            *files += folder ? 0 : 1;
            const int mode = modeOf(path);
            if (mode != (folder ? 0700 : 0600))
                open << path + QStringLiteral(": ") + QString::number(mode, 8);
        }
    }
    return open;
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

    // The downloaded file of game 1234 copied as the local file of a game
    // 1235 without synchronisation, beside it.
    QString localCopy()
    {
        const QString local = QFileInfo(path).absolutePath() + QStringLiteral("/%1L.sqlite").arg(localNr);
        QFile::remove(local);
        if (!QFile::copy(path, local))
            return QString();
        if (!fileExec(local, QStringLiteral("UPDATE v2_cal SET downloaded='0', nr=%1").arg(localNr))
            || !fileExec(local, QStringLiteral("UPDATE v4_Tavlon SET GameNumber=%1").arg(localNr))
            || !fileExec(local, QStringLiteral("DELETE FROM outbox")))
            return QString();
        return local;
    }

    // File > Open of game 1235 without synchronisation, up to its settings
    // dialog; the caller says what happens there (Ok asks for the breaks).
    ModalAnswerer::Step& openLocal(ModalAnswerer& answer)
    {
        answer.expect("NewGame").fill("gameNr", QString::number(localNr)).tick("sync", false).press("Create");
        return answer.expect("SettingsWindow");
    }

    // A tie after overtime, the game opened again with the built-in
    // scoreboard at the end of its overtime: in the shoot-out.
    void openInShootOut()
    {
        seedEqualScore();
        openWindow();
        startGame();
        window->closeGame();
        QCOMPARE(fileValue(path, QStringLiteral("SELECT COUNT(*) FROM timer")).toInt(), 1);
        QVERIFY(fileExec(path, QStringLiteral("UPDATE timer SET period=4, `time`='00:05:00'")));
        window->preferences->setScoreboard(true);
        openGame();
        QVERIFY(window->controlpanel);
    }

    // End > Penalty Shots, the home team's winning goal entered.
    void endWithShootOutGoal()
    {
        ModalAnswerer answer;
        answer.expect("GoalInfo").pick("scorer", 1).press("Ok");
        answer.expect("Spectators").fill("lineEdit", "300").press("Ok");
        action(window, "actionPenalty_Shots")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    void expectOnlyUnfinishedEnd()
    {
        for (const char* name : {"actionNormal", "actionOvertime", "actionPenalty_Shots"})
            QVERIFY2(!action(window, name)->isEnabled(), name);
        QVERIFY(action(window, "actionUnfinished")->isEnabled());
    }

    // ---- the control panel on a clock that only the test moves

    static qint64& panelMs()
    {
        static qint64 ms = 1000;
        return ms;
    }

    // Before the window: every clock of the panel and its timers reads it.
    static void fakePanelClock()
    {
        panelMs() = 1000;
        ClockSource::setElapsedSource([] { return panelMs(); });
    }

    QPushButton* panelButton(const char* name) const
    {
        auto* found = window->controlpanel->findChild<QPushButton*>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }

    // The panel's next tick, ms later.
    void panelTick(qint64 ms)
    {
        panelMs() += ms;
        for (QTimer* timer : window->controlpanel->findChildren<QTimer*>()) {
            if (timer->interval() == 250) {
                QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
                return;
            }
        }
        QFAIL("the panel does not tick");
    }

    // Runs the stopped clock to the game time in half seconds and stops it.
    void runPanelTo(float gameSeconds)
    {
        Controlpanel* panel = window->controlpanel;
        QVERIFY(panelButton("StartStop")->isEnabled());
        QTest::mouseClick(panelButton("StartStop"), Qt::LeftButton);
        QVERIFY(panel->clock->running);
        for (int i = 0; panel->getGameTime() < gameSeconds; ++i) {
            QVERIFY(i < 100000);
            panelTick(qMin<qint64>(500, qint64(std::ceil(double(gameSeconds - panel->getGameTime()) * 1000.0))));
        }
        QTest::mouseClick(panelButton("StartStop"), Qt::LeftButton);
        QVERIFY(!panel->clock->running);
    }

    // Tools > Preferences with the built-in scoreboard on or off.
    void setScoreboard(bool on)
    {
        ModalAnswerer answer;
        answer.expect("PreferenceDialog").tick("checkBox", on).press("Ok");
        action(window, "actionPreferences")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(window->preferences->scoreboard, on);
    }

    // A penalty typed in the team's penalty tab at period 1, minute:00.
    void typePenalty(bool visiting, int type, const QString& code, const QString& nr, int minute)
    {
        Tab* tab = (visiting ? window->teamTabsB : window->teamTabsA).value(PenaltiesTabIndex);
        QVERIFY(tab && tab->addButton->isEnabled());
        const int before = (visiting ? window->teamB : window->teamA)->penalties.size();
        ModalAnswerer answer;
        answer.expect("PenaltyInfo")
            .pick("type", type)
            .pick("code", code)
            .pick("nr", nr)
            .pick("perT", 1)
            .pick("minT", QString::number(minute))
            .pick("secT", QStringLiteral("0"))
            .press("Ok");
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE((visiting ? window->teamB : window->teamA)->penalties.size(), before + 1);
    }

    // The Run and Wait pages of a team's penalty timers: numbers and shown
    // times, "Run 4 01:30 | Wait 6 05:00".
    QString timerPages(bool visiting) const
    {
        const PenaltyTimerTab* tab = visiting ? window->controlpanel->penaltyTimersB : window->controlpanel->penaltyTimersA;
        QStringList run{QStringLiteral("Run")};
        for (PenaltyTimer* timer : tab->running)
            run << QString::number(timer->playerNumber) << timer->toString();
        QStringList wait{QStringLiteral("Wait")};
        for (PenaltyTimer* timer : tab->waiting)
            wait << QString::number(timer->playerNumber) << timer->toString();
        return run.join(QLatin1Char(' ')) + QStringLiteral(" | ") + wait.join(QLatin1Char(' '));
    }

    // Start and end of the game file's penalty rows of a code, local-only
    // ones marked, in row order.
    QStringList penaltyRows(const QString& code) const
    {
        QStringList found;
        GameWindow::onFile(path,
                           QStringLiteral("SELECT IFNULL(Time_In, '-') || ' ' || IFNULL(Time_Out, '-') || "
                                          "CASE WHEN NoSync=1 THEN ' local' ELSE '' END FROM v4_Tavlon WHERE Tab=2 "
                                          "AND CodeId='%1' ORDER BY SheetId")
                               .arg(code),
                           [&](QSqlQuery& query) {
                               while (query.next())
                                   found << query.value(0).toString();
                           });
        return found;
    }

    // The queue has sent everything to the federation.
    bool drained() const
    {
        const QString settingsPath = window->settingsDatabase->getDatabaseName();
        return !window->waiting->isRunning() && window->waiting->remaining() == 0
               && GameWindow::fileValue(settingsPath, QStringLiteral("SELECT COUNT(*) FROM waiting_query")).toInt() == 0;
    }

    // Game > End > Unfinished stopped at the time given while the calendar
    // refuses the end (a trigger "refuse" that the caller drops): the stop
    // row is written, the end is not.
    void stopWithRefusedEnd(int period, int minute, int second)
    {
        QVERIFY(fileExec(path, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF GameEnd ON v2_cal "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        ModalAnswerer answer;
        answerStop(answer, window, period, minute, second);
        answer.expect("Spectators").fill("lineEdit", "80").press("Ok");
        answer.expect("ErrorBox").containing("refused").press(QMessageBox::Ok);
        action(window, "actionUnfinished")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(!window->game->ended);
        QCOMPARE(rowsOf(path, QStringLiteral("UEND")), 1);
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
        QVERIFY(showsName(label(window, "teamA"), QStringLiteral("Home Team")));
        QVERIFY(showsName(label(window, "teamB"), QStringLiteral("Visiting Team")));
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
        ClockSource::setElapsedSource(nullptr);
        Preferences().setScoreboard(false);
        QVERIFY(server->rootExec(seededTeams));
        QVERIFY(server->rootExec(QStringLiteral("UPDATE v2_leagues SET TimeInterval='00:00:00' WHERE id=7")));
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
    // in order, no lock row is written, the stored file stays. A file without
    // a table of the game is refused by the new-game dialog already.
    void failedLoad_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("shown");
        QTest::newRow("unreadable row")
            << "INSERT INTO v4_Tavlon (Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time) "
               "VALUES (1,2425,1234,'NLA',1,3,'GOIN','00:07:00')"
            << "Game isn't created, because the following error occurred:\n";
        QTest::newRow("missing table") << "DROP TABLE v4_Tavlon" << " is no game file!";
    }
    void failedLoad()
    {
        QFETCH(QString, damage);
        QFETCH(QString, shown);
        openWindow();
        window->closeGame();
        // The close's statements replayed and the replay's connections gone:
        // they come and go with the queue, not with the opening.
        QTRY_VERIFY_WITH_TIMEOUT(drained(), 60000);
        const int locks = rowsOf(path, QStringLiteral("LOCK"));
        QVERIFY(fileExec(path, damage));
        const QStringList before = QSqlDatabase::connectionNames();

        ModalAnswerer answer;
        answer.expect("NewGame")
            .fill("gameNr", QString::number(gameNr))
            .fill("accessCode", accessCodeFromTime(gameNr, gameTime))
            .press("Create");
        answer.expect("ErrorBox").containing(shown).press(QMessageBox::Ok);
        if (damage.startsWith("DROP"))
            answer.expect("NewGame").press("Cancel");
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
                .containing("The game can't be started until the following issues have been resolved:\n")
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

    // The start and its starting goalies are one step: a goalie that the
    // file refuses leaves the game unstarted in memory, the file and the
    // queue, and so after a new opening, where Start writes them all.
    void startGoalieNotWritten()
    {
        openWindow();
        OnlineState::setForcedOffline(true);
        coachesSign();
        const QString start = QStringLiteral("`GameStart`");
        QVERIFY(fileExec(path, QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON v4_Tavlon WHEN "
                                              "NEW.CodeId='GOIN' BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        {
            ModalAnswerer answer;
            answer.expect("QuestionBox").press(QMessageBox::Yes);
            answer.expect("StartingGoalies").pick("teamA", 2).pick("teamB", 2).press("Ok");
            answer.expect("ErrorBox").containing("refused").press(QMessageBox::Ok);
            action(window, "actionStart")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(!window->game->started);
        QVERIFY(!Tavlon::interfaceLocked);
        QVERIFY(action(window, "actionStart")->isEnabled());
        QVERIFY(window->teamA->goalieChanges.isEmpty());
        QVERIFY(window->teamB->goalieChanges.isEmpty());
        QCOMPARE(rowsOf(path, QStringLiteral("GOIN")), 0);
        QVERIFY(fileValue(path, QStringLiteral("SELECT GameStart FROM v2_cal")).isNull());
        QCOMPARE(queuedText(window, start), 0);
        QCOMPARE(GameWindow::unqueuedMarks(path), 0);
        QVERIFY(fileExec(path, QStringLiteral("DROP TRIGGER refuse")));

        closeWindow();
        openWindow();
        OnlineState::setForcedOffline(true);
        QVERIFY(!window->game->started);
        QVERIFY(action(window, "actionStart")->isEnabled());
        QVERIFY(window->teamA->goalieChanges.isEmpty());
        {
            ModalAnswerer answer;
            answer.expect("QuestionBox").press(QMessageBox::Yes);
            answer.expect("StartingGoalies").pick("teamA", 2).pick("teamB", 2).press("Ok");
            action(window, "actionStart")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->game->started);
        QCOMPARE(window->teamA->goalieChanges.size(), 1);
        QCOMPARE(window->teamB->goalieChanges.size(), 1);
        QCOMPARE(rowsOf(path, QStringLiteral("GOIN")), 2);
        QCOMPARE(queuedText(window, start), 1);
        QCOMPARE(queuedWith(window, QStringLiteral("GOIN")), 2);
        QCOMPARE(GameWindow::unqueuedMarks(path), 0);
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
    // game at the stop written, without a second stop row. Till then only
    // the unfinished end is offered, and a regular end is refused: the sheet
    // never carries a stop and a regular end together.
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
        stopWithRefusedEnd(2, 12, 30);
        expectOnlyUnfinishedEnd();
        QCOMPARE(queuedWith(window, QStringLiteral("UEND")), 1);
        QCOMPARE(queuedText(window, QStringLiteral("`GameEnd`=:time")), 0);

        QVERIFY(fileExec(path, QStringLiteral("DROP TRIGGER refuse")));
        if (reopen) {
            window->closeGame();
            openGame();
            QVERIFY(!window->game->ended);
            expectOnlyUnfinishedEnd();
        }
        for (const char* slot : {"on_actionNormal_triggered", "on_actionOvertime_triggered",
                                 "on_actionPenalty_Shots_triggered"}) {
            ModalAnswerer answer;
            answer.expect("ErrorBox")
                .containing("The game has been stopped and can only be ended as unfinished!")
                .press(QMessageBox::Ok);
            QVERIFY(QMetaObject::invokeMethod(window, slot));
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            QVERIFY(!window->game->ended);
            QCOMPARE(window->game->endType, int(Game::Unfinished));
            expectOnlyUnfinishedEnd();
        }
        QCOMPARE(fileValue(path, QStringLiteral("SELECT GameEnd IS NULL FROM v2_cal")).toInt(), 1);
        QCOMPARE(queuedText(window, QStringLiteral("`GameEnd`=:time")), 0);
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
        openInShootOut();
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

        endWithShootOutGoal();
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

    // The deciding goal of a shoot-out recorded, the end cancelled and that
    // goal deleted again: the score is equal, so End > Penalty Shots asks for
    // the winner's goal once more instead of ending the game without one.
    void deletedShootOutGoalIsAskedAgain()
    {
        openInShootOut();
        QVERIFY(window->controlpanel->inPenaltyShots);
        QTest::mouseClick(panelButton("GoalA"), Qt::LeftButton);
        QTest::mouseClick(panelButton("GoalB"), Qt::LeftButton);
        QTest::mouseClick(panelButton("GoalA"), Qt::LeftButton);
        {
            ModalAnswerer answer;
            answer.expect("GoalInfo").pick("scorer", 1).press("Ok");
            answer.expect("Spectators").reject();
            action(window, "actionPenalty_Shots")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(!window->game->ended);
        QCOMPARE(rowsOf(path, QStringLiteral("PS")), 1);

        auto* goals = static_cast<GoalTab*>(window->teamTabsA.value(GoalsTabIndex));
        QVERIFY(goals && goals->deleteButton);
        emit goals->table->cellClicked(window->teamA->goals.size() - 1, 0);
        {
            ModalAnswerer answer;
            answer.expect("QuestionBox").containing("65:00").press(QMessageBox::Yes);
            goals->deleteButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(rowsOf(path, QStringLiteral("PS")), 0);
        QCOMPARE(window->teamA->goals.size(), window->teamB->goals.size());

        endWithShootOutGoal();
        QVERIFY(window->game->ended);
        QCOMPARE(rowsOf(path, QStringLiteral("PS")), 1);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT `end` || ' ' || score_home || ':' || score_visit FROM v2_cal"))
                     .toString(),
                 QStringLiteral("p 2:1"));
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
    // held queue file → the upload waits in the game file, which the box
    // says, and a Send again puts the new sheet in its place. The sheet's
    // upload copy goes either way; the next Send queues one sheet, and a new
    // opening none again.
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
        const QString waiting = QStringLiteral("SELECT COUNT(*) FROM outbox WHERE query LIKE '%tavlonPdf%'");
        const QDir pdfs(folder->filePath(QStringLiteral("pdf/") + window->gameHandler->season));
        {
            FileHold hold(gameFile ? path : window->settingsDatabase->getDatabaseName(),
                          gameFile ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN EXCLUSIVE"));
            QVERIFY(hold.held);
            for (int send = 0; send < (gameFile ? 1 : 2); ++send) {
                ModalAnswerer answer;
                if (gameFile)
                    answer.expect("ErrorBox").containing("The change couldn't be written to the game file!")
                        .press(QMessageBox::Ok);
                else
                    answer.expect("InfoBox")
                        .containing("The game sheet couldn't be queued yet!\nIt waits in the game file and will be "
                                    "sent later.")
                        .press(QMessageBox::Ok);
                QVERIFY(QMetaObject::invokeMethod(window, "on_actionSend_Tavlon_triggered"));
                QVERIFY2(answer.verify(), qPrintable(answer.report()));
                QCOMPARE(fileValue(path, waiting).toInt(), gameFile ? 0 : 1);
            }
        }
        QCOMPARE(pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
        QCOMPARE(queuedText(window, upload), 0);

        QVERIFY(QMetaObject::invokeMethod(window, "on_actionSend_Tavlon_triggered"));
        QCOMPARE(pdfs.entryList({QStringLiteral("*.pdf")}, QDir::Files), QStringList());
        QCOMPARE(queuedText(window, upload), 1);
        QCOMPARE(GameWindow::unqueuedMarks(path), 0);

        closeWindow();
        openWindow();
        OnlineState::setForcedOffline(true);
        QVERIFY(window->game->ended);
        QCOMPARE(queuedText(window, upload), 1);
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

    // The built-in scoreboard turned on after Game > Start: the control
    // panel works as if the game had been opened with it on, and again after
    // it was turned off (which stops a running clock nobody could see) and
    // on once more.
    void scoreboardTurnedOnAfterTheStart()
    {
        openWindow();
        QVERIFY(!window->preferences->scoreboard);
        coachesSign();
        QString report;
        QVERIFY2(GameWindow::start(window, &report), qPrintable(report));
        Controlpanel* panel = window->controlpanel;
        auto button = [panel](const char* name) {
            auto* found = panel->findChild<QPushButton*>(QString::fromLatin1(name));
            Q_ASSERT(found);
            return found;
        };
        auto ticking = [panel] {
            for (QTimer* timer : panel->findChildren<QTimer*>())
                if (timer->interval() == 250 && timer->isActive())
                    return true;
            return false;
        };
        auto setScoreboard = [this](bool on) {
            ModalAnswerer answer;
            answer.expect("PreferenceDialog").tick("checkBox", on).press("Ok");
            action(window, "actionPreferences")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            QCOMPARE(window->preferences->scoreboard, on);
        };
        for (int round = 0; round < 2; ++round) {
            setScoreboard(true);
            QVERIFY(action(window, "actionControlpanel")->isEnabled());
            action(window, "actionControlpanel")->trigger();
            QVERIFY(panel->isVisible());
            QVERIFY(ticking());
            for (const char* name : {"StartStop", "TimeOut", "SoundHorn", "GoalA", "GoalB", "PenaltyA", "PenaltyB"})
                QVERIFY2(button(name)->isEnabled(), name);
            QVERIFY(!button("NewPeriod")->isEnabled());
            {
                ModalAnswerer answer;
                answer.expect("GoalInfo").reject();
                QTest::mouseClick(button("GoalA"), Qt::LeftButton);
                QVERIFY2(answer.verify(), qPrintable(answer.report()));
            }
            QTest::mouseClick(button("StartStop"), Qt::LeftButton);
            QVERIFY(panel->clock->running);
            Screenshot::grab(panel, QStringLiteral("lifecycle-scoreboard-turned-on"));

            setScoreboard(false);
            QVERIFY(!panel->isVisible());
            QVERIFY(!ticking());
            QVERIFY(!panel->clock->running);
            QVERIFY(!panel->penaltyTimersA->clockRunning);
        }
        QCOMPARE(window->teamA->goals.size(), 1);
    }

    // Penalties typed in while the built-in scoreboard was off, then the
    // scoreboard turned on (once, or on, off and on again), or the game
    // opened again with it on: the timers get each open penalty once and the
    // Match Penalty's companion with it, none starts before its own time,
    // the penalty already ended gets none; the federation gets the starts
    // and ends and never the companion.
    void scoreboardTurnedOnLateTakesThePenalties_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("turned on") << "on";
        QTest::newRow("turned on, off and on again") << "on off on";
        QTest::newRow("game opened again") << "opened again";
    }
    void scoreboardTurnedOnLateTakesThePenalties()
    {
        QFETCH(QString, how);
        fakePanelClock();
        openWindow();
        window->startThreads();
        QVERIFY(!window->preferences->scoreboard);
        coachesSign();
        QString report;
        QVERIFY2(GameWindow::start(window, &report), qPrintable(report));
        typePenalty(false, Penalty::Minor, QStringLiteral("Slashing"), QStringLiteral("4"), 2);
        typePenalty(true, Penalty::MatchPenalty, QStringLiteral("Roughing"), QStringLiteral("6"), 3);
        QCOMPARE(penaltyRows(QStringLiteral("ROUGH")), QStringList{QStringLiteral("00:03:00 01:05:00")});
        // The seeded penalty of the visitors has ended.
        QCOMPARE(penaltyRows(QStringLiteral("HOOK")), QStringList{QStringLiteral("00:12:00 00:14:00")});

        if (how == QLatin1String("opened again")) {
            window->closeGame();
            window->preferences->setScoreboard(true);
            openGame();
        } else {
            setScoreboard(true);
            if (how == QLatin1String("on off on")) {
                setScoreboard(false);
                setScoreboard(true);
            }
        }
        Controlpanel* panel = window->controlpanel;
        QCOMPARE(panel->getGameTime(), 0.0f);
        // Both wait for their time; the companion is made once.
        QCOMPARE(timerPages(false), QStringLiteral("Run | Wait 4 02:00"));
        QCOMPARE(timerPages(true), QStringLiteral("Run | Wait 6 05:00"));
        QCOMPARE(penaltyRows(QStringLiteral("ROUGH")),
                 (QStringList{QStringLiteral("00:03:00 01:05:00"), QStringLiteral("- - local")}));

        runPanelTo(150);
        QCOMPARE(timerPages(false), QStringLiteral("Run 4 01:30 | Wait"));
        QCOMPARE(timerPages(true), QStringLiteral("Run | Wait 6 05:00"));
        runPanelTo(200);
        QCOMPARE(timerPages(true), QStringLiteral("Run 6 04:40 | Wait"));
        QCOMPARE(penaltyRows(QStringLiteral("ROUGH")),
                 (QStringList{QStringLiteral("00:03:00 01:05:00"), QStringLiteral("00:03:00 - local")}));
        runPanelTo(250);
        QCOMPARE(timerPages(false), QStringLiteral("Run | Wait"));
        QCOMPARE(penaltyRows(QStringLiteral("SLASH")), QStringList{QStringLiteral("00:02:00 00:04:00")});
        runPanelTo(490);
        QCOMPARE(timerPages(true), QStringLiteral("Run | Wait"));
        QCOMPARE(penaltyRows(QStringLiteral("ROUGH")),
                 (QStringList{QStringLiteral("00:03:00 01:05:00"), QStringLiteral("00:03:00 00:08:00 local")}));
        QCOMPARE(penaltyRows(QStringLiteral("HOOK")), QStringList{QStringLiteral("00:12:00 00:14:00")});

        QTRY_VERIFY_WITH_TIMEOUT(drained(), 60000);
        QString sent;
        QVERIFY(server->rootExec(QStringLiteral("SELECT CodeId, Time_In, Time_Out FROM v4_Tavlon WHERE GameNumber=1234 "
                                                "AND Season=2425 AND Tab=2 ORDER BY SheetId"),
                                 &sent));
        QCOMPARE(sent.trimmed().split(QLatin1Char('\n')),
                 (QStringList{QStringLiteral("HOOK\t00:12:00\t00:14:00"), QStringLiteral("SLASH\t00:02:00\t00:04:00"),
                              QStringLiteral("ROUGH\t00:03:00\t01:05:00")}));
    }

    // With the built-in scoreboard, a minor typed in at 07:00 while the
    // clock stands at 00:00: its timer waits for 07:00, and the file, the
    // federation and the timer keep 07:00 as its start and 09:00 as its end.
    void typedPenaltyAheadOfTheClock()
    {
        fakePanelClock();
        Preferences().setScoreboard(true);
        openWindow();
        window->startThreads();
        coachesSign();
        QString report;
        QVERIFY2(GameWindow::start(window, &report), qPrintable(report));
        QCOMPARE(window->controlpanel->getGameTime(), 0.0f);
        typePenalty(false, Penalty::Minor, QStringLiteral("Slashing"), QStringLiteral("4"), 7);
        QCOMPARE(penaltyRows(QStringLiteral("SLASH")), QStringList{QStringLiteral("00:07:00 -")});
        QCOMPARE(timerPages(false), QStringLiteral("Run | Wait 4 02:00"));
        runPanelTo(300);
        QCOMPARE(timerPages(false), QStringLiteral("Run | Wait 4 02:00"));
        QCOMPARE(penaltyRows(QStringLiteral("SLASH")), QStringList{QStringLiteral("00:07:00 -")});
        runPanelTo(450);
        QCOMPARE(timerPages(false), QStringLiteral("Run 4 01:30 | Wait"));
        QCOMPARE(penaltyRows(QStringLiteral("SLASH")), QStringList{QStringLiteral("00:07:00 -")});
        runPanelTo(560);
        QCOMPARE(timerPages(false), QStringLiteral("Run | Wait"));
        QCOMPARE(penaltyRows(QStringLiteral("SLASH")), QStringList{QStringLiteral("00:07:00 00:09:00")});
        QCOMPARE(window->teamA->penalties.last()->timeIn, 420.0f);

        QTRY_VERIFY_WITH_TIMEOUT(drained(), 60000);
        QString sent;
        QVERIFY(server->rootExec(QStringLiteral("SELECT Time_In, Time_Out FROM v4_Tavlon WHERE GameNumber=1234 AND "
                                                "Season=2425 AND CodeId='SLASH'"),
                                 &sent));
        QCOMPARE(sent.trimmed(), QStringLiteral("00:07:00\t00:09:00"));
    }

    // An extra break at 05:00 ends the visitors' minor that runs, but the
    // home minor typed for 07:00 stays as typed and waits: it runs from
    // 07:00, and the file and the federation never see an end before it.
    void typedPenaltyWaitsPastAnExtraBreak()
    {
        QVERIFY(server->rootExec(QStringLiteral("UPDATE v2_leagues SET TimeInterval='00:05:00' WHERE id=7")));
        fakePanelClock();
        Preferences().setScoreboard(true);
        openWindow();
        QVERIFY(window->settings->extraBreak);
        window->startThreads();
        coachesSign();
        QString report;
        QVERIFY2(GameWindow::start(window, &report), qPrintable(report));
        typePenalty(false, Penalty::Minor, QStringLiteral("Slashing"), QStringLiteral("4"), 7);
        typePenalty(true, Penalty::Minor, QStringLiteral("Roughing"), QStringLiteral("6"), 4);
        runPanelTo(290);
        QCOMPARE(timerPages(true), QStringLiteral("Run 6 01:10 | Wait"));

        // The break stops the clock by itself.
        QTest::mouseClick(panelButton("StartStop"), Qt::LeftButton);
        for (int i = 0; window->controlpanel->clock->running; ++i) {
            QVERIFY(i < 100);
            panelTick(500);
        }
        QCOMPARE(window->controlpanel->getGameTime(), 300.0f);
        QCOMPARE(penaltyRows(QStringLiteral("ROUGH")), QStringList{QStringLiteral("00:04:00 00:05:00")});
        QCOMPARE(penaltyRows(QStringLiteral("SLASH")), QStringList{QStringLiteral("00:07:00 -")});
        QCOMPARE(timerPages(false), QStringLiteral("Run | Wait 4 02:00"));
        QCOMPARE(timerPages(true), QStringLiteral("Run | Wait"));

        runPanelTo(450);
        QCOMPARE(timerPages(false), QStringLiteral("Run 4 01:30 | Wait"));
        runPanelTo(560);
        QCOMPARE(penaltyRows(QStringLiteral("SLASH")), QStringList{QStringLiteral("00:07:00 00:09:00")});

        QTRY_VERIFY_WITH_TIMEOUT(drained(), 60000);
        QString sent;
        QVERIFY(server->rootExec(QStringLiteral("SELECT CodeId, Time_In, Time_Out FROM v4_Tavlon WHERE GameNumber=1234 "
                                                "AND Season=2425 AND CodeId IN ('ROUGH', 'SLASH') ORDER BY CodeId"),
                                 &sent));
        QCOMPARE(sent.trimmed(), QStringLiteral("ROUGH\t00:04:00\t00:05:00\nSLASH\t00:07:00\t00:09:00"));
    }

    // The stop of an unfinished game is written, its end refused: from then
    // on the panel stands at the stop and takes no goal, penalty, time-out or
    // clock start, in this opening and the next. The retry ends the game.
    void stoppedGameTakesNothingOnThePanel_data() { unfinishedRetryAfterFailedEnd_data(); }
    void stoppedGameTakesNothingOnThePanel()
    {
        QFETCH(bool, reopen);
        fakePanelClock();
        Preferences().setScoreboard(true);
        openWindow();
        coachesSign();
        QString report;
        QVERIFY2(GameWindow::start(window, &report), qPrintable(report));
        runPanelTo(10 * 60 + 20);
        stopWithRefusedEnd(1, 10, 15);
        if (reopen) {
            QVERIFY(fileExec(path, QStringLiteral("DROP TRIGGER refuse")));
            window->closeGame();
            openGame();
            QVERIFY(!window->game->ended);
        }
        expectOnlyUnfinishedEnd();

        Controlpanel* panel = window->controlpanel;
        auto shown = [&] {
            QStringList state{panel->findChild<QLabel*>(QStringLiteral("Notice"))->text(),
                              panel->findChild<QLabel*>(QStringLiteral("period"))->text(),
                              panel->findChild<QLabel*>(QStringLiteral("mainTimer"))->text()};
            for (const char* name :
                 {"StartStop", "NewPeriod", "TimeOut", "SoundHorn", "GoalA", "GoalB", "PenaltyA", "PenaltyB"})
                if (panelButton(name)->isEnabled())
                    state << QLatin1String(name);
            return state.join(QLatin1Char(' '));
        };
        QCOMPARE(shown(), QStringLiteral("End of the game 1 10:15"));
        const QVariant sheetRows = fileValue(path, QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon"));
        // The scoreboard turned off and on gives the buttons back no more.
        setScoreboard(false);
        setScoreboard(true);
        QCOMPARE(shown(), QStringLiteral("End of the game 1 10:15"));
        {
            // Nothing opens and nothing runs, whatever is tried.
            ModalAnswerer none;
            for (const char* name : {"StartStop", "TimeOut", "NewPeriod", "GoalA", "GoalB", "PenaltyA", "PenaltyB"})
                QTest::mouseClick(panelButton(name), Qt::LeftButton);
            for (const char* slot : {"toggleTimers", "timeOut", "newPeriod", "goalA", "goalB", "penaltyA", "penaltyB"})
                QVERIFY(QMetaObject::invokeMethod(panel, slot));
            panelTick(30000);
            panelTick(30000);
            QVERIFY2(none.verify(), qPrintable(none.report()));
        }
        QVERIFY(!panel->clock->running);
        QVERIFY(!panel->countDown->running);
        QVERIFY(!panel->penaltyTimersA->clockRunning);
        QCOMPARE(shown(), QStringLiteral("End of the game 1 10:15"));
        QCOMPARE(fileValue(path, QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon")), sheetRows);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT period || ' ' || `time` FROM timer")).toString(),
                 QStringLiteral("1 00:10:15"));

        if (!reopen)
            QVERIFY(fileExec(path, QStringLiteral("DROP TRIGGER refuse")));
        {
            ModalAnswerer answer;
            answer.expect("Spectators").fill("lineEdit", "80").press("Ok");
            action(window, "actionUnfinished")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->game->ended);
        QCOMPARE(rowsOf(path, QStringLiteral("UEND")), 1);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT `end` FROM v2_cal")).toString(), QStringLiteral("e"));
        QCOMPARE(shown(), QStringLiteral("End of the game 1 10:15"));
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
    // A load that fails after the game object was built (here the league's
    // rows vanish while the settings dialog is open, so the information tab
    // can't be built) abandons the opening like a failed load: no half-open
    // game that offers Start again, no lock row, the stored file stays.
    void failureAfterLoadAbandonsOpening()
    {
        openWindow();
        window->closeGame();
        const QString local = localCopy();
        QVERIFY(!local.isEmpty());
        QVERIFY(fileExec(local, QStringLiteral("UPDATE v2_cal SET GameStart='2024-10-05 19:30:00'")));
        const int locks = rowsOf(local, QStringLiteral("LOCK"));
        const QStringList before = QSqlDatabase::connectionNames();

        ModalAnswerer answer;
        openLocal(answer)
            .run([&](QWidget*) { QVERIFY(fileExec(local, QStringLiteral("DELETE FROM v2_leagues_teams"))); })
            .press("Ok");
        answer.expect("PeriodBreaks").press("Ok");
        answer.expect("ErrorBox").containing("The settings couldn't be loaded!").press(QMessageBox::Ok);
        action(window, "actionOpen")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));

        expectNoGame();
        QVERIFY(QFile::exists(local));
        QCOMPARE(rowsOf(local, QStringLiteral("LOCK")), locks);
        QCOMPARE(QSqlDatabase::connectionNames(), before);
    }

    // The settings of the new game can't be written: the game open before
    // stays open, untouched (no lock row), and the new file as it was.
    void refusedSettingsKeepPreviousGame()
    {
        openWindow();
        const QString local = localCopy();
        QVERIFY(!local.isEmpty());
        QVERIFY(fileExec(local, QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON v2_cal "
                                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        const QString rinks = QStringLiteral("SELECT group_concat(address_city) FROM v2_rinks");
        const QVariant venue = fileValue(local, rinks);
        const QString calendar = QStringLiteral("SELECT datum || ' ' || cat FROM v2_cal");
        const QVariant date = fileValue(local, calendar);
        const QStringList before = QSqlDatabase::connectionNames();
        Game* previous = window->game;

        ModalAnswerer answer;
        openLocal(answer).fill("location", "Elsewhere").press("Ok");
        answer.expect("PeriodBreaks").press("Ok");
        answer.expect("ErrorBox").containing("refused").press(QMessageBox::Ok);
        action(window, "actionOpen")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));

        QCOMPARE(window->game, previous);
        QVERIFY(window->gameHandler && window->gameHandler->sync);
        QCOMPARE(window->gameDatabase->getDatabaseName(), path);
        QCOMPARE(window->gameTabs.size(), 4);
        QCOMPARE(window->teamTabsA.size(), 6);
        QVERIFY(window->heartBeatTimer && window->heartBeatTimer->isActive());
        QVERIFY(action(window, "actionStart")->isEnabled());
        QVERIFY(showsName(label(window, "teamA"), window->teamA->name));
        QCOMPARE(rowsOf(path, QStringLiteral("LOCK")), 0);
        QCOMPARE(QSqlDatabase::connectionNames(), before);
        QCOMPARE(fileValue(local, rinks), venue);
        QCOMPARE(fileValue(local, calendar), date);

        // The game kept is whole: it closes as any other.
        window->closeGame();
        QCOMPARE(rowsOf(path, QStringLiteral("LOCK")), 1);
    }

    // A resize fits the name labels to the width and writes nothing: only a
    // name that changed goes into the file.
    void resizeWritesNoNames()
    {
        openWindow();
        QVERIFY(fileExec(path, QStringLiteral("CREATE TABLE renames (side INTEGER)")));
        QVERIFY(fileExec(path, QStringLiteral("CREATE TRIGGER renamed AFTER UPDATE ON v2_leagues_teams "
                                              "BEGIN INSERT INTO renames VALUES (NEW.id); END")));
        const QString renames = QStringLiteral("SELECT COUNT(*) FROM renames");
        const int named = logged(QStringLiteral("Game"), QStringLiteral("New name of the"));
        const int updated = logged(QStringLiteral("Game"), QStringLiteral("Team names have been updated."));
        for (int width : {1024, 1600, 1100}) {
            QResizeEvent resize(QSize(width, 700), window->size());
            QCoreApplication::sendEvent(window, &resize);
            QCOMPARE(window->maxNameLength, int((window->width() - 200) / 51.5));
            QVERIFY(showsName(label(window, "teamA"), window->teamA->name));
            QVERIFY(showsName(label(window, "teamB"), window->teamB->name));
        }
        QCOMPARE(fileValue(path, renames).toInt(), 0);
        QCOMPARE(logged(QStringLiteral("Game"), QStringLiteral("New name of the")), named);
        QCOMPARE(logged(QStringLiteral("Game"), QStringLiteral("Team names have been updated.")), updated);

        // A new name is still written.
        ModalAnswerer answer;
        answer.expect("SettingsWindow").fill("nameTeamB", "Gäste").press("Ok");
        action(window, "actionSettings")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(window->teamB->name, QStringLiteral("Gäste"));
        QVERIFY(showsName(label(window, "teamB"), QStringLiteral("Gäste")));
        QVERIFY(logged(QStringLiteral("Game"), QStringLiteral("New name of the visiting team: Gäste")) > 0);
        QCOMPARE(fileValue(path, QStringLiteral("SELECT name FROM v2_leagues_teams WHERE id=(SELECT visit FROM v2_cal)"))
                     .toString(),
                 QStringLiteral("Gäste"));
    }

    // A damaged or foreign file in the place of a game file, or one that
    // can't be written, is named in a message that says which; it is not
    // opened, not written and not deleted (a file without any table goes
    // only when the user agrees, and here he doesn't).
    void refusedGameFile_data()
    {
        QTest::addColumn<bool>("sync");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("shown");
        const QString damaged = QStringLiteral(" is damaged and can't be read!");
        const QString noGame = QStringLiteral(" is no game file!");
        const QString readOnly = QStringLiteral(" can't be written: the file or its folder is read-only!");
        for (bool sync : {true, false}) {
            const char* road = sync ? "downloaded" : "local";
            QTest::addRow("%s, truncated", road) << sync << "truncated" << damaged;
            QTest::addRow("%s, random bytes", road) << sync << "random" << damaged;
            QTest::addRow("%s, zero bytes", road) << sync << "empty" << noGame;
            QTest::addRow("%s, other schema", road) << sync << "foreign" << noGame;
            QTest::addRow("%s, read-only file", road) << sync << "read-only file" << readOnly;
            QTest::addRow("%s, read-only folder", road) << sync << "read-only folder" << readOnly;
        }
    }
    void refusedGameFile()
    {
        QFETCH(bool, sync);
        QFETCH(QString, damage);
        QFETCH(QString, shown);
        openWindow();
        window->closeGame();
        // The close's statements replayed: the replay's connections are gone
        // and it holds the file no more while the case damages it.
        QTRY_VERIFY_WITH_TIMEOUT(drained(), 60000);
        const QString file = sync ? path : localCopy();
        QVERIFY(!file.isEmpty());
        const QString folderPath = QFileInfo(file).absolutePath();
        const QFile::Permissions folderModes = QFile(folderPath).permissions();
        auto restore = qScopeGuard([&] {
            QFile(folderPath).setPermissions(folderModes);
            QFile(file).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        });
        if (damage == QLatin1String("truncated")) {
            QVERIFY(QFile::resize(file, QFileInfo(file).size() / 2));
        } else if (damage == QLatin1String("random") || damage == QLatin1String("empty")
                   || damage == QLatin1String("foreign")) {
            QFile bytes(file);
            QVERIFY(bytes.open(QIODevice::WriteOnly | QIODevice::Truncate));
            if (damage == QLatin1String("random"))
                for (int i = 0; i < 4096; ++i)
                    bytes.putChar(char((i * 7919 + 13) % 251));
            bytes.close();
            if (damage == QLatin1String("foreign"))
                QVERIFY(fileExec(file, QStringLiteral("CREATE TABLE notes (id INTEGER PRIMARY KEY, note TEXT)")));
        } else if (damage == QLatin1String("read-only file")) {
            QVERIFY(QFile(file).setPermissions(QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        } else {
            QVERIFY(QFile(folderPath).setPermissions(QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup
                                                     | QFile::ExeGroup));
        }
        QFile before(file);
        QVERIFY(before.open(QIODevice::ReadOnly));
        const QByteArray bytes = before.readAll();
        before.close();
        const QStringList folderBefore = QDir(folderPath).entryList(QDir::Files);
        const QStringList connections = QSqlDatabase::connectionNames();
        const QString name = QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath());

        ModalAnswerer answer;
        auto& dialog = answer.expect("NewGame").fill("gameNr", QString::number(sync ? gameNr : localNr));
        if (sync)
            dialog.fill("accessCode", accessCodeFromTime(gameNr, gameTime)).press("Create");
        else
            dialog.tick("sync", false).press("Create");
        if (sync && damage == QLatin1String("empty"))
            answer.expect("QuestionBox").containing(name + QStringLiteral(" holds no game.")).press(QMessageBox::No);
        answer.expect("ErrorBox").run([&](QWidget* box) {
            const QString text = static_cast<QMessageBox*>(box)->text();
            QVERIFY2(text.contains(name + shown), qPrintable(text));
            QVERIFY2(!text.contains(QStringLiteral("Error in query")), qPrintable(text));
            QTest::keyClick(box, Qt::Key_Escape);
        });
        answer.expect("NewGame").press("Cancel");
        action(window, "actionOpen")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));

        expectNoGame();
        QCOMPARE(QSqlDatabase::connectionNames(), connections);
        QCOMPARE(QDir(folderPath).entryList(QDir::Files), folderBefore);
        QFile after(file);
        QVERIFY(after.open(QIODevice::ReadOnly));
        QVERIFY(after.readAll() == bytes);
    }

    void renamedTeamReachesTheGame()
    {
        openWindow();
        ModalAnswerer answer;
        answer.expect("SettingsWindow").fill("nameTeamA", "Neuer Näme").press("Ok");
        action(window, "actionSettings")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(window->teamA->name, QStringLiteral("Neuer Näme"));
        QVERIFY(showsName(label(window, "teamA"), QStringLiteral("Neuer Näme")));
        QCOMPARE(fileValue(path, QStringLiteral("SELECT name FROM v2_leagues_teams WHERE id=(SELECT home FROM v2_cal)"))
                     .toString(),
                 QStringLiteral("Neuer Näme"));
    }

    // Game > Settings that the game file refuses: one box, and the file, the
    // teams, the header and the dialog keep the stored names; so at the next
    // opening.
    void refusedSettingsKeepTheStoredNames_data()
    {
        QTest::addColumn<QString>("refused");
        QTest::newRow("the team rows") << "UPDATE ON v2_leagues_teams";
        QTest::newRow("the calendar") << "UPDATE ON v2_cal";
    }
    void refusedSettingsKeepTheStoredNames()
    {
        QFETCH(QString, refused);
        openWindow();
        const QString home = window->teamA->name;
        const QString visiting = window->teamB->name;
        const QString names = QStringLiteral("SELECT HomeTeam || ',' || VisitTeam || ',' || venue FROM GameSheet");
        const QString stored = fileValue(path, names).toString();
        QCOMPARE(stored.section(QLatin1Char(','), 0, 1), home + QLatin1Char(',') + visiting);
        const int named = logged(QStringLiteral("Game"), QStringLiteral("New name of the"));
        QVERIFY(fileExec(path, QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                   .arg(refused)));
        {
            ModalAnswerer answer;
            answer.expect("SettingsWindow").fill("nameTeamA", "Neuer Näme").fill("nameTeamB", "Gäste").press("Ok");
            answer.expect("ErrorBox").containing("refused").press("OK");
            action(window, "actionSettings")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QCOMPARE(fileValue(path, names).toString(), stored);
        QCOMPARE(window->teamA->name, home);
        QCOMPARE(window->teamB->name, visiting);
        QVERIFY(showsName(label(window, "teamA"), home));
        QVERIFY(showsName(label(window, "teamB"), visiting));
        QCOMPARE(logged(QStringLiteral("Game"), QStringLiteral("New name of the")), named);
        // The dialog, which the panel reads its names from, holds and shows
        // what is stored.
        SettingsWindow* settings = window->settingsWindow;
        QCOMPARE(settings->teamNameA, home);
        QCOMPARE(settings->teamNameB, visiting);
        QCOMPARE(settings->findChild<QLineEdit*>(QStringLiteral("nameTeamA"))->text(), home);
        QCOMPARE(settings->findChild<QLineEdit*>(QStringLiteral("nameTeamB"))->text(), visiting);

        QVERIFY(fileExec(path, QStringLiteral("DROP TRIGGER refuse")));
        closeWindow();
        openWindow();
        QCOMPARE(window->teamA->name, home);
        QCOMPARE(window->teamB->name, visiting);
    }

    // At every width the names, the scores and the print button keep apart;
    // a name without room is elided and whole in its tool tip.
    void headerKeepsApart_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("nameA");
        QTest::addColumn<QString>("nameB");
        // The longest names of the demo's games, and as wide as the fields take.
        for (int width : {1024, 1280, 1600}) {
            QTest::addRow("%d demo", width) << width << QStringLiteral("EHC Ålvik Bären") << QStringLiteral("HC Côte-Blanche");
            QTest::addRow("%d widest", width) << width << QString(25, QLatin1Char('W')) << QString(25, QLatin1Char('M'));
        }
    }
    void headerKeepsApart()
    {
        QFETCH(int, width);
        QFETCH(QString, nameA);
        QFETCH(QString, nameB);
        openWindow();
        ModalAnswerer answer;
        answer.expect("SettingsWindow").fill("nameTeamA", nameA).fill("nameTeamB", nameB).press("Ok");
        action(window, "actionSettings")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        window->resize(width, 588);
        QCoreApplication::processEvents();
        QCOMPARE(window->width(), width);
        const QList<QWidget*> parts = {label(window, "teamA"), label(window, "scoreA"),
                                       window->findChild<QPushButton*>(QStringLiteral("printer")),
                                       label(window, "scoreB"), label(window, "teamB")};
        for (int i = 0; i < parts.size(); ++i) {
            for (int j = i + 1; j < parts.size(); ++j)
                QVERIFY2(!parts.at(i)->geometry().intersects(parts.at(j)->geometry()),
                         qPrintable(parts.at(i)->objectName() + " meets " + parts.at(j)->objectName()));
        }
        // The text itself stays inside its label.
        for (const char* name : {"teamA", "teamB"}) {
            QLabel* shown = label(window, name);
            QVERIFY2(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->width(), name);
            // Smaller than the form's 30 points only when the name needs it.
            QFont designed = shown->font();
            designed.setPointSize(30);
            QVERIFY(shown->font().pointSize() >= 16);
            QVERIFY(shown->font().pointSize() == 30
                    || QFontMetrics(designed).horizontalAdvance(shown->toolTip().isEmpty() ? shown->text() : shown->toolTip())
                           > shown->maximumWidth());
        }
        QVERIFY(showsName(label(window, "teamA"), nameA));
        QVERIFY(showsName(label(window, "teamB"), nameB));
        if (width == 1024)
            Screenshot::grab(window, QStringLiteral("mainwindow-header-") + QTest::currentDataTag());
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
            QVERIFY(showsName(label(window, "teamA"), QStringLiteral("Home Team")));
            QVERIFY(showsName(label(window, "teamB"), QStringLiteral("Visitors")));
            QCOMPARE(window->teamA->clubNumber, 101);
            QCOMPARE(window->teamB->clubNumber, 102);
            window->closeGame();
            QCOMPARE(fileValue(path, teams).toString(), expected);
        }
    }

    // Tries the codes one after another in the PIN or unlock dialog that the
    // trigger opens (the licence typed unless empty), each refused with the
    // message given or, with none, accepted; a refused last try cancels.
    void tryCodes(const std::function<void()>& trigger, const QString& license,
                  const QList<QPair<QString, QString>>& tries)
    {
        ModalAnswerer answer;
        for (const auto& entry : tries) {
            ModalAnswerer::Step& step = answer.expect("SignatureInfo");
            if (!license.isEmpty())
                step.fill("license", license);
            step.fill("pin", entry.first).press("Ok");
            if (!entry.second.isEmpty())
                answer.expect("ErrorBox").containing(entry.second).press(QMessageBox::Ok);
        }
        if (!tries.last().second.isEmpty())
            answer.expect("SignatureInfo").press("Cancel");
        trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // Five wrong PINs or unlock codes of one licence make it wait, announced
    // by the fifth; a restart of the window gives no free tries back, and
    // another licence is not held back. The settings file keeps the count,
    // never what was typed.
    void wrongEntriesWaitAcrossARestart_data()
    {
        QTest::addColumn<bool>("unlock");
        QTest::newRow("coach's PIN") << false;
        QTest::newRow("unlock code") << true;
    }

    void wrongEntriesWaitAcrossARestart()
    {
        QFETCH(bool, unlock);
        if (unlock)
            allowUnlock();
        openWindow();
        if (unlock)
            startGame();
        const int season = window->gameHandler->season.toInt();
        const int clubA = window->teamA->clubNumber;
        const int clubB = window->teamB->clubNumber;
        const int license = unlock ? 900001 : window->teamA->coach->licenseNumber;
        const int other = unlock ? 900003 : window->teamB->coach->licenseNumber;
        auto right = [&](int who) {
            return unlock ? unlockCode(who, 99)
                          : slotPin(who == license ? Signature::CoachA : Signature::CoachB, gameNr, season, clubA, clubB);
        };
        auto trigger = [&](int who) {
            return [this, unlock, who, license] {
                if (unlock)
                    action(window, "actionUnlock")->trigger();
                else
                    static_cast<PlayerTab*>((who == license ? window->teamTabsA : window->teamTabsB)
                                                .value(PlayersTabIndex))->signButton->click();
            };
        };
        const QString typedLicense = unlock ? QString::number(license) : QString();
        QString wrong = right(license);
        wrong[3] = wrong.at(3) == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
        const QString invalid =
            unlock ? QStringLiteral("The entered unlock code isn't valid.") : QStringLiteral("The entered pin isn't valid.");
        const QString wait = QStringLiteral("Too many wrong entries for license %1!\nPlease wait %2 seconds and try again.")
                                 .arg(license);
        QList<QPair<QString, QString>> tries;
        for (int i = 0; i < 4; ++i)
            tries.append({wrong, invalid});
        tries.append({wrong, invalid + QLatin1Char('\n') + wait.arg(30)});
        tryCodes(trigger(license), typedLicense, tries);

        const QString settings = window->settingsDatabase->getDatabaseName();
        closeWindow();
        const QString kept = fileValue(settings, QStringLiteral("SELECT group_concat(kind || ' ' || license || ' ' || "
                                                                "misses || ' ' || waitUntil || ' ' || waitLength, '; ') "
                                                                "FROM wrong_tries")).toString();
        QVERIFY2(kept.startsWith((unlock ? QStringLiteral("unlock ") : QStringLiteral("pin ")) + QString::number(license)
                                 + QStringLiteral(" 5 ")),
                 qPrintable(kept));
        QVERIFY2(!kept.contains(wrong) && !kept.contains(right(license)) && !kept.contains(QLatin1Char(';')),
                 qPrintable(kept));

        // A program started anew has nothing in memory.
        PinThrottle::pins().clear();
        PinThrottle::unlockCodes().clear();
        openWindow();
        ClockSource::setFixedNow(ClockSource::now().addSecs(10));
        tryCodes(trigger(license), typedLicense, {{right(license), wait.arg(20)}});
        QVERIFY(unlock ? Tavlon::interfaceLocked : !window->game->isSigned(Signature::CoachA));
        // Another licence is not held back.
        tryCodes(trigger(other), unlock ? QString::number(other) : QString(), {{right(other), QString()}});
        if (unlock) {
            QVERIFY(!Tavlon::interfaceLocked);
            QCOMPARE(fileValue(path, QStringLiteral("SELECT Licence_A FROM v4_Tavlon WHERE CodeId='UNLCK'")).toInt(),
                     other);
            action(window, "actionLock")->trigger();
            QVERIFY(Tavlon::interfaceLocked);
        } else {
            QVERIFY(window->game->isSigned(Signature::CoachB));
        }
        ClockSource::setFixedNow(ClockSource::now().addSecs(20));
        tryCodes(trigger(license), typedLicense, {{right(license), QString()}});
        QVERIFY(unlock ? !Tavlon::interfaceLocked : window->game->isSigned(Signature::CoachA));
        QCOMPARE(fileValue(settings, QStringLiteral("SELECT COUNT(*) FROM wrong_tries")).toInt(), 0);
    }

    // On a computer that several people log in to, what the program writes
    // is its user's alone, whatever the umask: the folders 0700, the settings
    // file, the downloaded game file, the log and the printed sheet 0600. A
    // file opened to others meanwhile is the owner's alone again from the
    // next start on.
    void filesAreTheOwnersAlone()
    {
        struct Umask {
            const mode_t kept = ::umask(0);
            ~Umask() { ::umask(kept); }
        } openToAll;
        UrlRecorder opened;
        openWindow();
        coachesSign();
        Logger::instance()->log(QStringLiteral("A line of this run."), QStringLiteral("GUI"));
        action(window, "actionTavlon")->trigger();
        QCOMPARE(opened.urls.size(), 1);
        const QString sheet = opened.urls.first().toLocalFile();
        const QString settings = window->settingsDatabase->getDatabaseName();
        const QString log = Logger::instance()->fileName();
        for (const QString& made : {settings, path, log, sheet})
            QVERIFY2(QFile::exists(made), qPrintable(made));
        int files = 0;
        QStringList open = notOwnersAlone(&files);
        QVERIFY2(open.isEmpty(), qPrintable(open.join(QLatin1Char('\n'))));
        QVERIFY(files >= 4);

        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
        QCOMPARE(::chmod(QFile::encodeName(sheet).constData(), 0644), 0);
        QCOMPARE(::chmod(QFile::encodeName(settings).constData(), 0660), 0);
        closeWindow();
        // Opened again and closed: the stored game is read and gets its lock row.
        openWindow();
        action(window, "actionTavlon")->trigger();
        QCOMPARE(opened.urls.size(), 2);
        window->closeGame();
        QCOMPARE(rowsOf(path, QStringLiteral("LOCK")), 2);
        open = notOwnersAlone(&files);
        QVERIFY2(open.isEmpty(), qPrintable(open.join(QLatin1Char('\n'))));
        const QString told = QStringLiteral("Made readable by its owner only: %1 (was ");
        for (const QString& tightened : {path, sheet, settings})
            QCOMPARE(logged(QStringLiteral("GUI"), told.arg(tightened)), 1);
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
        auto* button = window->findChild<QPushButton*>(QStringLiteral("printer"));
        QCOMPARE(button->toolTip(), QStringLiteral("Print the game sheet"));
        button->click();
        QCOMPARE(opened.urls.size(), 2);
        QVERIFY(QFile::exists(sheet));
    }

    // Without a program for PDF files a box says where the sheet was written.
    void printSheetWithoutViewer()
    {
        window = new Tavlon(nullptr);
        openGame();
        const QString sheet = QDir::current().absoluteFilePath(QStringLiteral("pdf/2425/1234.pdf"));
        QFile::remove(sheet);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", QByteArray());
        ModalAnswerer answer;
        answer.expect("InfoBox").titled("Game sheet").containing(QDir::toNativeSeparators(sheet)).press(QMessageBox::Ok);
        window->findChild<QPushButton*>(QStringLiteral("printer"))->click();
        qputenv("PATH", path);
        QVERIFY2(answer.verify(0), qPrintable(answer.report()));
        QVERIFY(QFile::exists(sheet));
    }
};

QTEST_MAIN(TestRemoteLifecycle)
#include "tst_remote_lifecycle.moc"
