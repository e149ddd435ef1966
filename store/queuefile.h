#ifndef QUEUEFILE_H
#define QUEUEFILE_H

#include "database.h"

#include <QDateTime>
#include <QSet>
#include <functional>

// The replay thread's own connection to the queue tables of the settings file
// (a connection belongs to the thread that made it).
class QueueFile : public Database
{
public:
    explicit QueueFile(const QString& path);
    ~QueueFile() override;

    // The statements marked in flight; read is false when the marks could
    // not be read.
    QSet<qint64> inFlight(bool& read);
    // Durably notes, in one synced write, that the replay of these statements
    // may begin.
    bool markInFlight(const QList<qint64>& ids);
    // Removes the rows of these statements in one transaction.
    void removeStatements(const QList<qint64>& ids);
    // Moves the statement, whole, from the queue tables into the table of
    // refused statements with the server's reason, in one transaction.
    void setAside(qint64 id, const QString& error, const QDateTime& when);
    // Empties the queue tables in one transaction; row ids start again at 1.
    void clearStatements();

protected:
    void afterOpen() override;

private:
    bool synced(const std::function<bool()>& write);
    void removeRows(const QList<qint64>& ids, const QString& label);
    [[noreturn]] void abandon(const QString& label, const QString& error);
};

#endif // QUEUEFILE_H
