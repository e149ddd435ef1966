#ifndef PLAYERTABLEWIDGET_H
#define PLAYERTABLEWIDGET_H

#include "teammembertablewidget.h"

// The players of a team: goalies, defence, forwards, each by shirt number,
// with row numbers at the left.
class PlayerTableWidget : public TeamMemberTableWidget
{
public:
    explicit PlayerTableWidget(QMap<int, QString>* memberCodes);

    void addRow(TeamMember* member) override;
    void updateRow(int row) override;
    bool lessThan(int rowA, int rowB) override;
    void swapRows(int rowA, int rowB) override;

    // By the player's age category.
    QList<QIcon> maskIcons;
};

#endif // PLAYERTABLEWIDGET_H
