/*
 * Offers each team's goalies in a combo box and turns the two choices into goalie changes at time
 * 0. The constructor fills the boxes from goalieNumbers, and checkSelection later maps an entry
 * back to a player by its position in the same map. The map must therefore not change while the
 * dialog is open. A refused choice throws, and SlotGuard shows it through errorBox.
 */
#include "startinggoalies.h"

#include "ui_startinggoalies.h"

#include "goaliechange.h"
#include "goaliechangeexception.h"
#include "slotguard.h"
#include "team.h"
#include "teamexception.h"

#include <memory>

namespace {
// Runs in the initialiser list, so a missing team throws before the form is built and before
// goalieNumbers is read.
Team* checked(Team* team)
{
    if (!team)
        throw TeamException(QStringLiteral("One of the given teams doesn't exist!"), 0);
    return team;
}
}

StartingGoalies::StartingGoalies(Team* homeTeam, Team* visitingTeam, QWidget* parent)
    : QDialog(parent),
      homeTeam(checked(homeTeam)),
      visitingTeam(checked(visitingTeam))
{
    ui = new Ui_StartingGoalies;
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    fillGoalies(ui->teamA, homeTeam->goalieNumbers);
    fillGoalies(ui->teamB, visitingTeam->goalieNumbers);
    if (parent)
        move(parent->geometry().center() - rect().center());
}

StartingGoalies::~StartingGoalies()
{
    delete ui;
}

void StartingGoalies::fillGoalies(QComboBox* combo, const QMap<int, int>& goalieNumbers)
{
    // The first two entries stay; checkSelection counts on the goalies starting at entry 2.
    while (combo->count() > 2)
        combo->removeItem(combo->count() - 1);
    for (auto it = goalieNumbers.constBegin(); it != goalieNumbers.constEnd(); ++it)
        combo->addItem(QString::number(it.key()));
}

Player* StartingGoalies::checkSelection(Team* team, QComboBox* combo)
{
    const int entry = combo->currentIndex();
    if (entry < 1)
        throw GoalieChangeException(QStringLiteral("You have to select a goalie for ") + team->name
                                        + QStringLiteral("!"),
                                    0);
    if (entry == 1)
        return nullptr;
    // Entries follow the map's ascending keys: with goalies 1 and 30, entry 3 gives index 1, which
    // is number 30.
    const int index = entry - 2;
    if (index >= team->goalieNumbers.size())
        return nullptr;
    return team->getPlayer((team->goalieNumbers.constBegin() + index).value());
}

// Both changes are built before either team gets one, so a refusal leaves
// both teams as they were and a second Ok adds no second change.
void StartingGoalies::submit()
{
    SlotGuard::run(&errorBox, [&] {
        Player* home = checkSelection(homeTeam, ui->teamA);
        Player* visiting = checkSelection(visitingTeam, ui->teamB);
        std::unique_ptr<GoalieChange> homeChange(home ? new GoalieChange(0, home, nullptr) : nullptr);
        std::unique_ptr<GoalieChange> visitingChange(visiting ? new GoalieChange(0, visiting, nullptr) : nullptr);
        // Released only once the team has taken it; if addGoalieChange throws, the pointer still
        // deletes the change.
        if (homeChange) {
            homeTeam->addGoalieChange(homeChange.get());
            homeChange.release();
        }
        if (visitingChange) {
            visitingTeam->addGoalieChange(visitingChange.get());
            visitingChange.release();
        }
        accept();
    });
}
