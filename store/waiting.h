#ifndef WAITING_H
#define WAITING_H

#include "heldmarks.h"
#include "thread.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QWaitCondition>

class Query;
class QSqlQuery;
class QueueFile;
class RemoteDatabase;
class SettingsDatabase;
class SettingsHandler;
class WaitingQuery;

// The persistent queue of statements for the federation and the thread that
// replays it, one statement at a time and in order, whenever the federation
// can be reached. A statement is stored in the settings file before it counts
// as queued, so it survives a restart. The thread runs while statements
// wait and keeps its connection for the installation's idle time after the
// queue has emptied, so steady play costs no new connection per change; then
// it closes the connection and ends.
//
// A statement that fails for want of a connection or of rights waits at the
// head of the queue, and problem() says why. One that the federation refuses
// for its values, which no retry can fix, is set aside whole into the table
// of refused statements of the settings file, and the queue goes on.
class Waiting : public Thread
{
    Q_OBJECT

public:
    static constexpr int retryMs = 1000;

    Waiting(RemoteDatabase* remote, SettingsHandler* settings, QObject* parent);
    ~Waiting() override;

    // Stores the statement (DatabaseException when it could not be stored:
    // then it is not queued and the caller keeps it) and appends it.
    void addQuery(WaitingQuery* query, bool start);
    // Appends a statement read back from the settings file.
    void enqueue(WaitingQuery* query, bool start);
    // Statements waiting behind the one being replayed.
    int remaining();
    // Whether a statement waits or is being replayed; false while the thread
    // only idles with its connection open.
    bool busy();
    void launch() override;

    // Why the statement at the head waits; empty while the queue moves.
    QString problem() const;

    // Changes that wait in game files because the queue couldn't take them.
    HeldMarks heldMarks;

    RemoteDatabase* getRemote() const { return remote; }
    SettingsHandler* getSettings() const { return settings; }

    static QMap<QChar, QChar> accentMap();
    static QString encodeText(const QMap<QChar, QChar>& accents, const QString& text);
    static QString decodeText(const QString& text);

signals:
    // The reason why the queue waits, once each time it changes; empty once
    // it moves again. Sent from the replay thread.
    void problemChanged(const QString& reason);
    // A statement refused for its values was set aside; the text names the
    // server's reason. Sent from the replay thread.
    void statementRefused(const QString& message);

protected:
    void run() override;

private:
    enum class Attempt { Done, Retry, Refused };

    void startLocked();
    void idle();
    Attempt execute();
    Attempt failed(const QSqlQuery& query);
    bool alreadyApplied(bool& applied);
    bool markInFlight();
    void store(WaitingQuery* query, bool markNow);
    void remove(WaitingQuery*& query);
    bool setAside(WaitingQuery*& query);
    void forget(WaitingQuery*& query);
    void clearQueue();
    void closeRemote();
    void setProblem(const QString& reason);

    RemoteDatabase* remote;
    SettingsHandler* settings;
    SettingsDatabase* settingsDatabase;
    QList<WaitingQuery*> queue;
    QMutex queueMutex;
    // Woken under queueMutex when a statement is appended.
    QWaitCondition appended;
    int idleMs = 0;
    QMutex& databaseMutex;
    WaitingQuery* current = nullptr;
    QMap<QChar, QChar> accents;

    // Set under queueMutex when a run has taken its last look at the queue
    // and only closes its connections; cleared by every run as it begins,
    // however the thread was started.
    std::atomic<bool> ending{false};

    // The replay thread's own connections (a connection belongs to the thread
    // that made it); the sheet inserts marked in flight in the settings file,
    // and those that may have reached the federation: sent in this run, or
    // marked by an earlier one.
    RemoteDatabase* replayRemote = nullptr;
    QueueFile* replayFile = nullptr;
    Query* prepared = nullptr;
    QString preparedText;
    QSet<qint64> marked;
    // Sheet inserts marked in flight as they were stored, while this run was
    // on; under queueMutex, taken into marked by the replay thread.
    QSet<qint64> markedWhenStored;
    QSet<qint64> suspect;
    bool everySuspect = false;
    // The server's reason for refusing the statement in hand for its values.
    QString refusal;

    mutable QMutex problemMutex;
    QString currentProblem;
};

#endif // WAITING_H
