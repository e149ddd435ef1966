#ifndef SHEETLIMITS_H
#define SHEETLIMITS_H

#include <cmath>

// What the federation's sheet columns take: a value beyond them would be
// refused there for good and hold back every statement behind it.
namespace SheetLimits {
// `CodeId` is five characters wide.
constexpr int codeLength = 5;
// `Duration` holds three digits of minutes.
constexpr float longestPenalty = 999 * 60;

// A game time in seconds that the sheet's time columns can hold.
inline bool isGameTime(float seconds)
{
    return std::isfinite(seconds) && seconds >= 0 && seconds < 86400;
}
}

#endif // SHEETLIMITS_H
