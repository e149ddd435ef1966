#ifndef SETTINGSHANDLER_H
#define SETTINGSHANDLER_H

#include "handler.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QVariant>

class GameIdentity;
class Query;
class RemoteDatabase;
class Settings;
class SettingsDatabase;
class StatusDialog;
class WaitingQuery;

// The one reader of the settings file: league lists and settings, penalty
// and team-member codes; also the update check against the federation. Keeps
// the file open from construction to destruction. Every operation takes the
// database lock itself, so none may be called while holding it.
class SettingsHandler : public Handler
{
public:
    explicit SettingsHandler(SettingsDatabase* database);
    ~SettingsHandler() override;

    SettingsDatabase* getDatabase() const { return database; }

    int leagueId(const QString& shortName);
    // An integer column of the league; only the columns that the program
    // shows are accepted, any other name gives 0 without a statement.
    int leagueSetting(const QString& column, int id, int sport);
    static bool isLeagueSettingColumn(const QString& column);

    // Whether the federation names a newer version than this program's.
    bool checkForUpdate(RemoteDatabase* remote, StatusDialog* dialog);
    // Part by part as numbers; a missing part counts 0.
    static bool isNewerVersion(const QString& latest, const QString& current);

    void loadPresets(QStringList& names, QStringList& descriptions);
    void loadSettings(Settings* settings, int id);
    void loadCategories(QList<int>& ids);
    void loadPenaltyCodes(QMap<QString, QString>& codes, bool byDescription);
    void loadTeamCodePrefixes(QMap<QString, int>& prefixes);
    void loadTeamCodes(QMap<QString, int>& prefixes, QMap<int, QString>& codes, QMap<int, QString>& descriptions);

    // The statements still queued from earlier runs, oldest first; the caller
    // owns them until it hands them to the queue.
    QList<WaitingQuery*> loadWaitingQueries();
    // The marks of a game file (its identity and path) whose statements the
    // queue holds, and those whose change the federation has although the
    // mark stayed in the file (applied: mark to its row among them). Read
    // is false when the queue couldn't be read.
    QSet<qint64> queuedMarks(const GameIdentity& game, const QString& file, bool& read,
                             QMap<qint64, qint64>& applied);
    // Forgets applied marks (their rows) once cleared from their file; one
    // that stays is cleared again at the next opening, which does no harm.
    void forgetAppliedMarks(const QList<qint64>& rows);

    // Wrong entries in a row of one kind (PIN, unlock code) of a licence and
    // the wait they started (until, in ms since 1970 UTC, and its length);
    // never what was typed. Load: false when the licence has none.
    bool loadWrongTries(const QString& kind, int license, int& misses, qint64& waitUntil, qint64& waitMs);
    void storeWrongTries(const QString& kind, int license, int misses, qint64 waitUntil, qint64 waitMs);
    // A licence below 0: every licence of the kind.
    void clearWrongTries(const QString& kind, int license);

private:
    // Runs a statement of the wrong entries; DatabaseException when it fails.
    static void runOnWrongTries(Query& query, const QString& sql, const QMap<QString, QVariant>& values);

    SettingsDatabase* database;
};

#endif // SETTINGSHANDLER_H
