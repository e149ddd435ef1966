/*
 * Keeps records in step with the table's rows: inserting and deleting change both at the same
 * index, and clear() empties both through deleteRow. swapRows exchanges the records only, so a
 * subclass has to move the cells itself.
 */
#include "teammembertablewidget.h"

#include "personcells.h"
#include "teammember.h"

TeamMemberTableWidget::TeamMemberTableWidget(QMap<int, QString>* memberCodes)
{
    this->memberCodes = memberCodes;
    photoIcons = PersonCells::photoIcons();
}

void TeamMemberTableWidget::deleteRow(int row)
{
    TableWidget::deleteRow(row);
    if (row >= 0 && row < records.size())
        records.remove(row);
}

void TeamMemberTableWidget::swapRows(int rowA, int rowB)
{
    if (rowA < 0 || rowB < 0 || rowA >= records.size() || rowB >= records.size())
        return;
    std::swap(records[rowA], records[rowB]);
}

void TeamMemberTableWidget::addRow(TeamMember* member)
{
    if (!member)
        return;
    insertMember(records.size(), member);
}

void TeamMemberTableWidget::insertMember(int row, TeamMember* member)
{
    records.insert(row, member);
    insertRow(row);
    // Done before updateRow, which sorts the table: afterwards this row may show another member.
    // The record is already in place because updateRow reads it.
    PersonCells::writeLicense(this, row, member, photoIcons);
    updateRow(row);
}

void TeamMemberTableWidget::clear()
{
    while (rowCount() > 0)
        deleteRow(0);
    selectRow(0);
}

QString TeamMemberTableWidget::codeOf(int type) const
{
    return memberCodes ? memberCodes->value(type) : QString();
}
