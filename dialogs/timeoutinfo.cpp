/*
 * Lets the user pick a period, minute and second and builds a TimeOut from them. One of the
 * newTimeOut calls prepares each run, and submit leaves the new object in timeOut. The combo
 * handling and time checks come from Info.
 */
#include "timeoutinfo.h"

#include "fittingsize.h"
#include "ui_timeoutinfo.h"

#include "slotguard.h"
#include "team.h"
#include "teamexception.h"
#include "timeout.h"

#include <cmath>

TimeOutInfo::TimeOutInfo(Settings* settings, Team* team, Preferences* preferences, QWidget* parent)
    : Info(team, parent, preferences, settings),
      ui(new Ui_TimeOutInfo)
{
    ui->setupUi(this);
    setUpTimeCombos({ui->per}, {ui->min});
}

TimeOutInfo::~TimeOutInfo()
{
    delete ui;
}

void TimeOutInfo::checkTeam() const
{
    if (!team)
        throw TeamException(QStringLiteral("You have to set a team before you can call a timeOut!"), 0);
}

void TimeOutInfo::newTimeOut()
{
    checkTeam();
    // Drops the result of an earlier run without deleting it, so a cancelled dialog leaves null
    // here.
    timeOut = nullptr;
    setTime(0);
    setGroupEnabled(true, ui->per, ui->min, ui->sec);
    ui->per->setFocus(Qt::OtherFocusReason);
}

void TimeOutInfo::newTimeOut(float time, bool lockTime)
{
    checkTeam();
    timeOut = nullptr;
    setTime(time);
    setGroupEnabled(!lockTime, ui->per, ui->min, ui->sec);
    // The time is already filled in, so the focus goes straight to Ok.
    ui->okButton->setFocus(Qt::OtherFocusReason);
}

void TimeOutInfo::setTime(float time)
{
    showTime(time, ui->per, ui->min, ui->sec, 0);
}

void TimeOutInfo::setFontSize(const float& size)
{
    setLabelSize(ui->label_3, {ui->label_3, ui->label_4, ui->label_15}, size);
    // The width grows by 10 pixels per point: size 8.25 gives 203, size 10.25 gives 223.
    FittingSize::fix(this, QSize(static_cast<int>(std::trunc(10 * (size - 8.25f) + 203)), 80));
}

void TimeOutInfo::submit()
{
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
        // If the constructor throws, accept is skipped and the dialog stays open.
        timeOut = new TimeOut(t);
        accept();
    });
}
