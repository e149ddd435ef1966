/*
 * Shows a side's players with position code, licence, photo mark, number, names and mask icon. A
 * new member is filed through insertMember, while updateRow fills the cells that can change and
 * then sorts by type and number. Two columns hold icons, which need separate handling when rows
 * are swapped.
 */
#include "playertablewidget.h"

#include "personcells.h"
#include "player.h"

#include <QHeaderView>

PlayerTableWidget::PlayerTableWidget(QMap<int, QString>* memberCodes) : TeamMemberTableWidget(memberCodes)
{
    PersonCells::setColumns(this,
                            {QString(), QStringLiteral("License"), QString(), QStringLiteral("Nr"),
                             QStringLiteral("Last Name"), QStringLiteral("First Name"), QString()},
                            {34, 70, 23, 30, 145, 145, 23}, {4, 5});
    verticalHeader()->setVisible(true);
    maskIcons = {QIcon(QStringLiteral(":/Images/unknown.png")), QIcon(QStringLiteral(":/Images/fullMask.png")),
                 QIcon(QStringLiteral(":/Images/halfMask.png")), QIcon(QStringLiteral(":/Images/noMask.png"))};
}

void PlayerTableWidget::addRow(TeamMember* member)
{
    if (!member)
        return;
    int row = records.size();
    if ((member->type == Person::Goalie || member->type == Person::Defense) && rowCount() > 1)
        row = member->type + 1;
    insertMember(row, member);
}

void PlayerTableWidget::updateRow(int row)
{
    if (row < 0 || row >= records.size())
        return;
    // The cast is unchecked, so only Player objects may be added to this table, although addRow
    // accepts any TeamMember.
    auto* player = static_cast<Player*>(records.at(row));
    QString last = player->lastName;
    // Captain takes precedence: a player with both flags set shows only (C).
    if (player->captain)
        last += QStringLiteral(" (C)");
    else if (player->assistant)
        last += QStringLiteral(" (A)");
    setText(row, 0, codeOf(player->type), Centred);
    setText(row, 3, QString::number(player->number), Centred);
    setText(row, 4, last, Left);
    setText(row, 5, player->firstName, Left);
    // The category is the index into maskIcons; a value outside 0 to 3 gives an empty icon.
    setIcon(row, 6, maskIcons.value(player->category));
    // Sorting can move the player, so the row index passed in may mean someone else afterwards.
    sortRows(0, records.size());
}

bool PlayerTableWidget::lessThan(int rowA, int rowB)
{
    const TeamMember* a = records.at(rowA);
    const TeamMember* b = records.at(rowB);
    // The number counts only within one type: 4 comes before 17 there, but a lower type goes first
    // whatever its number.
    return a->type < b->type || (a->type == b->type && a->number < b->number);
}

void PlayerTableWidget::swapRows(int rowA, int rowB)
{
    TeamMemberTableWidget::swapRows(rowA, rowB);
    PersonCells::swapCells(this, rowA, rowB, {2, 6});
}
