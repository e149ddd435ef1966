#ifndef PERSONLISTTABLE_H
#define PERSONLISTTABLE_H

#include "person.h"
#include "personcells.h"
#include "tablewidget.h"

#include <QMap>
#include <QVector>

// The persons of the game who belong to no team, one per row, row r showing
// records[r], ordered by type; the persons belong to the game. The referee
// and game-official tables differ only in their record type.
template <typename T>
class PersonListTable : public TableWidget
{
public:
    PersonListTable()
    {
        PersonCells::setColumns(this,
                                {QString(), QStringLiteral("License"), QString(), QStringLiteral("Last Name"),
                                 QStringLiteral("First Name")},
                                {100, 70, 23, 145, 145}, {3, 4});
        photoIcons = PersonCells::photoIcons();
    }

    ~PersonListTable() override { records.clear(); }

    void appendRow(T* person)
    {
        if (!person)
            return;
        const int row = records.size();
        records.append(person);
        insertRow(row);
        PersonCells::writeLicense(this, row, person, photoIcons);
        updateRow(row);
    }

    // Role name and names of the row, then the whole table sorted.
    void updateRow(int row)
    {
        if (row < 0 || row >= records.size())
            return;
        const T* person = records.at(row);
        setText(row, 0, roles() ? roles()->value(person->type) : QString(), Centred);
        setText(row, 3, person->lastName, Left);
        setText(row, 4, person->firstName, Left);
        sortRows(0, records.size());
    }

    void deleteRow(int row) override
    {
        TableWidget::deleteRow(row);
        if (row >= 0 && row < records.size())
            records.remove(row);
    }

    void swapRows(int rowA, int rowB) override
    {
        if (rowA < 0 || rowB < 0 || rowA >= records.size() || rowB >= records.size())
            return;
        std::swap(records[rowA], records[rowB]);
        PersonCells::swapCells(this, rowA, rowB, {2});
    }

    bool lessThan(int rowA, int rowB) override { return records.at(rowA)->type < records.at(rowB)->type; }

    int indexOf(int type) const
    {
        for (int i = 0; i < records.size(); ++i)
            if (records.at(i)->type == type)
                return i;
        return -1;
    }

    void clear()
    {
        while (rowCount() > 0)
            deleteRow(0);
        selectRow(0);
    }

    QList<QIcon> photoIcons;
    QVector<T*> records;

protected:
    virtual const QMap<int, QString>* roles() const = 0;
};

#endif // PERSONLISTTABLE_H
