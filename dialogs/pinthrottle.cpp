#include "pinthrottle.h"

#include "clocksource.h"
#include "logger.h"
#include "signatureexception.h"

PinThrottle& PinThrottle::pins()
{
    static PinThrottle single(QStringLiteral("license "));
    return single;
}

PinThrottle& PinThrottle::unlockCodes()
{
    static PinThrottle single{QString()};
    return single;
}

void PinThrottle::checkNotWaiting(int key) const
{
    const qint64 left = waitLeft(key);
    if (left <= 0)
        return;
    const qint64 seconds = (left + 999) / 1000;
    const QString who = subject.isEmpty() ? QString() : QStringLiteral(" for ") + subject + QString::number(key);
    throw SignatureException(QStringLiteral("Too many wrong entries") + who + QStringLiteral("!\nPlease wait ")
                                 + QString::number(seconds) + QStringLiteral(" seconds and try again."),
                             0);
}

qint64 PinThrottle::waitLeft(int key) const
{
    const auto it = counts.constFind(key);
    if (it == counts.constEnd())
        return 0;
    const qint64 left = it->waitUntil - ClockSource::elapsedMs();
    return left > 0 ? left : 0;
}

void PinThrottle::miss(int key, int license)
{
    Count& count = counts[key];
    ++count.misses;
    if (count.misses < freeTries)
        return;
    qint64 wait = firstWaitMs;
    for (int i = freeTries; i < count.misses && wait < longestWaitMs; ++i)
        wait *= 2;
    if (wait > longestWaitMs)
        wait = longestWaitMs;
    count.waitUntil = ClockSource::elapsedMs() + wait;
    // Who and how long, never what was typed.
    const QString who = subject.isEmpty() ? QStringLiteral("unlock codes, the last for license ") : subject;
    Logger::instance()->log(QStringLiteral("Too many wrong entries for ") + who + QString::number(license)
                                + QStringLiteral(": next try in ")
                                + QString::number(wait / 1000) + QStringLiteral(" seconds."),
                            QStringLiteral("Sign"));
}

void PinThrottle::hit(int key)
{
    counts.remove(key);
}

void PinThrottle::clear()
{
    counts.clear();
}
