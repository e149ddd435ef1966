/*
 * Signals a list index out of range, as thrown by Game's index-based removals.
 */
#ifndef INVALIDIDEXCEPTION_H
#define INVALIDIDEXCEPTION_H

#include "exceptions.h"

class InvalidIDException : public Exceptions
{
public:
    InvalidIDException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // INVALIDIDEXCEPTION_H
