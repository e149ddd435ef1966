#ifndef HANDLER_H
#define HANDLER_H

#include <QString>

// Common base of the settings handler and the game handler.
class Handler
{
public:
    virtual ~Handler() {}

    // "hh:mm:ss" (or "mm:ss", "ss") to seconds; a fraction of a second is
    // dropped and a piece that is no number counts 0.
    static float secondsFromString(const QString& text);
};

#endif // HANDLER_H
