/*
 * Reports broken goalie change rules; its code can single out the SameGoalie case.
 */
#ifndef GOALIECHANGEEXCEPTION_H
#define GOALIECHANGEEXCEPTION_H

#include "exceptions.h"

class GoalieChangeException : public Exceptions
{
public:
    GoalieChangeException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // GOALIECHANGEEXCEPTION_H
