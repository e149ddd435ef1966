#ifndef TIMETEXT_H
#define TIMETEXT_H

#include <QString>

// The "mm:ss" form of a game time that every table and tab shows: the
// fraction dropped, minutes not limited to two digits, nothing for a
// negative time (a penalty not started or not ended yet).
class TimeText
{
public:
    static void twoDigits(QString& text, int number);
    static QString of(float seconds);
};

#endif // TIMETEXT_H
