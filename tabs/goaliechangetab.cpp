/*
 * Adds, edits and deletes one team's goalie changes through a shared dialog, the game file and a
 * table. In each of the three, the file is written before the table is touched, so an exception
 * from the handler skips the remaining steps. The selected row doubles as the index into the
 * team's list, which means that table and list must keep the same order. The slots run inside
 * SlotGuard with the tab's error box.
 */
#include "goaliechangetab.h"

#include "exceptions.h"
#include "gamehandler.h"
#include "goaliechange.h"
#include "goaliechangeinfo.h"
#include "goaliechangetablewidget.h"
#include "logger.h"
#include "preferences.h"
#include "slotguard.h"
#include "team.h"

#include <QPushButton>

#include <memory>

GoalieChangeTab::GoalieChangeTab(Settings* settings, Team* team, GameHandler* handler, Preferences* preferences,
                                 GameTimeSource* controlpanel)
    : Tab(team, handler, false, false)
{
    table = new GoalieChangeTableWidget(team);
    placeTable(table);
    // Two slots share this name. The empty qOverload picks the one without a time, which passes -1
    // on.
    connect(addButton, &QPushButton::clicked, this, qOverload<>(&GoalieChangeTab::addGoalieChange));
    connect(editButton, &QPushButton::clicked, this, &GoalieChangeTab::editGoalieChange);
    connect(deleteButton, &QPushButton::clicked, this, &GoalieChangeTab::deleteGoalieChange);
    goalieChangeInfo = new GoalieChangeInfo(settings, team, preferences, nullptr);
    this->controlpanel = controlpanel;
    this->preferences = preferences;
}

GoalieChangeTab::~GoalieChangeTab()
{
    delete goalieChangeInfo;
    delete table;
}

bool GoalieChangeTab::showRow(int index)
{
    return table->showRow(index);
}

bool GoalieChangeTab::confirmDelete(GoalieChange* change)
{
    return confirm(QStringLiteral("Are you sure, you want to delete the goalie change at ")
                   + GoalieChangeTableWidget::timeText(change->time) + QStringLiteral("?"));
}

void GoalieChangeTab::setFontSize(const float& size)
{
    table->setFontSize(size);
    goalieChangeInfo->setFontSize(size);
    Tab::setFontSize(size);
}

// The time handed in is not used directly: presetTime weighs it against the scoreboard preference
// and the control panel. A result of 0 or more, 0 included, opens the dialog with that time and
// the lock flag; a negative one opens it without either.
void GoalieChangeTab::addGoalieChange(float time)
{
    SlotGuard::run(&errorBox, [&] {
        bool lock = false;
        const float preset = presetTime(time, preferences && preferences->scoreboard, controlpanel, lock);
        if (preset >= 0)
            goalieChangeInfo->newGoalieChange(preset, lock);
        else
            goalieChangeInfo->newGoalieChange();
        if (goalieChangeInfo->exec() == 0 || !goalieChangeInfo->goalieChange)
            return;
        // Ours until the game file has taken it.
        std::unique_ptr<GoalieChange> change(goalieChangeInfo->goalieChange);
        // The dialog must let go of the pointer here, since the unique_ptr now frees the change if
        // the file refuses it.
        goalieChangeInfo->goalieChange = nullptr;
        handler->addGoalieChange(change.get(), teamCode);
        table->addGoalieChange(change.release());
        Logger::instance()->log(team->name + QStringLiteral(" has changed goalies!"), QStringLiteral("Goalie Change"));
    });
}

void GoalieChangeTab::addGoalieChange()
{
    addGoalieChange(-1);
}

void GoalieChangeTab::editGoalieChange()
{
    SlotGuard::run(&errorBox, [&] {
        if (selectedRow < 0 || selectedRow >= team->goalieChanges.size())
            return;
        GoalieChange* change = team->goalieChanges.at(selectedRow);
        // Copied before the dialog opens, because the dialog works on the listed object itself. If
        // the file refuses the edit, the three fields below are put back; a further editable field
        // would have to join them.
        const GoalieChange before(*change);
        goalieChangeInfo->editGoalieChange(change);
        if (goalieChangeInfo->exec() == 0)
            return;
        try {
            handler->editGoalieChange(change, teamCode);
        } catch (const Exceptions&) {
            change->time = before.time;
            change->goalieIn = before.goalieIn;
            change->goalieOut = before.goalieOut;
            throw;
        }
        table->fillRow(selectedRow);
        Logger::instance()->log(QStringLiteral("A goalie change of") + team->name + QStringLiteral(" has been updated!"),
                                QStringLiteral("Goalie Change"));
    });
}

void GoalieChangeTab::deleteGoalieChange()
{
    SlotGuard::run(&errorBox, [&] {
        if (selectedRow < 0 || selectedRow >= team->goalieChanges.size())
            return;
        GoalieChange* change = team->goalieChanges.at(selectedRow);
        if (!confirmDelete(change))
            return;
        // The row goes last, as selectedRow must still point at it. Deleting row 3 moves the
        // selection to row 2; deleting row 0 gives -1, which the range checks in edit and delete
        // turn away.
        handler->deleteGoalieChange(change, teamCode);
        team->removeGoalieChange(change);
        table->deleteRow(selectedRow);
        selectedRow -= 1;
        selectRow(selectedRow, 0);
        Logger::instance()->log(QStringLiteral("A goalie change of ") + team->name + QStringLiteral(" has been deleted!"),
                                QStringLiteral("Goalie Change"));
    });
}

void GoalieChangeTab::selectRow(int row, int)
{
    selectEventRow(row, team->goalieChanges.size());
}
