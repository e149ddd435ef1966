#ifndef FEDERATIONWAIT_H
#define FEDERATIONWAIT_H

#include <functional>

class RemoteDatabase;

// A wait for the federation that the GUI thread sits out: the work runs on a
// thread of its own while the caller's event loop goes on (no user input), so
// the windows on screen stay painted and the desktop never takes the program
// for hung. The work opens its own connections (a connection belongs to the
// thread that made it) and removes them before it ends.
class FederationWait
{
public:
    // Returns once the work has ended, also when a quit of the application
    // ends the event loop first; what it threw is thrown again here.
    static void run(const std::function<void()>& work);
    // The same, the work handed a connection of its own to the federation
    // (like remote, with the windows' timeouts; null when remote is).
    static void run(RemoteDatabase* remote, const std::function<void(RemoteDatabase* own)>& work);
    // Runs part of the work on the thread that waits (the GUI thread, whose
    // connections it may use) and returns after it; what it threw is thrown
    // again here. Directly when called there or without an application.
    static void onWaitingThread(const std::function<void()>& part);
};

#endif // FEDERATIONWAIT_H
