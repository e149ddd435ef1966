/*
 * Prepares a timer from a penalty's duration and start flag: one that doesn't start at once waits,
 * and only a minor among those is a waiting minor.
 */
#include "penaltytimer.h"

#include "errorcodes.h"
#include "penalty.h"
#include "penaltyexception.h"
#include "teammember.h"

PenaltyTimer::PenaltyTimer(Penalty* penalty)
{
    if (!penalty)
        throw PenaltyException(QStringLiteral("The given penalty doesn't exist!"), ErrorCode::General);
    CountDown::setTime(penalty->duration);
    waiting = !penalty->startNow;
    waitingMinor = waiting && penalty->type == Penalty::Minor;
    this->penalty = penalty;
    playerNumber = penalty->player->number;
}
