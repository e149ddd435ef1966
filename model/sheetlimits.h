#ifndef SHEETLIMITS_H
#define SHEETLIMITS_H

#include <QString>

#include <cmath>

// What the federation's sheet columns take: a value beyond them would be
// refused there for good and hold back every statement behind it.
namespace SheetLimits {
// `CodeId` is five characters wide.
constexpr int codeLength = 5;
// `Comp` too.
constexpr int compLength = 5;
// `Duration` holds three digits of minutes.
constexpr float longestPenalty = 999 * 60;

// The width of a text as the federation's columns count it: in characters
// (code points), so a character outside the basic plane counts once.
inline int width(const QString& text)
{
    int count = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (!(text.at(i).isLowSurrogate() && i > 0 && text.at(i - 1).isHighSurrogate()))
            ++count;
    }
    return count;
}

// The first characters of a text, no character split.
inline QString cut(const QString& text, int characters)
{
    int at = 0;
    for (int taken = 0; at < text.size() && taken < characters; ++taken)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate() ? 2 : 1;
    return text.left(at);
}

// A game time in seconds that the sheet's time columns can hold.
inline bool isGameTime(float seconds)
{
    return std::isfinite(seconds) && seconds >= 0 && seconds < 86400;
}
}

#endif // SHEETLIMITS_H
