#ifndef QUEUEFILE_H
#define QUEUEFILE_H

#include "database.h"

#include <QDateTime>
#include <QSet>
#include <QSqlQuery>
#include <functional>
#include <memory>
#include <vector>

class WaitingQuery;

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
    // What became of a mark to be cleared: gone from its file (also when the
    // file was made anew, taking the mark with it), the file busy (the rows
    // must stay), or still in its file, which refused the change or is not at
    // its place.
    enum class Clearing { Done, Busy, Stays };

    // Clears a statement's mark in its game file, before its rows go: the
    // federation has it. The link names the file by its identity and its
    // path when queued (see GameIdentity). Busy while the file stays busy for
    // a short wait (then the rows must stay). Called without the database
    // lock, since the game file may be held by a caller that waits for that
    // lock.
    Clearing clearMark(const QString& game, const QString& file, qint64 mark);
    // Removes a replayed statement, with its mark's link when it has a mark.
    // A mark that stays in its file is noted as applied in the same
    // transaction, so that no opening of the file queues it again.
    void removeStatement(const WaitingQuery* query, bool markStays);
    // Moves the statement, whole, from the queue tables into the table of
    // refused statements with the server's reason, in one transaction; a
    // mark that stays in its file is noted as done with, as above.
    void setAside(const WaitingQuery* query, bool markStays, const QString& error, const QDateTime& when);
    // Empties the queue tables in one transaction; row ids start again at 1.
    void clearStatements();

protected:
    void afterOpen() override;

private:
    bool synced(const std::function<bool()>& write);
    [[noreturn]] void abandon(const QString& label, const QString& error);
    // Clears the mark in the attached file at place when that is its file.
    Clearing clearAttached(const QString& game, const QString& file, const QString& place, qint64 mark,
                           const QString& label);
    // Notes, inside the transaction in hand, that the statement's mark stays
    // in its file although the federation is done with it.
    void keepApplied(const WaitingQuery* query, const QString& label);

    // The removals, prepared on the open connection.
    std::vector<std::unique_ptr<QSqlQuery>> removals;
    // A game file is still attached: its detaching failed.
    bool attached = false;
};

#endif // QUEUEFILE_H
