#ifndef TEAMOFFICIALTABLEWIDGET_H
#define TEAMOFFICIALTABLEWIDGET_H

#include "teammembertablewidget.h"

// The coach and the further team officials of a team, by function.
class TeamOfficialTableWidget : public TeamMemberTableWidget
{
public:
    explicit TeamOfficialTableWidget(QMap<int, QString>* memberCodes);

    void updateRow(int row) override;
    bool lessThan(int rowA, int rowB) override;
    void swapRows(int rowA, int rowB) override;
    // After officials moved up a place and took its type.
    void updateAll();
    // The first row of that type, -1 when none.
    int indexOf(int type) const;
};

#endif // TEAMOFFICIALTABLEWIDGET_H
