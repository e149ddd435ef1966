#ifndef GOALTABLEWIDGET_H
#define GOALTABLEWIDGET_H

#include "eventtablewidget.h"

class Goal;
class Team;

// The goals of one team, by time.
class GoalTableWidget : public EventTableWidget<Goal>
{
public:
    explicit GoalTableWidget(Team* team);

    void addGoal(Goal* goal);

protected:
    void writeRow(int row, const Goal* goal) override;
};

#endif // GOALTABLEWIDGET_H
