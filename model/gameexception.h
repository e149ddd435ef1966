/*
 * Carries errors about the game sheet as a type of its own, catchable through Exceptions.
 */
#ifndef GAMEEXCEPTION_H
#define GAMEEXCEPTION_H

#include "exceptions.h"

class GameException : public Exceptions
{
public:
    GameException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // GAMEEXCEPTION_H
