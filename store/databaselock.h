#ifndef DATABASELOCK_H
#define DATABASELOCK_H

#include <QMutex>

// The one lock around the settings file's queue tables and the federation's
// connection. The replay thread holds it for each attempt; every other user
// of either takes it too. Taken after the queue's own mutex, never before.
class DatabaseLock
{
public:
    static QMutex& mutex()
    {
        static QMutex lock;
        return lock;
    }
};

#endif // DATABASELOCK_H
