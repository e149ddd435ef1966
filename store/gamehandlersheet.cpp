#include "gamehandler.h"

#include "databaseexception.h"
#include "errorcodes.h"
#include "gamehandlerhelpers.h"
#include "goal.h"
#include "goaliechange.h"
#include "penalty.h"
#include "player.h"
#include "signature.h"
#include "timeout.h"

using namespace GameHandlerHelpers;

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
        throw DatabaseException(QStringLiteral("The game file gave no id for the new sheet row!"), ErrorCode::General);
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
