/*
 * Adds and deletes the time-outs of one team, writing the game file before the lists in memory
 * change. Both actions end in selectRow, which decides from the editable state, the selected row
 * and the number of time-outs which buttons are on. A new time-out starts in a dialog that may be
 * preset with a time, and a deletion has to be confirmed.
 */
#include "timeouttab.h"

#include "gamehandler.h"
#include "logger.h"
#include "preferences.h"
#include "settings.h"
#include "slotguard.h"
#include "team.h"
#include "timeout.h"
#include "timeoutinfo.h"
#include "timeouttablewidget.h"

#include <QPushButton>

#include <memory>

TimeOutTab::TimeOutTab(Settings* settings, Team* team, GameHandler* handler, Preferences* preferences,
                       GameTimeSource* controlpanel)
    : Tab(team, handler, false, false)
{
    this->settings = settings;
    table = new TimeOutTableWidget(team);
    placeTable(table);
    editButton->hide();
    connect(addButton, &QPushButton::clicked, this, qOverload<>(&TimeOutTab::addTimeOut));
    connect(deleteButton, &QPushButton::clicked, this, &TimeOutTab::deleteTimeOut);
    editButton->setEnabled(false);
    timeOutInfo = new TimeOutInfo(settings, team, preferences, nullptr);
    this->controlpanel = controlpanel;
    this->preferences = preferences;
}

TimeOutTab::~TimeOutTab()
{
    delete timeOutInfo;
    delete table;
}

bool TimeOutTab::showRow(int index)
{
    return table->showRow(index);
}

void TimeOutTab::setEditable(bool editable)
{
    // Set before selectRow, which reads it. selectRow then turns Add off again when the team has
    // used up its time-outs.
    this->editable = editable;
    addButton->setEnabled(editable);
    if (editable)
        selectRow(selectedRow, 0);
    else
        deleteButton->setEnabled(false);
}

bool TimeOutTab::confirmDelete(TimeOut* timeOut)
{
    return confirm(QStringLiteral("Are you sure, you want to delete the time-out at ")
                   + TimeOutTableWidget::timeText(timeOut->time) + QStringLiteral("?"));
}

void TimeOutTab::setFontSize(const float& size)
{
    table->setFontSize(size);
    timeOutInfo->setFontSize(size);
    Tab::setFontSize(size);
}

void TimeOutTab::addTimeOut(float time)
{
    SlotGuard::run(&errorBox, [&] {
        bool lock = false;
        const float preset = presetTime(time, preferences && preferences->scoreboard, controlpanel, lock);
        // 0 is a valid time, so only a negative value opens the dialog without a preset.
        if (preset >= 0)
            timeOutInfo->newTimeOut(preset, lock);
        else
            timeOutInfo->newTimeOut();
        if (timeOutInfo->exec() == 0 || !timeOutInfo->timeOut)
            return;
        // Ours until the game file has taken it.
        std::unique_ptr<TimeOut> timeOut(timeOutInfo->timeOut);
        // The unique_ptr owns the time-out now, so the dialog lets go of it.
        timeOutInfo->timeOut = nullptr;
        // If this throws, the unique_ptr frees the time-out and the table never sees it; release()
        // comes only after the file has it.
        handler->addTimeOut(timeOut.get(), teamCode);
        table->addTimeOut(timeOut.release());
        Logger::instance()->log(team->name + QStringLiteral(" has called a time-out!"), QStringLiteral("Time-Out"));
        // The selection stays, but the count may have reached the limit, so the buttons are set
        // again.
        selectRow(selectedRow, 0);
    });
}

void TimeOutTab::addTimeOut()
{
    // A negative time stands for no given time; presetTime may replace it with the control
    // panel's.
    addTimeOut(-1);
}

void TimeOutTab::deleteTimeOut()
{
    SlotGuard::run(&errorBox, [&] {
        if (selectedRow < 0 || selectedRow >= team->timeOuts.size())
            return;
        TimeOut* timeOut = team->timeOuts.at(selectedRow);
        if (!confirmDelete(timeOut))
            return;
        // The file goes first: if it throws, the team and the table still hold the time-out.
        handler->deleteTimeOut(timeOut, teamCode);
        team->removeTimeOut(timeOut);
        table->deleteRow(selectedRow);
        // Lowered here because selectRow does not store an invalid row. Deleting row 2 selects row
        // 1; deleting row 0 gives -1, which leaves Delete off until a row is chosen.
        selectedRow -= 1;
        selectRow(selectedRow, 0);
        Logger::instance()->log(QStringLiteral("A time-out of ") + team->name + QStringLiteral(" has been deleted!"),
                                QStringLiteral("Time-Out"));
    });
}

// An invalid row turns Delete off but keeps selectedRow, as does any row while the tab is not
// editable.
void TimeOutTab::selectRow(int row, int)
{
    const bool valid = editable && row >= 0 && row < team->timeOuts.size();
    if (valid)
        selectedRow = row;
    deleteButton->setEnabled(valid);
    // With a limit of 1 and one time-out in the list, 1 < 1 is false and Add goes off; a deletion
    // turns it on again.
    if (editable)
        addButton->setEnabled(team->timeOuts.size() < settings->timeOuts);
}
