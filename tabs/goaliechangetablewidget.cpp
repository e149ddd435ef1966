/*
 * Shows a team's goalie changes as rows of time, goalie in and goalie out. The base class works on
 * the team's own list, and writeRow turns one change into its three cells.
 */
#include "goaliechangetablewidget.h"

#include "goaliechange.h"
#include "player.h"
#include "team.h"

namespace {
// A change may lack either goalie; that side shows "-" instead of a name and number.
QString goalieText(const Player* goalie)
{
    if (!goalie)
        return QStringLiteral("-");
    return goalie->lastName + QLatin1Char(' ') + goalie->firstName + QStringLiteral(" (")
           + QString::number(goalie->number) + QLatin1Char(')');
}
}

GoalieChangeTableWidget::GoalieChangeTableWidget(Team* team)
    : EventTableWidget<GoalieChange>(&team->goalieChanges, {{"Time", 50}, {"In", 175}, {"Out", 175}})
{
}

void GoalieChangeTableWidget::addGoalieChange(GoalieChange* change)
{
    addRecord(change);
}

void GoalieChangeTableWidget::writeRow(int row, const GoalieChange* change)
{
    setText(row, 0, timeText(change->time), Centred);
    setText(row, 1, goalieText(change->goalieIn), Centred);
    setText(row, 2, goalieText(change->goalieOut), Centred);
}
