/*
 * A two-column table without visible headers, filled row by row by its caller.
 */
#include "infotablewidget.h"

#include <QHeaderView>

InfoTableWidget::InfoTableWidget()
{
    setColumnCount(2);
    setHorizontalHeaderLabels({QString(), QString()});
    setColumnWidth(0, 120);
    setColumnWidth(1, 50);
    horizontalHeader()->setVisible(false);
    verticalHeader()->setVisible(false);
}

// The row must not lie beyond the present row count, so callers number from 0 without gaps.
void InfoTableWidget::addRow(int row, const QString& label, const QString& value)
{
    insertRow(row);
    setText(row, 0, label, Centred);
    setText(row, 1, value, Centred);
}

// An amount of 85 becomes the euro sign followed directly by 85.
void InfoTableWidget::addCostRow(int row, const QString& label, int amount)
{
    addRow(row, label, QChar(0x20AC) + QString::number(amount));
}

// No row ranks before another, so sorting has no order to impose.
bool InfoTableWidget::lessThan(int, int)
{
    return false;
}
