/*
 * Builds the tabs of the main window for the current game, wires them together, fills them from
 * the game's lists and decides which of them may be edited. createTabs does this in order: old
 * tabs out, new ones made, placed and connected, then loaded, then applyPreferences. Tabs are kept
 * in three vectors, one for the game and one per team, and are found by index, so vector order and
 * index constants must agree. Signals from the tabs meet in the signatures tab, the score slots
 * and the control panel's penalty timers. The later methods forward goals, penalties and scores to
 * the right team's tab.
 */
#include "tavlon.h"
#include "ui_tavlon.h"

#include "controlpanel.h"
#include "game.h"
#include "gameofficialtab.h"
#include "gameofficialtablewidget.h"
#include "goaliechangetab.h"
#include "goaltab.h"
#include "infotab.h"
#include "logger.h"
#include "penalty.h"
#include "penaltytab.h"
#include "penaltytablewidget.h"
#include "penaltytimertab.h"
#include "playertab.h"
#include "player.h"
#include "playertablewidget.h"
#include "preferences.h"
#include "refereetab.h"
#include "referee.h"
#include "refereetablewidget.h"
#include "signature.h"
#include "signaturestab.h"
#include "team.h"
#include "teamofficialtab.h"
#include "teammember.h"
#include "teamofficialtablewidget.h"
#include "official.h"
#include "timeouttab.h"

#include <QTabWidget>

namespace {

void log(const QString& message, const QString& code)
{
    Logger::instance()->log(message, code);
}

// Pairs tabs with pages by position and stops at the shorter of the two; a null entry leaves its
// page without a layout. QWidget refuses a second layout while one is installed, so pages must be
// free of old tabs before this runs.
void placeTabs(QTabWidget* widget, const QVector<Tab*>& tabs)
{
    for (int i = 0; i < tabs.size() && i < widget->count(); ++i)
        if (tabs[i])
            widget->widget(i)->setLayout(tabs[i]);
}

// The cast is unchecked: T must be the class that was stored at that index. An index past the end,
// as with an empty vector, gives nullptr, which the slots further down rely on when no tabs exist.
template <class T>
T* tabAt(const QVector<Tab*>& tabs, int index)
{
    return index < tabs.size() ? static_cast<T*>(tabs[index]) : nullptr;
}

} // namespace

void Tavlon::createTabs()
{
    deleteTabs();

    // The order here is the contract with the tab index constants and with the pages of the tab
    // widget. Inserting or moving an entry means changing both, or tabAt casts to the wrong class.
    gameTabs = {new InfoTab(game, settingsHandler, settings), new SignaturesTab(game), new GameOfficialTab(game),
                new RefereeTab(game)};
    for (bool visiting : {false, true}) {
        Team* team = visiting ? teamB : teamA;
        // A reference, so the assignment below fills the member vector itself.
        QVector<Tab*>& tabs = visiting ? teamTabsB : teamTabsA;
        tabs = {new PlayerTab(game, team),
                new TeamOfficialTab(game, team),
                new GoalTab(settings, team, gameHandler, preferences, game),
                new PenaltyTab(settings, team, settingsHandler, gameHandler, preferences),
                new GoalieChangeTab(settings, team, gameHandler, preferences, controlpanel),
                new TimeOutTab(settings, team, gameHandler, preferences, controlpanel)};
    }

    placeTabs(ui->tab, gameTabs);
    placeTabs(ui->tabA, teamTabsA);
    placeTabs(ui->tabB, teamTabsB);

    auto* signatures = tabAt<SignaturesTab>(gameTabs, SignaturesTabIndex);
    auto* referees = tabAt<RefereeTab>(gameTabs, RefereesTabIndex);
    connect(referees, &RefereeTab::refAdded, signatures, &SignaturesTab::addReferee);
    connect(referees, &RefereeTab::refDeleted, signatures, &SignaturesTab::removeReferee);
    connect(referees, &RefereeTab::supAdded, signatures, &SignaturesTab::addSupervisor);
    connect(referees, &RefereeTab::supDeleted, signatures, &SignaturesTab::removeSupervisor);
    connect(referees, &RefereeTab::update, signatures, &SignaturesTab::update);
    connect(tabAt<GameOfficialTab>(gameTabs, GameOfficialsTabIndex), &GameOfficialTab::update, signatures,
            &SignaturesTab::update);
    // Qt runs slots in the order they were connected, so the buttons are set before isSheetFinal
    // runs.
    connect(signatures, &SignaturesTab::sheetSigned, this, &Tavlon::setTabButtons);
    connect(signatures, &SignaturesTab::sheetSigned, this, &Tavlon::isSheetFinal);
    for (const QVector<Tab*>* tabs : {&teamTabsA, &teamTabsB})
        connect(tabAt<TeamOfficialTab>(*tabs, TeamOfficialsTabIndex), &TeamOfficialTab::update, signatures,
                &SignaturesTab::update);
    // Each team's officials reach only the player tab of the same team, while the signatures tab
    // above listens to both teams.
    for (const QVector<Tab*>* tabs : {&teamTabsA, &teamTabsB})
        connect(tabAt<TeamOfficialTab>(*tabs, TeamOfficialsTabIndex), &TeamOfficialTab::update,
                tabAt<PlayerTab>(*tabs, PlayersTabIndex), &PlayerTab::updateSignButton);
    for (const QVector<Tab*>* tabs : {&teamTabsA, &teamTabsB})
        connect(tabAt<TeamOfficialTab>(*tabs, TeamOfficialsTabIndex), qOverload<int>(&TeamOfficialTab::sign),
                signatures, qOverload<int>(&SignaturesTab::addSignature));
    for (const QVector<Tab*>* tabs : {&teamTabsA, &teamTabsB})
        connect(tabAt<PlayerTab>(*tabs, PlayersTabIndex), qOverload<int>(&PlayerTab::sign), signatures,
                qOverload<int>(&SignaturesTab::addSignature));
    // The score slots take no side argument, so each goal tab is wired to the slot of its own
    // team.
    connect(tabAt<GoalTab>(teamTabsA, GoalsTabIndex), &GoalTab::updateScore, this, &Tavlon::updateScoreA);
    connect(tabAt<GoalTab>(teamTabsB, GoalsTabIndex), &GoalTab::updateScore, this, &Tavlon::updateScoreB);
    if (controlpanel) {
        // The timers and the window outlive the tabs: one connection for all games.
        connect(controlpanel->penaltyTimersA, &PenaltyTimerTab::updatePenalty, this, &Tavlon::updatePenaltyA,
                Qt::UniqueConnection);
        connect(controlpanel->penaltyTimersB, &PenaltyTimerTab::updatePenalty, this, &Tavlon::updatePenaltyB,
                Qt::UniqueConnection);
        // No unique connection is needed here: the sending tabs are new on each call, and Qt drops
        // a connection when its sender is destroyed.
        for (bool visiting : {false, true}) {
            auto* penalties = tabAt<PenaltyTab>(visiting ? teamTabsB : teamTabsA, PenaltiesTabIndex);
            PenaltyTimerTab* timers = visiting ? controlpanel->penaltyTimersB : controlpanel->penaltyTimersA;
            connect(penalties, &PenaltyTab::newPenalty, timers, &PenaltyTimerTab::createTimer);
            connect(penalties, &PenaltyTab::penaltyEdited, timers, &PenaltyTimerTab::updateTimer);
            connect(penalties, &PenaltyTab::penaltyDeleted, timers, &PenaltyTimerTab::deleteTimer);
        }
    }

    // Loading comes after the connections, so a signal raised while the tabs are being filled
    // already has its receivers.
    loadTabs();
    applyPreferences();
}

void Tavlon::loadTabs()
{
    auto* officials = tabAt<GameOfficialTab>(gameTabs, GameOfficialsTabIndex);
    for (Official* official : game->officials)
        officials->table->addRow(official);
    auto* referees = tabAt<RefereeTab>(gameTabs, RefereesTabIndex);
    for (Referee* referee : game->allReferees)
        referees->table->addRow(referee);
    log(QStringLiteral("Game information window initialised!"), QStringLiteral("GUI"));
    loadTeamTabs(false);
    loadTeamTabs(true);
    log(QStringLiteral("Team information window initialised!"), QStringLiteral("GUI"));
}

void Tavlon::loadTeamTabs(bool visiting)
{
    Team* team = visiting ? teamB : teamA;
    const QVector<Tab*>& tabs = visiting ? teamTabsB : teamTabsA;

    auto* players = tabAt<PlayerTab>(tabs, PlayersTabIndex);
    for (Player* player : team->players)
        players->table->addRow(player);
    auto* officials = tabAt<TeamOfficialTab>(tabs, TeamOfficialsTabIndex);
    for (TeamMember* official : team->officials)
        officials->table->addRow(official);

    auto* goals = tabAt<GoalTab>(tabs, GoalsTabIndex);
    for (int i = 0; i < team->goals.size(); ++i)
        goals->showRow(i);

    auto* penalties = tabAt<PenaltyTab>(tabs, PenaltiesTabIndex);
    // The index moves on only when a row is shown. With penalties P, L, Q where L is local, P is
    // shown as row 0, L is taken out at index 1, and Q slides to index 1 and is shown as row 1.
    // Incrementing after a removal would skip Q.
    for (int i = 0; i < team->penalties.size();) {
        Penalty* penalty = team->penalties[i];
        if (penalty->noSync) {
            // Local only: the timers may take it; it leaves the list.
            penalties->takeLocalPenalty(i);
        } else {
            penalties->showRow(i, penalty);
            ++i;
        }
    }
    // A Match Penalty recorded while the scoreboard was off gets its companion.
    penalties->handOverPenalties(!game->ended);

    auto* changes = tabAt<GoalieChangeTab>(tabs, GoalieChangesTabIndex);
    for (int i = 0; i < team->goalieChanges.size(); ++i)
        changes->showRow(i);

    auto* timeOuts = tabAt<TimeOutTab>(tabs, TimeOutsTabIndex);
    for (int i = 0; i < team->timeOuts.size(); ++i)
        timeOuts->showRow(i);

    // Scores are counted from the teams' goal lists, not from the tables, so refreshing both after
    // loading just one team is already correct.
    updateScoreA();
    updateScoreB();
}

// Passes a stricter condition than loading does: the game must exist, be running and have no stop
// row written. The tabs are still called when it is false.
void Tavlon::handOverPenalties()
{
    for (bool visiting : {false, true})
        if (auto* penalties = tabAt<PenaltyTab>(visiting ? teamTabsB : teamTabsA, PenaltiesTabIndex))
            penalties->handOverPenalties(game && game->started && !game->ended && !stopRowWritten);
}

// The score is the length of the goal list, so it cannot differ from the recorded goals: three
// entries show "3". Before the game starts a dash is shown instead of 0.
void Tavlon::updateScoreA()
{
    if (!game)
        return;
    ui->scoreA->setText(game->started ? QString::number(teamA->goals.size()) : QStringLiteral("-"));
    if (controlpanel)
        controlpanel->updateScoreA();
}

void Tavlon::updateScoreB()
{
    if (!game)
        return;
    ui->scoreB->setText(game->started ? QString::number(teamB->goals.size()) : QStringLiteral("-"));
    if (controlpanel)
        controlpanel->updateScoreB();
}

// Does nothing when no game is open or the team has no goal tab; visiting selects team B.
void Tavlon::addGoal(int situation, float time, bool visiting)
{
    if (!game)
        return;
    if (auto* tab = tabAt<GoalTab>(visiting ? teamTabsB : teamTabsA, GoalsTabIndex))
        tab->addGoal(situation, time);
}

void Tavlon::addPenalty(float time, bool visiting)
{
    if (!game)
        return;
    if (auto* tab = tabAt<PenaltyTab>(visiting ? teamTabsB : teamTabsA, PenaltiesTabIndex))
        tab->addPenalty(time);
}

// The timers that call this outlive the tabs, hence the null test.
void Tavlon::updatePenaltyA(Penalty* penalty)
{
    if (auto* tab = tabAt<PenaltyTab>(teamTabsA, PenaltiesTabIndex))
        tab->table->updatePenalty(penalty);
}

void Tavlon::updatePenaltyB(Penalty* penalty)
{
    if (auto* tab = tabAt<PenaltyTab>(teamTabsB, PenaltiesTabIndex))
        tab->table->updatePenalty(penalty);
}

// The first referee's signature is always required. With exactly two referees the second must sign
// as well, so one signature out of two is not final, while a lone referee's is.
bool Tavlon::isFinal() const
{
    if (!game || !game->isSigned(Signature::FirstReferee))
        return false;
    return game->referees.size() != 2 || game->isSigned(Signature::SecondReferee);
}

// Needs an open game: isFinal accepts none, but the lines after it read the game directly.
void Tavlon::applyTabRules()
{
    const bool final = isFinal();
    const bool started = game->started;
    const bool ended = game->ended;
    // Unlocking opens the signatures, game officials and referees at any stage, but never the
    // rosters: those close at the start, when the sheet is final, or when that team's own coach
    // has signed.
    const bool locked = interfaceLocked;
    auto set = [](Tab* tab, bool editable) {
        if (tab)
            tab->setEditable(editable);
    };
    set(teamTabsA.value(PlayersTabIndex), !final && !started && !game->isSigned(Signature::CoachA));
    set(teamTabsB.value(PlayersTabIndex), !final && !started && !game->isSigned(Signature::CoachB));
    set(teamTabsA.value(TeamOfficialsTabIndex), !final && !started && !game->isSigned(Signature::CoachA));
    set(teamTabsB.value(TeamOfficialsTabIndex), !final && !started && !game->isSigned(Signature::CoachB));
    // Events can be entered only once the game has started. After that a final sheet closes them
    // only while the interface is locked.
    const bool events = started && (!locked || !final);
    for (int index : {GoalsTabIndex, PenaltiesTabIndex, GoalieChangesTabIndex, TimeOutsTabIndex}) {
        set(teamTabsA.value(index), events);
        set(teamTabsB.value(index), events);
    }
    set(gameTabs.value(InfoTabIndex), false);
    set(gameTabs.value(SignaturesTabIndex), !locked || (!game->allSigned() && (!started || ended)));
    set(gameTabs.value(GameOfficialsTabIndex), !(started && locked));
    set(gameTabs.value(RefereesTabIndex), !(started && locked));
}
