/*
 * Gives errors about players and their numbers a type of their own.
 */
#ifndef PLAYEREXCEPTION_H
#define PLAYEREXCEPTION_H

#include "exceptions.h"

class PlayerException : public Exceptions
{
public:
    PlayerException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // PLAYEREXCEPTION_H
