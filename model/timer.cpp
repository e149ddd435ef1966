/*
 * Measures time as a difference of two clock readings, so nothing has to tick while the timer
 * runs. Started at 1000 ms, stopped at 5000 and started again at 9000, it moves startMs to 5000
 * and at 10000 reads 5 seconds.
 */
#include "timer.h"

#include "clocksource.h"

#include <cmath>
#include <limits>

Timer::Timer()
{
    // Named with its class because a virtual call in a constructor does not reach a subclass
    // anyway.
    Timer::reset();
}

Timer::~Timer() = default;

void Timer::setTime(float seconds)
{
    reset();
    // With startMs at 0 this is the whole reading; start then sets startMs to now minus this
    // value, so counting goes on from it.
    stopMs = std::llround(static_cast<double>(seconds) * 1000.0);
}

void Timer::reset()
{
    startMs = 0;
    stopMs = 0;
    running = false;
}

float Timer::getTime()
{
    return static_cast<float>(static_cast<double>(elapsedMs()) / 1000.0);
}

qint64 Timer::elapsedMs() const
{
    return (running ? ClockSource::elapsedMs() : stopMs) - startMs;
}

void Timer::start()
{
    if (running)
        return;
    const qint64 now = ClockSource::elapsedMs();
    if (startMs == 0 && stopMs == 0)
        startMs = now;
    else
        startMs += now - stopMs; // the pause does not count
    running = true;
}

void Timer::stop()
{
    if (!running)
        return;
    stopMs = ClockSource::elapsedMs();
    running = false;
}

QString Timer::toString()
{
    // Cuts toward zero: -65.2 shows as -01:05, and -0.5 as 00:00 without a sign.
    const double t = std::trunc(static_cast<double>(getTime()));
    // Keeps the conversion defined for any reading a subclass may give.
    const double limit = static_cast<double>(std::numeric_limits<qint32>::max());
    const qint64 whole = std::isnan(t) ? 0 : static_cast<qint64>(qBound(-limit, t, limit));
    const qint64 magnitude = whole < 0 ? -whole : whole;
    const qint64 minutes = magnitude / 60;
    const qint64 seconds = magnitude % 60;
    QString text = whole < 0 ? QStringLiteral("-") : QString();
    text += QStringLiteral("%1:%2").arg(minutes, 2, 10, QLatin1Char('0')).arg(seconds, 2, 10, QLatin1Char('0'));
    return text;
}
