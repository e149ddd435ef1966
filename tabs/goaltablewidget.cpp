/*
 * Shows a team's goals as rows of situation, time, scorer, two assists and a description. The base
 * class works on the team's own list, and writeRow fills the six cells of one goal.
 */
#include "goaltablewidget.h"

#include "goal.h"
#include "player.h"
#include "team.h"

namespace {
// A goal without an assist has a null player there, which gives a blank cell.
QString numberOf(const Player* player)
{
    return player ? QString::number(player->number) : QString();
}
}

GoalTableWidget::GoalTableWidget(Team* team)
    : EventTableWidget<Goal>(&team->goals, {{"Sit", 40}, {"Time", 50}, {"G", 30}, {"A", 30}, {"A", 30}, {"", 420}})
{
}

void GoalTableWidget::addGoal(Goal* goal)
{
    addRecord(goal);
}

void GoalTableWidget::writeRow(int row, const Goal* goal)
{
    setText(row, 0, goal->situation, Centred);
    setText(row, 1, timeText(goal->time), Centred);
    setText(row, 2, numberOf(goal->scorer), Centred);
    setText(row, 3, numberOf(goal->assist), Centred);
    setText(row, 4, numberOf(goal->secondAssist), Centred);
    setText(row, 5, goal->toString(), Left);
}
