/*
 * Implements time-out records, which are equal only when time and sheet id both match exactly.
 */
#include "timeout.h"

TimeOut::TimeOut(float time) : time(time)
{
}

TimeOut::~TimeOut() = default;

QString TimeOut::getCode() const
{
    return QStringLiteral("TOUT");
}

bool TimeOut::operator==(const TimeOut& other) const
{
    return time == other.time && sheetId == other.sheetId;
}
