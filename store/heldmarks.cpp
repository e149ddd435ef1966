/*
 * Keeps a count and a reason per file under one mutex, so set() and total() may run on different
 * threads.
 */
#include "heldmarks.h"

void HeldMarks::set(const QString& file, int count, const QString& reason)
{
    QMutexLocker lock(&mutex);
    if (count > 0) {
        files.insert(file, {count, reason});
        latest = reason;
    } else {
        files.remove(file);
    }
}

int HeldMarks::total(QString* reason) const
{
    QMutexLocker lock(&mutex);
    int count = 0;
    for (const auto& held : files)
        count += held.first;
    // The latest reason may come from a file since removed.
    if (reason)
        *reason = count > 0 ? latest : QString();
    return count;
}
