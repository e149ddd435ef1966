#ifndef WAITING_H
#define WAITING_H

#include "thread.h"

#include <QList>
#include <QMap>
#include <QMutex>
#include <QSet>

class Query;
class QueueFile;
class RemoteDatabase;
class SettingsDatabase;
class SettingsHandler;
class WaitingQuery;

// The persistent queue of statements for the federation and the thread that
// replays it, one statement at a time and in order, whenever the federation
// can be reached. A statement is stored in the settings file before it counts
// as queued, so it survives a restart; the thread runs only while statements
// wait.
class Waiting : public Thread
{
public:
    static constexpr int retryMs = 1000;
    static constexpr int removalBatch = 32;

    Waiting(RemoteDatabase* remote, SettingsHandler* settings, QObject* parent);
    ~Waiting() override;

    // Stores the statement (DatabaseException when it could not be stored:
    // then it is not queued and the caller keeps it) and appends it.
    void addQuery(WaitingQuery* query, bool start);
    // Appends a statement read back from the settings file.
    void enqueue(WaitingQuery* query, bool start);
    // Statements waiting behind the one being replayed.
    int remaining();
    void launch() override;

    RemoteDatabase* getRemote() const { return remote; }
    SettingsHandler* getSettings() const { return settings; }

    static QMap<QChar, QChar> accentMap();
    static QString encodeText(const QMap<QChar, QChar>& accents, const QString& text);
    static QString decodeText(const QString& text);

protected:
    void run() override;

private:
    void startLocked();
    bool execute();
    bool alreadyApplied(bool& applied);
    bool markInFlight();
    void store(WaitingQuery* query);
    void remove(WaitingQuery*& query);
    void removeReplayed();
    void clearQueue();
    void closeRemote();

    RemoteDatabase* remote;
    SettingsHandler* settings;
    SettingsDatabase* settingsDatabase;
    QList<WaitingQuery*> queue;
    QMutex queueMutex;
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
    QSet<qint64> suspect;
    bool everySuspect = false;
    // Replayed statements whose rows are still in the settings file.
    QList<qint64> replayed;
};

#endif // WAITING_H
