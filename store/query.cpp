/*
 * Binds a query to its Database, so that running it on a closed connection throws, while an SQL
 * error still returns false and is read through errorText(). The Database is not owned and must
 * outlive the query.
 */
#include "query.h"

#include "database.h"
#include "databaseexception.h"
#include "errorcodes.h"

#include <QSqlError>

Query::Query(Database* database)
    : QSqlQuery(database->connection()), database(database)
{
}

void Query::checkConnection() const
{
    if (!database->isOpen())
        throw DatabaseException(QStringLiteral("There is no connection to the ") + database->getName()
                                    + QStringLiteral(" database!"),
                                ErrorCode::NoConnection);
}

// QSqlQuery::exec() isn't virtual, so a call through a QSqlQuery reference skips the connection
// check.
bool Query::exec()
{
    checkConnection();
    return QSqlQuery::exec();
}

bool Query::execText(const QString& sql)
{
    checkConnection();
    return QSqlQuery::exec(sql);
}

void Query::prepareAndBind(const QString& sql, const QMap<QString, QVariant>& values)
{
    prepare(sql);
    bindValues(values);
}

void Query::bindValues(const QMap<QString, QVariant>& values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        // Flagged binary so that the driver treats the bytes as raw data.
        if (it.key() == QLatin1String(":tavlonPdf"))
            bindValue(it.key(), it.value().toByteArray(), QSql::In | QSql::Binary);
        else
            bindValue(it.key(), it.value(), QSql::In);
    }
}

QString Query::errorText() const
{
    // The SQL keeps its placeholders; bound values don't appear.
    return lastError().text().simplified() + QStringLiteral("\nIn: ") + lastQuery();
}
