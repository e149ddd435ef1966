/*
 * Gives settings errors their own type, passing message and code to Exceptions.
 */
#ifndef SETTINGSEXCEPTION_H
#define SETTINGSEXCEPTION_H

#include "exceptions.h"

class SettingsException : public Exceptions
{
public:
    SettingsException(const QString& message, int code) : Exceptions(message, code) {}
};

#endif // SETTINGSEXCEPTION_H
