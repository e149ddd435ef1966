#ifndef GOALIECHANGETABLEWIDGET_H
#define GOALIECHANGETABLEWIDGET_H

#include "eventtablewidget.h"

class GoalieChange;
class Team;

// The goalie changes of one team, by time.
class GoalieChangeTableWidget : public EventTableWidget<GoalieChange>
{
public:
    explicit GoalieChangeTableWidget(Team* team);

    void addGoalieChange(GoalieChange* change);

protected:
    void writeRow(int row, const GoalieChange* change) override;
};

#endif // GOALIECHANGETABLEWIDGET_H
