#ifndef QUEUEFILE_H
#define QUEUEFILE_H

#include "database.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <vector>

// The replay thread's own connection to the queue tables of the settings file
// (a connection belongs to the thread that made it).
class QueueFile : public Database
{
public:
    // How long clearing a mark waits for its turn on the game file, and how
    // often it looks.
    static constexpr int markWaitMs = 200;
    static constexpr int markStepUs = 1000;

    explicit QueueFile(const QString& path);
    ~QueueFile() override;

    // The statements marked in flight; read is false when the marks could
    // not be read.
    QSet<qint64> inFlight(bool& read);
    // Durably notes, in one synced write, that the replay of these statements
    // may begin.
    bool markInFlight(const QList<qint64>& ids);
    // Clears a statement's mark in its game file, before its rows go: the
    // federation has it. False while the file stays busy for a short wait
    // (then the rows must stay). Called without the database lock, since the
    // game file may be held by a caller that waits for that lock.
    bool clearMark(const QString& file, qint64 mark);
    // Removes a replayed statement, with its mark's link when it has a mark.
    void removeStatement(qint64 id, bool marked);
    // Moves the statement, whole, from the queue tables into the table of
    // refused statements with the server's reason, in one transaction.
    void setAside(qint64 id, const QString& error, const QDateTime& when);
    // Empties the queue tables in one transaction; row ids start again at 1.
    void clearStatements();

protected:
    void afterOpen() override;

private:
    bool synced(const std::function<bool()>& write);
    [[noreturn]] void abandon(const QString& label, const QString& error);

    // The removals, prepared on the open connection.
    std::vector<std::unique_ptr<QSqlQuery>> removals;
    // The game file attached to the connection for clearing its marks.
    QString attached;
};

#endif // QUEUEFILE_H
