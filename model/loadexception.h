/*
 * Delivers the problem lines collected while a game was being loaded.
 */
#ifndef LOADEXCEPTION_H
#define LOADEXCEPTION_H

#include "exceptions.h"

class LoadException : public Exceptions
{
public:
    LoadException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // LOADEXCEPTION_H
