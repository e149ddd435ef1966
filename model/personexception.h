/*
 * Gives errors about persons and licences a type callers can catch.
 */
#ifndef PERSONEXCEPTION_H
#define PERSONEXCEPTION_H

#include "exceptions.h"

class PersonException : public Exceptions
{
public:
    PersonException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // PERSONEXCEPTION_H
