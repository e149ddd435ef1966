#ifndef TEAMMEMBERTABLEWIDGET_H
#define TEAMMEMBERTABLEWIDGET_H

#include "tablewidget.h"

#include <QIcon>
#include <QList>
#include <QMap>
#include <QVector>

class TeamMember;

// The members of one team, one per row, row r showing records[r]; the
// members belong to their team.
class TeamMemberTableWidget : public TableWidget
{
public:
    explicit TeamMemberTableWidget(QMap<int, QString>* memberCodes);

    void deleteRow(int row) override;
    void swapRows(int rowA, int rowB) override;
    virtual void addRow(TeamMember* member);
    // Rewrites the cells that follow the record, then sorts the table.
    virtual void updateRow(int row) = 0;
    // Every row and record goes; the members stay.
    void clear();

    QList<QIcon> photoIcons;
    QVector<TeamMember*> records;
    QMap<int, QString>* memberCodes = nullptr;

protected:
    void insertMember(int row, TeamMember* member);
    QString codeOf(int type) const;
};

#endif // TEAMMEMBERTABLEWIDGET_H
