#ifndef PENALTYTIMER_H
#define PENALTYTIMER_H

#include "countdown.h"

class Penalty;

// The count-down of one penalty, with what the penalty queues need to know.
class PenaltyTimer : public CountDown
{
public:
    explicit PenaltyTimer(Penalty* penalty);

    Penalty* penalty = nullptr;
    // Counts against its side's strength and waits in its side's queue.
    bool waiting = false;
    // A waiting minor, which a power-play goal of the other side can end.
    bool waitingMinor = false;
    int playerNumber = 0;
};

#endif // PENALTYTIMER_H
