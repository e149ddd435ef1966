#ifndef TIMER_H
#define TIMER_H

#include <QString>

// A pausable stopwatch on the program's monotonic clock. Readings are kept as
// whole milliseconds so that they stay exact however long the program runs;
// they are read as seconds.
class Timer
{
public:
    Timer();
    virtual ~Timer();

    // Stopped, reading the given seconds; a later start goes on from there.
    virtual void setTime(float seconds);
    // Stopped at zero.
    virtual void reset();
    // Seconds elapsed: up to now while running, up to the pause otherwise.
    virtual float getTime();

    // Starts a fresh timer or resumes a paused one; nothing while running.
    void start();
    // Pauses; nothing while stopped.
    void stop();
    // The reading cut to whole seconds as "mm:ss" (minutes may grow past two
    // digits); a negative reading shows as "-mm:ss".
    QString toString();

    // Clock reading at which the running time began, moved on by every pause.
    qint64 startMs = 0;
    // Clock reading at the last stop; also holds a time given to setTime.
    qint64 stopMs = 0;
    bool running = false;

protected:
    // Milliseconds counted so far.
    qint64 elapsedMs() const;
};

#endif // TIMER_H
