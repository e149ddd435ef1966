#ifndef LOCALDATABASE_H
#define LOCALDATABASE_H

#include "database.h"

#include <QMap>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>

class Query;
class QSqlQuery;

// An SQLite file under games/ in the working directory: games/settings.sqlite
// for the file named "settings", games/<season>/<name>.sqlite for the others.
// Rows of the federation's database come in through the import operations,
// one statement per row with the placeholders :var0, :var1, ...
class LocalDatabase : public Database
{
public:
    ~LocalDatabase() override;

    // The schema of a new file; the subclass constructors call it between
    // open() and close() when the file did not exist.
    virtual void createTables() = 0;

    // Copies the rows of a SELECT of plain column names into the local table
    // of the same name and columns. Empties the caller's map of values.
    virtual void importTable(Query& source, QMap<QString, QVariant>& values, Query& target, const QString& select);
    // Copies the rows of a SELECT through the caller's statement.
    virtual void importRows(Query& source, QMap<QString, QVariant>& values, Query& target, const QString& select,
                            const QString& statement, int columns);

    // Writes every row of an executed source query through the statement; a
    // row that the file refuses is skipped. All rows go in one transaction
    // (unless the caller has one open), so a large copy costs one disk sync.
    static void copyRows(QSqlQuery& source, Query& target, const QString& statement, int columns);
    // The same, beginning with the row the source stands on when fromCurrent
    // is set; hands back the rows that the file refused.
    static QVector<QSqlRecord> writeRows(QSqlQuery& source, Query& target, const QString& statement, int columns,
                                         bool fromCurrent);
    // The same for rows read before (the federation's, on a thread of its
    // own); a row that the file refuses is skipped.
    static void writeRecords(const QVector<QSqlRecord>& rows, Query& target, const QString& statement, int columns);
    // The INSERT that matches a SELECT of plain column names.
    static QString insertFromSelect(const QString& select, int& columns);

    QString getFolder() const { return folder; }
    bool getExisted() const { return existed; }

protected:
    LocalDatabase(const QString& driver, const QString& name, const QString& fileName);

    QString folder;
    bool existed = false;
};

#endif // LOCALDATABASE_H
