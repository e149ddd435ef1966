/*
 * Fills a one-column table straight from the team's own time-out list, each row showing only the
 * centred time.
 */
#include "timeouttablewidget.h"

#include "team.h"
#include "timeout.h"

TimeOutTableWidget::TimeOutTableWidget(Team* team) : EventTableWidget<TimeOut>(&team->timeOuts, {{"Time", 50}})
{
}

void TimeOutTableWidget::addTimeOut(TimeOut* timeOut)
{
    addRecord(timeOut);
}

void TimeOutTableWidget::writeRow(int row, const TimeOut* timeOut)
{
    setText(row, 0, timeText(timeOut->time), Centred);
}
