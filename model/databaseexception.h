/*
 * A separate type to catch; the base constructor does the logging.
 */
#ifndef DATABASEEXCEPTION_H
#define DATABASEEXCEPTION_H

#include "exceptions.h"

class DatabaseException : public Exceptions
{
public:
    DatabaseException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // DATABASEEXCEPTION_H
