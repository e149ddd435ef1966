#ifndef PINTHROTTLE_H
#define PINTHROTTLE_H

#include <QHash>
#include <QString>

class SettingsHandler;

// Slows down the guessing of PINs and unlock codes. Counts the wrong entries
// in a row per licence: five are free, the fifth starts a wait of 30 s, each
// further miss doubles it up to 15 minutes. A right entry clears the count.
// Nothing is compared while a wait runs. With a settings handler in use the
// counts and waits are kept in the settings file, so a restart does not give
// the free tries back; what is kept is the licence, the count and the wait,
// never what was typed. Times from ClockSource.
class PinThrottle
{
public:
    // Shared by every dialog that checks a signer's PIN.
    static PinThrottle& pins();
    // Unlock codes.
    static PinThrottle& unlockCodes();
    // Where both keep their counts from now on; none: in memory only.
    static void useStore(SettingsHandler* store);
    // Back to memory only, if that store is the one in use.
    static void stopUsing(SettingsHandler* store);

    static constexpr int freeTries = 5;
    static constexpr qint64 firstWaitMs = 30 * 1000;
    static constexpr qint64 longestWaitMs = 15 * 60 * 1000;

    // Throws SignatureException with the waiting message while the licence
    // waits.
    void checkNotWaiting(int license) const;
    // Milliseconds until the licence may try again; 0 when it may now.
    qint64 waitLeft(int license) const;
    // A wrong entry for the licence; starts (and logs) a wait once the free
    // tries are used. The length of the wait started, 0 for none.
    qint64 miss(int license);
    // A wrong entry, refused: counts it and throws SignatureException with
    // the message, followed by the wait when this miss started one.
    [[noreturn]] void refuse(int license, const QString& message);
    // A right entry.
    void hit(int license);
    void clear();

private:
    PinThrottle(const QString& kind, const QString& logged) : kind(kind), logged(logged) {}

    struct Count {
        int misses = 0;
        // Milliseconds since 1970 UTC, and the wait's length: a clock set
        // back makes no wait longer than it was.
        qint64 waitUntil = 0;
        qint64 waitMs = 0;
    };

    Count countOf(int license) const;
    void keep(int license, const Count& count);
    static QString waitMessage(int license, qint64 leftMs);

    QString kind;
    QString logged;
    QHash<int, Count> counts;
    static SettingsHandler* store;
};

#endif // PINTHROTTLE_H
