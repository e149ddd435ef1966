#ifndef QUEUEFILE_H
#define QUEUEFILE_H

#include "database.h"

#include <QSet>

// The replay thread's own connection to the queue tables of the settings file
// (a connection belongs to the thread that made it).
class QueueFile : public Database
{
public:
    explicit QueueFile(const QString& path);
    ~QueueFile() override;

    QSet<qint64> inFlight();
    // Durably notes that the statement's replay begins.
    bool markInFlight(qint64 id);
    void removeStatement(qint64 id);
    // Empties the queue tables; row ids start again at 1.
    void clearStatements();

protected:
    void afterOpen() override;
};

#endif // QUEUEFILE_H
