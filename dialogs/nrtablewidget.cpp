/*
 * Lists a team's players, then its coach and officials, in a table that keeps itself sorted. fill
 * walks the team and hands each person to addPlayer or addOfficial, which make the texts and pass
 * them to addRow. addRow is where rows are written, with sorting held off until the row is
 * complete.
 */
#include "nrtablewidget.h"

#include "player.h"
#include "team.h"
#include "teammember.h"

#include <QHeaderView>

NrTableWidget::NrTableWidget()
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The columns take 30 + 181 + 70 = 281 of the 300 pixels; the rest is left for the frame and
    // the scroll bar.
    setFixedWidth(300);
    setColumnCount(3);
    setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Name"), QStringLiteral("License")});
    horizontalHeaderItem(1)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setColumnWidth(0, 30);
    setColumnWidth(1, 181);
    setColumnWidth(2, 70);
    // Qt's default indicator is descending; the table opens ascending by "Nr".
    horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    setSortingEnabled(true);
    fitColumns();
}

void NrTableWidget::fill(Team* team)
{
    // The row check also means that a later change in the team doesn't reach a table already
    // filled.
    if (!team || rowCount() > 0)
        return;
    for (auto it = team->numbers.constBegin(); it != team->numbers.constEnd(); ++it)
        addPlayer(team->getPlayer(it.value()));
    addOfficial(team->coach, team->teamCodes);
    for (TeamMember* official : qAsConst(team->officialPlaces))
        addOfficial(official, team->teamCodes);
}

void NrTableWidget::addPlayer(Player* player)
{
    if (!player)
        return;
    QString name = player->firstName + QLatin1Char(' ') + player->lastName;
    if (player->captain)
        name += QStringLiteral(" (C)");
    else if (player->assistant)
        name += QStringLiteral(" (A)");
    addRow(QString::number(player->number), name, player->licenseNumber);
}

void NrTableWidget::addOfficial(TeamMember* official, const QMap<int, QString>* roleNames)
{
    if (!official)
        return;
    // Officials show their function in the number column; without role names the cell stays empty.
    const QString role = roleNames ? roleNames->value(official->type) : QString();
    addRow(role, official->firstName + QLatin1Char(' ') + official->lastName, official->licenseNumber);
}

bool NrTableWidget::lessThan(int, int)
{
    return false;
}

// With sorting on, the row would move after its first cell and the other
// cells would land in another person's row: the row is written whole first.
void NrTableWidget::addRow(const QString& nr, const QString& name, int license)
{
    setSortingEnabled(false);
    const int row = rowCount();
    insertRow(row);
    setText(row, 0, nr, Centred);
    setText(row, 1, name, Left);
    setText(row, 2, QString::number(license), Centred);
    // Turning sorting on sorts at once, so the row index no longer holds after this.
    setSortingEnabled(true);
}
