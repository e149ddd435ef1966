#ifndef TIMEOUTTABLEWIDGET_H
#define TIMEOUTTABLEWIDGET_H

#include "eventtablewidget.h"

class Team;
class TimeOut;

// The time-outs of one team, by time.
class TimeOutTableWidget : public EventTableWidget<TimeOut>
{
public:
    explicit TimeOutTableWidget(Team* team);

    void addTimeOut(TimeOut* timeOut);

protected:
    void writeRow(int row, const TimeOut* timeOut) override;
};

#endif // TIMEOUTTABLEWIDGET_H
