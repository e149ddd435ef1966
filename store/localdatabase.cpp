/*
 * Places a database file under the games folder and copies rows into it. importTable() derives an
 * INSERT from the SELECT and goes on to importRows(), which executes the source and passes it
 * through copyRows() to writeRows(); writeRecords() takes rows already in memory. Both writers end
 * in writeEach(), which reads either kind of source through a small adapter and binds each row by
 * position. The column count handed along must therefore fit the placeholders of the statement.
 */
#include "localdatabase.h"

#include "databaseexception.h"
#include "errorcodes.h"
#include "owneronly.h"
#include "query.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlField>
#include <QStringList>

LocalDatabase::LocalDatabase(const QString& driver, const QString& name, const QString& fileName)
    : Database(driver, name)
{
    // Fixed at construction: a later change of the working directory doesn't move the file.
    folder = QDir::current().absolutePath() + QStringLiteral("/games/");
    if (fileName != QLatin1String("settings"))
        folder += season + QLatin1Char('/');
    OwnerOnly::makePath(folder);
    databaseName = folder + fileName + QStringLiteral(".sqlite");
    // Has to be asked before opening, because SQLite creates a missing file and a new one would
    // then look like an old one.
    existed = QFile::exists(databaseName);
    db.setDatabaseName(databaseName);
}

LocalDatabase::~LocalDatabase() = default;

// Expects the text to start with SELECT and one space, the 7 characters cut off. "SELECT DISTINCT
// id, name FROM teams WHERE id=1" gives "INSERT INTO teams (id, name) VALUES (:var0, :var1)" and
// columns = 2. Names are split at commas, so an expression that contains one doesn't work here.
QString LocalDatabase::insertFromSelect(const QString& select, int& columns)
{
    QString rest = select.mid(7);
    if (rest.startsWith(QLatin1String("DISTINCT "), Qt::CaseInsensitive))
        rest = rest.mid(9);

    QStringList names;
    QString table;
    const QString from = QStringLiteral(" FROM ");
    const QStringList parts = rest.split(QLatin1Char(','));
    for (const QString& part : parts) {
        if (!part.contains(from, Qt::CaseInsensitive)) {
            names << part.simplified();
            continue;
        }
        const QStringList pieces = part.split(from, Qt::SkipEmptyParts, Qt::CaseInsensitive);
        if (!pieces.isEmpty())
            names << pieces.at(0).simplified();
        if (pieces.size() > 1)
            table = pieces.at(1).split(QLatin1Char(' ')).at(0).simplified();
        // Commas after the table name, as in an ORDER BY, separate no columns.
        break;
    }

    QStringList placeholders;
    for (int i = 0; i < names.size(); ++i)
        placeholders << QStringLiteral(":var") + QString::number(i);
    columns = names.size();
    return QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") + names.join(QStringLiteral(", "))
           + QStringLiteral(") VALUES (") + placeholders.join(QStringLiteral(", ")) + QLatin1Char(')');
}

void LocalDatabase::copyRows(QSqlQuery& source, Query& target, const QString& statement, int columns)
{
    writeRows(source, target, statement, columns, false);
}

namespace {
// The rows of an executed query, from the first or from the current one.
struct QueryRows {
    QSqlQuery& source;
    bool fromCurrent;
    QSqlRecord fields() const { return source.record(); }
    bool next()
    {
        // The source may already stand on a row, which next() would skip; the first call hands out
        // that row, if it is valid.
        if (fromCurrent) {
            fromCurrent = false;
            return source.isValid();
        }
        return source.next();
    }
    QVariant value(int i) const { return source.value(i); }
    QSqlRecord record() const { return source.record(); }
};

// Rows read before, each with its fields.
struct RecordRows {
    // Only a reference: the caller's rows must outlive this object.
    const QVector<QSqlRecord>& rows;
    int at = -1;
    QSqlRecord fields() const { return rows.isEmpty() ? QSqlRecord() : rows.first(); }
    bool next() { return ++at < rows.size(); }
    QVariant value(int i) const { return rows.at(at).value(i); }
    QSqlRecord record() const { return rows.at(at); }
};

// A row whose exec() returns false is noted and the loop goes on, so the other rows are still
// committed. An exception, such as the one Query throws without a connection, rolls back a
// transaction begun here and travels on; one that the caller began is left for the caller to end.
template <typename Rows>
QVector<QSqlRecord> writeEach(Rows& rows, Query& target, const QString& statement, int columns)
{
    QVector<QSqlRecord> refused;
    QSqlDatabase db = target.getDatabase()->connection();
    // Fails while the caller holds a transaction: then the caller commits.
    const bool own = db.transaction();
    try {
        target.prepare(statement);
        // The MySQL driver hands an empty text back as a null one, which
        // SQLite would store as NULL; in a column that can't be NULL it is
        // the empty text.
        const QSqlRecord fields = rows.fields();
        // The flags come from the source's fields, not from the target table; columns beyond those
        // fields stay false.
        QVector<bool> emptyText(columns, false);
        for (int i = 0; i < columns && i < fields.count(); ++i)
            emptyText[i] = fields.field(i).requiredStatus() == QSqlField::Required;
        const QString empty = QLatin1String("");
        while (rows.next()) {
            for (int i = 0; i < columns; ++i) {
                const QVariant value = rows.value(i);
                const bool blank = emptyText.at(i) && value.isNull() && value.type() == QVariant::String;
                target.bindValue(QStringLiteral(":var") + QString::number(i), blank ? QVariant(empty) : value, QSql::In);
            }
            if (!target.exec())
                refused.append(rows.record());
        }
        if (own && !db.commit()) {
            // Read before the rollback, which could replace the error.
            const QString error = db.lastError().text();
            db.rollback();
            throw DatabaseException(QStringLiteral("The copied rows couldn't be written! Error:\n") + error,
                                    ErrorCode::General);
        }
    } catch (...) {
        if (own)
            db.rollback();
        throw;
    }
    target.clear();
    return refused;
}
}

QVector<QSqlRecord> LocalDatabase::writeRows(QSqlQuery& source, Query& target, const QString& statement, int columns,
                                             bool fromCurrent)
{
    QueryRows rows{source, fromCurrent};
    const QVector<QSqlRecord> refused = writeEach(rows, target, statement, columns);
    // Frees the result set; the source must be executed again before further use.
    source.clear();
    return refused;
}

void LocalDatabase::writeRecords(const QVector<QSqlRecord>& rows, Query& target, const QString& statement,
                                 int columns)
{
    RecordRows records{rows};
    writeEach(records, target, statement, columns);
}

void LocalDatabase::importTable(Query& source, QMap<QString, QVariant>& values, Query& target,
                                const QString& select)
{
    int columns = 0;
    const QString statement = insertFromSelect(select, columns);
    importRows(source, values, target, select, statement, columns);
}

void LocalDatabase::importRows(Query& source, QMap<QString, QVariant>& values, Query& target,
                               const QString& select, const QString& statement, int columns)
{
    source.prepareAndBind(select, values);
    // Emptied even if the query then fails. In that case nothing is written and the error stays
    // readable in the source.
    values.clear();
    if (!source.exec())
        return;
    copyRows(source, target, statement, columns);
}
