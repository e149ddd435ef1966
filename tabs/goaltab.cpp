/*
 * Adds, edits and deletes one team's goals through a shared dialog, the game file and a table. The
 * file is written first, so an exception from the handler keeps the table from showing something
 * that was not stored. The selected row serves as the index into the team's list, so both must
 * stay in the same order. After a goal is added, deleted or newly shown, updateScore goes out.
 */
#include "goaltab.h"

#include "exceptions.h"
#include "gamehandler.h"
#include "goal.h"
#include "goalinfo.h"
#include "goaltablewidget.h"
#include "logger.h"
#include "nrtablewidget.h"
#include "slotguard.h"
#include "team.h"

#include <QPushButton>

#include <memory>

GoalTab::GoalTab(Settings* settings, Team* team, GameHandler* handler, Preferences* preferences, Game* game)
    : Tab(team, handler, false, false)
{
    table = new GoalTableWidget(team);
    placeTable(table);
    connect(addButton, &QPushButton::clicked, this, qOverload<>(&GoalTab::addGoal));
    connect(editButton, &QPushButton::clicked, this, &GoalTab::editGoal);
    connect(deleteButton, &QPushButton::clicked, this, &GoalTab::deleteGoal);
    goalInfo = new GoalInfo(settings, team, preferences, game, nullptr);
}

GoalTab::~GoalTab()
{
    delete goalInfo;
    delete table;
}

// The signal depends on the table's answer, so an index that it doesn't show leaves the score
// alone.
void GoalTab::showRow(int index)
{
    if (table->showRow(index))
        emit updateScore();
}

bool GoalTab::confirmDelete(Goal* goal)
{
    return confirm(QStringLiteral("Are you sure, you want to delete the goal scored at ")
                   + GoalTableWidget::timeText(goal->time) + QStringLiteral("?"));
}

// The height is fitted after the fill because it depends on the rows that the team has just put
// into the table.
void GoalTab::loadHelpTable()
{
    goalInfo->helpTable->fill(goalInfo->team);
    goalInfo->fitHeight();
}

void GoalTab::setFontSize(const float& size)
{
    table->setFontSize(size);
    goalInfo->setFontSize(size);
    Tab::setFontSize(size);
}

// Zero is a valid time and goes to the dialog as a preset; a negative time, such as the -1 of the
// shorter overloads, means that none is given.
void GoalTab::addGoal(int situation, float time)
{
    SlotGuard::run(&errorBox, [&] {
        if (time >= 0)
            goalInfo->newGoal(situation, time);
        else
            goalInfo->newGoal();
        if (goalInfo->exec() == 0 || !goalInfo->goal)
            return;
        // Ours until the game file has taken it.
        std::unique_ptr<Goal> goal(goalInfo->goal);
        // Cleared so that the dialog doesn't keep a pointer to a goal that the unique_ptr frees
        // when the file refuses it.
        goalInfo->goal = nullptr;
        handler->addGoal(goal.get(), teamCode);
        table->addGoal(goal.release());
        Logger::instance()->log(team->name + QStringLiteral(" has scored a goal!"), QStringLiteral("Goal"));
        emit updateScore();
    });
}

void GoalTab::addGoal(int situation)
{
    addGoal(situation, -1);
}

void GoalTab::addGoal()
{
    addGoal(0, -1);
}

void GoalTab::editGoal()
{
    SlotGuard::run(&errorBox, [&] {
        if (selectedRow < 0 || selectedRow >= team->goals.size())
            return;
        Goal* goal = team->goals.at(selectedRow);
        // The dialog changes the listed goal in place, so its old values are saved first. After a
        // refusal the five fields are written back one by one and the exception goes on to
        // SlotGuard; a new editable field needs a line there too.
        const Goal before(*goal);
        goalInfo->editGoal(goal);
        if (goalInfo->exec() == 0)
            return;
        try {
            handler->editGoal(goal, teamCode);
        } catch (const Exceptions&) {
            goal->situation = before.situation;
            goal->time = before.time;
            goal->scorer = before.scorer;
            goal->assist = before.assist;
            goal->secondAssist = before.secondAssist;
            throw;
        }
        table->fillRow(selectedRow);
        Logger::instance()->log(QStringLiteral("A goal of ") + team->name + QStringLiteral(" has been updated!"),
                                QStringLiteral("Goal"));
    });
}

void GoalTab::deleteGoal()
{
    SlotGuard::run(&errorBox, [&] {
        if (selectedRow < 0 || selectedRow >= team->goals.size())
            return;
        Goal* goal = team->goals.at(selectedRow);
        if (!confirmDelete(goal))
            return;
        // File, team list and table follow in this order, so a refusal here leaves the goal in all
        // three. The signal waits until the end, when the list no longer holds the goal.
        handler->deleteGoal(goal, teamCode);
        team->removeGoal(goal);
        table->deleteRow(selectedRow);
        selectedRow -= 1;
        selectRow(selectedRow, 0);
        Logger::instance()->log(QStringLiteral("A goal of ") + team->name + QStringLiteral(" has been deleted!"),
                                QStringLiteral("Goal"));
        emit updateScore();
    });
}

void GoalTab::selectRow(int row, int)
{
    selectEventRow(row, team->goals.size());
}
