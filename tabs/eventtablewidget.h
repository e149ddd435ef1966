#ifndef EVENTTABLEWIDGET_H
#define EVENTTABLEWIDGET_H

#include "tablewidget.h"
#include "timetext.h"

#include <QHeaderView>
#include <QStringList>
#include <QVector>
#include <initializer_list>
#include <utility>

// A table of one team's events of one kind. It keeps no records of its own:
// row r shows entry r of the team's vector, and sorting the rows reorders the
// vector with them, so the team's events stay in table (time) order.
template <typename Record>
class EventTableWidget : public TableWidget
{
public:
    using Column = std::pair<const char*, int>;

    EventTableWidget(QVector<Record*>* records, std::initializer_list<Column> columns) : records(records)
    {
        setColumnCount(int(columns.size()));
        QStringList headers;
        for (const Column& column : columns)
            headers << QString::fromLatin1(column.first);
        setHorizontalHeaderLabels(headers);
        // The narrow number columns are narrower than the style's minimum.
        horizontalHeader()->setMinimumSectionSize(1);
        int c = 0;
        for (const Column& column : columns)
            setColumnWidth(c++, column.second);
        verticalHeader()->setVisible(true);
    }

    // Writes every cell of the row from its entry, then sorts all rows.
    void fillRow(int row)
    {
        writeRow(row, records->at(row));
        sortRows(0, rowCount());
    }

    // Shows an entry that is already in the vector (a loaded game). Entries
    // are shown in order: an index beyond the next row would leave a gap
    // between rows and entries.
    bool showRow(int index)
    {
        if (index < 0 || index >= records->size() || index > rowCount())
            return false;
        insertRow(index);
        fillRow(index);
        return true;
    }

    void swapRows(int rowA, int rowB) override
    {
        records->swapItemsAt(rowA, rowB);
        TableWidget::swapRows(rowA, rowB);
    }

    bool lessThan(int rowA, int rowB) override { return records->at(rowA)->time < records->at(rowB)->time; }

    static void twoDigits(QString& text, int number) { TimeText::twoDigits(text, number); }
    static QString timeText(float seconds) { return TimeText::of(seconds); }

protected:
    // Appends a new record to the vector and shows it in its sorted place.
    void addRecord(Record* record)
    {
        if (!record)
            return;
        records->append(record);
        const int row = rowCount();
        insertRow(row);
        fillRow(row);
    }

    virtual void writeRow(int row, const Record* record) = 0;

    QVector<Record*>* records;
};

#endif // EVENTTABLEWIDGET_H
