#ifndef DATABASEROWS_H
#define DATABASEROWS_H

#include "database.h"
#include "query.h"

#include <QSqlRecord>
#include <QStringList>
#include <QVector>

// Every row of a statement on an open database, each column as text or
// "NULL": what a test compares between a game file and the federation.
class DatabaseRows
{
public:
    static QVector<QStringList> of(Database* database, const QString& sql)
    {
        QVector<QStringList> result;
        Query query(database);
        if (!query.execText(sql))
            qWarning("%s", qPrintable(query.errorText()));
        while (query.next()) {
            QStringList row;
            for (int i = 0; i < query.record().count(); ++i)
                row << (query.value(i).isNull() ? QStringLiteral("NULL") : query.value(i).toString());
            result << row;
        }
        return result;
    }
};

#endif // DATABASEROWS_H
