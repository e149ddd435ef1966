#ifndef PENALTYTABLEWIDGET_H
#define PENALTYTABLEWIDGET_H

#include "eventtablewidget.h"

class Penalty;
class Team;

// The penalties of one team, by the time they were given, then by start.
class PenaltyTableWidget : public EventTableWidget<Penalty>
{
public:
    explicit PenaltyTableWidget(Team* team);

    void addPenalty(Penalty* penalty);
    // Refills the last row whose penalty equals the given one.
    void updatePenalty(Penalty* penalty);
    bool lessThan(int rowA, int rowB) override;
    // The member's shirt number, or a team official's function code.
    QString numberOrRoleText(const Penalty* penalty) const;

protected:
    void writeRow(int row, const Penalty* penalty) override;

private:
    Team* team;
};

#endif // PENALTYTABLEWIDGET_H
