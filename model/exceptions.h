#ifndef EXCEPTIONS_H
#define EXCEPTIONS_H

#include <QString>

// Base of every error of the program. Building one logs it at once, so each
// raised error leaves exactly one log entry; copies log nothing.
class Exceptions
{
public:
    Exceptions(const Exceptions& other) = default;
    Exceptions& operator=(const Exceptions& other) = default;
    virtual ~Exceptions();

    QString message;
    int code;

protected:
    // Only the subclasses are ever thrown.
    Exceptions(const QString& message, int code);
};

#endif // EXCEPTIONS_H
