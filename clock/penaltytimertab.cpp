/*
 * Keeps one team's penalties as timers on two pages, running and waiting, and decides when a
 * waiting one may start. createTimer takes a penalty in, canStart judges it, and startTimer moves
 * it to the running page and records its start. Regular calls of updateTimers end the timers that
 * have run out; finishTimer and removeTimer then go through the waiting page for a successor. The
 * penalties list is read as the running ones in row order followed by the waiting ones, so list
 * and tables must change together.
 */
#include "penaltytimertab.h"

#include "exceptions.h"
#include "gamehandler.h"
#include "logger.h"
#include "penalty.h"
#include "penaltytimer.h"
#include "penatlytimertablewidget.h"
#include "settings.h"
#include "teammember.h"
#include "timer.h"

#include <QGridLayout>

namespace {
const QString timerCode = QStringLiteral("Penalty Timer");

QString nrText(int nr)
{
    return QStringLiteral("Penalty (") + QString::number(nr);
}
}

PenaltyTimerTab::PenaltyTimerTab(int team, QWidget* parent)
    : QTabWidget(parent),
      exemptTypes({Penalty::Misconduct, Penalty::GameMisconduct, Penalty::MatchPenalty}),
      team(team != 0)
{
    setMinimumSize(117, 280);
    setMaximumSize(117, 280);
    addPage(QStringLiteral("Run"), &running);
    addPage(QStringLiteral("Wait"), &waiting);
}

PenaltyTimerTab::~PenaltyTimerTab()
{
    stopAll();
    // Only noSync penalties are owned here. They are deleted last, after the tables whose timers
    // point at them.
    QVector<Penalty*> localOnly;
    for (Penalty* p : qAsConst(penalties))
        if (p->noSync)
            localOnly.append(p);
    while (count() > 0)
        removeTab(0);
    qDeleteAll(pageTables);
    pageTables.clear();
    qDeleteAll(pageLayouts);
    pageLayouts.clear();
    qDeleteAll(localOnly);
}

void PenaltyTimerTab::addPage(const QString& title, QVector<PenaltyTimer*>* timers)
{
    auto* page = new QWidget();
    addTab(page, title);
    auto* layout = new QGridLayout();
    layout->setSpacing(0);
    layout->setContentsMargins(2, 2, 2, 2);
    pageLayouts.append(layout);
    // The table gets the addresses of both lists, so the tab and its table work on the same
    // vectors.
    auto* table = new PenatlyTimerTableWidget(&penalties, timers);
    pageTables.append(table);
    layout->addWidget(table);
    page->setLayout(layout);
}

float PenaltyTimerTab::gameTime() const
{
    // periodStart carries the time before this period; without a clock it is the whole answer.
    return (clock ? clock->getTime() : 0.0f) + float(periodStart);
}

bool PenaltyTimerTab::isExempt(int type) const
{
    return exemptTypes.contains(type);
}

bool PenaltyTimerTab::startsLater(const Penalty* penalty, float t)
{
    // Its own start, or without one the time it was given.
    return t < (penalty->timeIn >= 0 ? penalty->timeIn : penalty->time);
}

bool PenaltyTimerTab::pastInlineThreshold(float t) const
{
    // With 2 periods of 1200 s this turns true at 2280 s. It does not look at the sport; canStart
    // does that itself.
    return settings && t >= float(settings->periods) * settings->periodLength - 120.0f;
}

int PenaltyTimerTab::numberOf(const Penalty* penalty)
{
    return penalty && penalty->player ? penalty->player->number : 0;
}

void PenaltyTimerTab::store(Penalty* penalty)
{
    // Without a handler nothing is written, and a failed write is swallowed so that the timers go
    // on.
    if (!gameHandler)
        return;
    try {
        gameHandler->editPenalty(penalty, team);
    } catch (const Exceptions&) {
    }
}

// More than a test: it may set the timer's remaining time and raise the running limit. A penalty
// that is not exempt must have a free player number and then either a start already reached,
// startNow, or the head of the queue and a free place.
bool PenaltyTimerTab::canStart(PenaltyTimer* timer, Penalty* penalty)
{
    if (!timer || !penalty)
        return false;
    const float t = gameTime();
    const int nr = timer->playerNumber;
    if (startsLater(penalty, t))
        return false;
    if (!isExempt(penalty->type)) {
        if (servingNumbers.contains(nr))
            return false;
        // A recorded start is taken up again past queue and limit, with the time that is left: 120
        // s begun at 300 leave 75 s at 345. A timer already on the waiting page gets this only
        // while it is in awaitingStart, so the others keep their turn.
        if (penalty->timeIn >= 0 && t >= penalty->timeIn
            && (!waiting.contains(timer) || awaitingStart.contains(timer))) {
            timer->setTime(penalty->duration - (t - penalty->timeIn));
            return true;
        }
        if (penalty->startNow)
            return true;
        if (!queue.isEmpty() && !(*queue.first() == *penalty))
            return false;
        // From the threshold on, inline games let two penalties run. The new limit is written to
        // the shared settings as well as to this tab.
        if (settings && settings->sport == Settings::Inline && pastInlineThreshold(t)) {
            runningLimit = 2;
            settings->maxRunningPenalties = 2;
        }
        return runningCount < runningLimit;
    }
    // A misconduct ignores queue and limit but waits while the same number still serves another
    // penalty.
    if (penalty->type == Penalty::Misconduct && servingNumbers.contains(nr))
        return false;
    if (penalty->timeIn >= 0 && t >= penalty->timeIn)
        timer->setTime(penalty->duration - (t - penalty->timeIn));
    return true;
}

void PenaltyTimerTab::createTimer(Penalty* penalty)
{
    // Handed over again (the scoreboard turned on once more): one timer.
    if (!penalty || penalties.contains(penalty))
        return;
    // Penalties that have ended and these two types get no timer. As a noSync one is deleted here,
    // the caller must not use it after the call.
    if (penalty->timeOut >= 0 || penalty->type == Penalty::GameMisconduct || penalty->type == Penalty::MatchPenalty) {
        // A local-only record is handed over to us, even one that needs no
        // timer (a companion that ran out before the game was opened again).
        if (penalty->noSync)
            delete penalty;
        return;
    }
    penalties.append(penalty);
    // One that waits for its own start keeps no place in the queue: it
    // starts then, as one typed in at that time would.
    const bool later = startsLater(penalty, gameTime());
    // It joins the queue before the test, so others ahead of it hold it back; startTimer takes it
    // out again if it starts at once.
    if (!penalty->startNow && !later)
        queue.append(penalty);
    auto* timer = new PenaltyTimer(penalty);
    if (canStart(timer, penalty)) {
        startTimer(timer, penalty, penalties.size() - 1);
        return;
    }
    if (later)
        awaitingStart.append(timer);
    waitTable()->addTimer(timer);
    // canStart may have refused the newcomer for not being at the head before it got as far as
    // raising the limit. Going through the page from the top lets the head raise it and start
    // first.
    if (pastInlineThreshold(gameTime()))
        checkWaitingQueue();
    Logger::instance()->log(nrText(timer->playerNumber) + QStringLiteral(") has been put in the waiting queue!"),
                            timerCode);
}

void PenaltyTimerTab::startTimer(PenaltyTimer* timer, Penalty* penalty, int entry)
{
    if (!timer || !penalty)
        return;
    awaitingStart.removeAll(timer);
    // A startNow penalty takes no place under the limit and has none in the queue.
    if (!penalty->startNow) {
        ++runningCount;
        int own = queue.indexOf(penalty);
        // The same object is looked for first; an equal one is taken only if it is not there.
        if (own < 0) {
            for (int i = 0; i < queue.size() && own < 0; ++i)
                if (*queue.at(i) == *penalty)
                    own = i;
        }
        if (own >= 0)
            queue.remove(own);
    }
    const float t = gameTime();
    if (penalty->timeIn >= 0 && t >= penalty->timeIn) {
        timer->setTime(penalty->duration - (t - penalty->timeIn));
    } else {
        // A first start is recorded, because the remaining time and the end are worked out from
        // timeIn later.
        penalty->timeIn = t;
        store(penalty);
    }
    if (!isExempt(penalty->type))
        servingNumbers.append(timer->playerNumber);
    if (entry >= 0 && entry < penalties.size())
        penalties.remove(entry);
    // The new timer is not in running yet, so its size is the index of the row about to be added.
    // After addTimer it would be one too far.
    penalties.insert(running.size(), penalty);
    runTable()->addTimer(timer);
    // With the clock stopped the timer stands still until startAll.
    if (clockRunning)
        timer->start();
    runTable()->sortRows(0, runTable()->rowCount());
    Logger::instance()->log(nrText(timer->playerNumber) + QStringLiteral(") has been started!"), timerCode);
    emit updatePenalty(penalty);
}

void PenaltyTimerTab::checkWaitingQueue()
{
    int j = 0;
    while (j < waiting.size()) {
        PenaltyTimer* timer = waiting.at(j);
        Penalty* penalty = timer->penalty;
        if (!canStart(timer, penalty)) {
            ++j;
            continue;
        }
        // With 2 running and j = 1 the penalty is at index 3. After the start j stays put, since
        // the next waiting timer has moved up into that row.
        const int entry = running.size() + j;
        waitTable()->removeTimer(j, false);
        Logger::instance()->log(nrText(timer->playerNumber) + QStringLiteral(") has been removed from waiting queue!"),
                                timerCode);
        startTimer(timer, penalty, entry);
    }
}

void PenaltyTimerTab::updateTimers()
{
    const float t = gameTime();
    bool due = false;
    for (int k = 0; k < awaitingStart.size();) {
        Penalty* penalty = awaitingStart.at(k)->penalty;
        if (startsLater(penalty, t)) {
            ++k;
            continue;
        }
        due = true;
        // It stays listed because canStart honours its own start only while it is in
        // awaitingStart. If its number is still being served, the next call tries again.
        if (penalty->timeIn >= 0) {
            ++k;
            continue;
        }
        // Without a start of its own it queues as one given just now.
        awaitingStart.remove(k);
        if (!penalty->startNow)
            queue.append(penalty);
    }
    if (due)
        checkWaitingQueue();
    int row = 0;
    while (row < running.size()) {
        PenaltyTimer* timer = running.at(row);
        // A timer at exactly 0 still counts as running. The end is start plus duration, not the
        // moment of this call: 120 s begun at 300 end at 420 even if noticed at 420.2. The row is
        // not advanced, as another timer may have moved into it.
        if (timer->getTime() < 0) {
            const Penalty* penalty = penalties.at(row);
            finishTimer(row, penalty->timeIn + penalty->duration, false);
        } else {
            runTable()->updateRow(row);
            ++row;
        }
    }
}

void PenaltyTimerTab::finishTimer(int row, float endTime, bool released)
{
    Q_UNUSED(released) // a released timer is always one that counts
    if (row < 0 || row >= running.size() || row >= penalties.size())
        return;
    PenaltyTimer* timer = running.at(row);
    // Flag and number are copied before the row goes, as the timer is not touched after that.
    const bool counted = timer->waiting;
    const int nr = timer->playerNumber;
    Penalty* p = penalties.at(row);
    runTable()->removeTimer(row, true);
    p->timeOut = endTime;
    store(p);
    if (!p->noSync)
        emit updatePenalty(p);
    Logger::instance()->log(nrText(nr) + QStringLiteral(") is finished!"), QStringLiteral("Penalty"));
    if (!isExempt(p->type))
        removePlayerNumber(nr);
    // The entry, the number and the place must all be given up before checkWaitingQueue, which
    // relies on them to find and admit the next penalty.
    penalties.remove(row);
    if (p->noSync)
        delete p;
    if (counted)
        --runningCount;
    checkWaitingQueue();
}

void PenaltyTimerTab::releaseTimer(float time)
{
    // At most one penalty ends per call, the first in row order that fits, and it ends at the
    // given time.
    for (int row = 0; row < running.size(); ++row) {
        const PenaltyTimer* timer = running.at(row);
        // A minor that started after the goal (the dialog stayed open while
        // the clock ran) was not being served when the goal fell.
        if (timer->waitingMinor && timer->penalty->timeIn <= time) {
            finishTimer(row, time, true);
            return;
        }
    }
}

void PenaltyTimerTab::giveBack(float seconds)
{
    // Turns away zero, negative values and NaN alike. Only timers standing still get the seconds
    // added to their remaining time.
    if (!(seconds > 0))
        return;
    for (PenaltyTimer* timer : qAsConst(running))
        if (!timer->running)
            timer->setTime(timer->getTime() + seconds);
}

void PenaltyTimerTab::removeTimer(Penalty* penalty)
{
    // The search runs from the end, so a waiting match is found before a running one, and only one
    // is removed.
    for (int i = penalties.size() - 1; i >= 0; --i) {
        if (*penalties.at(i) == *penalty) {
            removeTimer(i, penalty);
            return;
        }
    }
}

void PenaltyTimerTab::removeTimer(int i, Penalty* penalty)
{
    if (i < 0 || i >= penalties.size())
        return;
    // Indexes past the running rows belong to the waiting page: with 2 running, 3 is waiting row
    // 1. The timer is looked up for awaitingStart before its row disappears.
    if (i >= running.size()) {
        awaitingStart.removeAll(waiting.value(i - running.size()));
        waitTable()->removeTimer(i - running.size(), true);
    } else {
        PenaltyTimer* timer = running.at(i);
        const int nr = timer->playerNumber;
        if (timer->waiting)
            --runningCount;
        runTable()->removeTimer(i, true);
        if (!isExempt(penalty->type))
            removePlayerNumber(nr);
    }
    if (!penalty->startNow) {
        for (int q = 0; q < queue.size(); ++q) {
            if (*queue.at(q) == *penalty) {
                queue.remove(q);
                break;
            }
        }
    }
    Penalty* held = penalties.at(i);
    penalties.remove(i);
    // If the caller passed the held object itself it is left alive, since deleteTimer still
    // deletes it afterwards.
    if (held->noSync && held != penalty)
        delete held;
    // Even a waiting penalty may have blocked others as head of the queue, so this runs in both
    // cases.
    checkWaitingQueue();
}

void PenaltyTimerTab::deleteTimer(Penalty* penalty)
{
    if (!penalty)
        return;
    // The penalty is deleted even if no timer was found for it; callers give it up here.
    removeTimer(penalty);
    delete penalty;
    Logger::instance()->log(QStringLiteral("Penalty timer has been deleted!"), timerCode);
}

void PenaltyTimerTab::updateTimer(Penalty* penalty)
{
    if (!penalty)
        return;
    for (int i = penalties.size() - 1; i >= 0; --i) {
        // removeTimer can shorten the list by more than this loop expects, so the index is checked
        // again.
        if (i >= penalties.size())
            continue;
        if (!(*penalties.at(i) == *penalty))
            continue;
        if (penalty->timeOut >= 0) {
            removeTimer(i, penalty);
            continue;
        }
        const int nr = numberOf(penalty);
        if (i < running.size()) {
            // The number that the running timer blocks follows the edit.
            const int old = running.at(i)->playerNumber;
            const int served = servingNumbers.indexOf(old);
            if (old != nr && served >= 0 && !isExempt(penalties.at(i)->type))
                servingNumbers[served] = nr;
            runTable()->setNr(i, nr);
        } else {
            waitTable()->setNr(i - running.size(), nr);
        }
    }
}

void PenaltyTimerTab::startStop()
{
    if (clockRunning)
        stopAll();
    else
        startAll();
}

void PenaltyTimerTab::startAll()
{
    for (PenaltyTimer* timer : qAsConst(running))
        timer->start();
    // startTimer reads this flag, so penalties that start later run along with the clock.
    clockRunning = true;
}

void PenaltyTimerTab::stopAll()
{
    for (PenaltyTimer* timer : qAsConst(running))
        timer->stop();
    clockRunning = false;
}

// A time of 0 or more ends the held penalties at that moment and stores them; a negative time
// drops the timers without writing an end.
void PenaltyTimerTab::reset(float time)
{
    stopAll();
    const QVector<Penalty*> held = penalties;
    // One whose own time lies past this moment gets no end before its start:
    // it stays as typed and waits for that time again.
    QVector<Penalty*> later;
    if (time >= 0) {
        for (Penalty* p : held) {
            if (startsLater(p, time)) {
                later.append(p);
                continue;
            }
            p->timeOut = time;
            store(p);
            emit updatePenalty(p);
        }
    }
    runTable()->clear();
    waitTable()->clear();
    penalties.clear();
    running.clear();
    waiting.clear();
    servingNumbers.clear();
    awaitingStart.clear();
    queue.clear();
    runningCount = 0;
    // Deleted only once tables and lists are empty, so nothing there still points at them.
    for (Penalty* p : held)
        if (p->noSync && !later.contains(p))
            delete p;
    // createTimer skips penalties it already holds, so this works only after the list has been
    // cleared.
    for (Penalty* p : later)
        createTimer(p);
}

void PenaltyTimerTab::removePlayerNumber(int nr)
{
    const int at = servingNumbers.indexOf(nr);
    if (at >= 0)
        servingNumbers.remove(at);
}

void PenaltyTimerTab::setFontSize(const float& size)
{
    QFont own = font();
    own.setPointSizeF(double(size));
    setFont(own);
    QFont tableFont = runTable()->font();
    // Both tables get the running table's font in the new size.
    tableFont.setPointSizeF(double(size));
    for (PenatlyTimerTableWidget* table : qAsConst(pageTables))
        table->setFont(tableFont);
}
