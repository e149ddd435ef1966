#ifndef QUERY_H
#define QUERY_H

#include <QMap>
#include <QSqlQuery>
#include <QVariant>

class Database;

// A statement on one database's connection. It refuses to run while that
// connection is closed (DatabaseException code 66), so a missing connection
// always surfaces the same way. Local to one operation on one thread.
class Query : public QSqlQuery
{
public:
    explicit Query(Database* database);

    bool exec();
    bool execText(const QString& sql);
    // Prepares and binds every value by its placeholder; ":tavlonPdf" goes in
    // as bytes. A statement that cannot be prepared shows when run.
    void prepareAndBind(const QString& sql, const QMap<QString, QVariant>& values);
    // Binds every value of an already prepared statement, as prepareAndBind.
    void bindValues(const QMap<QString, QVariant>& values);
    // The driver's message on one line, then "\nIn: " and the statement.
    QString errorText() const;
    // DatabaseException code 66 when the connection is closed.
    void checkConnection() const;
    Database* getDatabase() const { return database; }

private:
    Database* database;
};

#endif // QUERY_H
