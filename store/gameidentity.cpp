/*
 * Stores and reads the one-row table that identifies a game file, and decides whether a queued
 * link means that file. read() works on the connection and schema it is given, give() writes table
 * and row through Query and throws when either statement fails, and isNamedBy() compares a link
 * with the result. A link without an identity is matched by season folder and file name, the same
 * part that placeOf() joins to the folder of the settings file.
 */
#include "gameidentity.h"

#include "database.h"
#include "databaseexception.h"
#include "errorcodes.h"
#include "query.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

namespace {
// The season folder and the name: the part of a game file's path that
// stays when the working folder moves.
QString placeInFolder(const QString& path)
{
    const QFileInfo file(path);
    return file.dir().dirName() + QLatin1Char('/') + file.fileName();
}

bool isBusy(const QSqlError& error)
{
    // SQLite's result codes for a busy database (5) and a locked table (6), compared as text.
    const QString code = error.nativeErrorCode();
    return code == QLatin1String("5") || code == QLatin1String("6");
}
}

GameIdentity::Read GameIdentity::read(const QSqlDatabase& db, const QString& schema, GameIdentity& identity)
{
    // Cleared first, so the caller never keeps an identity from an earlier read when this one
    // finds none or fails.
    identity = GameIdentity();
    QSqlQuery query(db);
    const QString prefix = QLatin1Char('`') + schema + QStringLiteral("`.");
    // A file without the table must be Done with a null identity; selecting from a missing table
    // would be an error and count as Failed.
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM ") + prefix
                    + QStringLiteral("sqlite_master WHERE `type`='table' AND `name`='file_identity'"))
        || !query.next())
        return isBusy(query.lastError()) ? Read::Busy : Read::Failed;
    if (query.value(0).toInt() == 0)
        return Read::Done;
    query.finish();
    if (!query.exec(QStringLiteral("SELECT `identity`, `made` FROM ") + prefix
                    + QStringLiteral("`file_identity` LIMIT 1")))
        return isBusy(query.lastError()) ? Read::Busy : Read::Failed;
    if (query.next()) {
        identity.id = query.value(0).toString();
        identity.made = query.value(1).toBool();
    }
    return Read::Done;
}

GameIdentity GameIdentity::give(Database* file, bool made)
{
    GameIdentity identity;
    identity.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    identity.made = made;
    Query write(file);
    auto fail = [&] {
        throw DatabaseException(QStringLiteral("The game file couldn't be given its identity! Error:\n")
                                    + write.errorText(),
                                ErrorCode::General);
    };
    // IF NOT EXISTS lets a file that has the table but no row still get its row.
    if (!write.execText(QStringLiteral("CREATE TABLE IF NOT EXISTS `file_identity` (`identity` TEXT NOT NULL, "
                                       "`made` INTEGER NOT NULL)")))
        fail();
    write.prepare(QStringLiteral("INSERT INTO `file_identity` (`identity`, `made`) VALUES (:identity, :made)"));
    write.bindValue(QStringLiteral(":identity"), identity.id);
    write.bindValue(QStringLiteral(":made"), made ? 1 : 0);
    if (!write.exec())
        fail();
    return identity;
}

bool GameIdentity::isNamedBy(const QString& linkGame, const QString& linkFile, const QString& path) const
{
    if (!linkGame.isEmpty())
        return linkGame == id;
    // With different roots, /old/games/2024/12.sqlite and /new/games/2024/12.sqlite both shorten
    // to 2024/12.sqlite and match.
    return !made && placeInFolder(linkFile) == placeInFolder(path);
}

QString GameIdentity::placeOf(const QString& settingsPath, const QString& linkFile)
{
    return QFileInfo(settingsPath).absoluteDir().absoluteFilePath(placeInFolder(linkFile));
}
