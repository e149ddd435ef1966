#ifndef INFOTABLEWIDGET_H
#define INFOTABLEWIDGET_H

#include "tablewidget.h"

// Label and value rows, kept in the order they were added.
class InfoTableWidget : public TableWidget
{
public:
    InfoTableWidget();

    void addRow(int row, const QString& label, const QString& value);
    void addCostRow(int row, const QString& label, int amount);
    bool lessThan(int rowA, int rowB) override;
};

#endif // INFOTABLEWIDGET_H
