/*
 * Stores an error's message and code and logs both on construction.
 */
#include "exceptions.h"

#include "logger.h"

Exceptions::Exceptions(const QString& message, int code)
    : message(message), code(code)
{
    QString text = message;
    // Only the logged copy loses its line breaks.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    Logger::instance()->log(text, QStringLiteral("Ex (") + QString::number(code) + QStringLiteral(")"));
}

Exceptions::~Exceptions() = default;
