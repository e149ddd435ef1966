#ifndef WAITINGQUERY_H
#define WAITINGQUERY_H

#include "sheetid.h"

#include <QMap>
#include <QString>
#include <QVariant>

// One statement for the federation: its text with named placeholders and
// their values. The SheetId is the statement's row in the queue table.
class WaitingQuery : public SheetId
{
public:
    WaitingQuery(const QString& query, const QMap<QString, QVariant>& values);
    virtual ~WaitingQuery();

    QString query;
    QMap<QString, QVariant> values;
};

#endif // WAITINGQUERY_H
