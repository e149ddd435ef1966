/*
 * Runs the game clock and moves a game from period to break, overtime, shoot-out and end, while
 * keeping the scoreboard and the two penalty tabs in step. A 250 ms timer calls updateCP, which
 * polls the clock or the countdown and decides the next phase; the goal and penalty buttons hand
 * the event to the host window and then read the teams again. setGame borrows the game with its
 * teams, settings and handler, and initClock rebuilds the phase from the stored clock. removeGame
 * has to run before that game is deleted, because the panel and its tabs hold plain pointers into
 * it.
 */
#include "controlpanel.h"

#include "controlpanelhost.h"
#include "countdown.h"
#include "exceptions.h"
#include "fittedname.h"
#include "game.h"
#include "gamehandler.h"
#include "goal.h"
#include "horn.h"
#include "logger.h"
#include "penaltytimertab.h"
#include "preferences.h"
#include "scoreboard.h"
#include "settings.h"
#include "slotguard.h"
#include "team.h"
#include "teamnamessource.h"
#include "timer.h"
#include "ui_controlpanel.h"

#include <QCloseEvent>
#include <QTimer>
#include <cmath>

namespace {
const QString gui = QStringLiteral("GUI");
const QString gameCode = QStringLiteral("Game");

void log(const QString& message, const QString& code)
{
    Logger::instance()->log(message, code);
}
}

Controlpanel::Controlpanel(SettingsHandler* settingsHandler, Preferences* preferences, ControlpanelHost* mainWindow)
    : QMainWindow(nullptr),
      ui(new Ui::Controlpanel),
      mainWindow(mainWindow),
      preferences(preferences),
      settingsHandler(settingsHandler)
{
    ui->setupUi(this);
    // The label's designed font is kept as the starting point that showTeamNames passes on each
    // time, so one long name cannot shrink the names that follow it.
    nameFont = ui->teamA->font();
    // The panel keeps its designed size whatever the preferred font size.
    QFont designed = font();
    designed.setPointSizeF(double(Preferences::designedSize));
    setFont(designed);
    initWidgets();
    log(QStringLiteral("Control panel initialised!"), gui);
}

Controlpanel::~Controlpanel()
{
    // The tick goes first, because it calls into the tabs, the scoreboard, the clock and the
    // countdown that are deleted next.
    stopTimer();
    delete penaltyTimersA;
    delete penaltyTimersB;
    delete scoreboard;
    delete clock;
    delete countDown;
    delete ui;
}

void Controlpanel::initWidgets()
{
    penaltyTimersA = new PenaltyTimerTab(0, this);
    ui->penBoxA->insertWidget(0, penaltyTimersA);
    penaltyTimersB = new PenaltyTimerTab(1, this);
    ui->penBoxB->insertWidget(1, penaltyTimersB);
    log(QStringLiteral("Penalty timer tables initialised!"), gui);

    // The scoreboard gets the addresses of the tabs' running members, so both tabs have to exist
    // by now and must not be replaced while it is in use.
    scoreboard = new Scoreboard(&penaltyTimersA->running, &penaltyTimersB->running, nullptr);
    connect(scoreboard, &Scoreboard::closing, this, [this] {
        if (mainWindow)
            mainWindow->hideScoreboard();
    });
    log(QStringLiteral("Scoreboard initialised!"), gui);

    enableControls(false, true);
    setButtonsEnabled(false);
}

void Controlpanel::enableControls(bool enabled, bool withStartStop)
{
    if (withStartStop)
        ui->StartStop->setEnabled(enabled);
    ui->NewPeriod->setEnabled(enabled);
    ui->SoundHorn->setEnabled(enabled);
    ui->TimeOut->setEnabled(enabled);
    ui->GoalA->setEnabled(enabled);
    ui->GoalB->setEnabled(enabled);
    ui->PenaltyA->setEnabled(enabled);
    ui->PenaltyB->setEnabled(enabled);
}

// NewPeriod stays off even when the others go on: it is meant for a break, and endPeriod switches
// it on there.
void Controlpanel::setButtonsEnabled(bool enabled)
{
    ui->GoalA->setEnabled(enabled);
    ui->PenaltyA->setEnabled(enabled);
    ui->GoalB->setEnabled(enabled);
    ui->PenaltyB->setEnabled(enabled);
    ui->StartStop->setEnabled(enabled);
    ui->NewPeriod->setEnabled(false);
    ui->TimeOut->setEnabled(enabled);
    ui->SoundHorn->setEnabled(enabled);
}

void Controlpanel::updateButtons()
{
    if (!game)
        return;
    // Without the scoreboard preference no tick runs the clock, so the buttons stay off as they do
    // before the start and after the end of the game.
    const bool on = preferences && preferences->scoreboard && game->started && inPlay();
    if (on && inPenaltyShots) {
        // The shoot-out counts shots with the two goal buttons, nothing else.
        setButtonsEnabled(false);
        ui->GoalA->setEnabled(true);
        ui->GoalB->setEnabled(true);
        return;
    }
    ui->StartStop->setEnabled(on);
    ui->TimeOut->setEnabled(on);
    ui->GoalA->setEnabled(on);
    ui->PenaltyA->setEnabled(on);
    ui->GoalB->setEnabled(on);
    ui->PenaltyB->setEnabled(on);
}

// A null game is ignored and leaves the current one in place. Anything else first goes through
// removeGame, even the same game again, so no clock, countdown or penalty survives from before.
// The pointers taken here are borrowed, not owned.
void Controlpanel::setGame(Game* newGame, TeamNamesSource* newSettingsWindow)
{
    if (!newGame)
        return;
    if (game)
        removeGame();
    game = newGame;
    settingsWindow = newSettingsWindow;
    homeTeam = game->teamA;
    visitingTeam = game->teamB;
    settings = game->settings;
    gameHandler = game->handler;
    for (PenaltyTimerTab* tab : {penaltyTimersA, penaltyTimersB}) {
        tab->settings = settings;
        tab->gameHandler = gameHandler;
    }

    // Together with the six lines that follow this leaves only SoundHorn on; updateButtons opens
    // the rest once the game has started.
    setButtonsEnabled(true);
    ui->StartStop->setEnabled(false);
    ui->TimeOut->setEnabled(false);
    ui->GoalA->setEnabled(false);
    ui->PenaltyA->setEnabled(false);
    ui->GoalB->setEnabled(false);
    ui->PenaltyB->setEnabled(false);
    // A game closed in a time-out or with the clock running left these.
    ui->StartStop->setText(QStringLiteral("Start Time"));
    ui->TimeOut->setText(QStringLiteral("Time Out"));

    // The phase flags are cleared before initClock, which may set inOvertime or inPenaltyShots
    // again from the stored clock; clearing them afterwards would lose a restored phase.
    inOvertime = false;
    inPenaltyShots = false;
    inTimeOut = false;
    stopped = false;
    shotGoalsA = 0;
    shotGoalsB = 0;
    initClock();
    if (preferences && preferences->scoreboard)
        startTimer();
}

void Controlpanel::removeGame()
{
    if (!game)
        return;
    stopTimer();
    settingsWindow = nullptr;
    log(QStringLiteral("Settings window removed!"), gui);
    // The tabs hold penalties of the game that is about to be deleted.
    for (PenaltyTimerTab* tab : {penaltyTimersA, penaltyTimersB}) {
        tab->reset(-1);
        // The tabs let go of the clock before it is deleted below, so neither is left with a
        // dangling pointer.
        tab->clock = nullptr;
        tab->gameHandler = nullptr;
        tab->settings = nullptr;
    }
    delete clock;
    clock = nullptr;
    delete countDown;
    countDown = nullptr;
    game = nullptr;
    homeTeam = nullptr;
    visitingTeam = nullptr;
    settings = nullptr;
    gameHandler = nullptr;
    setButtonsEnabled(false);
    log(QStringLiteral("Game ended!"), gameCode);
}

void Controlpanel::startTimer()
{
    stopTimer();
    if (!game)
        return;
    refreshTimer = new QTimer(this);
    // Qt calls the slots in the order they were connected, so updateCP handles the end of a period
    // before the tabs and the scoreboard refresh.
    connect(refreshTimer, &QTimer::timeout, this, &Controlpanel::updateCP);
    connect(refreshTimer, &QTimer::timeout, penaltyTimersA, &PenaltyTimerTab::updateTimers);
    connect(refreshTimer, &QTimer::timeout, penaltyTimersB, &PenaltyTimerTab::updateTimers);
    connect(refreshTimer, &QTimer::timeout, scoreboard, &Scoreboard::updatePenaltyTimers);
    refreshTimer->start(250);
}

void Controlpanel::stopTimer()
{
    if (!refreshTimer)
        return;
    refreshTimer->disconnect();
    delete refreshTimer;
    refreshTimer = nullptr;
}

void Controlpanel::useScoreboard(bool on)
{
    if (!on) {
        stopTimer();
        // Nobody could stop a clock that the closed panel runs.
        if (clock && clock->running)
            toggleTimers();
        return;
    }
    startTimer();
    if (!game)
        return;
    // The buttons as opening the game would leave them; a break or a
    // time-out keeps its own.
    if (!inPlay())
        showGameEnd();
    else if (!inTimeOut && !(countDown && countDown->running))
        updateButtons();
}

void Controlpanel::updateTeamNames()
{
    if (!game || !settingsWindow)
        return;
    const QString home = settingsWindow->homeTeamName();
    const QString visiting = settingsWindow->visitingTeamName();
    showTeamNames(home, visiting);
    scoreboard->setTeamName(home, false);
    scoreboard->setLogo(settingsWindow->homeLogo(), false);
    log(QStringLiteral("New name of the home team: ") + homeTeam->name, gameCode);
    scoreboard->setTeamName(visiting, true);
    scoreboard->setLogo(settingsWindow->visitingLogo(), true);
    log(QStringLiteral("New name of the visiting team: ") + visitingTeam->name, gameCode);
    log(QStringLiteral("Team names have been updated."), gameCode);
}

void Controlpanel::showTeamNames(const QString& home, const QString& visiting)
{
    FittedName::showBoth(ui->namesLayout, ui->teamA, home, ui->teamB, visiting, nameFont);
    ui->teamA2->setText(home);
    ui->teamB2->setText(visiting);
}

// Both sides are refreshed because under a goal limit the score shown for one team depends on the
// goals of the other. updateScoreB does the same for that reason.
void Controlpanel::updateScoreA()
{
    updateScore(false);
    updateScore(true);
}

void Controlpanel::updateScoreB()
{
    updateScore(false);
    updateScore(true);
}

// Shows a dash before the start, the shot tally in a shoot-out and otherwise the goals, cut to the
// goal limit. With a limit of 8 and goals 12 to 2 the lead of 10 is too large, so the leader is
// shown with 2 + 8 = 10; a lead of exactly 8 stays as it is. A limit of 0 means no cut.
void Controlpanel::updateScore(bool teamB)
{
    if (!game)
        return;
    QString text;
    if (!game->started) {
        text = QStringLiteral("-");
    } else if (inPenaltyShots) {
        text = QString::number(teamB ? shotGoalsB : shotGoalsA);
    } else {
        const int own = (teamB ? visitingTeam : homeTeam)->goals.size();
        const int other = (teamB ? homeTeam : visitingTeam)->goals.size();
        const int limit = settings ? settings->goalLimit : 0;
        text = QString::number(limit > 0 && own - other > limit ? other + limit : own);
    }
    (teamB ? ui->scoreB : ui->scoreA)->setText(text);
    scoreboard->setScore(text, teamB);
}

// Positive when the other team has more penalties running: with one of our own and two of theirs
// the result is 1. The bounds also keep it apart from the 3 that decidePenaltyShots passes for a
// shoot-out goal.
int Controlpanel::penaltyDifference(bool teamB) const
{
    const PenaltyTimerTab* own = teamB ? penaltyTimersB : penaltyTimersA;
    const PenaltyTimerTab* other = teamB ? penaltyTimersA : penaltyTimersB;
    // Penalties typed with their own start run outside the limit, so the
    // difference can leave the range of the goal situations.
    return qBound(-2, other->runningCount - own->runningCount, 2);
}

void Controlpanel::goalA()
{
    SlotGuard::run(this, [this] { goal(false); });
}

void Controlpanel::goalB()
{
    SlotGuard::run(this, [this] { goal(true); });
}

// Adds a goal through the host and finds out whether one was really entered by comparing the
// number of goals before and after. In a shoot-out the same buttons only count a shot.
void Controlpanel::goal(bool teamB)
{
    if (!inPlay())
        return;
    if (inPenaltyShots) {
        countShot(teamB);
        return;
    }
    // The time is taken before the host is called, because the clock may run on while the goal is
    // being entered.
    const float time = getGameTime();
    const int before = (teamB ? visitingTeam : homeTeam)->goals.size();
    if (mainWindow)
        mainWindow->addGoal(penaltyDifference(teamB), time, teamB);
    // The game may have been removed while the host was busy, and the team pointers would be null
    // then.
    if (!game)
        return;
    const Team* scoring = teamB ? visitingTeam : homeTeam;
    if (scoring->goals.size() <= before)
        return;
    const QString situation = scoring->goals.last()->situation;
    // A goal in one of these situations can end a penalty of the team that conceded it, hence the
    // opposite tab.
    if (situation.startsWith(QLatin1String("PP")) || situation == QLatin1String("DP"))
        (teamB ? penaltyTimersA : penaltyTimersB)->releaseTimer(time);
    updateScoreA();
    if (inOvertime) {
        // Sudden death: the game ended at the goal, not when the dialog closed.
        if (isPlayOver()) {
            // The dialog stayed open past the end of the overtime, which began
            // the shoot-out meanwhile: the goal came first and decides.
            const float overtimeEnd = float(settings->periods) * settings->periodLength + settings->overtimeLength;
            // With three periods of 1200 seconds and an overtime of 300 the end lies at 3900: a
            // goal at 3899 drops the shoot-out and its tally, while a goal at 3900 or later leaves
            // it standing.
            if (inPenaltyShots && time < overtimeEnd) {
                inPenaltyShots = false;
                shotGoalsA = 0;
                shotGoalsB = 0;
                try {
                    saveShots(0, 0);
                } catch (const Exceptions&) {
                    // A tally left in the file is read only in a shoot-out.
                }
                if (mainWindow)
                    mainWindow->overtimeStarted();
                updateScoreA();
            }
            // Putting the clock back comes before checkGameEnd, which takes the end time from
            // getGameTime.
            stopClockAt(time);
        }
        checkGameEnd(true);
    }
}

void Controlpanel::penaltyA()
{
    SlotGuard::run(this, [this] {
        if (inPlay() && mainWindow)
            mainWindow->addPenalty(getGameTime(), false);
    });
}

void Controlpanel::penaltyB()
{
    SlotGuard::run(this, [this] {
        if (inPlay() && mainWindow)
            mainWindow->addPenalty(getGameTime(), true);
    });
}

void Controlpanel::closeEvent(QCloseEvent* event)
{
    if (scoreboard->isVisible())
        scoreboard->close();
    event->accept();
}

void Controlpanel::show()
{
    QMainWindow::show();
    raise();
    activateWindow();
}

// Seconds since the start of the game, while the clock itself counts from the start of the period:
// 30 seconds into period 2 of 1200 seconds gives 1230. Overtime counts on from the end of
// regulation in the same way. Returns 0 when no game is loaded.
float Controlpanel::getGameTime() const
{
    if (!clock || !settings)
        return 0;
    return clock->getTime() + float(currentPeriod - 1) * settings->periodLength;
}

// --- the clock and its periods

void Controlpanel::updateCP()
{
    // One tick has two sides. With the clock standing it watches the countdown of a break or
    // time-out; with the clock running it looks for the end of overtime, the end of a period or an
    // extra break, in that order, and acts on one of them at most.
    if (!game || !clock || !countDown || !settings)
        return;
    if (!clock->running) {
        if (!countDown->running) {
            updateClock();
            return;
        }
        // One countdown serves both uses, so inTimeOut tells them apart: a time-out that ran down
        // is closed by timeOut(), a break leads into the next period.
        if (countDown->getTime() <= 0) {
            if (inTimeOut)
                timeOut();
            else
                startNewPeriod();
        }
        ui->ExtraTimer->setText(countDown->toString());
        return;
    }

    const float t = clock->getTime();
    if (inOvertime) {
        if (t >= settings->overtimeLength) {
            toggleTimers();
            // As at a period's end, and the end of the game with it.
            stopAtLength(settings->overtimeLength);
            soundHorn();
            // The shoot-out is tried first, because checkGameEnd would otherwise take a tied
            // overtime that has run out for a finished game.
            if (!checkPenaltyShots())
                checkGameEnd(true);
        }
    } else if (t >= settings->periodLength) {
        toggleTimers();
        stopAtLength(settings->periodLength);
        soundHorn();
        // The order matters: overtime comes before the shoot-out, and a break starts only when
        // neither began and play is not over. checkOvertime already starts the next period itself.
        if (!checkOvertime(true) && !checkPenaltyShots() && !isPlayOver())
            endPeriod();
    } else if (extraBreaks() && t >= float(extraBreakCount) * settings->extraBreakInterval) {
        // extraBreakCount is the number of the next break. With an interval of 600 the first stop
        // comes at 600 and the count goes to 2; in a period of 1200 seconds the branch above then
        // catches 1200 first.
        toggleTimers();
        soundHorn();
        const float breakTime = t + float(currentPeriod - 1) * settings->periodLength;
        penaltyTimersA->reset(breakTime);
        penaltyTimersB->reset(breakTime);
        ++extraBreakCount;
    }
    updateClock();
}

// The tick comes up to 250 ms after the end: the clock stops at the length,
// and the penalties get back what they ran past it, so they end at their
// nominal game time.
void Controlpanel::stopAtLength(float length)
{
    // The overshoot has to be read before the clock is set back: at 1200.2 of 1200 seconds both
    // tabs are handed 0.2.
    const float overshoot = clock->getTime() - length;
    clock->setTime(length);
    penaltyTimersA->giveBack(overshoot);
    penaltyTimersB->giveBack(overshoot);
}

// An interval below one second truncates to 0, which would make the modulo in initClock divide by
// zero, so such a setting counts as no extra breaks.
bool Controlpanel::extraBreaks() const
{
    // The reload counts taken breaks with a modulo by the whole interval.
    return settings && settings->extraBreak && int(settings->extraBreakInterval) >= 1;
}

// Stopping is possible at any time, while starting needs a game in play. The tabs start and stop
// together with the clock, or penalties would drift from the game time.
void Controlpanel::toggleTimers()
{
    if (!clock)
        return;
    if (clock->running) {
        clock->stop();
        penaltyTimersA->stopAll();
        penaltyTimersB->stopAll();
        ui->StartStop->setText(QStringLiteral("Start Time"));
        ui->TimeOut->setEnabled(true);
        ui->SoundHorn->setEnabled(true);
        saveClock(clock->toString());
    } else {
        // An ended or stopped game is never played on.
        if (!inPlay())
            return;
        clock->start();
        penaltyTimersA->startAll();
        penaltyTimersB->startAll();
        ui->StartStop->setText(QStringLiteral("Stop Time"));
        ui->TimeOut->setEnabled(false);
        ui->SoundHorn->setEnabled(false);
    }
}

// The text is remembered even when saving failed, so a file that cannot be written is tried again
// only when the clock shows something new, not on every tick.
void Controlpanel::saveClock(const QString& text)
{
    if (gameHandler) {
        try {
            gameHandler->saveTimer(text, currentPeriod);
        } catch (const Exceptions&) {
        }
    }
    lastClockText = text;
}

void Controlpanel::updateClock()
{
    if (!clock)
        return;
    const QString text = clock->toString();
    ui->mainTimer->setText(text);
    scoreboard->setMainTimer(text);
    // Ticks come four times a second, and this comparison limits the writing to changes of the
    // text.
    if (text != lastClockText)
        saveClock(text);
}

// Periods count from 1 and the list from 0, so period 2 reads element 1. A missing entry gives 0,
// and the next tick then starts the following period. settings must not be null.
float Controlpanel::breakAfter(int period) const
{
    if (period >= 1 && period - 1 < settings->periodBreaks.size())
        return settings->periodBreaks.at(period - 1);
    log(QStringLiteral("No break is set after period ") + QString::number(period)
            + QStringLiteral(": the next period starts at once."),
        gameCode);
    return 0;
}

void Controlpanel::endPeriod()
{
    countDown->setTime(breakAfter(currentPeriod));
    ui->ExtraTimer->setText(countDown->toString());
    ui->ExtraTimer->setVisible(true);
    ui->StartStop->setEnabled(false);
    ui->NewPeriod->setEnabled(true);
    ui->TimeOut->setEnabled(false);
    countDown->start();
    ui->Notice->setText(QStringLiteral("End of the period"));
}

// Closes the period that is ending and opens the next one. The ending period's number is kept
// first, since its score and the tabs' period start both depend on it: after period 2 of 1200
// seconds the tabs start from 2400.
void Controlpanel::startNewPeriod()
{
    if (!clock || !settings)
        return;
    const int ending = currentPeriod;
    // The period's own start, not the clock's overshoot past its end, so the
    // tabs' game time stays the panel's.
    const int start = int(std::trunc(double(ending) * double(settings->periodLength)));
    penaltyTimersA->periodStart = start;
    penaltyTimersB->periodStart = start;
    const int goalsB = visitingTeam->goalsInPeriod(settings, ending);
    const int goalsA = homeTeam->goalsInPeriod(settings, ending);
    if (gameHandler) {
        // The end of the game writes every period's score again.
        try {
            gameHandler->updatePeriodScore(ending, goalsA, goalsB);
        } catch (const Exceptions&) {
        }
    }
    countDown->reset();
    clock->reset();
    ++currentPeriod;
    // The first extra break of a period is due after one whole interval, so the count starts at 1,
    // not 0.
    extraBreakCount = 1;
    const QString text = clock->toString();
    scoreboard->setMainTimer(text);
    scoreboard->setPeriod(currentPeriod);
    ui->period->setText(QString::number(currentPeriod));
    ui->mainTimer->setText(text);
    ui->ExtraTimer->setVisible(false);
    ui->StartStop->setEnabled(true);
    ui->NewPeriod->setEnabled(false);
    ui->TimeOut->setEnabled(true);
    ui->Notice->clear();
    // checkOvertime sets inOvertime before it calls this, so overtime begins without a second horn
    // right after the one for the end of regulation.
    if (!inOvertime)
        soundHorn();
    log(QStringLiteral("Starting new period"), gameCode);
}

void Controlpanel::newPeriod()
{
    if (!inPlay())
        return;
    // The button only cuts a running break short. Once nothing is left on the countdown the tick
    // starts the period, and a time-out uses the same countdown but must not lead into a new
    // period.
    if (countDown && !inTimeOut && countDown->running && countDown->getTime() > 0)
        startNewPeriod();
}

void Controlpanel::timeOut()
{
    if (!countDown || !settings)
        return;
    // A second press and the countdown reaching zero both come through here. Closing is handled
    // before the checks below, which would refuse it while the countdown runs.
    if (inTimeOut) {
        inTimeOut = false;
        ui->StartStop->setEnabled(true);
        ui->TimeOut->setText(QStringLiteral("Time Out"));
        ui->ExtraTimer->setVisible(false);
        countDown->reset();
        log(QStringLiteral("Time out has finished!"), QStringLiteral("Timeout"));
        return;
    }
    // Only while the clock stands and no break counts down, never after the end.
    if ((clock && clock->running) || countDown->running || !inPlay())
        return;
    inTimeOut = true;
    ui->StartStop->setEnabled(false);
    ui->TimeOut->setText(QStringLiteral("Cancel"));
    countDown->setTime(settings->timeOutLength);
    ui->ExtraTimer->setText(countDown->toString());
    ui->ExtraTimer->setVisible(true);
    countDown->start();
    log(QStringLiteral("Time out has started!"), QStringLiteral("Timeout"));
}

void Controlpanel::soundHorn()
{
    Horn::sound();
}

// Rebuilds the clock, the period and the phase from the stored row. setGame has to set the game
// pointers and clear the flags first. The clock and countdown are made before the overtime and
// shoot-out checks, which read them, and the tabs are set up last because those checks can move
// the period on.
void Controlpanel::initClock()
{
    showTeamNames(homeTeam->name, visitingTeam->name);
    ui->Notice->clear();

    float seconds = 0;
    int period = 1;
    if (gameHandler) {
        try {
            gameHandler->loadTimer(seconds, period);
        } catch (const Exceptions&) {
            seconds = 0;
            period = 1;
        }
    }
    // A row that no game of these settings can have starts the game afresh.
    const int lastPeriod = settings->periods + (settings->overtime ? 1 : 0);
    // With three periods and overtime, periods 1 to 4 are accepted, without overtime only 1 to 3.
    // Writing the test as !(seconds >= 0) also rejects NaN, which seconds < 0 would let through.
    if (period < 1 || period > qMax(1, lastPeriod) || !(seconds >= 0)) {
        log(QStringLiteral("The stored game clock is not valid for this game: it starts at period 1, 00:00."),
            gameCode);
        seconds = 0;
        period = 1;
    }
    if (extraBreaks()) {
        const float interval = settings->extraBreakInterval;
        // Finds the next break from the stored time. With an interval of 600, 0 gives 0 + 1 = 1
        // and 650 gives 2; at exactly 600 that break was already taken, so 1 + 1 = 2 rather than
        // stopping there again.
        extraBreakCount = int(std::ceil(seconds / interval))
                          + (int(std::trunc(seconds)) % int(std::trunc(interval)) == 0 ? 1 : 0);
    } else {
        extraBreakCount = 0;
    }

    delete clock;
    clock = new Timer();
    delete countDown;
    countDown = new CountDown();
    penaltyTimersA->clock = clock;
    penaltyTimersB->clock = clock;
    currentPeriod = period;
    // An empty memory makes the next updateClock save the clock even if the text is the same as in
    // the game before.
    lastClockText.clear();

    if (seconds > 0 || period > 1) {
        clock->setTime(seconds);
        // An ended game comes back ended, never in its overtime or shoot-out.
        if (period >= settings->periods && !game->ended) {
            // A tie standing at the end of regulation has its overtime still
            // to play: begin it rather than skip it.
            const bool overtime = checkOvertime(period == settings->periods);
            // This asks for the stored period, not currentPeriod, which checkOvertime may just
            // have advanced. A clock in the middle of the last period passes through all these
            // checks unchanged, because each first asks regulationOver.
            const bool overtimeOver = period > settings->periods && seconds >= settings->overtimeLength;
            if (!overtime || overtimeOver) {
                if (!checkPenaltyShots())
                    checkGameEnd(false);
            }
        }
    }
    if (inPenaltyShots && gameHandler) {
        // Back in the shoot-out with the shots counted so far.
        try {
            gameHandler->loadShots(shotGoalsA, shotGoalsB);
        } catch (const Exceptions&) {
            shotGoalsA = 0;
            shotGoalsB = 0;
        }
    }

    // Worked out only now, since an overtime begun above has already raised currentPeriod.
    const int start = int(std::trunc(double(currentPeriod - 1) * double(settings->periodLength)));
    for (PenaltyTimerTab* tab : {penaltyTimersA, penaltyTimersB}) {
        tab->periodStart = start;
        tab->runningLimit = settings->maxRunningPenalties;
        tab->clock = clock;
        tab->gameHandler = gameHandler;
        tab->reset(-1);
    }

    ui->ExtraTimer->setVisible(false);
    const QString text = clock->toString();
    ui->mainTimer->setText(text);
    ui->period->setText(QString::number(currentPeriod));
    scoreboard->setPeriod(currentPeriod);
    scoreboard->setMainTimer(text);
    updateScoreA();
    updateScoreB();
    if (game->ended)
        showGameEnd();
}

// Puts the stopped clock at a given game time and finds the period it belongs to. With periods of
// 1200 seconds, 2400 rounds up to exactly 2 and becomes period 2 at 1200, while 2401 becomes
// period 3 at 1. Time 0 would give period 0, which the lower bound lifts to 1.
void Controlpanel::standAt(float gameTime)
{
    if (!clock || !settings)
        return;
    const int last = qMax(1, settings->periods + (settings->overtime ? 1 : 0));
    // The penalties get back what they ran past the stop, as at a period's end.
    const float past = getGameTime() - gameTime;
    // A period's end belongs to that period, not to the next one's start.
    currentPeriod = settings->periodLength > 0
                        ? qBound(1, int(std::ceil(double(gameTime) / double(settings->periodLength))), last)
                        : 1;
    // stopClockAt subtracts the earlier periods by currentPeriod, so the period has to be set
    // first; past had to be read before that, because getGameTime uses the old one.
    stopClockAt(gameTime);
    penaltyTimersA->giveBack(past);
    penaltyTimersB->giveBack(past);
    const int start = int(std::trunc(double(currentPeriod - 1) * double(settings->periodLength)));
    penaltyTimersA->periodStart = start;
    penaltyTimersB->periodStart = start;
    ui->period->setText(QString::number(currentPeriod));
    scoreboard->setPeriod(currentPeriod);
    updateClock();
}

void Controlpanel::stopGame(float stopTime)
{
    if (!game)
        return;
    // Set first, so that inPlay is already false and none of the buttons can act on the game any
    // more.
    stopped = true;
    standAt(stopTime);
    showGameEnd();
}

void Controlpanel::stopClockAt(float gameTime)
{
    if (!clock || !settings)
        return;
    clock->stop();
    penaltyTimersA->stopAll();
    penaltyTimersB->stopAll();
    // Turns game time back into period time, the reverse of getGameTime: 3650 in period 4 of
    // 1200-second periods puts the clock at 50.
    clock->setTime(gameTime - float(currentPeriod - 1) * settings->periodLength);
    ui->StartStop->setText(QStringLiteral("Start Time"));
}

// --- overtime, the shoot-out and the end

bool Controlpanel::inPlay() const
{
    return game && !game->ended && !stopped;
}

void Controlpanel::countShot(bool teamB)
{
    const int home = shotGoalsA + (teamB ? 0 : 1);
    const int visiting = shotGoalsB + (teamB ? 1 : 0);
    // Saved before the counts change: if saving throws, the tally on the boards still agrees with
    // the one in the file.
    saveShots(home, visiting);
    shotGoalsA = home;
    shotGoalsB = visiting;
    updateScoreA();
}

void Controlpanel::saveShots(int home, int visiting)
{
    if (gameHandler)
        gameHandler->saveShots(home, visiting);
}

bool Controlpanel::goalCountsDiffer() const
{
    return homeTeam->goals.size() != visitingTeam->goals.size();
}

// Period 3 of 3 is over only from its full length on, while any later period counts as past
// regulation even at time 0.
bool Controlpanel::regulationOver(float t) const
{
    if (currentPeriod < settings->periods)
        return false;
    return currentPeriod > settings->periods || t >= settings->periodLength;
}

// Says whether the clock and the score allow an end. A full last period counts as over even when
// tied, so whoever wants overtime has to ask checkOvertime first, which moves on to the next
// period. In overtime the first difference in goals ends play, otherwise its length does.
bool Controlpanel::isPlayOver()
{
    if (!clock || !settings)
        return false;
    const float t = clock->getTime();
    if (!regulationOver(t))
        return false;
    if (currentPeriod == settings->periods)
        return true;
    if (!settings->overtime)
        return true;
    if (goalCountsDiffer())
        return true;
    return t >= settings->overtimeLength;
}

bool Controlpanel::canEndGame(bool force)
{
    return force || isPlayOver();
}

// Starts overtime when regulation is over, the goals are level and the settings have one.
// startPeriod is false when a stored clock already stands in the overtime period, where only the
// flag has to be restored.
bool Controlpanel::checkOvertime(bool startPeriod)
{
    if (!clock || !settings)
        return false;
    const float t = clock->getTime();
    if (!regulationOver(t) || inOvertime || !settings->overtime)
        return false;
    if (currentPeriod > settings->periods && t >= settings->overtimeLength)
        return false;
    if (goalCountsDiffer())
        return false;
    if (mainWindow)
        mainWindow->overtimeStarted();
    inOvertime = true;
    if (startPeriod)
        startNewPeriod();
    // Comes after startNewPeriod, which clears the notice.
    ui->Notice->setText(QStringLiteral("Overtime"));
    return true;
}

// Opens the shoot-out on level goals after overtime, or after regulation. At the end of the last
// period it does not ask whether overtime is still to come, so updateCP and initClock try
// checkOvertime before it.
bool Controlpanel::checkPenaltyShots()
{
    if (!clock || !settings)
        return false;
    const float t = clock->getTime();
    if (!regulationOver(t))
        return false;
    if (currentPeriod > settings->periods && t < settings->overtimeLength)
        return false;
    if (!settings->penaltyShots || goalCountsDiffer())
        return false;
    if (mainWindow)
        mainWindow->penaltyShotsStarted();
    // Has to be set before the scores are refreshed below, or the boards would go on showing goals
    // instead of shots.
    inPenaltyShots = true;
    ui->Notice->setText(QStringLiteral("Penalty Shots"));
    setButtonsEnabled(false);
    ui->GoalA->setEnabled(true);
    ui->GoalB->setEnabled(true);
    updateScoreA();
    updateScoreB();
    return true;
}

// Turns the tally into one real goal for the side that leads: 3 to 2 adds a single goal for the
// home team. A level tally decides nothing.
bool Controlpanel::decidePenaltyShots()
{
    if (!game || shotGoalsA == shotGoalsB)
        return false;
    if (mainWindow)
        mainWindow->addGoal(3, getGameTime(), shotGoalsB > shotGoalsA);
    // If the host entered no goal the teams are still level, so the shoot-out stays open with its
    // tally and can be decided later.
    if (!game || !goalCountsDiffer())
        return false;
    inPenaltyShots = false;
    // The boards show the goals again, not the shot counts.
    updateScoreA();
    return true;
}

bool Controlpanel::penaltyShotsDecided()
{
    // The deciding goal deleted again: the shoot-out stands with its tally.
    if (!inPenaltyShots && game && !goalCountsDiffer())
        checkPenaltyShots();
    return !inPenaltyShots || decidePenaltyShots();
}

// Can be called at any time: it returns false while play goes on or a shoot-out is undecided, and
// for an ended game it only shows the end again.
bool Controlpanel::checkGameEnd(bool resetTimers)
{
    if (!game)
        return false;
    if (game->ended) {
        showGameEnd();
        return true;
    }
    if (!isPlayOver())
        return false;
    if (inPenaltyShots && !decidePenaltyShots())
        return false;
    endGame(getGameTime(), resetTimers);
    return true;
}

void Controlpanel::endGame(const float& endTime, bool resetTimers)
{
    if (!game)
        return;
    const float end = endTime;
    showGameEnd();
    // The penalties are cleared after showGameEnd has stopped the clock and the tabs, and only
    // once the last regulation period has been reached.
    if (resetTimers && currentPeriod >= settings->periods) {
        penaltyTimersA->reset(end);
        penaltyTimersB->reset(end);
    }
}

// Brings the panel to rest and may run more than once, since each part first checks whether there
// is something left to stop.
void Controlpanel::showGameEnd()
{
    setButtonsEnabled(false);
    ui->Notice->setText(QStringLiteral("End of the game"));
    // Nothing runs on after the end: not the clock (nobody could stop it),
    // not a break (it would start another period), not a time-out.
    if (clock && clock->running) {
        // Stopped directly and not through toggleTimers, which would switch TimeOut and SoundHorn
        // on again.
        clock->stop();
        penaltyTimersA->stopAll();
        penaltyTimersB->stopAll();
        ui->StartStop->setText(QStringLiteral("Start Time"));
    }
    if (countDown && (countDown->running || inTimeOut)) {
        countDown->reset();
        inTimeOut = false;
        ui->TimeOut->setText(QStringLiteral("Time Out"));
        ui->ExtraTimer->setVisible(false);
    }
    updateClock();
}
