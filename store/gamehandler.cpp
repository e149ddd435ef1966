#include "gamehandler.h"

#include "clocksource.h"
#include "databaseexception.h"
#include "errorcodes.h"
#include "gamedatabase.h"
#include "gamehandlerhelpers.h"
#include "person.h"
#include "query.h"
#include "remotedatabase.h"
#include "settingshandler.h"
#include "waiting.h"
#include "waitingquery.h"

#include <cmath>

namespace GameHandlerHelpers {
QVariant nullInt()
{
    return QVariant(QVariant::Int);
}

QVariant nullText()
{
    return QVariant(QVariant::String);
}

QVariant licenceOf(const Person* person)
{
    return person ? QVariant(person->licenseNumber) : nullInt();
}

QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? nullText() : QVariant(text);
}

QVariant teamValue(bool visiting)
{
    return visiting ? 2 : 1;
}

QString timeOfDay()
{
    return ClockSource::timeOfDay().toString(QStringLiteral("hh:mm:ss"));
}
}

using namespace GameHandlerHelpers;

namespace {
const QString sheetInsertStart = QStringLiteral("INSERT INTO `v4_Tavlon`");
}

// ---------------------------------------------------------------- gateway

GameHandler::GameHandler(Waiting* waiting, GameDatabase* database, bool sync)
{
    if (waiting) {
        remote = waiting->getRemote();
        settings = waiting->getSettings();
    }
    this->waiting = waiting;
    this->database = database;
    this->sync = sync;
    if (!remote || !settings || !database)
        throw DatabaseException(QStringLiteral("The one of the given databases doesn't exist!"), ErrorCode::General);
    season = database->getSeason();
    gameNr = database->getGameNr();
    database->open();
}

GameHandler::~GameHandler()
{
    if (database)
        database->close();
}

QVariant GameHandler::executeLocal(const QString& sql, const QMap<QString, QVariant>& values)
{
    Query query(database);
    query.prepareAndBind(sql, values);
    if (!query.exec())
        throw DatabaseException(QStringLiteral("The change couldn't be written to the game file! Error:\n")
                                    + query.errorText(),
                                ErrorCode::General);
    return query.lastInsertId();
}

void GameHandler::queueRemote(const QString& sql, const QMap<QString, QVariant>& values)
{
    if (!sync)
        return;
    auto* statement = new WaitingQuery(sql, values);
    try {
        waiting->addQuery(statement, true);
    } catch (...) {
        delete statement;
        throw;
    }
}

void GameHandler::queueRowChange(QString sql, QMap<QString, QVariant> values)
{
    if (!sync)
        return;
    sql.replace(QStringLiteral("`SheetId`"), QStringLiteral("`TavlonId`"));
    sql += QStringLiteral(" LIMIT 1");
    queueRemote(sql, values);
}

QVariant GameHandler::insertSheetRow(QString sql, QMap<QString, QVariant> values)
{
    const QVariant id = executeLocal(sql, values);
    if (sql.startsWith(sheetInsertStart)) {
        bool ok = false;
        const qint64 rowId = id.toLongLong(&ok);
        // Without its local id the federation's row could never be matched
        // by a later edit or delete.
        if (!id.isValid() || !ok)
            throw DatabaseException(QStringLiteral("The game file gave no id for the new sheet row!"),
                                    ErrorCode::General);
        values.insert(QStringLiteral(":sheetId"), rowId);
        sql.replace(QStringLiteral(")"), QStringLiteral(", :sheetId)"));
        sql.replace(QStringLiteral("`, :sheetId)"), QStringLiteral("`, `TavlonId`)"));
    }
    queueRemote(sql, values);
    return id;
}

bool GameHandler::select(Query& query, const QString& sql, const QMap<QString, QVariant>& values)
{
    query.prepareAndBind(sql, values);
    return query.exec();
}

bool GameHandler::isOfflineGame()
{
    Query query(database);
    if (!select(query, QStringLiteral("SELECT `downloaded` FROM `v2_cal` WHERE `nr`=:gameNr"),
                {{QStringLiteral(":gameNr"), gameNr}})
        || !query.next())
        return false;
    return !query.value(0).toBool();
}

void GameHandler::saveTimer(const QString& clock, int period)
{
    executeLocal(QStringLiteral("UPDATE `timer` SET `period`=:var0, `time`=:var1"),
                 {{QStringLiteral(":var0"), period}, {QStringLiteral(":var1"), QStringLiteral("00:") + clock}});
}

void GameHandler::loadTimer(float& time, int& period)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT period, `time` FROM timer LIMIT 0,1")) || !query.next()) {
        time = 0;
        period = 1;
        return;
    }
    period = query.value(0).toInt();
    time = secondsFromString(query.value(1).toString());
}

QTime GameHandler::secondsToTime(float seconds)
{
    if (!(seconds > -1.0f) || !(seconds < 86400.0f))
        return QTime();
    const int s = int(std::trunc(seconds));
    const int m = int(std::trunc(seconds / 60.0f));
    return QTime(s / 3600, m % 60, s % 60);
}

QVariant GameHandler::timeValue(float seconds)
{
    const QTime time = secondsToTime(seconds);
    return time.isValid() ? QVariant(time.toString(QStringLiteral("hh:mm:ss"))) : nullText();
}

QMap<QString, QVariant> GameHandler::sheetValues() const
{
    return {{QStringLiteral(":sport"), sport},
            {QStringLiteral(":season"), season},
            {QStringLiteral(":gameNr"), gameNr},
            {QStringLiteral(":comp"), comp}};
}

QMap<QString, QVariant> GameHandler::calendarValues() const
{
    return {{QStringLiteral(":gameNr"), gameNr}, {QStringLiteral(":season"), season}};
}
