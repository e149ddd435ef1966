/*
 * Gives signature errors, such as an unknown code, a type of their own.
 */
#ifndef SIGNATUREEXCEPTION_H
#define SIGNATUREEXCEPTION_H

#include "exceptions.h"

class SignatureException : public Exceptions
{
public:
    SignatureException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // SIGNATUREEXCEPTION_H
