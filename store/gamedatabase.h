#ifndef GAMEDATABASE_H
#define GAMEDATABASE_H

#include "localdatabase.h"

#include <QMap>
#include <QString>
#include <QStringList>

class ProgressWidget;
class Query;
class RemoteDatabase;
class SettingsHandler;

// The SQLite file of one game: games/<season>/<number>.sqlite, with "L" after
// the number for a game kept without the federation (empty access code).
// A new file gets the game schema and its identity at once; an existing one
// is left untouched until one of the checks or the game handler opens it.
class GameDatabase : public LocalDatabase
{
public:
    GameDatabase(int gameNr, const QString& accessCode);
    ~GameDatabase() override;

    void createTables() override;

    // The file holds the downloaded game that number and access code name;
    // LoadException code 99 when not, DatabaseException when it can't ask.
    // First checkGameFile.
    void checkStoredGame();
    // LoadException code 88 when the file holds a downloaded game (which must
    // not be kept without synchronisation), or, for a local game's file, when
    // the downloaded file of that number and season does. First checkGameFile.
    void checkDownloaded();
    // The file is a readable game file that can be written, checked by
    // reading only: LoadException code 77 (ErrorCode::GameFileRefused) naming
    // the file when it is damaged, holds no game file's tables, or it or its
    // folder is read-only.
    void checkGameFile();
    // The message of a file that holds no game.
    QString noGameFileText() const;

    // Copies the game from the federation into this new file: calendar row,
    // teams, venue, licences, sheet rows and the persons of the game. Nothing
    // for an empty access code. The problem lines of sheet rows that could
    // not be copied come back (empty when none). After a failure the caller
    // discards the file (removeFile). The copy runs on a thread and
    // connections of its own; connectedText, when given, shows at 20 % once
    // the connection to the federation stands.
    QString download(RemoteDatabase* remote, SettingsHandler* settings, ProgressWidget* progress,
                     const QString& connectedText = QString());
    // The persons that the copied calendar row names, then their names.
    void loadTeams(RemoteDatabase* remote, SettingsHandler* settings);
    // Team 0 for none; a licence below 1 adds nobody.
    void insertPeople(int license, int type, int team);
    void insertTeamMembers(const QStringList& entries, const QMap<QString, int>& prefixes, int team);
    void loadNames(RemoteDatabase* remote);
    // The federation's licences that a game may need, with one placeholder
    // :var<i> per venue club; the download's text or the refresh's.
    static QString licenceSelect(int venueClubs, bool refresh);
    // The values that select binds: season, clubs, teams and venue clubs.
    static QMap<QString, QVariant> licenceValues(const QString& season, int homeClub, int visitingClub, int homeTeam,
                                                 int visitingTeam, const QVector<int>& venueClubs);
    // Writes the eight columns of that select into the licence table.
    static QString licenceInsert();

    // Closes the file and deletes it; false when it could not be deleted.
    bool removeFile();

    int getGameNr() const { return gameNr; }
    QString getAccessCode() const { return accessCode; }

    // The file name without folder and extension.
    static QString fileNameFor(int gameNr, const QString& accessCode);

private:
    void unregister();
    // Whether the file's calendar row is marked downloaded; strict: a failing
    // read raises instead of counting as no.
    bool holdsDownloadedGame(bool strict);
    // The download's copy itself, on this object's thread; connected tells
    // whether the caller's connection to the federation stood.
    QString copyGame(RemoteDatabase* remote, bool connected, SettingsHandler* settings, ProgressWidget* progress,
                     const QString& connectedText);
    QString copySheetRows(Query& source, Query& target);

    int gameNr = 0;
    QString accessCode;
};

#endif // GAMEDATABASE_H
