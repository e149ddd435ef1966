/*
 * Counts wrong entries per licence and turns them into growing waits. A check runs as a cycle:
 * checkNotWaiting() before the comparison, then hit() or refuse() with its outcome. Both instances
 * use the same static store but tell their counts apart by kind. Counts are read through countOf()
 * and written through keep(), which work on memory and, when a store is set, on the settings file
 * as well. A store that fails with Exceptions does not stop the counting, as the count in memory
 * carries on.
 */
#include "pinthrottle.h"

#include "clocksource.h"
#include "exceptions.h"
#include "logger.h"
#include "settingshandler.h"
#include "signatureexception.h"

SettingsHandler* PinThrottle::store = nullptr;

namespace {
qint64 nowMs()
{
    return ClockSource::now().toMSecsSinceEpoch();
}
}

PinThrottle& PinThrottle::pins()
{
    static PinThrottle single(QStringLiteral("pin"), QStringLiteral("license "));
    return single;
}

PinThrottle& PinThrottle::unlockCodes()
{
    static PinThrottle single(QStringLiteral("unlock"), QStringLiteral("unlock codes for license "));
    return single;
}

void PinThrottle::useStore(SettingsHandler* handler)
{
    store = handler;
}

void PinThrottle::stopUsing(SettingsHandler* handler)
{
    // Another handler may have taken over before this one lets go; its store then stays in use.
    if (store == handler)
        store = nullptr;
}

QString PinThrottle::waitMessage(int license, qint64 leftMs)
{
    // Rounded up, so a wait with 1 ms left reads as 1 second and not as 0; 30000 ms still gives
    // 30.
    const qint64 seconds = (leftMs + 999) / 1000;
    return QStringLiteral("Too many wrong entries for license ") + QString::number(license)
           + QStringLiteral("!\nPlease wait ") + QString::number(seconds) + QStringLiteral(" seconds and try again.");
}

// The file's count when there is a file that answers; the run's otherwise,
// and the run's too where it holds more: a miss the file refused still counts.
PinThrottle::Count PinThrottle::countOf(int license) const
{
    const Count run = counts.value(license);
    if (store) {
        try {
            Count count;
            store->loadWrongTries(kind, license, count.misses, count.waitUntil, count.waitMs);
            // After a write the file refused, memory may hold 5 misses and the file 4; the 5 then
            // win. On a tie the file's wait is taken.
            if (count.misses >= run.misses)
                return count;
        } catch (const Exceptions&) {
        }
    }
    return run;
}

void PinThrottle::keep(int license, const Count& count)
{
    // Memory is updated before the store is tried, so a failing write leaves the new count for
    // countOf() to find.
    if (count.misses > 0)
        counts.insert(license, count);
    else
        counts.remove(license);
    if (!store)
        return;
    try {
        if (count.misses > 0)
            store->storeWrongTries(kind, license, count.misses, count.waitUntil, count.waitMs);
        else
            store->clearWrongTries(kind, license);
    } catch (const Exceptions&) {
        // The run's count still holds.
    }
}

void PinThrottle::checkNotWaiting(int license) const
{
    const qint64 left = waitLeft(license);
    if (left > 0)
        throw SignatureException(waitMessage(license, left), 0);
}

qint64 PinThrottle::waitLeft(int license) const
{
    const Count count = countOf(license);
    // With the clock set back an hour during a 30 s wait, the difference is 3630 s and waitMs cuts
    // it to 30 s. Without a wait both fields are 0, the difference is negative and the result is
    // 0.
    const qint64 left = qMin(count.waitUntil - nowMs(), count.waitMs);
    return left > 0 ? left : 0;
}

qint64 PinThrottle::miss(int license)
{
    Count count = countOf(license);
    ++count.misses;
    qint64 wait = 0;
    if (count.misses >= freeTries) {
        // One doubling for each miss past the fifth: 5 misses give 30 s, 6 give 60 s, 9 give 480
        // s, and 10 give 960 s, cut to 900 s. The loop stops once the limit is reached, so a huge
        // count can't overflow the wait.
        wait = firstWaitMs;
        for (int i = freeTries; i < count.misses && wait < longestWaitMs; ++i)
            wait *= 2;
        if (wait > longestWaitMs)
            wait = longestWaitMs;
        count.waitUntil = nowMs() + wait;
        count.waitMs = wait;
    }
    keep(license, count);
    if (wait > 0)
        // Who and how long, never what was typed.
        Logger::instance()->log(QStringLiteral("Too many wrong entries for ") + logged + QString::number(license)
                                    + QStringLiteral(": next try in ") + QString::number(wait / 1000)
                                    + QStringLiteral(" seconds."),
                                QStringLiteral("Sign"));
    return wait;
}

void PinThrottle::refuse(int license, const QString& message)
{
    const qint64 wait = miss(license);
    if (wait > 0)
        throw SignatureException(message + QLatin1Char('\n') + waitMessage(license, wait), 0);
    throw SignatureException(message, 0);
}

void PinThrottle::hit(int license)
{
    // A fresh Count has no misses, which makes keep() remove the entry instead of storing a zero.
    keep(license, Count());
}

void PinThrottle::clear()
{
    counts.clear();
    if (!store)
        return;
    try {
        store->clearWrongTries(kind, -1);
    } catch (const Exceptions&) {
    }
}
