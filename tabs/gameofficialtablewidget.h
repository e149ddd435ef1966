/*
 * Table of game officials that lends its role names to the base class through roles().
 */
#ifndef GAMEOFFICIALTABLEWIDGET_H
#define GAMEOFFICIALTABLEWIDGET_H

#include "official.h"
#include "personlisttable.h"

// The game officials: timekeeper, official scorer, penalty timekeepers.
class GameOfficialTableWidget : public PersonListTable<Official>
{
public:
    explicit GameOfficialTableWidget(const QMap<int, QString>& roleNames) : roleNames(roleNames) {}

    void addRow(Official* official) { appendRow(official); }

    // Held by value, so the pointer that roles() returns stays valid for the table's lifetime.
    QMap<int, QString> roleNames;

protected:
    const QMap<int, QString>* roles() const override { return &roleNames; }
};

#endif // GAMEOFFICIALTABLEWIDGET_H
