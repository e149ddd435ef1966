#ifndef GAMEIDENTITY_H
#define GAMEIDENTITY_H

#include <QSqlDatabase>
#include <QString>

class Database;

// The identity of a game file: random, written into the file when it is made,
// or at the first opening of a file of an earlier version, which had none. It
// travels with the file when its folder moves and differs between two
// downloads of one game, so the link of a queued change to its mark names the
// file, not a place.
class GameIdentity
{
public:
    enum class Read { Done, Busy, Failed };

    QString id;
    // Written when the file was made; false for one given at an opening.
    bool made = false;

    bool isNull() const { return id.isEmpty(); }

    // Reads the identity of the file behind a connection (schema "main" or an
    // attached one); none for a file without. Busy while the file is locked.
    static Read read(const QSqlDatabase& db, const QString& schema, GameIdentity& identity);
    // Writes a new identity into the open file, which has none;
    // DatabaseException when it can't.
    static GameIdentity give(Database* file, bool made);

    // Whether the link of a queued change (the identity it names and the
    // file's path when it was queued) names this file, lying at path. A link
    // of an earlier version names no identity: it names the file at the
    // place it named, unless that file was made since.
    bool isNamedBy(const QString& linkGame, const QString& linkFile, const QString& path) const;
    // Where the game file of a link lies now: game files lie in their
    // season's folder beside the settings file, wherever that has gone.
    static QString placeOf(const QString& settingsPath, const QString& linkFile);
};

#endif // GAMEIDENTITY_H
