/*
 * Turns seconds into zero-padded clock text.
 */
#include "timetext.h"

#include <cmath>

void TimeText::twoDigits(QString& text, int number)
{
    if (number <= 9)
        text += QLatin1Char('0');
    text += QString::number(number);
}

QString TimeText::of(float seconds)
{
    QString text;
    // The negated test also turns NaN away; 3725.9 passes, is cut to 3725 and gives "62:05".
    if (!(seconds >= 0))
        return text;
    const int s = int(std::trunc(seconds));
    twoDigits(text, s / 60);
    text += QLatin1Char(':');
    twoDigits(text, s % 60);
    return text;
}
