#include "gamehandler.h"

#include "clocksource.h"
#include "databaseexception.h"
#include "databaselock.h"
#include "game.h"
#include "gameexception.h"
#include "gamedatabase.h"
#include "gamesettingsvalues.h"
#include "goal.h"
#include "goaliechange.h"
#include "loadexception.h"
#include "official.h"
#include "penalty.h"
#include "player.h"
#include "progresswidget.h"
#include "query.h"
#include "referee.h"
#include "remotedatabase.h"
#include "settings.h"
#include "settingshandler.h"
#include "signature.h"
#include "team.h"
#include "teammember.h"
#include "timeout.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QIODevice>
#include <QMutexLocker>
#include <QPixmap>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>

namespace {
const QString sheetInsertStart = QStringLiteral("INSERT INTO `v4_Tavlon`");

const QString goalInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`, `Licence_B`, `Licence_C`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, "
    ":licA, :licB, :licC)");
const QString goalUpdate = QStringLiteral(
    "UPDATE `v4_Tavlon` SET `CodeId`=:code, `Licence_A`=:licA, `Licence_B`=:licB, `Licence_C`=:licC WHERE "
    "`SheetId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND "
    "`Team`=:team AND `Tab`=:tab");
const QString goalDelete = QStringLiteral(
    "DELETE FROM `v4_Tavlon` WHERE `SheetId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND "
    "`GameNumber`=:gameNr AND `Comp`=:comp AND `Tab`=:tab AND `CodeId`=:code AND `Team`=:team");
const QString penaltyInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, `Time_In`, "
    "`Time_Out`, `Duration`, `Licence_A`, `Type`, `StartNow`, `NoSync`) VALUES (:sport, :season, :gameNr, :comp, "
    ":team, :tab, :code, :time, :timeIn, :timeOut, :dur, :lic, :type, :startNow, :noSync)");
const QString penaltyUpdate = QStringLiteral(
    "UPDATE `v4_Tavlon` SET `Licence_A`=:lic, `Time_In`=:timeIn, `Time_Out`=:timeOut, `CodeId`=:code WHERE "
    "`SheetId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND "
    "`Team`=:team AND `Tab`=:tab");
const QString penaltyDelete = QStringLiteral(
    "DELETE FROM `v4_Tavlon` WHERE `SheetId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND "
    "`GameNumber`=:gameNr AND `Comp`=:comp AND `Tab`=:tab AND `Team`=:team AND `CodeId`=:code");
const QString goalieInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`, `Licence_B`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, :licA, :licB)");
const QString goalieUpdate = QStringLiteral(
    "UPDATE `v4_Tavlon` SET `Licence_A`=:licA, `Licence_B`=:licB, `CodeId`=:code WHERE `SheetId`=:sheetId AND "
    "`Sport`=:sport AND `Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND `Team`=:team AND "
    "`Tab`=:tab");
const QString rowDelete = QStringLiteral(
    "DELETE FROM `v4_Tavlon` WHERE `SheetId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND "
    "`GameNumber`=:gameNr AND `Comp`=:comp AND `Tab`=:tab AND `Team`=:team");
const QString timeOutInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`) VALUES "
    "(:sport, :season, :gameNr, :comp, :team, :tab, :code, :time)");
const QString signatureInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, :lic)");
const QString gameEndInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Tab`, `CodeId`, `Time`) VALUES (:sport, "
    ":season, :gameNr, :comp, :tab, :code, :time)");

// The federation's calendar row has score columns for these periods only.
const int scoredPeriods = 4;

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

QString problemLine(const QString& message)
{
    return QStringLiteral("\n  -") + message;
}

bool fromPhoto(const QVariant& image, Person* person)
{
    if (image.isNull() || !image.isValid()) {
        person->setPhoto(static_cast<QPixmap*>(nullptr));
        return false;
    }
    person->setPhoto(image.toByteArray());
    return true;
}

QString personSelect(int low, int high, bool teamColumns)
{
    const QString columns = teamColumns
                                ? QStringLiteral("license, type, team, nr, rank, lastName, firstName, DOB, Sex, image")
                                : QStringLiteral("license, type, lastName, firstName, image");
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM PeopleInfo WHERE type>='")
           + QString::number(low) + QStringLiteral("' AND type<='") + QString::number(high)
           + QStringLiteral("' ORDER BY type ASC");
}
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
        throw DatabaseException(QStringLiteral("The one of the given databases doesn't exist!"), 0);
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
                                0);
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
            throw DatabaseException(QStringLiteral("The game file gave no id for the new sheet row!"), 0);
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

// ---------------------------------------------------------------- sheet rows

void GameHandler::addGoal(Goal* goal, bool visiting)
{
    if (!goal)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 1;
    values[QStringLiteral(":code")] = goal->situation;
    values[QStringLiteral(":time")] = timeValue(goal->time);
    values[QStringLiteral(":licA")] = licenceOf(goal->scorer);
    values[QStringLiteral(":licB")] = licenceOf(goal->assist);
    values[QStringLiteral(":licC")] = licenceOf(goal->secondAssist);
    goal->sheetId = insertSheetRow(goalInsert, values).toLongLong();
}

void GameHandler::editGoal(Goal* goal, bool visiting)
{
    if (!goal)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":sheetId")] = goal->sheetId;
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 1;
    values[QStringLiteral(":code")] = goal->situation;
    values[QStringLiteral(":licA")] = licenceOf(goal->scorer);
    values[QStringLiteral(":licB")] = licenceOf(goal->assist);
    values[QStringLiteral(":licC")] = licenceOf(goal->secondAssist);
    executeLocal(goalUpdate, values);
    queueRowChange(goalUpdate, values);
}

void GameHandler::deleteGoal(Goal* goal, bool visiting)
{
    if (!goal)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":sheetId")] = goal->sheetId;
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 1;
    values[QStringLiteral(":code")] = goal->situation;
    executeLocal(goalDelete, values);
    queueRowChange(goalDelete, values);
}

void GameHandler::addPenalty(Penalty* penalty, bool visiting)
{
    if (!penalty)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 2;
    values[QStringLiteral(":code")] = penalty->codeId;
    values[QStringLiteral(":time")] = timeValue(penalty->time);
    values[QStringLiteral(":timeIn")] = timeValue(penalty->timeIn);
    values[QStringLiteral(":timeOut")] = timeValue(penalty->timeOut);
    values[QStringLiteral(":dur")] = double(penalty->duration) / 60.0;
    values[QStringLiteral(":lic")] = licenceOf(penalty->player);
    values[QStringLiteral(":type")] = penalty->type;
    values[QStringLiteral(":startNow")] = penalty->startNow ? 1 : 0;
    values[QStringLiteral(":noSync")] = penalty->noSync ? 1 : 0;
    const QVariant id = executeLocal(penaltyInsert, values);
    bool ok = false;
    const qint64 rowId = id.toLongLong(&ok);
    if (!id.isValid() || !ok)
        throw DatabaseException(QStringLiteral("The game file gave no id for the new sheet row!"), 0);
    penalty->sheetId = rowId;
    if (penalty->noSync || !sync)
        return;

    QString copy = penaltyInsert;
    copy.replace(QStringLiteral("`Type`, `StartNow`, `NoSync`"), QStringLiteral("`TavlonId`"));
    copy.replace(QStringLiteral(":type, :startNow, :noSync"), QStringLiteral(":sheetId"));
    values.remove(QStringLiteral(":type"));
    values.remove(QStringLiteral(":startNow"));
    values.remove(QStringLiteral(":noSync"));
    values[QStringLiteral(":sheetId")] = rowId;
    queueRemote(copy, values);
}

void GameHandler::editPenalty(Penalty* penalty, bool visiting)
{
    if (!penalty)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":sheetId")] = penalty->sheetId;
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 2;
    values[QStringLiteral(":code")] = penalty->codeId;
    values[QStringLiteral(":timeIn")] = timeValue(penalty->timeIn);
    values[QStringLiteral(":timeOut")] = timeValue(penalty->timeOut);
    values[QStringLiteral(":lic")] = licenceOf(penalty->player);
    executeLocal(penaltyUpdate, values);
    if (!penalty->noSync)
        queueRowChange(penaltyUpdate, values);
}

void GameHandler::deletePenalty(Penalty* penalty, bool visiting)
{
    if (!penalty)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":sheetId")] = penalty->sheetId;
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 2;
    values[QStringLiteral(":code")] = penalty->codeId;
    executeLocal(penaltyDelete, values);
    if (!penalty->noSync)
        queueRowChange(penaltyDelete, values);
}

void GameHandler::addGoalieChange(GoalieChange* change, bool visiting)
{
    if (!change)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 3;
    values[QStringLiteral(":code")] = change->getCode();
    values[QStringLiteral(":time")] = timeValue(change->time);
    values[QStringLiteral(":licA")] = licenceOf(change->goalieIn);
    values[QStringLiteral(":licB")] = licenceOf(change->goalieOut);
    change->sheetId = insertSheetRow(goalieInsert, values).toLongLong();
}

void GameHandler::editGoalieChange(GoalieChange* change, bool visiting)
{
    if (!change)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":sheetId")] = change->sheetId;
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 3;
    values[QStringLiteral(":code")] = change->getCode();
    values[QStringLiteral(":licA")] = licenceOf(change->goalieIn);
    values[QStringLiteral(":licB")] = licenceOf(change->goalieOut);
    executeLocal(goalieUpdate, values);
    queueRowChange(goalieUpdate, values);
}

void GameHandler::deleteGoalieChange(GoalieChange* change, bool visiting)
{
    if (!change)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":sheetId")] = change->sheetId;
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 3;
    executeLocal(rowDelete, values);
    queueRowChange(rowDelete, values);
}

void GameHandler::addTimeOut(TimeOut* timeOut, bool visiting)
{
    if (!timeOut)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 4;
    values[QStringLiteral(":code")] = timeOut->getCode();
    values[QStringLiteral(":time")] = timeValue(timeOut->time);
    timeOut->sheetId = insertSheetRow(timeOutInsert, values).toLongLong();
}

void GameHandler::deleteTimeOut(TimeOut* timeOut, bool visiting)
{
    if (!timeOut)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":sheetId")] = timeOut->sheetId;
    values[QStringLiteral(":team")] = teamValue(visiting);
    values[QStringLiteral(":tab")] = 4;
    executeLocal(rowDelete, values);
    queueRowChange(rowDelete, values);
}

void GameHandler::addSignature(Signature* signature)
{
    if (!signature)
        return;
    auto values = sheetValues();
    values[QStringLiteral(":team")] = nullInt();
    values[QStringLiteral(":tab")] = 5;
    values[QStringLiteral(":code")] = signature->getCode();
    values[QStringLiteral(":time")] = signature->time.toString(QStringLiteral("hh:mm:ss"));
    values[QStringLiteral(":lic")] = licenceOf(signature->person);
    signature->sheetId = insertSheetRow(signatureInsert, values).toInt();
}

void GameHandler::addUnlock(int licence)
{
    auto values = sheetValues();
    values[QStringLiteral(":team")] = nullInt();
    values[QStringLiteral(":tab")] = 5;
    values[QStringLiteral(":code")] = QStringLiteral("UNLCK");
    values[QStringLiteral(":time")] = timeOfDay();
    values[QStringLiteral(":lic")] = licence;
    insertSheetRow(signatureInsert, values);
}

void GameHandler::addLock()
{
    auto values = sheetValues();
    values[QStringLiteral(":team")] = nullInt();
    values[QStringLiteral(":tab")] = 5;
    values[QStringLiteral(":code")] = QStringLiteral("LOCK");
    values[QStringLiteral(":time")] = timeOfDay();
    insertSheetRow(timeOutInsert, values);
}

void GameHandler::addGameEnd(float time)
{
    auto values = sheetValues();
    values[QStringLiteral(":tab")] = 6;
    values[QStringLiteral(":code")] = QStringLiteral("UEND");
    values[QStringLiteral(":time")] = timeValue(time);
    insertSheetRow(gameEndInsert, values);
}

// ---------------------------------------------------------------- calendar row

void GameHandler::updatePeriodScore(int period, int home, int visiting)
{
    // Neither the game file nor the federation has columns for later
    // periods; a statement naming one would be refused for good and hold
    // back the queue behind it.
    if (period < 1 || period > scoredPeriods)
        return;
    const QString n = QString::number(period);
    const QString sql = QStringLiteral("UPDATE v2_cal SET `ScoreH_P") + n + QStringLiteral("`=:scoreH, `ScoreV_P") + n
                        + QStringLiteral("`=:scoreV WHERE nr=:gameNr AND season=:season");
    auto values = calendarValues();
    values[QStringLiteral(":scoreH")] = home;
    values[QStringLiteral(":scoreV")] = visiting;
    insertSheetRow(sql, values);
}

void GameHandler::bindPeriodScores(QMap<QString, QVariant>& values, const QString& prefix, QVector<int> goals)
{
    for (int i = 0; i < scoredPeriods; ++i)
        values[prefix + QString::number(i + 1)] = i < goals.size() ? goals.at(i) : 0;
}

void GameHandler::endGame(Game* game, int spectators, float endTime)
{
    if (!game)
        return;
    auto values = calendarValues();
    values[QStringLiteral(":time")] = timeOfDay();
    values[QStringLiteral(":end")] = QString(game->getEnd());
    values[QStringLiteral(":home")] = game->teamA->goals.size();
    values[QStringLiteral(":visit")] = game->teamB->goals.size();
    values[QStringLiteral(":spec")] = spectators;
    bindPeriodScores(values, QStringLiteral(":scoreH"), game->teamA->goalsPerPeriod(game->settings));
    bindPeriodScores(values, QStringLiteral(":scoreV"), game->teamB->goalsPerPeriod(game->settings));
    const QString calendar = QStringLiteral(
        "UPDATE v2_cal SET `ScoreH_P1`=:scoreH1, `ScoreH_P2`=:scoreH2, `ScoreH_P3`=:scoreH3, `ScoreH_P4`=:scoreH4, "
        "`ScoreV_P1`=:scoreV1, `ScoreV_P2`=:scoreV2, `ScoreV_P3`=:scoreV3, `ScoreV_P4`=:scoreV4, "
        "`score_home`=:home, `score_visit`=:visit, `GameEnd`=:time, `end`=:end, `spectators`=:spec WHERE "
        "nr=:gameNr AND `GameEnd` IS NULL AND season=:season");
    // The file first: the federation must not learn of an end the file lacks.
    executeLocal(calendar, values);
    queueRemote(calendar, values);

    auto penalties = sheetValues();
    penalties[QStringLiteral(":timeOut")] = timeValue(endTime);
    insertSheetRow(QStringLiteral("UPDATE `v4_Tavlon` SET `Time_Out`=:timeOut WHERE `Sport`=:sport AND "
                                  "`Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND `Duration` > 10"),
                   penalties);
}

void GameHandler::uploadSheetPdf(Game* game, QIODevice* pdf)
{
    if (!pdf || !sync)
        return;
    if (!pdf->open(QIODevice::ReadOnly))
        throw DatabaseException(QStringLiteral("The game sheet couldn't be read for the upload!"), 0);
    const QByteArray bytes = pdf->readAll();
    pdf->close();
    auto values = calendarValues();
    values[QStringLiteral(":tavlonPdf")] = bytes;
    values[QStringLiteral(":lic")] = licenceOf(game ? game->officialScorer : nullptr);
    queueRemote(QStringLiteral("UPDATE v2_cal SET `Tavlon`=:tavlonPdf, `TavlonPublication`=now(), "
                               "`TavlonPublicationLic`=:lic WHERE nr=:gameNr AND season=:season"),
                values);
}

// ---------------------------------------------------------------- reading persons

Person* GameHandler::personFromQuery(QSqlQuery& query)
{
    if (!query.isActive())
        return nullptr;
    const int type = query.value(1).toInt();
    const int licence = query.value(0).toInt();
    if (licence < 1 || type < 0 || type > 17)
        return nullptr;
    Person* person = nullptr;
    int imageColumn = 4;
    if (type <= Person::Forward) {
        const int number = query.value(3).toInt();
        if (number < 1)
            return nullptr;
        const bool ice = game && game->settings && game->settings->sport == Settings::Ice;
        auto* player = new Player(type, licence, number, ice, query.value(5).toString(), query.value(6).toString());
        const QString rank = query.value(4).toString();
        if (rank == QLatin1String("C"))
            player->captain = true;
        else if (rank == QLatin1String("A"))
            player->assistant = true;
        player->dateOfBirth = query.value(7).toDate();
        player->updateCategory();
        player->sex = query.value(8).toBool();
        player->updateCategory();
        person = player;
        imageColumn = 9;
    } else if (type <= Person::LastTeamOfficial) {
        person = new TeamMember(type, licence, query.value(5).toString(), query.value(6).toString());
        imageColumn = 9;
    } else if (type <= 13) {
        person = new Official(type, licence, query.value(2).toString(), query.value(3).toString());
    } else {
        person = new Referee(type, licence, query.value(2).toString(), query.value(3).toString());
    }
    fromPhoto(query.value(imageColumn), person);
    return person;
}

void GameHandler::loadTeamMembers(QVector<TeamMember*>& home, QVector<TeamMember*>& visiting)
{
    Query query(database);
    if (!query.execText(personSelect(0, 10, true)))
        throw DatabaseException(QStringLiteral("The teams couldn't be loaded! Error:\n") + query.errorText(), 0);
    while (query.next()) {
        if (query.value(0).isNull())
            continue;
        const QVariant team = query.value(2);
        if (team.isNull())
            continue;
        const int side = team.toInt();
        if (side != 1 && side != 2)
            continue;
        auto* member = static_cast<TeamMember*>(personFromQuery(query));
        (side == 1 ? home : visiting).append(member);
    }
}

void GameHandler::loadGameOfficials(QVector<Official*>& officials)
{
    Query query(database);
    if (!query.execText(personSelect(11, 13, false)))
        throw DatabaseException(QStringLiteral("The game officials couldn't be loaded! Error:\n") + query.errorText(),
                                0);
    while (query.next()) {
        if (!query.value(0).isNull())
            officials.append(static_cast<Official*>(personFromQuery(query)));
    }
}

void GameHandler::loadReferees(QVector<Referee*>& referees)
{
    Query query(database);
    if (!query.execText(personSelect(14, 17, false)))
        throw DatabaseException(QStringLiteral("The game officials couldn't be loaded! Error:\n") + query.errorText(),
                                0);
    while (query.next()) {
        if (!query.value(0).isNull())
            referees.append(static_cast<Referee*>(personFromQuery(query)));
    }
}

// ---------------------------------------------------------------- reading events

Player* GameHandler::playerFromVariant(const QVariant& licence, Team* team)
{
    if (licence.isNull() || !team)
        return nullptr;
    const int number = licence.toInt();
    if (number < 1)
        return nullptr;
    return team->getPlayer(number);
}

TeamMember* GameHandler::teamMemberFromVariant(const QVariant& licence, Team* team)
{
    if (licence.isNull() || !team)
        return nullptr;
    const int number = licence.toInt();
    if (number < 1)
        return nullptr;
    if (Player* player = team->getPlayer(number))
        return player;
    return team->officials.value(number, nullptr);
}

float GameHandler::secondsFromVariant(const QVariant& time)
{
    if (time.isNull())
        return -1;
    return secondsFromString(time.toString());
}

int GameHandler::licenseFromVariant(const QVariant& licence)
{
    if (licence.isNull())
        return -1;
    const int number = licence.toInt();
    return number < 1 ? -1 : number;
}

namespace {
Team* sideOf(const QVariant& team, Team* home, Team* visiting)
{
    return !team.isNull() && team.toInt() == 1 ? home : visiting;
}
}

QString GameHandler::loadGoals(Team* home, Team* visiting)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `Team`, `CodeId`, `Scorer`, `Assist`, `Assist2`, `Time`, `SheetId` "
                                       "FROM Goals ORDER BY `Time` ASC")))
        throw DatabaseException(QStringLiteral("The goals couldn't be loaded! Error:\n") + query.errorText(), 0);
    QString problems;
    while (query.next()) {
        Team* side = sideOf(query.value(0), home, visiting);
        Goal* goal = nullptr;
        try {
            Player* scorer = playerFromVariant(query.value(2), side);
            if (!scorer)
                continue;
            goal = new Goal(query.value(1).toString(), secondsFromString(query.value(5).toString()), scorer,
                            playerFromVariant(query.value(3), side), playerFromVariant(query.value(4), side));
            goal->sheetId = qint64(query.value(6).toInt());
            side->addGoal(goal);
        } catch (const Exceptions& e) {
            delete goal;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

QString GameHandler::loadPenalties(Team* home, Team* visiting)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `Team`, `CodeId`, `Lic`, `Time`, `Time_In`, `Time_Out`, `Duration`, "
                                       "`Type`, `StartNow`, `NoSync`, `SheetId` FROM Penalties ORDER BY `SheetId` "
                                       "ASC")))
        throw DatabaseException(QStringLiteral("The penalties couldn't be loaded! Error:\n") + query.errorText(), 0);
    QMap<QString, QString> descriptions;
    if (settings)
        settings->loadPenaltyCodes(descriptions, false);
    QString problems;
    while (query.next()) {
        Team* side = sideOf(query.value(0), home, visiting);
        Penalty* penalty = nullptr;
        try {
            TeamMember* member = teamMemberFromVariant(query.value(2), side);
            if (!member)
                continue;
            const float start = secondsFromVariant(query.value(4));
            const float end = secondsFromVariant(query.value(5));
            const QString code = query.value(1).toString();
            const int type = query.value(7).toInt();
            const float time = secondsFromVariant(query.value(3));
            const float duration = query.value(6).toFloat() * 60.0f;
            penalty = new Penalty(type, time, member, duration, code, descriptions.value(code),
                                  query.value(8).toBool());
            if (start >= 0)
                penalty->timeIn = start;
            if (end >= 0)
                penalty->timeOut = end;
            if (query.value(9).toBool())
                penalty->noSync = true;
            penalty->sheetId = qint64(query.value(10).toInt());
            side->addPenalty(penalty);
        } catch (const Exceptions& e) {
            delete penalty;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

QString GameHandler::loadGoalieChanges(Team* home, Team* visiting)
{
    Query query(database);
    if (!query.execText(
            QStringLiteral("SELECT `Team`, `In`, `Out`, `Time`, `SheetId` FROM GoalieChanges ORDER BY `Time` ASC")))
        throw DatabaseException(QStringLiteral("The goalie changes couldn't be loaded! Error:\n") + query.errorText(),
                                0);
    QString problems;
    while (query.next()) {
        Team* side = sideOf(query.value(0), home, visiting);
        GoalieChange* change = nullptr;
        try {
            change = new GoalieChange(secondsFromString(query.value(3).toString()),
                                      playerFromVariant(query.value(1), side), playerFromVariant(query.value(2), side));
            change->sheetId = qint64(query.value(4).toInt());
            side->addGoalieChange(change);
        } catch (const Exceptions& e) {
            delete change;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

QString GameHandler::loadTimeOuts(Team* home, Team* visiting, Settings* settings)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `Team`, `Time`, `SheetId` FROM TimeOuts ORDER BY `Time` ASC")))
        throw DatabaseException(QStringLiteral("The time-outs couldn't be loaded! Error:\n") + query.errorText(), 0);
    QString problems;
    while (query.next()) {
        Team* side = sideOf(query.value(0), home, visiting);
        TimeOut* timeOut = nullptr;
        try {
            timeOut = new TimeOut(secondsFromString(query.value(1).toString()));
            timeOut->sheetId = qint64(query.value(2).toInt());
            side->addTimeOut(settings, timeOut);
        } catch (const Exceptions& e) {
            delete timeOut;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

QString GameHandler::loadSignatures(Game* game)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `CodeId`, `Time`, `Lic`, `SheetId` FROM Signatures WHERE "
                                       "`CodeId`<>'LOCK' AND `CodeId`<>'UNLCK' ORDER BY `Time` ASC")))
        throw DatabaseException(QStringLiteral("The signatures couldn't be loaded! Error:\n") + query.errorText(), 0);
    QString problems;
    while (query.next()) {
        Signature* signature = nullptr;
        try {
            Person* signer = game->getPerson(query.value(2).toInt());
            signature = new Signature(query.value(0).toString(), query.value(1).toTime(), signer);
            signature->sheetId = qint64(query.value(3).toInt());
            game->addSignature(signature, false);
        } catch (const Exceptions& e) {
            delete signature;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

// ---------------------------------------------------------------- lookups

bool GameHandler::isGameStarted()
{
    Query query(database);
    if (!select(query, QStringLiteral("SELECT `GameStart` FROM v2_cal WHERE nr=:gameNr AND season=:season"),
                calendarValues())
        || !query.next())
        return false;
    return !query.value(0).isNull();
}

bool GameHandler::loadGameEnd(Game* game)
{
    if (!game)
        return false;
    Query query(database);
    if (!select(query,
                QStringLiteral("SELECT end FROM v2_cal WHERE nr=:gameNr AND GameEnd IS NOT NULL AND season=:season"),
                calendarValues())
        || !query.next() || query.value(0).isNull())
        return false;
    game->setEnd(query.value(0).toString());
    game->ended = true;
    return true;
}

int GameHandler::clubOfLicense(int licence)
{
    database->open();
    Query query(database);
    if (!select(query, QStringLiteral("SELECT `ClubId` FROM `v3_memberships` WHERE `Lic`=:lic LIMIT 1"),
                {{QStringLiteral(":lic"), licence}})
        || !query.next())
        return -1;
    return query.value(0).toInt();
}

bool GameHandler::isKnownLicense(const int& licence)
{
    database->open();
    Query query(database);
    return select(query, QStringLiteral("SELECT ClubId FROM `v3_memberships` WHERE `Lic`=:lic"),
                  {{QStringLiteral(":lic"), licence}})
           && query.next();
}

int GameHandler::loadSpectators()
{
    database->open();
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `Spectators` FROM GameSheet")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

void GameHandler::loadPersonInfo(Person* person)
{
    if (!person)
        return;
    Query query(database);
    if (!select(query, QStringLiteral("SELECT lastName, firstName, image FROM `v3_memberships` WHERE `Lic`=:lic"),
                {{QStringLiteral(":lic"), person->licenseNumber}})
        || !query.next())
        return;
    if (person->lastName.isEmpty())
        person->lastName = Person::normalizeName(query.value(0).toString().simplified());
    if (person->firstName.isEmpty())
        person->firstName = Person::normalizeName(query.value(1).toString().simplified());
    fromPhoto(query.value(2), person);
}

void GameHandler::loadPlayerInfo(Player* player, int club)
{
    if (!player)
        return;
    {
        Query query(database);
        if (!select(query, QStringLiteral("SELECT DOB, Sex FROM `v3_memberships` WHERE `Lic`=:lic AND `ClubId`=:club"),
                    {{QStringLiteral(":lic"), player->licenseNumber}, {QStringLiteral(":club"), club}})
            || !query.next())
            return;
        player->dateOfBirth = query.value(0).toDate();
        player->updateCategory();
        player->sex = query.value(1).toBool();
        player->updateCategory();
    }
    loadPersonInfo(player);
}

QMap<QString, QString> GameHandler::loadHeaderInfo()
{
    QMap<QString, QString> header;
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `venue`, `datum`, `cat`, `Start`, `End` FROM GameSheet"))
        || !query.next())
        return header;
    header.insert(QStringLiteral("Location"), query.value(0).toString());
    header.insert(QStringLiteral("Date"), query.value(1).toString());
    header.insert(QStringLiteral("Division"), query.value(2).toString());
    header.insert(QStringLiteral("Start"), query.value(3).toString());
    header.insert(QStringLiteral("End"), query.value(4).toString());
    return header;
}

// ---------------------------------------------------------------- persons

void GameHandler::addMembership(Person* person, const int& club, const QString& function)
{
    if (!person || sync || club < 0)
        return;
    executeLocal(QStringLiteral("INSERT INTO v3_memberships (Lic, ClubId, Function) VALUES(:var0, :var1, :var2)"),
                 {{QStringLiteral(":var0"), person->licenseNumber},
                  {QStringLiteral(":var1"), club},
                  {QStringLiteral(":var2"), textOrNull(function)}});
}

void GameHandler::addPersonRow(const int& license, const int& type, const QString& lastName,
                               const QString& firstName)
{
    executeLocal(QStringLiteral("INSERT INTO people(license, type, lastName, firstName) VALUES(:var0, :var1, :var2, "
                                ":var3)"),
                 {{QStringLiteral(":var0"), license},
                  {QStringLiteral(":var1"), type},
                  {QStringLiteral(":var2"), textOrNull(lastName)},
                  {QStringLiteral(":var3"), textOrNull(firstName)}});
}

void GameHandler::updatePersonRow(const int& license, const int& type, const QString& lastName,
                                  const QString& firstName)
{
    executeLocal(QStringLiteral("UPDATE people SET lastName=:var2, firstName=:var3 WHERE license=:var0 AND type=:var1"),
                 {{QStringLiteral(":var0"), license},
                  {QStringLiteral(":var1"), type},
                  {QStringLiteral(":var2"), textOrNull(lastName)},
                  {QStringLiteral(":var3"), textOrNull(firstName)}});
}

QVariant GameHandler::memberList(const Team* team)
{
    if (!team || (team->players.isEmpty() && team->officials.isEmpty()))
        return nullText();
    QStringList entries;
    for (const Player* player : team->players)
        entries << player->getIdentifier();
    while (entries.size() < Team::maxPlayers)
        entries << QStringLiteral("Z0000000S");
    const int places = Team::maxPlayers + Team::officialPlaceCount + 1;
    for (const TeamMember* official : team->officials)
        entries << official->TeamMember::getIdentifier();
    while (entries.size() < places)
        entries << QStringLiteral("Z00000");
    return entries.join(QLatin1Char(','));
}

void GameHandler::writeCalendar(const QString& sql, const QMap<QString, QVariant>& values, bool localOnly)
{
    if (localOnly)
        executeLocal(sql, values);
    else
        insertSheetRow(sql, values);
}

void GameHandler::updateTeamMembers(Team* team, bool visiting, bool localOnly)
{
    if (!team)
        return;
    const QString sql = QStringLiteral("UPDATE v2_cal SET `")
                        + (visiting ? QStringLiteral("TeamVisit") : QStringLiteral("TeamHome"))
                        + QStringLiteral("`=:teamMembers WHERE nr=:gameNr AND season=:season");
    auto values = calendarValues();
    values[QStringLiteral(":teamMembers")] = memberList(team);
    writeCalendar(sql, values, localOnly);
}

void GameHandler::addPlayer(Player* player, Team* team, bool visiting)
{
    if (!player || !team)
        return;
    executeLocal(QStringLiteral("INSERT INTO people(license, type, team, nr, rank, lastName, firstName) VALUES(:var0, "
                                ":var1, :var2, :var3, :var4, :var5, :var6)"),
                 {{QStringLiteral(":var0"), player->licenseNumber},
                  {QStringLiteral(":var1"), player->type},
                  {QStringLiteral(":var2"), teamValue(visiting)},
                  {QStringLiteral(":var3"), player->number},
                  {QStringLiteral(":var4"), player->getStatus()},
                  {QStringLiteral(":var5"), textOrNull(player->lastName)},
                  {QStringLiteral(":var6"), textOrNull(player->firstName)}});
    addMembership(player, team->clubNumber, QStringLiteral("TAVLON"));
    if (sync) {
        Query query(database);
        if (select(query, QStringLiteral("SELECT DOB, Sex FROM PeopleInfo WHERE license=:var0 LIMIT 1"),
                   {{QStringLiteral(":var0"), player->licenseNumber}})
            && query.next()) {
            player->sex = query.value(1).toBool();
            player->updateCategory();
            player->dateOfBirth = query.value(0).toDate();
            player->updateCategory();
        }
    }
    updateTeamMembers(team, visiting, true);
}

// A licence may stand both as a player and as the coach of its team: two
// rows, which the edits tell apart by the type range of the role.
void GameHandler::editPlayer(Player* player, Team* team, bool visiting)
{
    if (!player || !team)
        return;
    executeLocal(QStringLiteral("UPDATE people SET type=:type, team=:team, nr=:nr, rank=:rank, lastName=:lname, "
                                "firstName=:fname WHERE license=:lic AND type<3"),
                 {{QStringLiteral(":lic"), player->licenseNumber},
                  {QStringLiteral(":type"), player->type},
                  {QStringLiteral(":team"), teamValue(visiting)},
                  {QStringLiteral(":nr"), player->number},
                  {QStringLiteral(":rank"), player->getStatus()},
                  {QStringLiteral(":lname"), textOrNull(player->lastName)},
                  {QStringLiteral(":fname"), textOrNull(player->firstName)}});
    updateTeamMembers(team, visiting, true);
}

void GameHandler::deletePlayer(int license, Team* team, bool visiting)
{
    executeLocal(QStringLiteral("DELETE FROM people WHERE license=:lic AND type<3"), {{QStringLiteral(":lic"), license}});
    if (!sync)
        executeLocal(QStringLiteral("DELETE FROM v3_memberships WHERE Lic=:var0 AND Function='TAVLON'"),
                     {{QStringLiteral(":var0"), license}});
    updateTeamMembers(team, visiting, true);
}

void GameHandler::addTeamOfficial(TeamMember* official, Team* team, bool visiting)
{
    if (!official || !team)
        return;
    executeLocal(QStringLiteral("INSERT INTO people(license, type, team, lastName, firstName) VALUES(:var0, :var1, "
                                ":var2, :var3, :var4)"),
                 {{QStringLiteral(":var0"), official->licenseNumber},
                  {QStringLiteral(":var1"), official->type},
                  {QStringLiteral(":var2"), teamValue(visiting)},
                  {QStringLiteral(":var3"), textOrNull(official->lastName)},
                  {QStringLiteral(":var4"), textOrNull(official->firstName)}});
    addMembership(official, team->clubNumber, QString());
    updateTeamMembers(team, visiting, true);
}

void GameHandler::editTeamOfficial(TeamMember* official, Team* team, bool visiting)
{
    if (!official || !team)
        return;
    executeLocal(QStringLiteral("UPDATE people SET type=:type, team=:team, lastName=:lname, firstName=:fname WHERE "
                                "license=:lic AND type>=3 AND type<=10"),
                 {{QStringLiteral(":lic"), official->licenseNumber},
                  {QStringLiteral(":type"), official->type},
                  {QStringLiteral(":team"), teamValue(visiting)},
                  {QStringLiteral(":lname"), textOrNull(official->lastName)},
                  {QStringLiteral(":fname"), textOrNull(official->firstName)}});
    updateTeamMembers(team, visiting, true);
}

void GameHandler::deleteTeamOfficial(int license, Team* team, bool visiting)
{
    executeLocal(QStringLiteral("DELETE FROM people WHERE license=:lic AND type>=3 AND type<=10"),
                 {{QStringLiteral(":lic"), license}});
    updateTeamMembers(team, visiting, true);
}

void GameHandler::deletePerson(const int& license, const int& type)
{
    executeLocal(QStringLiteral("DELETE FROM people WHERE license=:var0 AND type=:var1"),
                 {{QStringLiteral(":var0"), license}, {QStringLiteral(":var1"), type}});
    if (!sync)
        executeLocal(QStringLiteral("DELETE FROM v3_memberships WHERE Lic=:var0 AND Function IS NULL"),
                     {{QStringLiteral(":var0"), license}});
}

void GameHandler::updateGameOfficials(Game* game, bool localOnly)
{
    if (!game)
        return;
    auto values = calendarValues();
    values[QStringLiteral(":os")] = licenceOf(game->officialScorer);
    values[QStringLiteral(":tk")] = licenceOf(game->timekeeper);
    bindPair(values, game->penaltyTimekeepers, QStringLiteral(":poA"), QStringLiteral(":poB"));
    writeCalendar(QStringLiteral("UPDATE v2_cal SET `OfficialScorer`=:os, `TimeKeeper`=:tk, `PenaltyOfficialA`=:poA, "
                                 "`PenaltyOfficialB`=:poB WHERE nr=:gameNr AND season=:season"),
                  values, localOnly);
}

void GameHandler::addGameOfficial(Game* game, Person* official, const int& club)
{
    if (!official)
        return;
    addPersonRow(official->licenseNumber, official->type, official->lastName, official->firstName);
    addMembership(official, club, QString());
    updateGameOfficials(game, true);
}

void GameHandler::editGameOfficial(Game* game, Person* official)
{
    if (!official)
        return;
    updatePersonRow(official->licenseNumber, official->type, official->lastName, official->firstName);
    updateGameOfficials(game, true);
}

void GameHandler::updateReferees(Game* game, bool localOnly)
{
    if (!game)
        return;
    auto values = calendarValues();
    bindPair(values, game->referees, QStringLiteral(":refA"), QStringLiteral(":refB"));
    bindPair(values, game->linesmen, QStringLiteral(":linA"), QStringLiteral(":linB"));
    bindPair(values, game->goalJudges, QStringLiteral(":gjA"), QStringLiteral(":gjB"));
    bindPair(values, game->supervisors, QStringLiteral(":supA"), QStringLiteral(":supB"));
    writeCalendar(QStringLiteral("UPDATE v2_cal SET `RefereeA`=:refA, `RefereeB`=:refB, `LinesManA`=:linA, "
                                 "`LinesManB`=:linB, `GoalJudgeA`=:gjA, `GoalJudgeB`=:gjB, `SupervisorA`=:supA, "
                                 "`SupervisorB`=:supB WHERE nr=:gameNr AND season=:season"),
                  values, localOnly);
}

void GameHandler::addReferee(Game* game, Person* referee, const int& club)
{
    if (!referee)
        return;
    addPersonRow(referee->licenseNumber, referee->type, referee->lastName, referee->firstName);
    addMembership(referee, club, QString());
    updateReferees(game, true);
}

void GameHandler::editReferee(Game* game, Person* referee)
{
    if (!referee)
        return;
    updatePersonRow(referee->licenseNumber, referee->type, referee->lastName, referee->firstName);
    updateReferees(game, true);
}

void GameHandler::startGame(Game* game)
{
    if (!game)
        return;
    updateTeamMembers(game->teamA, false, false);
    updateTeamMembers(game->teamB, true, false);
    updateGameOfficials(game, false);
    updateReferees(game, false);
    auto values = calendarValues();
    values[QStringLiteral(":time")] = timeOfDay();
    insertSheetRow(QStringLiteral("UPDATE v2_cal SET `GameStart`=:time WHERE nr=:gameNr AND season=:season"), values);
}

// ---------------------------------------------------------------- settings of the game

QString GameHandler::compOf(const QString& category)
{
    return category.left(5);
}

int GameHandler::loadLeagueId()
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT league_id FROM v2_leagues_teams LIMIT 0,1")) || !query.next())
        throw DatabaseException(QStringLiteral("The settings couldn't be loaded!"), 0);
    return query.value(0).toInt();
}

int GameHandler::loadTeamId(bool visiting)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT home, visit FROM v2_cal LIMIT 0,1")) || !query.next())
        throw DatabaseException(QStringLiteral("The team numbers couldn't be loaded!"), 0);
    return query.value(visiting ? 1 : 0).toInt();
}

void GameHandler::loadGameSettings(QString& homeTeam, QString& visitingTeam, int& homeClub, int& visitingClub,
                                   QString& venue, QDateTime& dateTime)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT HomeTeam, HomeClubNumber, VisitTeam, VisitClubNumber, venue, datum, "
                                       "cat, sport FROM GameSheet"))
        || !query.next())
        throw DatabaseException(QStringLiteral("The team data couldn't be loaded!"), 0);
    homeTeam = query.value(0).toString();
    homeClub = query.value(1).toInt();
    visitingTeam = query.value(2).toString();
    visitingClub = query.value(3).toInt();
    venue = query.value(4).toString();
    comp = compOf(query.value(6).toString());
    sport = query.value(7).toInt();
    const QVariant datum = query.value(5);
    QDateTime read = datum.toDateTime();
    if (!read.isValid()) {
        const QString text = datum.toString();
        read = QDateTime(QDate(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt()),
                         QTime(text.mid(11, 2).toInt(), text.mid(14, 2).toInt()));
    }
    dateTime = read;
}

void GameHandler::renameTeam(const QString& name, int clubNumber, bool visiting)
{
    Query query(database);
    query.prepareAndBind(QStringLiteral("UPDATE v2_leagues_teams SET name=:var0, team_id=:var1 WHERE id=:id"),
                         {{QStringLiteral(":var0"), name},
                          {QStringLiteral(":var1"), clubNumber},
                          {QStringLiteral(":id"), visiting ? 2 : 1}});
    query.exec();
}

void GameHandler::createGame(const GameSettingsValues* window)
{
    if (!window || !window->settings)
        return;
    Query query(database);
    auto run = [&query](const QString& sql, const QMap<QString, QVariant>& values) {
        query.prepareAndBind(sql, values);
        query.exec();
        query.clear();
    };
    const int chosenSport = window->settings->sport;
    run(QStringLiteral("INSERT INTO v2_cal (sport, datum, nr, cat, home, visit, venue) VALUES (:var0, :var1, :var2, "
                       ":var3, '1', '2', '1')"),
        {{QStringLiteral(":var0"), chosenSport},
         {QStringLiteral(":var1"), window->dateTime.toString(QStringLiteral("yyyy-MM-ddThh:mm:00.000"))},
         {QStringLiteral(":var2"), gameNr},
         {QStringLiteral(":var3"), window->category}});
    sport = chosenSport;
    comp = compOf(window->category);
    run(QStringLiteral("INSERT INTO v2_rinks (id, address_city) VALUES ('1', :var0)"),
        {{QStringLiteral(":var0"), window->location}});
    const int league = settings->leagueId(window->category);
    const QString team = QStringLiteral("INSERT INTO v2_leagues_teams (id, name, league_id, team_id) VALUES ('%1', "
                                        ":var0, :var1, :var2)");
    run(team.arg(1), {{QStringLiteral(":var0"), window->homeTeam},
                      {QStringLiteral(":var1"), league},
                      {QStringLiteral(":var2"), window->homeClub}});
    run(team.arg(2), {{QStringLiteral(":var0"), window->visitingTeam},
                      {QStringLiteral(":var1"), league},
                      {QStringLiteral(":var2"), window->visitingClub}});
}

void GameHandler::updateGameSettings(const GameSettingsValues* window)
{
    if (!window)
        return;
    Query query(database);
    auto run = [&query](const QString& sql, const QMap<QString, QVariant>& values) {
        query.prepareAndBind(sql, values);
        query.exec();
        query.clear();
    };
    // The form that the check of a stored game against its access code finds.
    run(QStringLiteral("UPDATE v2_cal SET datum=:var0, cat=:var1"),
        {{QStringLiteral(":var0"), window->dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:00.000"))},
         {QStringLiteral(":var1"), window->category}});
    run(QStringLiteral("UPDATE v2_rinks SET address_city=:var0 WHERE id='1'"),
        {{QStringLiteral(":var0"), window->location}});
    const int league = settings->leagueId(window->category);
    const QString team =
        QStringLiteral("UPDATE v2_leagues_teams SET name=:var0, team_id=:var1, league_id=:var2 WHERE id='%1'");
    run(team.arg(1), {{QStringLiteral(":var0"), window->homeTeam},
                      {QStringLiteral(":var1"), window->homeClub},
                      {QStringLiteral(":var2"), league}});
    run(team.arg(2), {{QStringLiteral(":var0"), window->visitingTeam},
                      {QStringLiteral(":var1"), window->visitingClub},
                      {QStringLiteral(":var2"), league}});
}

// ---------------------------------------------------------------- licences and person lists

namespace {
const QString downloadingText = QStringLiteral("Downloading...");
const QString refreshingText = QStringLiteral("Refreshing...");

QString lookupStatement(const QString& head, int count)
{
    QString sql = head;
    for (int i = count - 1; i >= 0; --i) {
        sql += QStringLiteral("Lic=:lic") + QString::number(i);
        if (i > 0)
            sql += QStringLiteral(" OR ");
    }
    return sql;
}

void setPhotoFrom(Person* person, const QMap<int, QByteArray>& photos)
{
    if (photos.contains(person->licenseNumber))
        person->setPhoto(photos.value(person->licenseNumber));
    else
        person->setPhoto(static_cast<QPixmap*>(nullptr));
}

template <typename T>
bool namesAny(const QSet<const Person*>& recorded, const QMap<int, T*>& list)
{
    for (const T* person : list) {
        if (recorded.contains(person))
            return true;
    }
    return false;
}

void refuseWhileRecorded(bool recorded, const QString& list)
{
    // Clearing the list would delete persons that recorded events still
    // point at.
    if (recorded)
        throw GameException(QStringLiteral("The ") + list
                                + QStringLiteral(" can't be refreshed while goals, penalties or goalie changes "
                                                 "name its persons!"),
                            0);
}
}

void GameHandler::refreshLicenses(Game* game, ProgressWidget* progress)
{
    if (!game || !progress)
        throw DatabaseException(QStringLiteral("The licence refresh needs the game and a progress display!"), 0);
    QMutexLocker lock(&DatabaseLock::mutex());
    remote->open();
    Query source(remote);
    progress->setProgress(5, downloadingText);
    source.prepare(QStringLiteral("SELECT t.`id` AS `ClubId` FROM v2_cal AS c JOIN v2_teams AS t ON "
                                  "c.venue=t.rink_id WHERE c.nr=:gameNr AND c.season=:season"));
    source.bindValue(QStringLiteral(":gameNr"), game->gameNumber);
    source.bindValue(QStringLiteral(":season"), season);
    progress->setProgress(8, downloadingText);
    if (!source.exec())
        throw DatabaseException(QStringLiteral("Couldn't refresh the license list"), 44);
    QVector<int> venueClubs;
    while (source.next())
        venueClubs.append(source.value(0).toInt());
    source.clear();

    progress->setProgress(12, downloadingText);
    source.prepareAndBind(GameDatabase::licenceSelect(venueClubs.size(), true),
                          GameDatabase::licenceValues(season, game->teamA->clubNumber, game->teamB->clubNumber,
                                                      game->teamA->clubId, game->teamB->clubId, venueClubs));

    progress->setProgress(14, downloadingText);
    if (!source.exec())
        throw DatabaseException(QStringLiteral("Couldn't refresh the license list"), 44);
    if (!source.next())
        throw LoadException(QStringLiteral("No licenses to be loaded"), 45);

    // The old table goes only together with the new one coming in whole.
    QSqlDatabase file = database->connection();
    const bool own = file.transaction();
    try {
        Query local(database);
        progress->setProgress(23, downloadingText);
        local.execText(QStringLiteral("DELETE FROM v3_memberships"));
        local.clear();
        progress->setProgress(30, downloadingText);
        LocalDatabase::writeRows(source, local, GameDatabase::licenceInsert(), 8, true);
        if (own && !file.commit())
            throw DatabaseException(QStringLiteral("Couldn't refresh the license list"), 44);
    } catch (...) {
        if (own)
            file.rollback();
        throw;
    }
}

void GameHandler::loadMembershipNames(const QVector<int>& licences, QMap<int, QString>& lastNames,
                                      QMap<int, QString>& firstNames, QMap<int, QByteArray>& photos)
{
    if (licences.isEmpty())
        return;
    Query query(database);
    query.prepare(lookupStatement(
        QStringLiteral("SELECT DISTINCT Lic, lastName, firstName, image FROM v3_memberships WHERE "),
        licences.size()));
    for (int i = 0; i < licences.size(); ++i)
        query.bindValue(QStringLiteral(":lic") + QString::number(i), licences.at(i));
    if (!query.exec())
        return;
    while (query.next()) {
        const int licence = query.value(0).toInt();
        lastNames[licence] = query.value(1).toString();
        firstNames[licence] = query.value(2).toString();
        const QVariant image = query.value(3);
        if (!image.isNull() && !image.toByteArray().isEmpty())
            photos[licence] = image.toByteArray();
    }
}

void GameHandler::loadMembershipDetails(const QVector<int>& licences, QMap<int, QDate>& datesOfBirth,
                                        QMap<int, bool>& sexes)
{
    if (licences.isEmpty())
        return;
    Query query(database);
    query.prepare(lookupStatement(QStringLiteral("SELECT DISTINCT Lic, DOB, Sex FROM v3_memberships WHERE "),
                                  licences.size()));
    for (int i = 0; i < licences.size(); ++i)
        query.bindValue(QStringLiteral(":lic") + QString::number(i), licences.at(i));
    if (!query.exec())
        return;
    while (query.next()) {
        const int licence = query.value(0).toInt();
        datesOfBirth[licence] = query.value(1).toDate();
        sexes[licence] = query.value(2).toBool();
    }
}

QString GameHandler::valueForLicense(QMap<int, QString>& map, const int& licence)
{
    return map.value(licence);
}

void GameHandler::updateTeamNames(Team* team)
{
    if (!sync || !team)
        return;
    QVector<int> licences;
    for (const TeamMember* person : qAsConst(team->persons))
        licences.append(person->licenseNumber);
    QMap<int, QString> lastNames;
    QMap<int, QString> firstNames;
    QMap<int, QByteArray> photos;
    loadMembershipNames(licences, lastNames, firstNames, photos);
    auto update = [&](Person* person) {
        person->lastName = Person::normalizeName(valueForLicense(lastNames, person->licenseNumber));
        person->firstName = Person::normalizeName(valueForLicense(firstNames, person->licenseNumber));
        setPhotoFrom(person, photos);
    };
    for (Player* player : qAsConst(team->players))
        update(player);
    for (TeamMember* official : qAsConst(team->officials))
        update(official);
}

void GameHandler::updateAllTeamNames(Game* game)
{
    if (!sync || !game)
        return;
    updateTeamNames(game->teamA);
    updateTeamNames(game->teamB);
    QVector<int> licences;
    for (const Person* person : qAsConst(game->persons))
        licences.append(person->licenseNumber);
    QMap<int, QString> lastNames;
    QMap<int, QString> firstNames;
    QMap<int, QByteArray> photos;
    loadMembershipNames(licences, lastNames, firstNames, photos);
    for (Person* person : qAsConst(game->persons)) {
        person->lastName = Person::normalizeName(valueForLicense(lastNames, person->licenseNumber));
        person->firstName = Person::normalizeName(valueForLicense(firstNames, person->licenseNumber));
        setPhotoFrom(person, photos);
    }
}

QSet<const Person*> GameHandler::recordedPersons(const Game* game)
{
    QSet<const Person*> recorded;
    if (!game)
        return recorded;
    for (const Team* team : {game->teamA, game->teamB}) {
        for (const Goal* goal : team->goals)
            recorded << goal->scorer << goal->assist << goal->secondAssist;
        for (const Penalty* penalty : team->penalties)
            recorded << penalty->player;
        for (const GoalieChange* change : team->goalieChanges)
            recorded << change->goalieIn << change->goalieOut;
    }
    // Signatures keep their own record of the signer and need no guard.
    recorded.remove(nullptr);
    return recorded;
}

QVector<QVariant> GameHandler::fetchCalendar(const QString& sql, int columns, const QString& failed,
                                             const QString& missing)
{
    QMutexLocker lock(&DatabaseLock::mutex());
    remote->open();
    Query query(remote);
    query.prepare(sql);
    query.bindValue(QStringLiteral(":gameNr"), gameNr);
    query.bindValue(QStringLiteral(":season"), season);
    if (!query.exec())
        throw DatabaseException(failed, 44);
    if (!query.next())
        throw LoadException(missing, 45);
    QVector<QVariant> row;
    for (int i = 0; i < columns; ++i)
        row.append(query.value(i));
    return row;
}

void GameHandler::refreshPlayers(Game* game, ProgressWidget* progress, bool visiting)
{
    refreshMembers(game, progress, visiting, true);
}

void GameHandler::refreshTeamOfficials(Game* game, ProgressWidget* progress, bool visiting)
{
    refreshMembers(game, progress, visiting, false);
}

void GameHandler::refreshMembers(Game* game, ProgressWidget* progress, bool visiting, bool players)
{
    if (!game || !progress)
        throw DatabaseException(QStringLiteral("The refresh needs the game and a progress display!"), 0);
    Team* team = visiting ? game->teamB : game->teamA;
    const QSet<const Person*> recorded = recordedPersons(game);
    if (players)
        refuseWhileRecorded(namesAny(recorded, team->players), QStringLiteral("player list"));
    else
        refuseWhileRecorded(namesAny(recorded, team->officials), QStringLiteral("team official list"));

    const QString column = visiting ? QStringLiteral("`TeamVisit`") : QStringLiteral("`TeamHome`");
    const QVector<QVariant> row = fetchCalendar(
        QStringLiteral("SELECT ") + column + QStringLiteral(" FROM `v2_cal` WHERE `nr`=:gameNr AND `season`=:season"),
        1, players ? QStringLiteral("Couldn't refresh the player list") : QStringLiteral("Couldn't refresh the team official list"),
        players ? QStringLiteral("No players to be loaded") : QStringLiteral("No team officials to be loaded"));

    progress->setProgress(47, downloadingText);
    Query local(database);
    local.prepare(QStringLiteral("DELETE FROM people WHERE team=:team AND type>=:typeA AND type<=:typeB"));
    local.bindValue(QStringLiteral(":typeA"), players ? 0 : 3);
    local.bindValue(QStringLiteral(":typeB"), players ? 2 : 10);
    local.bindValue(QStringLiteral(":team"), teamValue(visiting));
    local.exec();
    local.clear();
    if (players)
        team->clearPlayers();
    else
        team->clearOfficials();

    const QStringList pieces = row.value(0).toString().split(QLatin1Char(','));
    auto taken = [&](const QString& piece) {
        if (piece.isEmpty() || !game->teamCodePrefixes.contains(piece.left(1)))
            return false;
        return players ? piece.size() > 7 : piece.size() == 7;
    };
    auto licenceOfPiece = [players](const QString& piece) {
        return players ? piece.mid(3, 6).toInt() : piece.mid(1, 6).toInt();
    };
    QVector<int> licences;
    for (const QString& piece : pieces) {
        if (taken(piece))
            licences.append(licenceOfPiece(piece));
    }

    progress->setProgress(49, downloadingText);
    QMap<int, QString> lastNames;
    QMap<int, QString> firstNames;
    QMap<int, QByteArray> photos;
    QMap<int, QDate> datesOfBirth;
    QMap<int, bool> sexes;
    loadMembershipNames(licences, lastNames, firstNames, photos);
    if (players)
        loadMembershipDetails(licences, datesOfBirth, sexes);

    local.prepare(players ? QStringLiteral("INSERT INTO people (`license`, `type`, `nr`, `rank`, `team`, `lastName`, "
                                           "`firstName`) VALUES (:var0, :var1, :var2, :var3, :var4, :var5, :var6)")
                          : QStringLiteral("INSERT INTO people (license, type, team, lastName, firstName) VALUES "
                                           "(:var0, :var1, :var2, :var3, :var4)"));
    const int step = licences.isEmpty() ? 0 : 40 / licences.size();
    int value = 50;
    const bool ice = game->settings && game->settings->sport == Settings::Ice;
    for (const QString& piece : pieces) {
        progress->setProgress(value, refreshingText);
        value += step;
        if (!taken(piece))
            continue;
        const int licence = licenceOfPiece(piece);
        const int type = game->teamCodePrefixes.value(piece.left(1));
        const QString lastName = valueForLicense(lastNames, licence);
        const QString firstName = valueForLicense(firstNames, licence);
        TeamMember* member = nullptr;
        bool joined = false;
        try {
            if (players) {
                auto* player = new Player(type, licence, piece.mid(1, 2).toInt(), ice, lastName, firstName);
                member = player;
                const QString status = piece.mid(9, 1);
                if (status == QLatin1String("C"))
                    player->captain = true;
                else if (status == QLatin1String("A"))
                    player->assistant = true;
                if (sexes.contains(licence)) {
                    player->sex = sexes.value(licence);
                    player->updateCategory();
                }
                if (datesOfBirth.contains(licence)) {
                    player->dateOfBirth = datesOfBirth.value(licence);
                    player->updateCategory();
                }
                setPhotoFrom(player, photos);
                team->addPlayer(player);
                joined = true;
                local.bindValue(QStringLiteral(":var0"), licence);
                local.bindValue(QStringLiteral(":var1"), type);
                local.bindValue(QStringLiteral(":var2"), player->number);
                local.bindValue(QStringLiteral(":var3"), status);
                local.bindValue(QStringLiteral(":var4"), teamValue(visiting));
                local.bindValue(QStringLiteral(":var5"), textOrNull(player->lastName));
                local.bindValue(QStringLiteral(":var6"), textOrNull(player->firstName));
            } else {
                member = new TeamMember(type, licence, lastName, firstName);
                setPhotoFrom(member, photos);
                team->addOfficial(member);
                joined = true;
                local.bindValue(QStringLiteral(":var0"), licence);
                local.bindValue(QStringLiteral(":var1"), type);
                local.bindValue(QStringLiteral(":var2"), teamValue(visiting));
                local.bindValue(QStringLiteral(":var3"), textOrNull(member->lastName));
                local.bindValue(QStringLiteral(":var4"), textOrNull(member->firstName));
            }
            // A person that has joined stays with its team even when its
            // row can't be written.
            local.exec();
        } catch (const Exceptions&) {
            if (!joined)
                delete member;
        }
    }
    local.clear();
    progress->setProgress(90, QStringLiteral("Saving..."));
    updateTeamMembers(team, visiting, true);
}

void GameHandler::refreshReferees(Game* game, ProgressWidget* progress)
{
    refreshSlots(game, progress, true);
}

void GameHandler::refreshGameOfficials(Game* game, ProgressWidget* progress)
{
    refreshSlots(game, progress, false);
}

void GameHandler::refreshSlots(Game* game, ProgressWidget* progress, bool referees)
{
    if (!game || !progress)
        throw DatabaseException(QStringLiteral("The refresh needs the game and a progress display!"), 0);
    const QSet<const Person*> recorded = recordedPersons(game);
    if (referees)
        refuseWhileRecorded(namesAny(recorded, game->allReferees), QStringLiteral("referee list"));
    else
        refuseWhileRecorded(namesAny(recorded, game->officials), QStringLiteral("game official list"));

    static const QVector<int> refereeTypes{17, 17, 15, 15, 16, 16, 14, 14};
    static const QVector<int> officialTypes{12, 11, 13, 13};
    const QVector<int>& types = referees ? refereeTypes : officialTypes;
    const QVector<QVariant> row =
        referees ? fetchCalendar(QStringLiteral("SELECT RefereeA, RefereeB, LinesmanA, LinesmanB, GoalJudgeA, "
                                                "GoalJudgeB, SupervisorA, SupervisorB FROM v2_cal WHERE "
                                                "nr=:gameNr AND `season`=:season"),
                                 8, QStringLiteral("Couldn't refresh the referees"),
                                 QStringLiteral("No referees to be loaded"))
                 : fetchCalendar(QStringLiteral("SELECT OfficialScorer, TimeKeeper, PenaltyOfficialA, PenaltyOfficialB "
                                                "FROM `v2_cal` WHERE `nr`=:gameNr AND `season`=:season"),
                                 4, QStringLiteral("Couldn't refresh the game officials"),
                                 QStringLiteral("No game officials to be loaded"));

    progress->setProgress(47, downloadingText);
    Query local(database);
    local.prepare(QStringLiteral("DELETE FROM people WHERE type>=:typeA AND type<=:typeB"));
    local.bindValue(QStringLiteral(":typeA"), referees ? 14 : 11);
    local.bindValue(QStringLiteral(":typeB"), referees ? 17 : 13);
    local.exec();
    local.clear();
    if (referees)
        game->clearReferees();
    else
        game->clearOfficials();

    QVector<int> licences;
    for (const QVariant& column : row)
        licences.append(licenseFromVariant(column));
    progress->setProgress(49, downloadingText);
    QMap<int, QString> lastNames;
    QMap<int, QString> firstNames;
    QMap<int, QByteArray> photos;
    loadMembershipNames(licences, lastNames, firstNames, photos);

    local.prepare(QStringLiteral("INSERT INTO people(license, type, lastName, firstName) VALUES(:var0, :var1, :var2, "
                                 ":var3)"));
    const int step = 50 / licences.size();
    int value = 50;
    for (int k = 0; k < licences.size(); ++k, value += step) {
        progress->setProgress(value, refreshingText);
        const int licence = licences.at(k);
        Person* person = nullptr;
        bool joined = false;
        try {
            const QString lastName = valueForLicense(lastNames, licence);
            const QString firstName = valueForLicense(firstNames, licence);
            if (referees) {
                auto* referee = new Referee(types.at(k), licence, lastName, firstName);
                person = referee;
                setPhotoFrom(referee, photos);
                game->addReferee(referee);
            } else {
                auto* official = new Official(types.at(k), licence, lastName, firstName);
                person = official;
                setPhotoFrom(official, photos);
                game->addOfficial(official);
            }
            joined = true;
            local.bindValue(QStringLiteral(":var0"), licence);
            local.bindValue(QStringLiteral(":var1"), types.at(k));
            local.bindValue(QStringLiteral(":var2"), textOrNull(person->lastName));
            local.bindValue(QStringLiteral(":var3"), textOrNull(person->firstName));
            local.exec();
        } catch (const Exceptions&) {
            if (!joined)
                delete person;
        }
    }
    local.clear();
}
