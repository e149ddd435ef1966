#include "clocksource.h"
#include "codes.h"
#include "controlpanel.h"
#include "databaselock.h"
#include "databaserows.h"
#include "exceptions.h"
#include "federationserver.h"
#include "fontsubstitutes.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "gamewindow.h"
#include "goal.h"
#include "goaliechange.h"
#include "goaliechangetab.h"
#include "goaliechangetablewidget.h"
#include "goaltab.h"
#include "goaltablewidget.h"
#include "installsettings.h"
#include "modalanswerer.h"
#include "onlinestate.h"
#include "penalty.h"
#include "penaltytab.h"
#include "penaltytablewidget.h"
#include "penaltytimertab.h"
#include "playertab.h"
#include "preferences.h"
#include "query.h"
#include "remotedatabase.h"
#include "screenshot.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "signature.h"
#include "tavlon.h"
#include "team.h"
#include "testfolder.h"
#include "timeout.h"
#include "timeouttab.h"
#include "timeouttablewidget.h"
#include "timer.h"
#include "waiting.h"

#include <QAction>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScopeGuard>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>

// The program killed in the middle of a played game and started again: the
// game comes back with every record it had on file and the clock it had
// stored, and the federation gets each change once.
//
// The killed program is this executable run in a child mode (playedUntilKilled
// with TAVLON_CRASH_CHILD naming the federation's env.ini) in the parent's
// working folder. It plays game 1234 in the main window and prints
// "ACK <what> ..." once a record is in the game file.

namespace {
const int gameNr = GameWindow::gameNr;
const QDateTime gameTime = GameWindow::gameTime();
const char* const childVariable = "TAVLON_CRASH_CHILD";
// The child kills itself at its n-th change in the game file that is not yet
// in the queue.
const char* const markVariable = "TAVLON_CRASH_AT_MARK";
int marksBeforeKill = 0;

// The clock as the child stores it, in order: before the first start, the
// first stop, the end of the first period, the start of the second, a stop
// in the second.
struct ClockState {
    int period;
    int seconds;
};
const ClockState clockStates[] = {{1, 0}, {1, 450}, {1, 1200}, {2, 0}, {2, 247}};
const int clockStateCount = int(sizeof(clockStates) / sizeof(clockStates[0]));

QString clockText(int period, float seconds)
{
    Timer timer;
    timer.setTime(seconds);
    return QString::number(period) + QLatin1Char(' ') + timer.toString();
}

// The child's game clock only moves when it is moved.
qint64 childMs = 1000;

QAction* action(Tavlon* window, const char* name)
{
    return GameWindow::action(window, name);
}

template <class T>
T* child(QObject* parent, const char* name)
{
    auto* found = parent->findChild<T*>(QString::fromLatin1(name));
    Q_ASSERT(found);
    return found;
}

QVector<QStringList> rows(Database* database, const QString& sql)
{
    return DatabaseRows::of(database, sql);
}

QVector<QStringList> federationRows(const QString& sql)
{
    QVector<QStringList> result;
    RemoteDatabase* remote = FederationServer::connect();
    {
        QMutexLocker lock(&DatabaseLock::mutex());
        try {
            remote->open();
            result = rows(remote, sql);
        } catch (const Exceptions& e) {
            qWarning("%s", qPrintable(e.message));
        }
    }
    FederationServer::drop(remote);
    return result;
}

// Statements in a settings file, through a connection of its own.
int storedStatements(const QString& path)
{
    const QVariant count =
        GameWindow::fileValue(path, QStringLiteral("SELECT COUNT(*) FROM waiting_query"));
    return count.isValid() ? count.toInt() : -1;
}

// A root session of the server's that holds the sheet table locked: the
// replay's next sheet insert is sent and waits there, unanswered. The
// session's connection id, or empty.
QString holdSheetTable(const FederationServer& server, QProcess& client)
{
    client.start(QStringLiteral("mariadb"),
                 {QStringLiteral("--no-defaults"), QStringLiteral("--user=") + FederationServer::rootUser(),
                  QStringLiteral("--socket=") + server.directory() + QStringLiteral("/sock"), QStringLiteral("--batch"),
                  QStringLiteral("--skip-column-names"), QStringLiteral("--unbuffered"), QStringLiteral("federation"),
                  QStringLiteral("-e"),
                  QStringLiteral("SELECT CONNECTION_ID(); LOCK TABLES v4_Tavlon WRITE; SELECT 'held'; "
                                 "SELECT SLEEP(600)")});
    if (!client.waitForStarted(30000))
        return QString();
    QByteArray said;
    QElapsedTimer waited;
    waited.start();
    while (!said.contains("held\n") && client.state() == QProcess::Running && waited.elapsed() < 30000) {
        client.waitForReadyRead(1000);
        said += client.readAllStandardOutput();
    }
    return said.contains("held\n") ? QString::fromLatin1(said.left(said.indexOf('\n'))).trimmed() : QString();
}

// The changes marked in the game files below the folder that the queue
// doesn't hold.
int unqueuedMarks(const QString& folder)
{
    int count = 0;
    QDirIterator files(folder + QStringLiteral("/games"), {QStringLiteral("*.sqlite")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (!path.endsWith(QLatin1String("/settings.sqlite")))
            count += GameWindow::unqueuedMarks(path);
    }
    return count;
}

// The settings file as a fault leaves it: its header overwritten (the queue
// unreadable), or gone with its journal.
bool spoilSettingsFile(const QString& path, bool deleted)
{
    if (deleted) {
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        return !QFile::exists(path);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    return file.write(QByteArray(100, '\x5a')) == 100;
}

const QString sheetColumns = QStringLiteral(
    "Sport, Season, GameNumber, Comp, Team, Tab, CodeId, Time, Time_In, Time_Out, Licence_A, Licence_B, Licence_C, "
    "Duration");
const QString calendarColumns = QStringLiteral(
    "TeamHome, TeamVisit, ScoreH_P1, ScoreH_P2, ScoreH_P3, ScoreV_P1, ScoreV_P2, ScoreV_P3, GameStart");

template <class T>
QSet<qint64> idsOf(const QVector<T*>& records)
{
    QSet<qint64> ids;
    for (const T* record : records)
        ids.insert(record->sheetId);
    return ids;
}

// The one record of the list that is not among the ids before.
template <class T>
T* added(const QVector<T*>& records, const QSet<qint64>& before)
{
    T* found = nullptr;
    for (T* record : records) {
        if (before.contains(record->sheetId))
            continue;
        if (found)
            return nullptr;
        found = record;
    }
    return found;
}
} // namespace

// A step of the child that failed ends the child, which the parent then sees.
#define STEP(call)                                                                                                   \
    do {                                                                                                             \
        call;                                                                                                        \
        if (QTest::currentTestFailed())                                                                              \
            return;                                                                                                  \
    } while (false)

class TestRemoteCrash : public QObject
{
    Q_OBJECT

private:
    const bool childMode = qEnvironmentVariableIsSet(childVariable);
    std::unique_ptr<FederationServer> server;
    std::unique_ptr<TestFolder> folder;
    Tavlon* window = nullptr;

    void openGame()
    {
        QString report;
        QVERIFY2(GameWindow::open(window, &report), qPrintable(report));
    }

    // The main window as the program starts it; notice is the text of a box
    // that its start shows.
    void startWindow(const QString& notice = QString())
    {
        if (notice.isEmpty()) {
            window = new Tavlon(nullptr);
        } else {
            ModalAnswerer answer;
            answer.expect("ErrorBox").containing(notice).press(QMessageBox::Ok);
            window = new Tavlon(nullptr);
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->runAllowed);
        window->startThreads();
        window->resize(1280, 800);
        openGame();
    }

    // ---- the child

    static void say(const QString& line)
    {
        fputs(qPrintable(line + QLatin1Char('\n')), stdout);
        fflush(stdout);
    }

    bool onFile(qint64 sheetId)
    {
        const auto found =
            rows(window->gameDatabase, QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon WHERE SheetId=%1").arg(sheetId));
        return sheetId > 0 && found.value(0).value(0) == QStringLiteral("1");
    }

    void acknowledge(const QString& kind, bool visiting, qint64 sheetId)
    {
        QVERIFY2(onFile(sheetId), qPrintable(kind));
        say(QStringLiteral("ACK %1 %2 %3").arg(kind, visiting ? "B" : "A").arg(sheetId));
    }

    // The clock state as the game file holds it.
    void acknowledgeClock(int state)
    {
        float seconds = -1;
        int period = 0;
        window->gameHandler->loadTimer(seconds, period);
        QCOMPARE(clockText(period, seconds), clockText(clockStates[state].period, clockStates[state].seconds));
        say(QStringLiteral("ACK clock %1").arg(state));
    }

    void sign(bool visiting)
    {
        const int slot = visiting ? Signature::CoachB : Signature::CoachA;
        const QVector<Tab*>& tabs = visiting ? window->teamTabsB : window->teamTabsA;
        auto* players = static_cast<PlayerTab*>(tabs.value(PlayersTabIndex));
        QVERIFY(players && players->signButton->isEnabled());
        ModalAnswerer answer;
        answer.expect(QStringLiteral("SignatureInfo"))
            .fill(QStringLiteral("pin"), slotPin(slot, gameNr, window->gameHandler->season.toInt(),
                                                 window->teamA->clubNumber, window->teamB->clubNumber))
            .press(QStringLiteral("Ok"));
        players->signButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        Signature* signature = window->game->getSignature(slot);
        QVERIFY(signature);
        acknowledge(QStringLiteral("sign"), visiting, signature->sheetId);
    }

    // A goal from the panel's button, the dialog answered.
    void goal(bool visiting, const QString& scorer, const QString& assist)
    {
        Team* team = visiting ? window->teamB : window->teamA;
        const QSet<qint64> before = idsOf(team->goals);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("GoalInfo"))
            .pick(QStringLiteral("scorer"), scorer)
            .pick(QStringLiteral("assist"), assist)
            .press(QStringLiteral("Ok"));
        child<QPushButton>(window->controlpanel, visiting ? "GoalB" : "GoalA")->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        Goal* scored = added(team->goals, before);
        QVERIFY(scored);
        acknowledge(QStringLiteral("goal"), visiting, scored->sheetId);
    }

    void penalty(bool visiting, const QString& code, const QString& nr)
    {
        Team* team = visiting ? window->teamB : window->teamA;
        const QSet<qint64> before = idsOf(team->penalties);
        ModalAnswerer answer;
        answer.expect(QStringLiteral("PenaltyInfo"))
            .pick(QStringLiteral("type"), 0)
            .pick(QStringLiteral("code"), code)
            .pick(QStringLiteral("nr"), nr)
            .press(QStringLiteral("Ok"));
        child<QPushButton>(window->controlpanel, visiting ? "PenaltyB" : "PenaltyA")->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        Penalty* given = added(team->penalties, before);
        QVERIFY(given);
        acknowledge(QStringLiteral("penalty"), visiting, given->sheetId);
    }

    void timeOut(bool visiting)
    {
        Team* team = visiting ? window->teamB : window->teamA;
        const QSet<qint64> before = idsOf(team->timeOuts);
        const QVector<Tab*>& tabs = visiting ? window->teamTabsB : window->teamTabsA;
        auto* tab = static_cast<TimeOutTab*>(tabs.value(TimeOutsTabIndex));
        QVERIFY(tab && tab->addButton->isEnabled());
        ModalAnswerer answer;
        answer.expect(QStringLiteral("TimeOutInfo")).press(QStringLiteral("Ok"));
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        TimeOut* called = added(team->timeOuts, before);
        QVERIFY(called);
        acknowledge(QStringLiteral("timeout"), visiting, called->sheetId);
    }

    // The child's clock and the built-in scoreboard (the panel runs and
    // stores the clock); the game opened, signed by both coaches, started.
    void startGameInChild()
    {
        ClockSource::setElapsedSource([] { return childMs; });
        {
            Preferences preferences;
            preferences.setScoreboard(true);
        }
        STEP(startWindow());
        QVERIFY(window->controlpanel && window->controlpanel->clock);
        STEP(sign(false));
        STEP(sign(true));
        QString report;
        QVERIFY2(GameWindow::start(window, &report), qPrintable(report));
    }

    // The killed program's connections have gone: what it had sent is
    // applied or dropped.
    bool noConnectionLeft() const
    {
        QString count;
        const QString sql = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER='tavlon'");
        return server->rootExec(sql, &count) && count.trimmed() == QStringLiteral("0");
    }

    // The queue has sent everything.
    bool drained() const
    {
        if (window->waiting->isRunning() || window->waiting->remaining() > 0)
            return false;
        QMutexLocker lock(&DatabaseLock::mutex());
        const auto count = rows(window->settingsDatabase, QStringLiteral("SELECT COUNT(*) FROM waiting_query"));
        return count.value(0).value(0) == QStringLiteral("0");
    }

    // Runs the clock for ms and waits for the panel's tick to store it.
    void runClock(qint64 ms, bool stop)
    {
        Controlpanel* panel = window->controlpanel;
        auto* startStop = child<QPushButton>(panel, "StartStop");
        QVERIFY(startStop->isEnabled());
        startStop->click();
        QVERIFY(panel->clock->running);
        childMs += ms;
        Timer target;
        target.setTime(panel->clock->getTime());
        QTRY_COMPARE_WITH_TIMEOUT(panel->lastClockText, target.toString(), 20000);
        if (stop) {
            startStop->click();
            QVERIFY(!panel->clock->running);
        }
    }

private slots:
    void initTestCase()
    {
        FontSubstitutes::install();
        if (childMode)
            return;
        server.reset(new FederationServer);
        QVERIFY2(server->start(), qPrintable(server->lastError()));
    }

    void init()
    {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        Tavlon::interfaceLocked = false;
        OnlineState::setForcedOffline(false);
        if (childMode) {
            InstallSettings::setPath(qEnvironmentVariable(childVariable));
            InstallSettings::reload();
            return;
        }
        folder.reset(new TestFolder);
        server->use();
        InstallSettings::reload();
        // What an earlier case sent goes: every case downloads the game as
        // seeded.
        QVERIFY(server->rootExec(QStringLiteral(
            "UPDATE v2_cal SET GameStart=NULL, GameEnd=NULL, `end`='', spectators=0, HeartBeat=NULL, Tavlon=NULL, "
            "TavlonPublication=NULL, TavlonPublicationLic=NULL, ScoreH_P1=NULL, ScoreH_P2=NULL, ScoreH_P3=NULL, "
            "ScoreV_P1=NULL, ScoreV_P2=NULL, ScoreV_P3=NULL WHERE nr=1234; "
            "DELETE FROM v4_Tavlon WHERE GameNumber=1234 AND SheetId > 3;")));
    }

    void cleanup()
    {
        delete window;
        window = nullptr;
        folder.reset();
        ClockSource::setFixedNow(QDateTime());
    }

    void cleanupTestCase() { server.reset(); }

    // The killed program: signs, starts, then waits for a line on its input
    // (the parent may freeze the federation or lock its sheet meanwhile),
    // then plays on with the clock, goals, penalties and a time-out until it
    // is killed. A failed step ends it.
    void playedUntilKilled()
    {
        if (!childMode)
            QSKIP("run by killedInTheMiddleOfAGame");
        STEP(startGameInChild());
        Controlpanel* panel = window->controlpanel;
        for (bool visiting : {false, true}) {
            const Team* team = visiting ? window->teamB : window->teamA;
            QCOMPARE(team->goalieChanges.size(), 1);
            STEP(acknowledge(QStringLiteral("goalie"), visiting, team->goalieChanges.first()->sheetId));
        }
        say(QStringLiteral("READY"));
        QFile input;
        QVERIFY(input.open(stdin, QIODevice::ReadOnly));
        QCOMPARE(input.readLine().trimmed(), QByteArray("go"));
        marksBeforeKill = qEnvironmentVariableIntValue(markVariable);
        if (marksBeforeKill > 0) {
            GameHandler::markedHook = [] {
                if (--marksBeforeKill > 0)
                    return;
                say(QStringLiteral("MARKED"));
                std::raise(SIGKILL);
            };
        }

        STEP(runClock(450000, true));
        STEP(acknowledgeClock(1));
        STEP(goal(false, QStringLiteral("9"), QStringLiteral("4")));
        STEP(penalty(true, QStringLiteral("Roughing"), QStringLiteral("6")));
        STEP(timeOut(false));

        // To the end of the first period, through the break into the second.
        STEP(runClock(qint64(window->settings->periodLength) * 1000 - 450000, false));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->clock->running, 20000);
        STEP(acknowledgeClock(2));
        QVERIFY(!window->settings->periodBreaks.isEmpty());
        childMs += qint64(window->settings->periodBreaks.first() * 1000);
        QTRY_VERIFY_WITH_TIMEOUT(panel->currentPeriod == 2 && panel->lastClockText == QStringLiteral("00:00"), 20000);
        STEP(acknowledgeClock(3));
        STEP(runClock(247000, true));
        STEP(acknowledgeClock(4));

        STEP(goal(true, QStringLiteral("6"), QStringLiteral("-")));
        STEP(goal(false, QStringLiteral("11"), QStringLiteral("9")));
        STEP(penalty(false, QStringLiteral("Slashing"), QStringLiteral("4")));
        say(QStringLiteral("DONE"));
        QEventLoop untilKilled;
        untilKilled.exec();
    }

    // The killed program in the shoot-out: the visitors even the score, the
    // periods and the overtime run out tied, three shots are taken, each
    // acknowledged once the game file holds the tally; then it waits to be
    // killed.
    void shootOutUntilKilled()
    {
        if (!childMode)
            QSKIP("run by killedInTheShootOut");
        STEP(startGameInChild());
        Controlpanel* panel = window->controlpanel;
        STEP(runClock(450000, true));
        STEP(goal(true, QStringLiteral("6"), QStringLiteral("-")));
        QCOMPARE(window->teamA->goals.size(), window->teamB->goals.size());

        const qint64 period = qint64(window->settings->periodLength) * 1000;
        QCOMPARE(window->settings->periodBreaks.size(), 2);
        STEP(runClock(period - 450000, false));
        QTRY_VERIFY_WITH_TIMEOUT(!panel->clock->running, 20000);
        for (int next : {2, 3}) {
            childMs += qint64(window->settings->periodBreaks.at(next - 2) * 1000);
            QTRY_VERIFY_WITH_TIMEOUT(panel->currentPeriod == next && panel->lastClockText == QStringLiteral("00:00"),
                                     20000);
            if (next == 2) {
                STEP(runClock(period, false));
                QTRY_VERIFY_WITH_TIMEOUT(!panel->clock->running, 20000);
            }
        }
        // The last period ends tied: the overtime at once, then the shoot-out.
        auto* startStop = child<QPushButton>(panel, "StartStop");
        startStop->click();
        childMs += period;
        QTRY_VERIFY_WITH_TIMEOUT(panel->inOvertime && panel->currentPeriod == 4 && !panel->clock->running
                                     && panel->lastClockText == QStringLiteral("00:00"),
                                 20000);
        startStop->click();
        childMs += qint64(window->settings->overtimeLength * 1000);
        QTRY_VERIFY_WITH_TIMEOUT(panel->inPenaltyShots, 20000);

        for (const char* name : {"GoalA", "GoalB", "GoalA"}) {
            child<QPushButton>(panel, name)->click();
            int home = -1;
            int visiting = -1;
            window->gameHandler->loadShots(home, visiting);
            QCOMPARE(home, panel->shotGoalsA);
            QCOMPARE(visiting, panel->shotGoalsB);
            say(QStringLiteral("ACK shot %1:%2").arg(home).arg(visiting));
        }
        say(QStringLiteral("DONE"));
        QEventLoop untilKilled;
        untilKilled.exec();
    }

    // Killed in the shoot-out and started again: the panel is back in it
    // with the shots counted, only the goal buttons on and nothing running;
    // the federation gets none of the shots, only the deciding goal at the
    // end.
    void killedInTheShootOut()
    {
        QProcess program;
        program.setWorkingDirectory(folder->path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), server->envPath());
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("shootOutUntilKilled")});
        QVERIFY(program.waitForStarted(30000));
        QByteArray said;
        QElapsedTimer waited;
        waited.start();
        while (!said.contains("\nDONE\n") && program.state() == QProcess::Running && waited.elapsed() < 180000) {
            program.waitForReadyRead(1000);
            said += program.readAllStandardOutput();
        }
        const QString told = QString::fromUtf8(said + program.readAllStandardError());
        QVERIFY2(said.contains("ACK shot 1:0\nACK shot 1:1\nACK shot 2:1\nDONE\n"), qPrintable(told));
        ::kill(pid_t(program.processId()), SIGKILL);
        QVERIFY(program.waitForFinished(30000));
        QTRY_VERIFY_WITH_TIMEOUT(noConnectionLeft(), 30000);

        {
            Preferences preferences;
            QVERIFY(preferences.scoreboard);
        }
        STEP(startWindow());
        Controlpanel* panel = window->controlpanel;
        action(window, "actionControlpanel")->trigger();
        Screenshot::grab(panel, QStringLiteral("crash-shoot-out-panel"));
        QVERIFY(panel->inPenaltyShots);
        auto shown = [&] {
            QStringList state{child<QLabel>(panel, "Notice")->text(), child<QLabel>(panel, "period")->text(),
                              child<QLabel>(panel, "scoreA")->text() + QLatin1Char(':')
                                  + child<QLabel>(panel, "scoreB")->text()};
            for (const char* name :
                 {"StartStop", "NewPeriod", "TimeOut", "SoundHorn", "GoalA", "GoalB", "PenaltyA", "PenaltyB"})
                if (child<QPushButton>(panel, name)->isEnabled())
                    state << QLatin1String(name);
            return state.join(QLatin1Char(' '));
        };
        QCOMPARE(shown(), QStringLiteral("Penalty Shots 4 2:1 GoalA GoalB"));
        QVERIFY(!panel->clock->running);
        QVERIFY(!panel->penaltyTimersA->clockRunning);
        QVERIFY(!panel->penaltyTimersB->clockRunning);
        QVERIFY(!action(window, "actionNormal")->isEnabled());
        QVERIFY(!action(window, "actionOvertime")->isEnabled());
        QVERIFY(action(window, "actionPenalty_Shots")->isEnabled());

        auto federationGoals = [] {
            return federationRows(QStringLiteral("SELECT Team, CodeId, Time FROM v4_Tavlon WHERE Season=2425 AND "
                                                 "GameNumber=1234 AND Tab=1 ORDER BY TavlonId"));
        };
        QTRY_VERIFY_WITH_TIMEOUT(drained(), 90000);
        QCOMPARE(federationGoals(),
                 (QVector<QStringList>{{"1", "EQ", "00:05:10"}, {"2", "EQ", "00:07:30"}}));

        // One more shot, then the end: the winner's goal is all the
        // federation gets of the shoot-out.
        child<QPushButton>(panel, "GoalA")->click();
        QCOMPARE(shown(), QStringLiteral("Penalty Shots 4 3:1 GoalA GoalB"));
        {
            ModalAnswerer answer;
            answer.expect(QStringLiteral("GoalInfo")).pick(QStringLiteral("scorer"), QStringLiteral("4")).press(QStringLiteral("Ok"));
            answer.expect(QStringLiteral("Spectators")).fill(QStringLiteral("lineEdit"), QStringLiteral("77")).press(QStringLiteral("Ok"));
            action(window, "actionPenalty_Shots")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
        }
        QVERIFY(window->game->ended);
        QTRY_VERIFY_WITH_TIMEOUT(drained(), 90000);
        QCOMPARE(federationGoals(), (QVector<QStringList>{{"1", "EQ", "00:05:10"},
                                                          {"2", "EQ", "00:07:30"},
                                                          {"1", "PS", "01:05:00"}}));
        QCOMPARE(federationRows(QStringLiteral("SELECT `end`, score_home, score_visit FROM v2_cal WHERE nr=1234 AND "
                                               "season=2425")),
                 (QVector<QStringList>{{"p", "2", "1"}}));
    }

    // Killed after killAfter acknowledgements, the federation answering or
    // held up since the start (so that the queue holds what came after), then
    // started again in the same folder.
    void killedInTheMiddleOfAGame_data()
    {
        // answering, frozen (nothing is answered, not even a connection), or
        // held (the sheet table locked, so that a sheet insert is sent and
        // left unanswered).
        QTest::addColumn<QString>("federation");
        QTest::addColumn<int>("killAfter");
        // Killed by itself instead, at its n-th change that is in the game
        // file but not yet in the queue.
        QTest::addColumn<int>("killAtMark");
        // What becomes of the settings file before the start again: kept,
        // damaged or deleted.
        QTest::addColumn<QString>("settingsFile");
        // Two signatures, two starting goalies, a clock stop, a goal, a
        // penalty, a time-out, the end of the first period, the start of the
        // second, a clock stop, two goals, a penalty.
        QTest::newRow("answering, first period") << "answering" << 7 << 0 << "kept";
        QTest::newRow("answering, in the first break") << "answering" << 9 << 0 << "kept";
        QTest::newRow("frozen, second period") << "frozen" << 10 << 0 << "kept";
        QTest::newRow("frozen, every record made") << "frozen" << 14 << 0 << "kept";
        QTest::newRow("held, second period") << "held" << 10 << 0 << "kept";
        QTest::newRow("answering, every record made") << "answering" << 14 << 0 << "kept";
        QTest::newRow("answering, first goal half-stored") << "answering" << 4 << 1 << "kept";
        QTest::newRow("frozen, time-out half-stored") << "frozen" << 6 << 3 << "kept";
        QTest::newRow("frozen, every record made, settings file damaged") << "frozen" << 14 << 0 << "damaged";
        QTest::newRow("frozen, every record made, settings file deleted") << "frozen" << 14 << 0 << "deleted";
        QTest::newRow("held, second period, settings file deleted") << "held" << 10 << 0 << "deleted";
    }

    void killedInTheMiddleOfAGame()
    {
        QFETCH(QString, federation);
        QFETCH(int, killAfter);
        QFETCH(int, killAtMark);
        QFETCH(QString, settingsFile);
        const bool frozen = federation == QLatin1String("frozen");
        const bool held = federation == QLatin1String("held");

        QProcess program;
        program.setWorkingDirectory(folder->path());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(childVariable), server->envPath());
        environment.insert(QString::fromLatin1(markVariable), QString::number(killAtMark));
        program.setProcessEnvironment(environment);
        program.start(QCoreApplication::applicationFilePath(), {QStringLiteral("playedUntilKilled")});
        QVERIFY(program.waitForStarted(30000));

        QVector<QStringList> acks;
        bool ready = false;
        QByteArray pending;
        QByteArray said;
        auto read = [&] {
            const QByteArray more = program.readAllStandardOutput();
            said += more;
            pending += more;
            for (int end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
                const QString line = QString::fromUtf8(pending.left(end)).trimmed();
                pending.remove(0, end + 1);
                if (line.startsWith(QLatin1String("ACK ")))
                    acks << line.mid(4).split(QLatin1Char(' '));
                else if (line == QLatin1String("READY"))
                    ready = true;
            }
        };
        auto told = [&] { return QString::fromUtf8(said + program.readAllStandardError()); };
        QElapsedTimer waited;
        waited.start();
        auto waitFor = [&](const std::function<bool()>& done) {
            while (!done() && program.state() == QProcess::Running && waited.elapsed() < 90000) {
                program.waitForReadyRead(1000);
                read();
            }
            read();
        };

        waitFor([&] { return ready; });
        QVERIFY2(ready, qPrintable(told()));
        QProcess holder;
        QString holderId;
        // A case that fails half-way leaves the server answering for the next.
        auto release = qScopeGuard([&] {
            if (server->isRunning())
                server->thaw();
            if (!holderId.isEmpty() && holder.state() != QProcess::NotRunning)
                server->rootExec(QStringLiteral("KILL ") + holderId);
        });
        if (frozen)
            QVERIFY(server->freeze());
        if (held) {
            holderId = holdSheetTable(*server, holder);
            QVERIFY2(!holderId.isEmpty(), qPrintable(QString::fromUtf8(holder.readAllStandardError())));
        }
        program.write("go\n");
        QVERIFY(program.waitForBytesWritten(30000));
        if (killAtMark > 0) {
            waitFor([] { return false; });
            QVERIFY2(program.state() == QProcess::NotRunning && program.exitStatus() == QProcess::CrashExit
                         && said.contains("\nMARKED\n"),
                     qPrintable(told()));
            // The change is in the game file, marked, and not in the queue.
            QCOMPARE(unqueuedMarks(folder->path()), 1);
        } else {
            waitFor([&] { return acks.size() >= killAfter; });
            ::kill(pid_t(program.processId()), SIGKILL);
            QVERIFY(program.waitForFinished(30000));
        }
        // What it said before it died counts as acknowledged too.
        read();
        QVERIFY2(acks.size() >= killAfter, qPrintable(told()));

        if (frozen || held) {
            // Nothing since the freeze, no sheet row since the lock, could
            // reach the federation.
            QVERIFY(storedStatements(folder->filePath(QStringLiteral("games/settings.sqlite"))) > 0);
        }
        if (frozen)
            QVERIFY(server->thaw());
        if (held) {
            QVERIFY(server->rootExec(QStringLiteral("KILL ") + holderId));
            QVERIFY(holder.waitForFinished(30000));
        }
        // A statement that the killed program had sent is applied (or
        // dropped) before the restart asks whether it arrived.
        QTRY_VERIFY_WITH_TIMEOUT(noConnectionLeft(), 30000);

        // The queue's own file lost: the changes still come back from the
        // marks in the game file.
        const QString settingsPath = folder->filePath(QStringLiteral("games/settings.sqlite"));
        if (settingsFile != QLatin1String("kept"))
            QVERIFY(spoilSettingsFile(settingsPath, settingsFile == QLatin1String("deleted")));
        STEP(startWindow(settingsFile == QLatin1String("damaged")
                             ? QStringLiteral("queued again from its game file when the game is opened")
                             : QString()));
        Screenshot::grab(window, QStringLiteral("crash-reopen"));
        Screenshot::grab(window->controlpanel, QStringLiteral("crash-reopen-panel"));
        QVERIFY(window->game->started);

        // Every acknowledged record is in the game and its tab, once.
        int lastClock = 0;
        for (const QStringList& ack : qAsConst(acks)) {
            const QString& kind = ack.value(0);
            if (kind == QLatin1String("clock")) {
                lastClock = qMax(lastClock, ack.value(1).toInt());
                continue;
            }
            const bool visiting = ack.value(1) == QLatin1String("B");
            const qint64 id = ack.value(2).toLongLong();
            const Team* team = visiting ? window->teamB : window->teamA;
            const QString what = ack.join(QLatin1Char(' '));
            if (kind == QLatin1String("sign")) {
                const Signature* signature =
                    window->game->getSignature(visiting ? Signature::CoachB : Signature::CoachA);
                QVERIFY2(signature && signature->sheetId == id, qPrintable(what));
            } else if (kind == QLatin1String("goalie")) {
                QVERIFY2(idsOf(team->goalieChanges).contains(id), qPrintable(what));
            } else if (kind == QLatin1String("goal")) {
                QVERIFY2(idsOf(team->goals).contains(id), qPrintable(what));
            } else if (kind == QLatin1String("penalty")) {
                QVERIFY2(idsOf(team->penalties).contains(id), qPrintable(what));
            } else if (kind == QLatin1String("timeout")) {
                QVERIFY2(idsOf(team->timeOuts).contains(id), qPrintable(what));
            } else {
                QFAIL(qPrintable(what));
            }
        }
        for (bool visiting : {false, true}) {
            const Team* team = visiting ? window->teamB : window->teamA;
            const QVector<Tab*>& tabs = visiting ? window->teamTabsB : window->teamTabsA;
            QCOMPARE(idsOf(team->goals).size(), team->goals.size());
            QCOMPARE(idsOf(team->penalties).size(), team->penalties.size());
            QCOMPARE(idsOf(team->goalieChanges).size(), team->goalieChanges.size());
            QCOMPARE(idsOf(team->timeOuts).size(), team->timeOuts.size());
            QCOMPARE(static_cast<GoalTab*>(tabs.value(GoalsTabIndex))->table->rowCount(), team->goals.size());
            QCOMPARE(static_cast<PenaltyTab*>(tabs.value(PenaltiesTabIndex))->table->rowCount(),
                     team->penalties.size());
            QCOMPARE(static_cast<GoalieChangeTab*>(tabs.value(GoalieChangesTabIndex))->table->rowCount(),
                     team->goalieChanges.size());
            QCOMPARE(static_cast<TimeOutTab*>(tabs.value(TimeOutsTabIndex))->table->rowCount(),
                     team->timeOuts.size());
        }

        // The clock as last acknowledged, or as stored just after.
        Controlpanel* panel = window->controlpanel;
        const QString reopened = clockText(panel->currentPeriod, panel->clock->getTime());
        QStringList stored{clockText(clockStates[lastClock].period, clockStates[lastClock].seconds)};
        if (lastClock + 1 < clockStateCount)
            stored << clockText(clockStates[lastClock + 1].period, clockStates[lastClock + 1].seconds);
        QVERIFY2(stored.contains(reopened), qPrintable(reopened + QStringLiteral(" not in ") + stored.join(", ")));
        QCOMPARE(child<QLabel>(panel, "period")->text() + QLatin1Char(' ') + child<QLabel>(panel, "mainTimer")->text(),
                 reopened);
        QVERIFY(!panel->clock->running);

        // The queue empties; then the federation holds every row of the
        // file once under its local id, and nothing else.
        QTRY_VERIFY_WITH_TIMEOUT(drained(), 90000);
        QCOMPARE(window->waiting->problem(), QString());
        // Each mark went once its change had arrived.
        const QString gamePath = window->gameDatabase->getDatabaseName();
        QCOMPARE(GameWindow::fileValue(gamePath, QStringLiteral("SELECT COUNT(*) FROM outbox")).toInt(), 0);
        QCOMPARE(federationRows(QStringLiteral("SELECT TavlonId, ") + sheetColumns
                                + QStringLiteral(" FROM v4_Tavlon WHERE Season=2425 AND GameNumber=1234 ORDER BY "
                                                 "TavlonId, SheetId")),
                 rows(window->gameDatabase, QStringLiteral("SELECT SheetId, ") + sheetColumns
                                                + QStringLiteral(" FROM v4_Tavlon WHERE NoSync IS NOT 1 ORDER BY "
                                                                 "SheetId")));
        QCOMPARE(federationRows(QStringLiteral("SELECT ") + calendarColumns
                                + QStringLiteral(" FROM v2_cal WHERE nr=1234 AND season=2425")),
                 rows(window->gameDatabase,
                      QStringLiteral("SELECT ") + calendarColumns + QStringLiteral(" FROM v2_cal")));
    }
};

QTEST_MAIN(TestRemoteCrash)
#include "tst_remote_crash.moc"
