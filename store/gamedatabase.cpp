#include "gamedatabase.h"

#include "codes.h"
#include "databaseexception.h"
#include "gameschema.h"
#include "loadexception.h"
#include "query.h"

namespace {
const QString gameName = QStringLiteral("game");
}

QString GameDatabase::fileNameFor(int gameNr, const QString& accessCode)
{
    QString name = QString::number(gameNr);
    if (accessCode.isEmpty())
        name += QLatin1Char('L');
    return name;
}

GameDatabase::GameDatabase(int gameNr, const QString& accessCode)
    : LocalDatabase(QStringLiteral("QSQLITE"), gameName, fileNameFor(gameNr, accessCode))
{
    if (gameNr < 0) {
        unregister();
        throw DatabaseException(QStringLiteral("The gameNr isn't valid"), 0);
    }
    this->gameNr = gameNr;
    this->accessCode = accessCode;
    if (existed)
        return;
    try {
        open();
        createTables();
        close();
    } catch (const DatabaseException& e) {
        unregister();
        throw DatabaseException(QStringLiteral("Couldn't initialise the ") + name + QStringLiteral(" database!\nError: ")
                                    + e.message,
                                e.code);
    }
}

GameDatabase::~GameDatabase() = default;

// A constructor that fails hands no object to anybody who could remove the
// connection by its name, so it goes here.
void GameDatabase::unregister()
{
    close();
    const QString registered = connectionName;
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(registered);
}

void GameDatabase::createTables()
{
    GameSchema::create(this);
}

void GameDatabase::checkStoredGame()
{
    open();
    Query query(this);
    query.prepare(QStringLiteral("SELECT `end` FROM `v2_cal` WHERE `downloaded`='1' AND `nr`=:gameNr AND "
                                 "(`datum`=:datum OR `datum`=:datumT)"));
    query.bindValue(QStringLiteral(":gameNr"), gameNr);
    const QDateTime time = timeFromAccessCode(gameNr, accessCode);
    query.bindValue(QStringLiteral(":datum"), time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.000")));
    query.bindValue(QStringLiteral(":datumT"), time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.000")));
    if (!query.exec())
        throw DatabaseException(QStringLiteral("Couldn't load game! Error in query!"), 0);
    if (!query.next())
        throw LoadException(
            QStringLiteral("The requested game wasn't found, you might not have enough rights for this game."), 99);
    query.finish();
    close();
}

void GameDatabase::checkDownloaded()
{
    open();
    Query query(this);
    query.prepare(QStringLiteral("SELECT `downloaded` FROM `v2_cal` WHERE `nr`=:gameNr"));
    query.bindValue(QStringLiteral(":gameNr"), gameNr);
    if (!query.exec())
        throw DatabaseException(QStringLiteral("Couldn't load game! Error in query!"), 0);
    if (query.next() && query.value(0).toBool())
        throw LoadException(QStringLiteral("The requested game can't be played without synchronization!\nPlease try "
                                           "again after you enabled the synchronization."),
                            88);
    query.finish();
    close();
}
