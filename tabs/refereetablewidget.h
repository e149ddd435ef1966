#ifndef REFEREETABLEWIDGET_H
#define REFEREETABLEWIDGET_H

#include "personlisttable.h"

// The referee crew of the game: supervisor, linesmen, goal judges, referees.
class RefereeTableWidget : public PersonListTable<Person>
{
public:
    explicit RefereeTableWidget(QMap<int, QString>* roleNames) : roleNames(roleNames) {}

    virtual void addRow(Person* person) { appendRow(person); }

    QMap<int, QString>* roleNames = nullptr;

protected:
    const QMap<int, QString>* roles() const override { return roleNames; }
};

#endif // REFEREETABLEWIDGET_H
