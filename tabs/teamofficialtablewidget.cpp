/*
 * Shows a team's officials in the order of their types, taken from the records and not from the
 * cell texts. updateRow writes a row's texts and then sorts the whole table, which works through
 * lessThan and swapRows.
 */
#include "teamofficialtablewidget.h"

#include "personcells.h"
#include "teammember.h"

TeamOfficialTableWidget::TeamOfficialTableWidget(QMap<int, QString>* memberCodes)
    : TeamMemberTableWidget(memberCodes)
{
    PersonCells::setColumns(this,
                            {QString(), QStringLiteral("License"), QString(), QStringLiteral("Last Name"),
                             QStringLiteral("First Name")},
                            {34, 70, 23, 145, 145}, {3, 4});
}

void TeamOfficialTableWidget::updateRow(int row)
{
    if (row < 0 || row >= records.size())
        return;
    const TeamMember* official = records.at(row);
    setText(row, 0, codeOf(official->type), Centred);
    setText(row, 3, official->lastName, Left);
    setText(row, 4, official->firstName, Left);
    // On return the row may hold another official, so a caller must not rely on its number.
    sortRows(0, records.size());
}

bool TeamOfficialTableWidget::lessThan(int rowA, int rowB)
{
    return records.at(rowA)->type < records.at(rowB)->type;
}

void TeamOfficialTableWidget::swapRows(int rowA, int rowB)
{
    TeamMemberTableWidget::swapRows(rowA, rowB);
    // The base call moved only the records; without this the cells would show the wrong official.
    PersonCells::swapCells(this, rowA, rowB, {2});
}

void TeamOfficialTableWidget::updateAll()
{
    // Each call sorts, yet moving up keeps the order: types 5, 7, 8 become 5, 6, 7, so no row
    // shifts under the loop.
    for (int i = 0; i < records.size(); ++i)
        updateRow(i);
}

int TeamOfficialTableWidget::indexOf(int type) const
{
    for (int i = 0; i < records.size(); ++i)
        if (records.at(i)->type == type)
            return i;
    return -1;
}
