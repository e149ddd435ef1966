#ifndef DATABASE_H
#define DATABASE_H

#include <QDate>
#include <QSqlDatabase>
#include <QString>

// One named Qt SQL connection: the federation's database, the settings file or
// the file of the open game. The season code is that of the day the object is
// built and stays fixed for its life.
//
// Deleting the object closes the connection but leaves it registered: the
// deleting code reads getConnectionName() first and removes it afterwards.
class Database
{
public:
    virtual ~Database();
    virtual bool isOpen() const;

    // Opens unless open already; DatabaseException code 100 on failure.
    void open();
    // Closes if open; never fails.
    void close();

    QString getName() const { return name; }
    QString getDatabaseName() const { return databaseName; }
    QString getConnectionName() const { return connectionName; }
    QString getSeason() const { return season; }
    QSqlDatabase connection() const { return db; }

    // (year + delta) brought into 0..99.
    static int shiftYear(int year, int delta);
    // The four-digit code of the season that the date lies in; a season
    // starts on 1 July.
    static QString seasonCode(const QDate& date);

    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

protected:
    Database(const QString& driver, const QString& name);

    // Runs right after each successful opening; a failure it raises closes the
    // connection again.
    virtual void afterOpen() {}

    QSqlDatabase db;
    QString databaseName;
    QString name;
    QString connectionName;
    QString season;
};

#endif // DATABASE_H
