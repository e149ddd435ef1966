#ifndef GAMEFILELOCK_H
#define GAMEFILELOCK_H

#include <QRecursiveMutex>

// The turn on the game files between the window's thread, which writes a
// change, and the replay thread, which clears a replayed change's mark. A
// wait for the turn ends as soon as the other side is done, where SQLite's
// own wait for a busy file sleeps in growing steps and keeps missing the
// moment while the other side writes often. Held only around the file's own
// statements, with no other lock taken inside by the replay.
class GameFileLock
{
public:
    static QRecursiveMutex& mutex()
    {
        static QRecursiveMutex lock;
        return lock;
    }
};

#endif // GAMEFILELOCK_H
