#ifndef NRTABLEWIDGET_H
#define NRTABLEWIDGET_H

#include "tablewidget.h"

#include <QMap>
#include <QString>

class Player;
class Team;
class TeamMember;

// The read-only table of a team's people beside the goal and penalty
// inputs: shirt number (or function), name and licence. Sorted by the
// table's own header sorting, never by the base's row sort.
class NrTableWidget : public TableWidget
{
public:
    NrTableWidget();

    // Fills the table once; a table that has rows stays as it is.
    void fill(Team* team);
    void addPlayer(Player* player);
    void addOfficial(TeamMember* official, const QMap<int, QString>* roleNames);
    bool lessThan(int rowA, int rowB) override;

private:
    void addRow(const QString& nr, const QString& name, int license);
};

#endif // NRTABLEWIDGET_H
