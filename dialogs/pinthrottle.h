#ifndef PINTHROTTLE_H
#define PINTHROTTLE_H

#include <QHash>
#include <QString>

// Slows down the guessing of PINs and unlock codes. Counts the wrong entries
// in a row per key (a licence, or one key for every unlock attempt): five are
// free, then each further try waits 30 s, doubling with every further miss up
// to 15 minutes. A right entry clears the count. Nothing is compared while a
// wait runs. Kept in memory for the run; times from ClockSource.
class PinThrottle
{
public:
    // Shared by every dialog that checks a signer's PIN, keyed by licence.
    static PinThrottle& pins();
    // Unlock codes, one counter for all licences.
    static PinThrottle& unlockCodes();
    static constexpr int unlockKey = 0;

    static constexpr int freeTries = 5;
    static constexpr qint64 firstWaitMs = 30 * 1000;
    static constexpr qint64 longestWaitMs = 15 * 60 * 1000;

    // Throws SignatureException with the waiting message while the key waits.
    void checkNotWaiting(int key) const;
    // Milliseconds until the key may try again; 0 when it may now.
    qint64 waitLeft(int key) const;
    // A wrong entry for the licence; starts (and logs) a wait once the free
    // tries are used.
    void miss(int key, int license);
    // A right entry.
    void hit(int key);
    void clear();

private:
    explicit PinThrottle(const QString& subject) : subject(subject) {}

    struct Count {
        int misses = 0;
        qint64 waitUntil = 0;
    };

    QString subject;
    QHash<int, Count> counts;
};

#endif // PINTHROTTLE_H
