#include "clocksource.h"
#include "codes.h"
#include "controlpanel.h"
#include "countdown.h"
#include "federationserver.h"
#include "fontsubstitutes.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "gameofficialtab.h"
#include "gameofficialtablewidget.h"
#include "gamewindow.h"
#include "goaliechangetab.h"
#include "horn.h"
#include "installsettings.h"
#include "modalanswerer.h"
#include "onlinestate.h"
#include "penalty.h"
#include "penaltytimer.h"
#include "penaltytimertab.h"
#include "playertab.h"
#include "playertablewidget.h"
#include "preferences.h"
#include "refereetab.h"
#include "refereetablewidget.h"
#include "screenshot.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "signature.h"
#include "signaturestab.h"
#include "signaturestablewidget.h"
#include "tab.h"
#include "tavlon.h"
#include "team.h"
#include "teamofficialtab.h"
#include "teamofficialtablewidget.h"
#include "testfolder.h"
#include "timeouttab.h"
#include "timer.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include <cmath>
#include <functional>
#include <memory>

// A whole game in the main window against a private federation: open,
// sign, start, play on the control panel's clock, end, sign and send; then
// what the federation holds is compared with the game file. The same game
// again with the federation frozen part-way and the program closed and
// started anew: the queue it left behind arrives once.

namespace {
const int gameNr = GameWindow::gameNr;
const QDateTime gameTime = GameWindow::gameTime();
const QDate gameDay(2024, 10, 5);

// The calendar columns that the game file and the federation both have.
const QStringList calendarColumns{
    "TeamHome",   "TeamVisit",  "ScoreH_P1",   "ScoreH_P2",   "ScoreH_P3",      "ScoreH_P4",      "score_home",
    "ScoreV_P1",  "ScoreV_P2",  "ScoreV_P3",   "ScoreV_P4",   "score_visit",    "end",            "spectators",
    "GameStart",  "GameEnd",    "RefereeA",    "RefereeB",    "LinesmanA",      "LinesmanB",      "GoalJudgeA",
    "GoalJudgeB", "SupervisorA", "SupervisorB", "OfficialScorer", "TimeKeeper", "PenaltyOfficialA",
    "PenaltyOfficialB"};

// The sheet columns that both have; the row's own id comes first.
const QString sheetColumns = QStringLiteral(
    "Sport, Season, GameNumber, Comp, Team, Tab, CodeId, Time, Time_In, Time_Out, Licence_A, Licence_B, "
    "Licence_C, Duration");

// The game clock of the control panel and its tabs; moves only when the
// test moves it.
qint64 elapsed = 0;

QString shown(const QVariant& value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    if (value.type() == QVariant::Double) {
        const double d = value.toDouble();
        if (d == std::trunc(d))
            return QString::number(qint64(d));
    }
    return value.toString();
}

// Rows of a statement on a local file, through a connection of its own, as
// tab-separated texts (NULL for none), like the federation's client prints
// them.
QStringList fileRows(const QString& path, const QString& sql)
{
    QStringList rows;
    const bool done = GameWindow::onFile(path, sql, [&](QSqlQuery& query) {
        while (query.next()) {
            QStringList values;
            for (int i = 0; i < query.record().count(); ++i)
                values << shown(query.value(i));
            rows << values.join(QLatin1Char('\t'));
        }
    });
    if (!done)
        rows << QStringLiteral("<error>");
    return rows;
}

QString fileValue(const QString& path, const QString& sql)
{
    return fileRows(path, sql).value(0);
}

template <class T>
T* tabOf(const QVector<Tab*>& tabs, int index)
{
    return static_cast<T*>(tabs.value(index));
}
} // namespace

class TestRemoteScenario : public QObject
{
    Q_OBJECT

    enum Freeze { Never, AfterStart, AfterGoals };

    std::unique_ptr<FederationServer> server;
    std::unique_ptr<TestFolder> folder;
    Tavlon* window = nullptr;
    QString gamePath;
    QString settingsPath;
    // The calendar row as seeded: the game's lists and officials.
    QString seededCalendar;

    // ---- the federation

    QStringList federationRows(const QString& sql)
    {
        QString out;
        if (!server->rootExec(sql, &out)) {
            qWarning("%s", qPrintable(server->lastError()));
            return {QStringLiteral("<error>")};
        }
        QStringList rows = out.split(QLatin1Char('\n'));
        while (!rows.isEmpty() && rows.last().isEmpty())
            rows.removeLast();
        return rows;
    }

    QString federationValue(const QString& sql) { return federationRows(sql).value(0); }

    // ---- the window

    QAction* action(const char* name) const
    {
        auto* found = window->findChild<QAction*>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }

    void newWindow()
    {
        window = new Tavlon(nullptr);
        QVERIFY(window->runAllowed);
        QVERIFY(window->controlpanel);
        window->resize(1280, 800);
        settingsPath = window->settingsDatabase->getDatabaseName();
    }

    void openGame()
    {
        QString report;
        QVERIFY2(GameWindow::open(window, &report), qPrintable(report));
        gamePath = window->gameDatabase->getDatabaseName();
    }

    void grab(const char* step) { Screenshot::grab(window, QStringLiteral("scenario-") + QLatin1String(step)); }

    QString pinOf(int slot) const
    {
        return slotPin(slot, gameNr, window->gameHandler->season.toInt(), window->teamA->clubNumber,
                       window->teamB->clubNumber);
    }

    // ---- the control panel and its clock

    QPushButton* panelButton(const char* name) const
    {
        auto* button = window->controlpanel->findChild<QPushButton*>(QString::fromLatin1(name));
        Q_ASSERT(button);
        return button;
    }

    void press(const char* name)
    {
        QPushButton* button = panelButton(name);
        QVERIFY2(button->isEnabled(), name);
        QTest::mouseClick(button, Qt::LeftButton);
    }

    QTimer* refreshTimer() const
    {
        for (QTimer* timer : window->controlpanel->findChildren<QTimer*>())
            if (timer->interval() == 250)
                return timer;
        return nullptr;
    }

    // The panel's next tick, the given milliseconds later.
    void tick(qint64 ms)
    {
        elapsed += ms;
        QTimer* timer = refreshTimer();
        QVERIFY(timer);
        QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection);
    }

    float gameClock() const { return window->controlpanel->getGameTime(); }

    // Plays on to the game time in steps of up to half a minute, starting
    // the clock again after every period break and time-out.
    void playTo(float gameSeconds)
    {
        Controlpanel* panel = window->controlpanel;
        for (int i = 0; gameClock() < gameSeconds; ++i) {
            QVERIFY2(i < 10000, "the game does not get there");
            if (!panel->clock->running && !panel->countDown->running)
                press("StartStop");
            const qint64 left = qint64(std::ceil(double(gameSeconds - gameClock()) * 1000.0));
            tick(panel->clock->running ? qBound<qint64>(1, left, 30000) : 30000);
        }
        QCOMPARE(gameClock(), gameSeconds);
    }

    // ---- the steps of the game

    void coachesSign()
    {
        for (bool visiting : {false, true}) {
            auto* players = tabOf<PlayerTab>(visiting ? window->teamTabsB : window->teamTabsA, PlayersTabIndex);
            QVERIFY(players->signButton->isEnabled());
            const int slot = visiting ? Signature::CoachB : Signature::CoachA;
            ModalAnswerer answer;
            answer.expect("SignatureInfo").fill("pin", pinOf(slot)).press("Ok");
            players->signButton->click();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            QVERIFY(window->game->isSigned(slot));
        }
    }

    void startGame()
    {
        ClockSource::setFixedNow(gameTime);
        QString report;
        QVERIFY2(GameWindow::start(window, &report), qPrintable(report));
        QVERIFY(Tavlon::interfaceLocked);
        QCOMPARE(window->teamA->goalieChanges.size(), 1);
        QCOMPARE(window->teamB->goalieChanges.size(), 1);
    }

    void goal(bool visiting, const QString& scorer, const QString& assist = QStringLiteral("-"),
              const QString& secondAssist = QStringLiteral("-"))
    {
        Team* team = visiting ? window->teamB : window->teamA;
        const int before = team->goals.size();
        ModalAnswerer answer;
        answer.expect("GoalInfo")
            .pick("scorer", scorer)
            .pick("assist", assist)
            .pick("assist2", secondAssist)
            .press("Ok");
        press(visiting ? "GoalB" : "GoalA");
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(team->goals.size(), before + 1);
    }

    // A penalty through the panel's penalty button.
    void penalty(bool visiting, int type, const QString& code, const QString& nr)
    {
        Team* team = visiting ? window->teamB : window->teamA;
        const int before = team->penalties.size();
        ModalAnswerer answer;
        answer.expect("PenaltyInfo").pick("type", type).pick("code", code).pick("nr", nr).press("Ok");
        press(visiting ? "PenaltyB" : "PenaltyA");
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(team->penalties.size(), before + 1);
    }

    // The clock stopped, the panel's time-out counting down, the time-out
    // written from the team's tab at the panel's time.
    void timeOut(bool visiting)
    {
        Team* team = visiting ? window->teamB : window->teamA;
        press("StartStop");
        press("TimeOut");
        QVERIFY(window->controlpanel->inTimeOut);
        auto* tab = tabOf<TimeOutTab>(visiting ? window->teamTabsB : window->teamTabsA, TimeOutsTabIndex);
        QVERIFY(tab->addButton->isEnabled());
        ModalAnswerer answer;
        answer.expect("TimeOutInfo").press("Ok");
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(team->timeOuts.size(), 1);
        tick(30000);
        QVERIFY(!window->controlpanel->inTimeOut);
    }

    // The goalie leaves for an extra skater.
    void goalieOut(bool visiting, const QString& nr)
    {
        Team* team = visiting ? window->teamB : window->teamA;
        const int before = team->goalieChanges.size();
        auto* tab = tabOf<GoalieChangeTab>(visiting ? window->teamTabsB : window->teamTabsA, GoalieChangesTabIndex);
        QVERIFY(tab->addButton->isEnabled());
        ModalAnswerer answer;
        answer.expect("GoalieChangeInfo").pick("out", nr).press("Ok");
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(team->goalieChanges.size(), before + 1);
    }

    // Game > End > Normal, or Penalty Shots with the winner's goal.
    void endGame(bool shootOut)
    {
        ClockSource::setFixedNow(QDateTime(gameDay, QTime(21, 40)));
        ModalAnswerer answer;
        if (shootOut)
            answer.expect("GoalInfo").pick("scorer", "4").press("Ok");
        answer.expect("Spectators").fill("lineEdit", "123").press("Ok");
        action(shootOut ? "actionPenalty_Shots" : "actionNormal")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(window->game->ended);
        QVERIFY(!action("actionNormal")->isEnabled());
        QVERIFY(!action("actionPenalty_Shots")->isEnabled());
        // The seeded penalty and the match penalty, which lasts to the end.
        QCOMPARE(window->teamB->penalties.size(), 2);
        QCOMPARE(window->teamB->penalties.last()->timeOut, float(shootOut ? 65 * 60 : 60 * 60));
    }

    void signOnTheTab(int slot)
    {
        auto* tab = tabOf<SignaturesTab>(window->gameTabs, SignaturesTabIndex);
        emit tab->table->cellClicked(tab->rowOfType(slot), 0);
        QVERIFY2(tab->addButton->isEnabled(), qPrintable(QString::number(slot)));
        ModalAnswerer answer;
        answer.expect("SignatureInfo").fill("pin", pinOf(slot)).press("Ok");
        tab->addButton->click();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QVERIFY(window->game->isSigned(slot));
    }

    // ---- an ended game

    QLabel* panelLabel(const char* name) const
    {
        auto* found = window->controlpanel->findChild<QLabel*>(QString::fromLatin1(name));
        Q_ASSERT(found);
        return found;
    }

    // The panel as the secretary sees it: notice, period, clock and the
    // buttons that are on.
    QString panelState() const
    {
        QStringList shown{panelLabel("Notice")->text(), panelLabel("period")->text(), panelLabel("mainTimer")->text()};
        for (const char* name :
             {"StartStop", "NewPeriod", "TimeOut", "SoundHorn", "GoalA", "GoalB", "PenaltyA", "PenaltyB"})
            if (panelButton(name)->isEnabled())
                shown << QLatin1String(name);
        return shown.join(QLatin1Char(' '));
    }

    // The actions of the Game and Tools menus that are on, and the add,
    // edit and delete buttons of the tabs that are on.
    QStringList windowState() const
    {
        QStringList on;
        std::function<void(const QMenu*)> walk = [&](const QMenu* menu) {
            for (QAction* item : menu->actions()) {
                if (item->isSeparator())
                    continue;
                if (item->isEnabled())
                    on << (item->objectName().isEmpty() ? item->text() : item->objectName());
                if (item->menu())
                    walk(item->menu());
            }
        };
        walk(window->findChild<QMenu*>(QStringLiteral("menuGame")));
        walk(window->findChild<QMenu*>(QStringLiteral("menuTools")));
        const QVector<Tab*>* groups[] = {&window->gameTabs, &window->teamTabsA, &window->teamTabsB};
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < groups[g]->size(); ++i) {
                const Tab* tab = groups[g]->at(i);
                const QPushButton* buttons[] = {tab->addButton, tab->editButton, tab->deleteButton};
                for (int b = 0; b < 3; ++b)
                    if (buttons[b] && buttons[b]->isEnabled())
                        on << QStringLiteral("tab %1.%2 button %3").arg(g).arg(i).arg(b);
            }
        return on;
    }

    // Remaining seconds of every penalty timer of both teams.
    QList<float> penaltyClocks() const
    {
        QList<float> left;
        for (const PenaltyTimerTab* tab : {window->controlpanel->penaltyTimersA, window->controlpanel->penaltyTimersB})
            for (PenaltyTimer* timer : tab->running)
                left << timer->getTime();
        return left;
    }

    // An end of the Game menu with the spectators.
    void endWith(const char* actionName)
    {
        ModalAnswerer answer;
        answer.expect("Spectators").fill("lineEdit", "123").press("Ok");
        action(actionName)->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // Game > End > Unfinished at the stop time, with the referees' PINs and
    // the spectators.
    void endUnfinished(int period, int minute, int second)
    {
        ClockSource::setFixedNow(QDateTime(gameDay, QTime(20, 10)));
        ModalAnswerer answer;
        answer.expect("UnfinishedGame")
            .pick("per", period)
            .pick("min", minute + 1)
            .pick("sec", second + 1)
            .fill("pinA", pinOf(Signature::FirstReferee))
            .fill("pinB", pinOf(Signature::SecondReferee))
            .press("Confirm");
        answer.expect("Spectators").fill("lineEdit", "45").press("Ok");
        action("actionUnfinished")->trigger();
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    // The goals of the game in the file and at the federation.
    QString goalRows() const
    {
        return fileValue(gamePath, QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon WHERE Tab=1"));
    }
    QString federationGoalRows()
    {
        return federationValue(
            QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon WHERE GameNumber=%1 AND Season=2425 AND Tab=1").arg(gameNr));
    }

    // ---- the queue

    int stored(const char* table) const
    {
        return fileValue(settingsPath, QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
    }

    // The statements of the queue kept in the settings file.
    QStringList queuedStatements() const
    {
        QStringList texts;
        const QList<WaitingQuery*> kept = window->settingsHandler->loadWaitingQueries();
        for (const WaitingQuery* query : kept)
            texts << query->query;
        qDeleteAll(kept);
        return texts;
    }

    bool drained() const
    {
        return !window->waiting->isRunning() && window->waiting->remaining() == 0 && stored("waiting_query") == 0;
    }

    // ---- the comparison

    void compareWithTheFile(int scorerLicence, bool shootOut)
    {
        const QString where = QStringLiteral(" WHERE nr=%1 AND season=2425").arg(gameNr);
        const QString columns = QLatin1Char('`') + calendarColumns.join(QStringLiteral("`, `")) + QLatin1Char('`');
        const QStringList local =
            fileRows(gamePath, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM v2_cal"));
        QCOMPARE(local.size(), 1);
        const QStringList remote = federationRows(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM v2_cal")
                                                  + where);
        QCOMPARE(remote.size(), 1);
        const QStringList localValues = local.first().split(QLatin1Char('\t'));
        const QStringList remoteValues = remote.first().split(QLatin1Char('\t'));
        QCOMPARE(remoteValues.size(), calendarColumns.size());
        for (int i = 0; i < calendarColumns.size(); ++i)
            QVERIFY2(remoteValues.at(i) == localValues.at(i),
                     qPrintable(calendarColumns.at(i) + QStringLiteral(": federation ") + remoteValues.at(i)
                                + QStringLiteral(", file ") + localValues.at(i)));

        // What the game was.
        const QStringList byName = [&] {
            QStringList pairs;
            for (int i = 0; i < calendarColumns.size(); ++i)
                pairs << calendarColumns.at(i) + QLatin1Char('=') + remoteValues.at(i);
            return pairs;
        }();
        const QStringList scores =
            shootOut ? QStringList{"ScoreH_P1=1", "ScoreH_P2=0", "ScoreH_P3=0", "ScoreH_P4=0", "score_home=2", "end=p"}
                     : QStringList{"ScoreH_P1=1", "ScoreH_P2=1", "ScoreH_P3=1", "ScoreH_P4=0", "score_home=3", "end=n"};
        for (const QString& expected :
             scores
                 + QStringList{"ScoreV_P1=1", "ScoreV_P2=0", "ScoreV_P3=0", "ScoreV_P4=0", "score_visit=1",
                               "spectators=123", "GameStart=19:30:00", "GameEnd=21:40:00", "RefereeA=900001",
                               "OfficialScorer=900010"})
            QVERIFY2(byName.contains(expected), qPrintable(expected));
        QVERIFY(!remoteValues.at(calendarColumns.indexOf("TeamHome")).isEmpty());
        QVERIFY(remoteValues.at(calendarColumns.indexOf("TeamHome")) != QLatin1String("NULL"));
        QVERIFY(remoteValues.at(calendarColumns.indexOf("TeamVisit")) != QLatin1String("NULL"));

        // The printed sheet and the heart-beat.
        QCOMPARE(federationValue(QStringLiteral("SELECT CONCAT_WS('|', LEFT(Tavlon, 4), TavlonPublicationLic, "
                                                "TavlonPublication IS NOT NULL, HeartBeat IS NOT NULL) FROM v2_cal")
                                 + where),
                 QStringLiteral("%PDF|%1|1|1").arg(scorerLicence));

        // Every row of the sheet, once, as the file holds it.
        const QStringList localRows =
            fileRows(gamePath, QStringLiteral("SELECT SheetId, ") + sheetColumns
                                   + QStringLiteral(" FROM v4_Tavlon WHERE IFNULL(NoSync, 0)=0 ORDER BY SheetId"));
        const QStringList remoteRows = federationRows(
            QStringLiteral("SELECT TavlonId, ") + sheetColumns
            + QStringLiteral(" FROM v4_Tavlon WHERE GameNumber=%1 AND Season=2425 ORDER BY TavlonId, SheetId")
                  .arg(gameNr));
        QCOMPARE(remoteRows, localRows);
        // The end closed the match penalty at the federation too.
        QCOMPARE(federationValue(QStringLiteral("SELECT GROUP_CONCAT(Time_Out) FROM v4_Tavlon WHERE GameNumber=%1 AND "
                                                "Season=2425 AND Tab=2 AND Duration > 10")
                                     .arg(gameNr)),
                 QLatin1String(shootOut ? "01:05:00" : "01:00:00"));
        // Of the shoot-out only the deciding goal, at its end.
        QCOMPARE(federationRows(QStringLiteral("SELECT Team, Time FROM v4_Tavlon WHERE GameNumber=%1 AND Season=2425 "
                                               "AND CodeId='PS'")
                                    .arg(gameNr)),
                 shootOut ? QStringList{QStringLiteral("1\t01:05:00")} : QStringList());
    }

    // Tied at 60:00: the overtime, a penalty in it, the shoot-out at 65:00;
    // three shots, File > Close and the program started again: the panel
    // is back in the shoot-out as it was, and two more shots are counted.
    void playShootOut()
    {
        Controlpanel* panel = window->controlpanel;
        QCOMPARE(panelState(), QStringLiteral("Overtime 4 00:00 StartStop TimeOut SoundHorn GoalA GoalB PenaltyA PenaltyB"));
        playTo(64 * 60);
        penalty(false, Penalty::Minor, "Slashing", "9");
        playTo(65 * 60);
        QVERIFY(panel->inPenaltyShots);
        QCOMPARE(panelState(), QStringLiteral("Penalty Shots 4 05:00 GoalA GoalB"));
        // The minor of the overtime stands with a minute left.
        QCOMPARE(penaltyClocks(), QList<float>{60});
        press("GoalA");
        press("GoalB");
        press("GoalA");
        QCOMPARE(panelLabel("scoreA")->text() + QLatin1Char(':') + panelLabel("scoreB")->text(), QStringLiteral("2:1"));
        grab("shoot-out");
        const QStringList windowInTheShootOut = windowState();

        action("actionClose")->trigger();
        delete window;
        window = nullptr;
        newWindow();
        openGame();
        action("actionControlpanel")->trigger();
        panel = window->controlpanel;
        QVERIFY(panel->isVisible());
        grab("shoot-out-opened-again");
        QVERIFY(panel->inPenaltyShots);
        QCOMPARE(panelState(), QStringLiteral("Penalty Shots 4 05:00 GoalA GoalB"));
        QCOMPARE(panelLabel("scoreA")->text() + QLatin1Char(':') + panelLabel("scoreB")->text(), QStringLiteral("2:1"));
        QCOMPARE(windowState(), windowInTheShootOut);
        QCOMPARE(penaltyClocks(), QList<float>{60});
        // Nothing runs while the shots are taken.
        tick(30000);
        tick(30000);
        QVERIFY(!panel->clock->running);
        QVERIFY(!panel->penaltyTimersA->clockRunning);
        QVERIFY(!panel->penaltyTimersB->clockRunning);
        QCOMPARE(penaltyClocks(), QList<float>{60});
        QCOMPARE(panelState(), QStringLiteral("Penalty Shots 4 05:00 GoalA GoalB"));
        press("GoalB");
        press("GoalA");
        QCOMPARE(panelLabel("scoreA")->text() + QLatin1Char(':') + panelLabel("scoreB")->text(), QStringLiteral("3:2"));
        // The tally stays in the game file; the queue has nothing of it.
        QCOMPARE(fileValue(gamePath, QStringLiteral("SELECT home || ':' || visiting FROM penalty_shots")),
                 QStringLiteral("3:2"));
        QCOMPARE(window->teamA->goals.size(), 1);
        QCOMPARE(window->teamB->goals.size(), 1);
        QCOMPARE(queuedStatements().filter(QStringLiteral("shots"), Qt::CaseInsensitive), QStringList());
    }

private slots:
    void initTestCase()
    {
        FontSubstitutes::install();
        Horn::setPlayer([](const QString&) {});
        ClockSource::setElapsedSource([] { return elapsed; });
        server.reset(new FederationServer);
        QVERIFY2(server->start(), qPrintable(server->lastError()));
        seededCalendar = federationValue(QStringLiteral(
            "SELECT CONCAT_WS('|', QUOTE(TeamHome), QUOTE(TeamVisit), QUOTE(RefereeA), QUOTE(RefereeB), "
            "QUOTE(LinesmanA), QUOTE(OfficialScorer), QUOTE(TimeKeeper)) FROM v2_cal WHERE nr=1234"));
        QVERIFY(seededCalendar.startsWith(QLatin1Char('\'')));
    }

    void init()
    {
        elapsed = 1000;
        ClockSource::setFixedNow(QDateTime(gameDay, QTime(18, 0)));
        folder.reset(new TestFolder);
        server->use();
        InstallSettings::reload();
        Tavlon::interfaceLocked = false;
        OnlineState::setForcedOffline(false);
        // The game keeps its clock on the built-in scoreboard.
        Preferences().setScoreboard(true);
        const QStringList seeded = seededCalendar.split(QLatin1Char('|'));
        QCOMPARE(seeded.size(), 7);
        // The game as seeded, whatever an earlier case sent.
        QVERIFY(server->rootExec(
            QStringLiteral("UPDATE v2_cal SET GameStart=NULL, GameEnd=NULL, `end`='', spectators=0, HeartBeat=NULL, "
                           "Tavlon=NULL, TavlonPublication=NULL, TavlonPublicationLic=NULL, ScoreH_P1=0, ScoreH_P2=0, "
                           "ScoreH_P3=0, ScoreH_P4=0, score_home=0, ScoreV_P1=0, ScoreV_P2=0, ScoreV_P3=0, "
                           "ScoreV_P4=0, score_visit=0, TeamHome=%1, TeamVisit=%2, RefereeA=%3, RefereeB=%4, "
                           "LinesmanA=%5, LinesmanB=NULL, GoalJudgeA=NULL, GoalJudgeB=NULL, SupervisorA=NULL, "
                           "SupervisorB=NULL, OfficialScorer=%6, TimeKeeper=%7, PenaltyOfficialA=NULL, "
                           "PenaltyOfficialB=NULL WHERE nr=1234; "
                           "DELETE FROM v4_Tavlon WHERE GameNumber=1234 AND SheetId > 3; "
                           "UPDATE v4_Tavlon SET TavlonId=NULL WHERE SheetId IN (2, 3);")
                .arg(seeded[0], seeded[1], seeded[2], seeded[3], seeded[4], seeded[5], seeded[6])));
    }

    void cleanup()
    {
        server->thaw();
        delete window;
        window = nullptr;
        folder.reset();
        ClockSource::setFixedNow(QDateTime());
    }

    void cleanupTestCase()
    {
        ClockSource::setElapsedSource(nullptr);
        Horn::setPlayer(nullptr);
        server.reset();
    }

    void wholeGame_data()
    {
        QTest::addColumn<int>("freeze");
        QTest::addColumn<bool>("reopen");
        // Tied after regulation and overtime: the shoot-out decides, and the
        // program is closed and started again in it.
        QTest::addColumn<bool>("shootOut");
        QTest::newRow("federation up") << int(Never) << false << false;
        QTest::newRow("frozen after the start") << int(AfterStart) << false << false;
        QTest::newRow("frozen after the goals, game opened again") << int(AfterGoals) << true << false;
        QTest::newRow("overtime and shoot-out, program closed in the shoot-out") << int(Never) << false << true;
    }
    void wholeGame()
    {
        QFETCH(int, freeze);
        QFETCH(bool, reopen);
        QFETCH(bool, shootOut);

        // Opened: the tabs hold the game's persons.
        newWindow();
        openGame();
        for (bool visiting : {false, true}) {
            const QVector<Tab*>& tabs = visiting ? window->teamTabsB : window->teamTabsA;
            Team* team = visiting ? window->teamB : window->teamA;
            QVERIFY(!team->players.isEmpty());
            QCOMPARE(tabOf<PlayerTab>(tabs, PlayersTabIndex)->table->rowCount(), team->players.size());
            QCOMPARE(tabOf<TeamOfficialTab>(tabs, TeamOfficialsTabIndex)->table->rowCount(), team->officials.size());
        }
        QCOMPARE(tabOf<RefereeTab>(window->gameTabs, RefereesTabIndex)->table->rowCount(),
                 window->game->allReferees.size());
        QCOMPARE(tabOf<GameOfficialTab>(window->gameTabs, GameOfficialsTabIndex)->table->rowCount(),
                 window->game->officials.size());
        QVERIFY(window->game->officialScorer);
        const int scorerLicence = window->game->officialScorer->licenseNumber;
        grab("open");
        // What the start sends must come from this run, not from the seed.
        QVERIFY(server->rootExec(QStringLiteral(
            "UPDATE v2_cal SET TeamHome=NULL, TeamVisit=NULL, RefereeA=NULL, RefereeB=NULL, LinesmanA=NULL, "
            "OfficialScorer=NULL, TimeKeeper=NULL WHERE nr=1234")));

        // The coaches sign from their player tabs.
        coachesSign();
        grab("signed");

        // The start, with both goalies.
        startGame();
        grab("started");
        if (freeze == AfterStart)
            QVERIFY(server->freeze());

        // The game on the panel's clock: three periods of 20 minutes.
        QVERIFY(panelButton("StartStop")->isEnabled());
        playTo(8 * 60);
        goal(true, "5", "12");
        playTo(15 * 60);
        penalty(false, Penalty::Minor, "Slashing", "4");
        playTo(25 * 60);
        timeOut(false);
        playTo(31 * 60);
        if (!shootOut)
            goal(false, "4", "9", "11");
        // A match penalty runs to the end of the game; its local companion
        // for the penalty timer never reaches the federation.
        playTo(50 * 60);
        penalty(true, Penalty::MatchPenalty, "Roughing", "6");
        playTo(58 * 60);
        goalieOut(true, "30");
        playTo(59 * 60);
        if (!shootOut)
            goal(false, "11");
        grab("goals");
        if (freeze == AfterGoals)
            QVERIFY(server->freeze());
        playTo(60 * 60);
        QCOMPARE(window->teamA->goals.size(), shootOut ? 1 : 3);
        QCOMPARE(window->teamB->goals.size(), 1);
        // The penalty ran its two minutes on the panel.
        QCOMPARE(window->teamA->penalties.first()->timeOut, float(17 * 60));
        QCOMPARE(fileValue(gamePath, QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon WHERE NoSync=1")),
                 QStringLiteral("1"));
        if (shootOut)
            playShootOut();

        // The end, with the spectators.
        endGame(shootOut);
        grab("ended");

        // The official scorer and the referees sign; the last signature
        // sends the sheet.
        ClockSource::setFixedNow(QDateTime(gameDay, QTime(21, 45)));
        signOnTheTab(Signature::OfficialScorer);
        QVERIFY(!window->isFinal());
        signOnTheTab(Signature::FirstReferee);
        if (window->game->referees.size() == 2)
            signOnTheTab(Signature::SecondReferee);
        QVERIFY(window->isFinal());
        grab("final");
        // The upload copy of the sheet is gone once its statement is queued.
        QVERIFY(QDir(QStringLiteral("pdf/2425")).entryList(QDir::Files).isEmpty());

        if (freeze != Never) {
            // The program closes while the federation does not answer: it
            // ends, and the queue waits in the settings file for the next
            // start.
            QVERIFY(stored("waiting_query") > 0);
            delete window;
            window = nullptr;
            QVERIFY(server->thaw());
            newWindow();
            if (reopen) {
                openGame();
                QVERIFY(window->game->ended);
            }
            window->startThreads();
        }

        // The queue empties.
        QTRY_VERIFY_WITH_TIMEOUT(drained(), 60000);
        QCOMPARE(window->waiting->problem(), QString());
        QCOMPARE(stored("waiting_refused"), 0);
        QCOMPARE(stored("waiting_inflight"), 0);

        // The federation holds what the file holds; nothing is left to send
        // again; one log file per run.
        grab("replayed");
        compareWithTheFile(scorerLicence, shootOut);
        QCOMPARE(fileValue(gamePath, QStringLiteral("SELECT COUNT(*) FROM outbox")), QStringLiteral("0"));
        QCOMPARE(QDir(QStringLiteral("logs")).entryList(QDir::Files).size(), freeze == Never && !shootOut ? 1 : 2);
    }

    // A game ended every way, signed, the window closed and a new one made:
    // the game opens as the end left it. The panel offers nothing but the
    // horn off, its clock and penalty timers stand, and a goal tried
    // through the panel or the locked goal tab reaches neither the file,
    // nor the queue, nor the federation.
    void endedGameOpenedAgain_data()
    {
        QTest::addColumn<int>("endType");
        QTest::addColumn<bool>("tied");
        QTest::addColumn<QString>("ended");
        // Seconds left of the penalty timers.
        QTest::addColumn<QList<float>>("timers");
        const QList<float> none;
        QTest::newRow("normal") << int(Game::Normal) << false << "End of the game 3 20:00" << none;
        QTest::newRow("overtime") << int(Game::Overtime) << true << "End of the game 4 01:30" << none;
        QTest::newRow("penalty shots") << int(Game::PenaltyShots) << true << "End of the game 4 05:00" << none;
        QTest::newRow("unfinished") << int(Game::Unfinished) << false << "End of the game 1 10:15"
                                    << QList<float>{45};
        // Stopped as the overtime began: the overtime is not begun again.
        QTest::newRow("unfinished at the end of regulation, tied")
            << int(Game::Unfinished) << true << "End of the game 3 20:00" << none;
    }
    void endedGameOpenedAgain()
    {
        QFETCH(int, endType);
        QFETCH(bool, tied);
        QFETCH(QString, ended);
        QFETCH(QList<float>, timers);

        newWindow();
        openGame();
        coachesSign();
        startGame();
        if (tied) {
            playTo(10 * 60);
            goal(true, "5");
        }
        switch (endType) {
        case Game::Normal:
            playTo(60 * 60);
            ClockSource::setFixedNow(QDateTime(gameDay, QTime(21, 40)));
            endWith("actionNormal");
            break;
        case Game::Overtime:
            playTo(60 * 60);
            QCOMPARE(panelLabel("Notice")->text(), QStringLiteral("Overtime"));
            playTo(61 * 60 + 30);
            goal(false, "4");
            endWith("actionOvertime");
            break;
        case Game::PenaltyShots: {
            playTo(65 * 60);
            QVERIFY(window->controlpanel->inPenaltyShots);
            press("GoalA");
            press("GoalB");
            press("GoalA");
            ModalAnswerer answer;
            answer.expect("GoalInfo").pick("scorer", "4").press("Ok");
            answer.expect("Spectators").fill("lineEdit", "123").press("Ok");
            action("actionPenalty_Shots")->trigger();
            QVERIFY2(answer.verify(), qPrintable(answer.report()));
            break;
        }
        case Game::Unfinished:
            if (tied) {
                playTo(60 * 60);
                QCOMPARE(panelLabel("Notice")->text(), QStringLiteral("Overtime"));
                endUnfinished(3, 20, 0);
                break;
            }
            playTo(8 * 60);
            goal(false, "4");
            playTo(9 * 60);
            penalty(true, Penalty::Minor, "Slashing", "5");
            playTo(10 * 60 + 18);
            press("StartStop");
            // Stopped some seconds after the play was.
            endUnfinished(1, 10, 15);
            break;
        }
        QVERIFY(window->game->ended);
        QCOMPARE(window->game->endType, endType);
        QVERIFY(panelState().startsWith(ended));
        grab("end-shown");

        ClockSource::setFixedNow(QDateTime(gameDay, QTime(21, 45)));
        signOnTheTab(Signature::OfficialScorer);
        signOnTheTab(Signature::FirstReferee);
        if (window->game->referees.size() == 2)
            signOnTheTab(Signature::SecondReferee);
        QVERIFY(window->isFinal());
        const QString panelAtTheEnd = panelState();
        QCOMPARE(panelAtTheEnd, ended);
        const QStringList windowAtTheEnd = windowState();
        const QList<float> timersAtTheEnd = penaltyClocks();
        // A penalty of the unfinished game stands where the stop left it.
        QCOMPARE(timersAtTheEnd, timers);
        const int goalsA = window->teamA->goals.size();
        const int goalsB = window->teamB->goals.size();
        QTRY_VERIFY_WITH_TIMEOUT(drained(), 60000);
        const QString fileGoals = goalRows();
        QCOMPARE(federationGoalRows(), fileGoals);

        // The program anew on the same folder, the game opened again. The
        // federation is out of reach: what the window sends from now on
        // stays in the queue.
        OnlineState::setForcedOffline(true);
        delete window;
        window = nullptr;
        newWindow();
        openGame();
        QVERIFY(window->game->ended);
        QCOMPARE(window->game->endType, endType);
        QVERIFY(Tavlon::interfaceLocked);
        QVERIFY(action("actionControlpanel")->isEnabled());
        action("actionControlpanel")->trigger();
        QVERIFY(window->controlpanel->isVisible());
        grab("end-opened-again");
        QCOMPARE(panelState(), panelAtTheEnd);
        QCOMPARE(windowState(), windowAtTheEnd);
        QCOMPARE(penaltyClocks(), timersAtTheEnd);

        // Nothing runs, whatever the secretary tries on the panel or in the
        // goal tab.
        Controlpanel* panel = window->controlpanel;
        ModalAnswerer none;
        for (const char* name : {"StartStop", "TimeOut", "NewPeriod", "GoalA", "GoalB", "PenaltyA", "PenaltyB"})
            QTest::mouseClick(panelButton(name), Qt::LeftButton);
        for (const char* slot : {"toggleTimers", "timeOut", "newPeriod", "goalA", "goalB", "penaltyA", "penaltyB"})
            QVERIFY(QMetaObject::invokeMethod(panel, slot));
        for (const QVector<Tab*>* tabs : {&window->teamTabsA, &window->teamTabsB}) {
            auto* goals = tabOf<Tab>(*tabs, GoalsTabIndex);
            QVERIFY(!goals->addButton->isEnabled());
            QTest::mouseClick(goals->addButton, Qt::LeftButton);
        }
        tick(30000);
        tick(30000);
        QVERIFY2(none.verify(), qPrintable(none.report()));
        QVERIFY(!panel->clock->running);
        QVERIFY(!panel->countDown->running);
        QVERIFY(!panel->inTimeOut);
        QVERIFY(!panel->penaltyTimersA->clockRunning);
        QVERIFY(!panel->penaltyTimersB->clockRunning);
        QCOMPARE(penaltyClocks(), timersAtTheEnd);
        QCOMPARE(panelState(), panelAtTheEnd);
        QCOMPARE(window->teamA->goals.size(), goalsA);
        QCOMPARE(window->teamB->goals.size(), goalsB);
        QCOMPARE(goalRows(), fileGoals);
        // The opening beats; nothing else is sent.
        QCOMPARE(queuedStatements().filter(QStringLiteral("HeartBeat")).size(), queuedStatements().size());
        OnlineState::setForcedOffline(false);
        QTRY_VERIFY_WITH_TIMEOUT(drained(), 60000);
        QCOMPARE(federationGoalRows(), fileGoals);
    }
};

QTEST_MAIN(TestRemoteScenario)
#include "tst_remote_scenario.moc"
