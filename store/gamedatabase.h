#ifndef GAMEDATABASE_H
#define GAMEDATABASE_H

#include "localdatabase.h"

#include <QString>

// The SQLite file of one game: games/<season>/<number>.sqlite, with "L" after
// the number for a game kept without the federation (empty access code).
// A new file gets the game schema at once; an existing one is left untouched
// until one of the checks or the game handler opens it.
class GameDatabase : public LocalDatabase
{
public:
    GameDatabase(int gameNr, const QString& accessCode);
    ~GameDatabase() override;

    void createTables() override;

    // The file holds the downloaded game that number and access code name;
    // LoadException code 99 when not, DatabaseException when it can't ask.
    void checkStoredGame();
    // LoadException code 88 when the file holds a downloaded game (which must
    // not be kept without synchronisation).
    void checkDownloaded();

    int getGameNr() const { return gameNr; }
    QString getAccessCode() const { return accessCode; }

    // The file name without folder and extension.
    static QString fileNameFor(int gameNr, const QString& accessCode);

private:
    void unregister();

    int gameNr = 0;
    QString accessCode;
};

#endif // GAMEDATABASE_H
