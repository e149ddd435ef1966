/*
 * Lets callers tell goal errors apart from others derived from Exceptions.
 */
#ifndef GOALEXCEPTION_H
#define GOALEXCEPTION_H

#include "exceptions.h"

class GoalException : public Exceptions
{
public:
    GoalException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // GOALEXCEPTION_H
