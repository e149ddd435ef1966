/*
 * Answers time readings from the real clocks unless a replacement is set. Readers and setters
 * share one mutex, so a replacement can be swapped while other threads read. The date and time of
 * day are both taken from now(), so one fixed value governs all three.
 */
#include "clocksource.h"

#include <QElapsedTimer>
#include <QMutex>

namespace {
QMutex sourceMutex;
std::function<qint64()> elapsedOverride;
QDateTime fixedNow;

QElapsedTimer& programClock()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock;
}

// Starts the clock as the library loads, so readings count from program start.
const bool started = (programClock(), true);
}

qint64 ClockSource::elapsedMs()
{
    {
        QMutexLocker lock(&sourceMutex);
        // The function runs with the mutex held, so it must not call ClockSource itself.
        if (elapsedOverride)
            return elapsedOverride();
    }
    return programClock().elapsed();
}

QDateTime ClockSource::now()
{
    {
        QMutexLocker lock(&sourceMutex);
        if (fixedNow.isValid())
            return fixedNow;
    }
    return QDateTime::currentDateTime();
}

QDate ClockSource::today()
{
    return now().date();
}

QTime ClockSource::timeOfDay()
{
    return now().time();
}

void ClockSource::setElapsedSource(std::function<qint64()> source)
{
    QMutexLocker lock(&sourceMutex);
    elapsedOverride = std::move(source);
}

void ClockSource::setFixedNow(const QDateTime& fixed)
{
    QMutexLocker lock(&sourceMutex);
    fixedNow = fixed;
}
