/*
 * Shows a team's penalties as table rows, reading them straight from the team's own list through
 * the base class. Adding and updating go through the base's record and row functions, the order
 * comes from lessThan, and writeRow turns one penalty into its seven cells.
 */
#include "penaltytablewidget.h"

#include "penalty.h"
#include "team.h"
#include "teammember.h"

// The base gets the address of team->penalties, not a copy, so the team must outlive the table.
PenaltyTableWidget::PenaltyTableWidget(Team* team)
    : EventTableWidget<Penalty>(&team->penalties, {{"Nr", 30},
                                                   {"Length", 50},
                                                   {"Time", 50},
                                                   {"Start", 50},
                                                   {"End", 50},
                                                   {"Penalty", 150},
                                                   {"Name", 140}}),
      team(team)
{
}

void PenaltyTableWidget::addPenalty(Penalty* penalty)
{
    addRecord(penalty);
}

void PenaltyTableWidget::updatePenalty(Penalty* penalty)
{
    if (!penalty)
        return;
    // Starting at the smaller of both counts keeps every index valid in table and list: with 4
    // rows and 5 records the search begins at row 3.
    for (int row = qMin(rowCount(), records->size()) - 1; row >= 0; --row) {
        if (*records->at(row) == *penalty) {
            fillRow(row);
            return;
        }
    }
}

bool PenaltyTableWidget::lessThan(int rowA, int rowB)
{
    const Penalty* a = records->at(rowA);
    const Penalty* b = records->at(rowB);
    if (a->time != b->time)
        return a->time < b->time;
    // Two penalties given at 300 that start at 300 and 420 are listed in that order.
    return a->timeIn < b->timeIn;
}

QString PenaltyTableWidget::numberOrRoleText(const Penalty* penalty) const
{
    const TeamMember* member = penalty->player;
    if (!member)
        return QString();
    if (member->number > 0)
        return QString::number(member->number);
    if (!team->teamCodes)
        return QString();
    // A type without an entry gives an empty text.
    return team->teamCodes->value(member->type);
}

void PenaltyTableWidget::writeRow(int row, const Penalty* penalty)
{
    // A penalty shot has no duration to serve, so length, start and end show a dash while the time
    // it was given stays.
    const bool shot = penalty->type == Penalty::PenaltyShot;
    const QString dash = QStringLiteral("-");
    setText(row, 0, numberOrRoleText(penalty), Centred);
    setText(row, 1, shot ? dash : timeText(penalty->duration), Centred);
    setText(row, 2, timeText(penalty->time), Centred);
    setText(row, 3, shot ? dash : timeText(penalty->timeIn), Centred);
    setText(row, 4, shot ? dash : timeText(penalty->timeOut), Centred);
    setText(row, 5, penalty->description, Left);
    const TeamMember* member = penalty->player;
    setText(row, 6, member ? member->lastName + QLatin1Char(' ') + member->firstName : QString(), Left);
}
