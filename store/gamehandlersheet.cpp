/*
 * Records what happens in a game as rows of the table v4_Tavlon, where Tab tells the kinds apart:
 * 1 goals, 2 penalties, 3 goalie changes, 4 time-outs, 5 signatures, locks and unlocks, 6 the end
 * of the game. A row method builds a map from placeholder names to values on top of sheetRow, and
 * the statement is run with it. Adding an event object stores the new row's id in its sheetId.
 * Edits and deletes search by that id together with game, team and tab, so the object must already
 * carry it.
 */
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
const QString goalInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`, `Licence_B`, `Licence_C`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, "
    ":licA, :licB, :licC)");
// An edit rewrites the situation and the licences. Time is left as the insert stored it.
const QString goalUpdate = QStringLiteral(
    "UPDATE `v4_Tavlon` SET `CodeId`=:code, `Licence_A`=:licA, `Licence_B`=:licB, `Licence_C`=:licC WHERE "
    "`SheetId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND "
    "`Team`=:team AND `Tab`=:tab");
// CodeId is part of the condition, so the goal must still have the situation its row holds. If it
// was changed without editGoal, the delete matches nothing.
const QString goalDelete = QStringLiteral(
    "DELETE FROM `v4_Tavlon` WHERE `SheetId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND "
    "`GameNumber`=:gameNr AND `Comp`=:comp AND `Tab`=:tab AND `CodeId`=:code AND `Team`=:team");
const QString penaltyInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, `Time_In`, "
    "`Time_Out`, `Duration`, `Licence_A`, `Type`, `StartNow`, `NoSync`) VALUES (:sport, :season, :gameNr, :comp, "
    ":team, :tab, :code, :time, :timeIn, :timeOut, :dur, :lic, :type, :startNow, :noSync)");
// Time, Duration, Type, StartNow and NoSync aren't in the SET list and keep the values from the
// insert.
const QString penaltyUpdate = QStringLiteral(
    "UPDATE `v4_Tavlon` SET `Licence_A`=:lic, `Time_In`=:timeIn, `Time_Out`=:timeOut, `CodeId`=:code WHERE "
    "`SheetId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND "
    "`Team`=:team AND `Tab`=:tab");
// A penalty without a code has none in its row: the comparison is null-safe
// (the federation's form says so its own way).
const QString penaltyDelete = QStringLiteral(
    "DELETE FROM `v4_Tavlon` WHERE `SheetId`=:sheetId AND `Sport`=:sport AND `Season`=:season AND "
    "`GameNumber`=:gameNr AND `Comp`=:comp AND `Tab`=:tab AND `Team`=:team AND `CodeId` IS :code");
const QString goalieInsert = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`, `Licence_B`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, :licA, :licB)");
const QString goalieUpdate = QStringLiteral(
    "UPDATE `v4_Tavlon` SET `Licence_A`=:licA, `Licence_B`=:licB, `CodeId`=:code WHERE `SheetId`=:sheetId AND "
    "`Sport`=:sport AND `Season`=:season AND `GameNumber`=:gameNr AND `Comp`=:comp AND `Team`=:team AND "
    "`Tab`=:tab");
// Shared by goalie changes and time-outs. The code isn't compared, and the tab in the row's values
// keeps the two kinds apart.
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

// Each kind of row has its values built in one place; every statement takes
// those of its placeholders.
QMap<QString, QVariant> GameHandler::sheetRow(qint64 sheetId, const QVariant& team, int tab) const
{
    // The statements also need :sport, :season, :gameNr and :comp. They aren't set here, so
    // sheetValues has to supply them.
    auto values = sheetValues();
    // Used by updates and deletes. The plain insert statements have no :sheetId, so what a new
    // object holds there doesn't matter.
    values[QStringLiteral(":sheetId")] = sheetId;
    values[QStringLiteral(":team")] = team;
    values[QStringLiteral(":tab")] = tab;
    return values;
}

QMap<QString, QVariant> GameHandler::goalRow(const Goal* goal, bool visiting) const
{
    auto values = sheetRow(goal->sheetId, teamValue(visiting), 1);
    values[QStringLiteral(":code")] = goal->situation;
    values[QStringLiteral(":time")] = timeValue(goal->time);
    values[QStringLiteral(":licA")] = licenceOf(goal->scorer);
    values[QStringLiteral(":licB")] = licenceOf(goal->assist);
    values[QStringLiteral(":licC")] = licenceOf(goal->secondAssist);
    return values;
}

QMap<QString, QVariant> GameHandler::penaltyRow(const Penalty* penalty, bool visiting) const
{
    auto values = sheetRow(penalty->sheetId, teamValue(visiting), 2);
    values[QStringLiteral(":code")] = penalty->codeId;
    values[QStringLiteral(":time")] = timeValue(penalty->time);
    values[QStringLiteral(":timeIn")] = timeValue(penalty->timeIn);
    values[QStringLiteral(":timeOut")] = timeValue(penalty->timeOut);
    // Stored as a sixtieth of the object's value: 120 becomes 2.0 and 90 becomes 1.5. The
    // conversion to double keeps the fraction.
    values[QStringLiteral(":dur")] = double(penalty->duration) / 60.0;
    values[QStringLiteral(":lic")] = licenceOf(penalty->player);
    values[QStringLiteral(":type")] = penalty->type;
    values[QStringLiteral(":startNow")] = penalty->startNow ? 1 : 0;
    values[QStringLiteral(":noSync")] = penalty->noSync ? 1 : 0;
    return values;
}

QMap<QString, QVariant> GameHandler::goalieChangeRow(const GoalieChange* change, bool visiting) const
{
    auto values = sheetRow(change->sheetId, teamValue(visiting), 3);
    values[QStringLiteral(":code")] = change->getCode();
    values[QStringLiteral(":time")] = timeValue(change->time);
    values[QStringLiteral(":licA")] = licenceOf(change->goalieIn);
    values[QStringLiteral(":licB")] = licenceOf(change->goalieOut);
    return values;
}

QMap<QString, QVariant> GameHandler::timeOutRow(const TimeOut* timeOut, bool visiting) const
{
    auto values = sheetRow(timeOut->sheetId, teamValue(visiting), 4);
    values[QStringLiteral(":code")] = timeOut->getCode();
    values[QStringLiteral(":time")] = timeValue(timeOut->time);
    return values;
}

QMap<QString, QVariant> GameHandler::signatureRow(const QString& code, const QString& time,
                                                  const QVariant& licence) const
{
    // These rows are only inserted, so the id is a mere 0. The team is null because a signature,
    // lock or unlock belongs to neither side.
    auto values = sheetRow(0, nullInt(), 5);
    values[QStringLiteral(":code")] = code;
    values[QStringLiteral(":time")] = time;
    values[QStringLiteral(":lic")] = licence;
    return values;
}

// Added and edited records are checked here too: their fields may have
// changed since they were made. A delete takes whatever the file holds.
void GameHandler::addGoal(Goal* goal, bool visiting)
{
    if (!goal)
        return;
    goal->checkValues();
    // Without the id stored here, a later editGoal or deleteGoal couldn't find the row.
    goal->sheetId = insertSheetRow(goalInsert, goalRow(goal, visiting)).toLongLong();
}

void GameHandler::editGoal(Goal* goal, bool visiting)
{
    if (!goal)
        return;
    goal->checkValues();
    changeRow(goalUpdate, goalRow(goal, visiting));
}

void GameHandler::deleteGoal(Goal* goal, bool visiting)
{
    if (goal)
        changeRow(goalDelete, goalRow(goal, visiting));
}

void GameHandler::addPenalty(Penalty* penalty, bool visiting)
{
    if (!penalty)
        return;
    penalty->checkValues();
    const auto values = penaltyRow(penalty, visiting);
    // A noSync penalty gets its row in the game file, but the callback below returns an empty
    // Statement for it, so there is nothing for the federation.
    const bool queued = !penalty->noSync;
    // The federation has no columns for the local ones.
    const QVariant id = record(penaltyInsert, placeholdersOf(penaltyInsert, values), [&](const QVariant& id) {
        const qint64 rowId = newRowId(id);
        if (!queued)
            return Statement();
        // The federation's statement is made from the local one by swapping three columns for
        // TavlonId and three placeholders for :sheetId, so it ends in ":lic, :sheetId)". Both
        // replacements must match the text of penaltyInsert exactly, spaces included. If that text
        // changes and one no longer matches, it does nothing and reports nothing.
        QString remote = penaltyInsert;
        remote.replace(QStringLiteral("`Type`, `StartNow`, `NoSync`"), QStringLiteral("`TavlonId`"));
        remote.replace(QStringLiteral(":type, :startNow, :noSync"), QStringLiteral(":sheetId"));
        auto remoteValues = values;
        // The map was built before the insert and still has the penalty's old sheetId. The copy
        // gets the id of the new row, which the federation's row then carries as TavlonId.
        remoteValues[QStringLiteral(":sheetId")] = rowId;
        return Statement{remote, placeholdersOf(remote, remoteValues)};
    });
    penalty->sheetId = id.toLongLong();
}

void GameHandler::editPenalty(Penalty* penalty, bool visiting)
{
    if (!penalty)
        return;
    penalty->checkValues();
    // The last argument has the same meaning as queued in addPenalty: the federation was never
    // given a noSync penalty, so its changes stay local as well.
    changeRow(penaltyUpdate, penaltyRow(penalty, visiting), !penalty->noSync);
}

void GameHandler::deletePenalty(Penalty* penalty, bool visiting)
{
    if (penalty)
        changeRow(penaltyDelete, penaltyRow(penalty, visiting), !penalty->noSync);
}

// Inserts a local penalty again under the id it had before, for instance after deletePenalty.
// Penalties that aren't noSync and those that never had a row, with a sheetId of 0 or less, are
// ignored.
void GameHandler::restoreLocalPenalty(Penalty* penalty, bool visiting)
{
    if (!penalty || !penalty->noSync || penalty->sheetId <= 0)
        return;
    penalty->checkValues();
    // Whoever holds it by its id (a penalty timer) keeps finding its row.
    QString insert = penaltyInsert;
    // The closing bracket in the search text marks the end of each list, so SheetId and its
    // placeholder are both appended last and stay paired.
    insert.replace(QStringLiteral("`NoSync`)"), QStringLiteral("`NoSync`, `SheetId`)"));
    insert.replace(QStringLiteral(":noSync)"), QStringLiteral(":noSync, :sheetId)"));
    // As in addPenalty, the empty Statement leaves the federation out. The id returned isn't
    // needed, since sheetId already holds it.
    record(insert, placeholdersOf(insert, penaltyRow(penalty, visiting)), [](const QVariant&) { return Statement(); });
}

void GameHandler::addGoalieChange(GoalieChange* change, bool visiting)
{
    if (change)
        change->sheetId = insertSheetRow(goalieInsert, goalieChangeRow(change, visiting)).toLongLong();
}

void GameHandler::editGoalieChange(GoalieChange* change, bool visiting)
{
    if (change)
        changeRow(goalieUpdate, goalieChangeRow(change, visiting));
}

void GameHandler::deleteGoalieChange(GoalieChange* change, bool visiting)
{
    // Of all these values the statement uses only the id, game, team and tab, so changed goalies
    // or times don't hinder the delete.
    if (change)
        changeRow(rowDelete, goalieChangeRow(change, visiting));
}

void GameHandler::addTimeOut(TimeOut* timeOut, bool visiting)
{
    if (timeOut)
        timeOut->sheetId = insertSheetRow(timeOutInsert, timeOutRow(timeOut, visiting)).toLongLong();
}

void GameHandler::deleteTimeOut(TimeOut* timeOut, bool visiting)
{
    if (timeOut)
        changeRow(rowDelete, timeOutRow(timeOut, visiting));
}

void GameHandler::addSignature(Signature* signature)
{
    if (!signature)
        return;
    // The time is written as clock text such as "19:30:05", whereas goals and penalties pass
    // theirs through timeValue.
    const auto values = signatureRow(signature->getCode(), signature->time.toString(QStringLiteral("hh:mm:ss")),
                                     licenceOf(signature->person));
    signature->sheetId = insertSheetRow(signatureInsert, values).toInt();
}

void GameHandler::addUnlock(int licence)
{
    insertSheetRow(signatureInsert, signatureRow(QStringLiteral("UNLCK"), timeOfDay(), licence));
}

void GameHandler::addLock()
{
    // The time-out statement is borrowed because it has no licence column. The row still gets tab
    // 5 from signatureRow, so it isn't taken for a time-out.
    insertSheetRow(timeOutInsert, signatureRow(QStringLiteral("LOCK"), timeOfDay(), nullInt()));
}

void GameHandler::addGameEnd(float time)
{
    // gameEndInsert has no Team column, so the null team stays unused. The time given is converted
    // by timeValue, unlike a lock, which takes timeOfDay.
    auto values = sheetRow(0, nullInt(), 6);
    values[QStringLiteral(":code")] = QStringLiteral("UEND");
    values[QStringLiteral(":time")] = timeValue(time);
    insertSheetRow(gameEndInsert, values);
}
