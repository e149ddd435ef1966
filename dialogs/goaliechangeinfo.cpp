/*
 * Fills the dialog for a new or a recorded goalie change and turns the user's choice into a
 * GoalieChange. The open methods check the team, refill both number combos, and set goalieChange:
 * null means that submit creates a record, anything else that it updates that one. submit checks
 * the fields in turn and accepts the dialog only after the record is stored. The destructor frees
 * just the form, so the record is left to whoever reads goalieChange.
 */
#include "goaliechangeinfo.h"

#include "ui_goaliechangeinfo.h"

#include "goalexception.h"
#include "goaliechange.h"
#include "player.h"
#include "slotguard.h"
#include "team.h"
#include "teamexception.h"

#include <memory>

GoalieChangeInfo::GoalieChangeInfo(Settings* settings, Team* team, Preferences* preferences, QWidget* parent)
    : Info(team, parent, preferences, settings),
      ui(new Ui_GoalieChangeInfo),
      goalieNumbers(team ? &team->goalieNumbers : nullptr)
{
    ui->setupUi(this);
    setUpTimeCombos({ui->per}, {ui->min});
}

GoalieChangeInfo::~GoalieChangeInfo()
{
    delete ui;
}

void GoalieChangeInfo::refillGoalieCombos()
{
    // The list comes from the team's own map through a pointer, so a refill picks up goalies added
    // since the last run.
    fillNrCombo(ui->in, goalieNumbers);
    fillNrCombo(ui->out, goalieNumbers);
}

void GoalieChangeInfo::prepareNew()
{
    if (!team)
        throw TeamException(QStringLiteral("You have to set a team before you can create a goalie change!"), 0);
    refillGoalieCombos();
    // Clears the record of the previous run; otherwise submit would overwrite that one instead of
    // creating another.
    goalieChange = nullptr;
}

void GoalieChangeInfo::newGoalieChange()
{
    prepareNew();
    setTime(0);
    setGroupEnabled(true, ui->per, ui->min, ui->sec);
    ui->in->setCurrentIndex(0);
    ui->out->setCurrentIndex(0);
    ui->per->setFocus(Qt::OtherFocusReason);
}

void GoalieChangeInfo::newGoalieChange(float time, bool lockTime)
{
    // Must come before the indexes are set below, because it refills the combos they refer to.
    prepareNew();
    setTime(time);
    // With lockTime the given time is shown but can't be changed, so the focus goes to the goalie
    // who leaves.
    setGroupEnabled(!lockTime, ui->per, ui->min, ui->sec);
    ui->in->setCurrentIndex(0);
    ui->out->setCurrentIndex(0);
    ui->out->setFocus(Qt::OtherFocusReason);
}

void GoalieChangeInfo::editGoalieChange(GoalieChange* change)
{
    if (!team)
        throw TeamException(QStringLiteral("You have to set a team before you can edit a goalie change!"), 0);
    // Checked before any field is touched, so a refused call leaves the dialog and its current
    // record as they were.
    if (!change)
        throw GoalException(QStringLiteral("The given goalie change doesn't exist!"), 0);
    refillGoalieCombos();
    goalieChange = change;
    setTime(change->time);
    setGroupEnabled(false, ui->per, ui->min, ui->sec);
    // A change may have one side only; entry 0 then stands for no one.
    ui->out->setCurrentIndex(change->goalieOut ? indexOfNr(change->goalieOut->number, goalieNumbers) : 0);
    ui->in->setCurrentIndex(change->goalieIn ? indexOfNr(change->goalieIn->number, goalieNumbers) : 0);
    ui->out->setFocus(Qt::OtherFocusReason);
}

void GoalieChangeInfo::setTime(float time)
{
    showTime(time, ui->per, ui->min, ui->sec, 0);
}

void GoalieChangeInfo::setFontSize(const float& size)
{
    setLabelSize(ui->label_3, {ui->label_3, ui->label_4, ui->label_6, ui->label_7, ui->label_15}, size);
}

// An edit stores the pair that was chosen or nothing: the pair is checked by
// the record's own rules on a scratch record before the record changes.
void GoalieChangeInfo::submit()
{
    const int o = ui->out->currentIndex();
    const int n = ui->in->currentIndex();
    // An index of 0 or below means no choice, -1 being Qt's value for an empty combo. One side is
    // enough: out 0 and in 2 is a goalie who just enters.
    if (o <= 0 && n <= 0) {
        errorBox.exec(QStringLiteral("No-one leaves or enters the field!"));
        return;
    }
    // Both are above 0 if they are equal here, since two empty choices were turned away above.
    if (o == n) {
        errorBox.exec(QStringLiteral("One player can't leave and enter the field at the same time!"));
        return;
    }
    Player* leaving = playerOfEntry(o, goalieNumbers);
    Player* entering = playerOfEntry(n, goalieNumbers);
    const float t = comboTime(ui->per, ui->min, ui->sec, 0);
    if (!isGameTime(t)) {
        errorBox.exec(QStringLiteral("Please select a valid time!"));
        return;
    }
    if (!isInPeriod(ui->per, ui->min, ui->sec, 0)) {
        errorBox.exec(outsidePeriod);
        return;
    }
    SlotGuard::run(&errorBox, [&] {
        // An edit passes the recorded time, not the one read from the fields. If the constructor
        // throws, the guard shows the message, goalieChange is untouched and the dialog stays
        // open.
        auto checked = std::make_unique<GoalieChange>(goalieChange ? goalieChange->time : t, entering, leaving);
        if (!goalieChange) {
            // The new record leaves the unique_ptr, which would otherwise delete it at the end of
            // the body.
            goalieChange = checked.release();
        } else {
            // Copies the checked pair into the existing object, so pointers to it held elsewhere
            // stay valid.
            goalieChange->goalieIn = checked->goalieIn;
            goalieChange->goalieOut = checked->goalieOut;
        }
        accept();
    });
}
