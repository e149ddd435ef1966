#ifndef COUNTDOWN_H
#define COUNTDOWN_H

#include "timer.h"

// A stopwatch read as the time left of a fixed length (breaks, time-outs,
// penalties). It runs on below zero; its users decide what the end means.
class CountDown : public Timer
{
public:
    CountDown();
    ~CountDown() override;

    // Stopped, with the given length to run.
    void setTime(float seconds) override;
    // Stopped at zero with no length.
    void reset() override;
    // The length minus the seconds run so far.
    float getTime() override;

    // Seconds.
    float length = 0;
};

#endif // COUNTDOWN_H
