#ifndef CLOCKSOURCE_H
#define CLOCKSOURCE_H

#include <QDate>
#include <QDateTime>
#include <functional>

// The one place where the model reads real time: a monotonic millisecond count
// since program start for the game clocks, and today / now for categories,
// signatures and unlock codes. Tests replace either reading.
class ClockSource
{
public:
    static qint64 elapsedMs();
    static QDateTime now();
    static QDate today();
    static QTime timeOfDay();

    // Tests: a function to answer elapsedMs, or none for the real clock.
    static void setElapsedSource(std::function<qint64()> source);
    // Tests: a fixed local date and time, or an invalid one for the real clock.
    static void setFixedNow(const QDateTime& fixed);
};

#endif // CLOCKSOURCE_H
