#ifndef DATABASELOCK_H
#define DATABASELOCK_H

#include <QMutex>

// The one lock around the settings file's queue tables and the window's
// thread's connection to the federation. The replay thread holds it while it
// writes the settings file; every other user of either takes it too. Taken
// after the queue's own mutex, never before. The window's thread takes it to
// queue a change, so a worker that reads the federation on a connection of
// its own takes it only to write the settings file, never while the
// federation answers.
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
