/*
 * Gives team errors their own type, so handlers can catch them apart.
 */
#ifndef TEAMEXCEPTION_H
#define TEAMEXCEPTION_H

#include "exceptions.h"

class TeamException : public Exceptions
{
public:
    TeamException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // TEAMEXCEPTION_H
