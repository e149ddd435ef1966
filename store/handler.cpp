/*
 * Adds up a time from its last piece leftwards, each piece weighing sixty times more: 1:02:03.5
 * gives 3 + 120 + 3600 = 3723.
 */
#include "handler.h"

#include <QStringList>

float Handler::secondsFromString(const QString& text)
{
    const QString whole = text.section(QLatin1Char('.'), 0, 0);
    const QStringList pieces = whole.split(QLatin1Char(':'));
    float seconds = 0;
    float factor = 1;
    for (int i = pieces.size() - 1; i >= 0; --i) {
        bool ok = false;
        const float value = pieces.at(i).toFloat(&ok);
        if (ok)
            seconds += value * factor;
        // Grows past an unreadable piece too, so 1:x:05 gives 3605.
        factor *= 60;
    }
    return seconds;
}
