/*
 * Gives penalty errors their own type, so callers can catch them separately.
 */
#ifndef PENALTYEXCEPTION_H
#define PENALTYEXCEPTION_H

#include "exceptions.h"

class PenaltyException : public Exceptions
{
public:
    PenaltyException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // PENALTYEXCEPTION_H
