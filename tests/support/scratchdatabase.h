#ifndef SCRATCHDATABASE_H
#define SCRATCHDATABASE_H

#include "localdatabase.h"
#include "query.h"

#include <QSqlDatabase>

// A local SQLite file of no fixed kind for the tests: games/<season>/<name>.sqlite
// under the current folder, with no schema of its own.
class ScratchDatabase : public LocalDatabase
{
public:
    explicit ScratchDatabase(const QString& fileName)
        : LocalDatabase(QStringLiteral("QSQLITE"), QStringLiteral("scratch"), fileName)
    {
    }
    void createTables() override {}

    // Runs a plain statement, warning with the driver's text when it fails.
    static bool run(Database* db, const QString& sql)
    {
        Query q(db);
        const bool ok = q.execText(sql);
        if (!ok)
            qWarning("%s", qPrintable(q.errorText()));
        return ok;
    }

    // Deletes a database object and removes its Qt connection, as the owners
    // in the program do.
    static void drop(Database* database)
    {
        if (!database)
            return;
        const QString name = database->getConnectionName();
        delete database;
        QSqlDatabase::removeDatabase(name);
    }
};

#endif // SCRATCHDATABASE_H
