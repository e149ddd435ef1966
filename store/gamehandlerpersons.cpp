/*
 * Writes the persons of a game to the `people` table of the game file, and the licence lists and
 * slots that name them to the calendar row `v2_cal`. The methods for players, team officials, game
 * officials and referees change the person row first and then write the calendar columns anew from
 * the Team or Game object. Where that object may lag behind the file, a `leaving` or `joining`
 * person corrects the list. Those calendar writes stay in the game file; startGame is the step
 * that writes all lists again and queues them for the federation. writeTogether puts several such
 * writes into one transaction.
 */
#include "gamehandler.h"

#include "databaseexception.h"
#include "errorcodes.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamefilelock.h"
#include "gamehandlerhelpers.h"
#include "official.h"
#include "player.h"
#include "query.h"
#include "referee.h"
#include "team.h"
#include "teammember.h"

#include <QMutexLocker>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>

using namespace GameHandlerHelpers;

// ---------------------------------------------------------------- persons

namespace {
// The values of a person row, built once for its insert and its update.
QMap<QString, QVariant> personValues(int license, int type, const QString& lastName, const QString& firstName)
{
    // An empty name goes in as NULL. The type is a stored value for the insert but part of the
    // WHERE for updatePersonRow.
    return {{QStringLiteral(":lic"), license},
            {QStringLiteral(":type"), type},
            {QStringLiteral(":lname"), textOrNull(lastName)},
            {QStringLiteral(":fname"), textOrNull(firstName)}};
}

QMap<QString, QVariant> teamMemberValues(const TeamMember* member, bool visiting)
{
    auto values = personValues(member->licenseNumber, member->type, member->lastName, member->firstName);
    values[QStringLiteral(":team")] = teamValue(visiting);
    return values;
}

QMap<QString, QVariant> playerValues(const Player* player, bool visiting)
{
    auto values = teamMemberValues(player, visiting);
    values[QStringLiteral(":nr")] = player->number;
    values[QStringLiteral(":rank")] = player->getStatus();
    return values;
}
}

void GameHandler::addMembership(Person* person, const int& club, const QString& function)
{
    // Memberships are kept by hand for local games only; a synchronised game or a negative club
    // number leaves the table as it is.
    if (!person || sync || club < 0)
        return;
    // An empty function is stored as NULL, and deletePerson finds the row again by `Function IS
    // NULL`. Players get 'TAVLON' instead, so that deletePlayer removes just their kind of
    // membership.
    executeLocal(QStringLiteral("INSERT INTO v3_memberships (Lic, ClubId, Function) VALUES(:var0, :var1, :var2)"),
                 {{QStringLiteral(":var0"), person->licenseNumber},
                  {QStringLiteral(":var1"), club},
                  {QStringLiteral(":var2"), textOrNull(function)}});
}

void GameHandler::addPersonRow(const int& license, const int& type, const QString& lastName,
                               const QString& firstName)
{
    executeLocal(QStringLiteral("INSERT INTO people(license, type, lastName, firstName) VALUES(:lic, :type, :lname, "
                                ":fname)"),
                 personValues(license, type, lastName, firstName));
}

// Changes names only. The row is found by licence and exact type, so the type passed must be the
// one already stored; a licence with a second role keeps that other row untouched.
void GameHandler::updatePersonRow(const int& license, const int& type, const QString& lastName,
                                  const QString& firstName)
{
    executeLocal(QStringLiteral("UPDATE people SET lastName=:lname, firstName=:fname WHERE license=:lic AND type=:type"),
                 personValues(license, type, lastName, firstName));
}

// Builds the list in two blocks of fixed length, players and then officials, filling the free
// places of each. With the 22 and 8 places, 15 players and 2 officials give 15 entries, 7 fillers,
// 2 entries and 6 fillers. `leaving` is compared by pointer, so it must be the very object that
// the team holds; null leaves nobody out.
QVariant GameHandler::memberList(const Team* team, const TeamMember* leaving, const TeamMember* joining)
{
    if (!team)
        return nullText();
    QStringList entries;
    for (const Player* player : team->players)
        if (player != leaving)
            entries << player->getIdentifier();
    // By licence, as the team keeps them; the joining official drops the
    // holder of its place.
    QMap<int, const TeamMember*> officials;
    // A joining official of type 4, for instance, pushes out the present one of type 4, while the
    // other types stay.
    for (const TeamMember* official : team->officials)
        if (official != leaving && !(joining && official->type == joining->type))
            officials.insert(official->licenseNumber, official);
    if (joining)
        officials.insert(joining->licenseNumber, joining);
    // Asked before the filling, since afterwards the list would never be empty and a team without
    // anybody would be stored as fillers.
    if (entries.isEmpty() && officials.isEmpty())
        return nullText();
    // The player block is filled up before the officials follow, so that their block starts at the
    // same place however few players there are.
    while (entries.size() < Team::maxPlayers)
        entries << QStringLiteral("Z0000000S");
    const int places = Team::maxPlayers + Team::officialPlaceCount + 1;
    // The qualified call takes TeamMember's form of the identifier, even for an object whose own
    // class has another.
    for (const TeamMember* official : officials)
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

void GameHandler::updateTeamMembers(Team* team, bool visiting, bool localOnly, const TeamMember* leaving,
                                    const TeamMember* joining)
{
    if (!team)
        return;
    // A column name can't be bound as a value, so it is built into the text, from two fixed names.
    const QString sql = QStringLiteral("UPDATE v2_cal SET `")
                        + (visiting ? QStringLiteral("TeamVisit") : QStringLiteral("TeamHome"))
                        + QStringLiteral("`=:teamMembers WHERE nr=:gameNr AND season=:season");
    auto values = calendarValues();
    values[QStringLiteral(":teamMembers")] = memberList(team, leaving, joining);
    writeCalendar(sql, values, localOnly);
}

void GameHandler::addPlayer(Player* player, Team* team, bool visiting)
{
    if (!player || !team)
        return;
    executeLocal(QStringLiteral("INSERT INTO people(license, type, team, nr, rank, lastName, firstName) VALUES(:lic, "
                                ":type, :team, :nr, :rank, :lname, :fname)"),
                 playerValues(player, visiting));
    addMembership(player, team->clubNumber, QStringLiteral("TAVLON"));
    // Date of birth and sex aren't part of the row just written; they are looked up for the object
    // in memory. A failed lookup or an unknown licence leaves the player as it came. The category
    // is worked out once more after the date is set, so that it rests on both values.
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
    // The WHERE looks at the stored type and the SET writes the new one, so a change from 1 to 2
    // still finds its row. Matching the new type exactly would miss it.
    executeLocal(QStringLiteral("UPDATE people SET type=:type, team=:team, nr=:nr, rank=:rank, lastName=:lname, "
                                "firstName=:fname WHERE license=:lic AND type<3"),
                 playerValues(player, visiting));
    updateTeamMembers(team, visiting, true);
}

void GameHandler::deletePlayer(int license, Team* team, bool visiting)
{
    executeLocal(QStringLiteral("DELETE FROM people WHERE license=:lic AND type<3"),
                 {{QStringLiteral(":lic"), license}});
    if (!sync)
        executeLocal(QStringLiteral("DELETE FROM v3_memberships WHERE Lic=:var0 AND Function='TAVLON'"),
                     {{QStringLiteral(":var0"), license}});
    // The team may still hold the player, so its object is looked up by licence and left out of
    // the list. Without a team the row is deleted all the same and no list is written.
    updateTeamMembers(team, visiting, true, team ? team->players.value(license, nullptr) : nullptr);
}

void GameHandler::addTeamOfficial(TeamMember* official, Team* team, bool visiting)
{
    if (!official || !team)
        return;
    executeLocal(QStringLiteral("INSERT INTO people(license, type, team, lastName, firstName) VALUES(:lic, :type, "
                                ":team, :lname, :fname)"),
                 teamMemberValues(official, visiting));
    addMembership(official, team->clubNumber, QString());
    updateTeamMembers(team, visiting, true, nullptr, official);
}

void GameHandler::editTeamOfficial(TeamMember* official, Team* team, bool visiting)
{
    if (!official || !team)
        return;
    // The range covers the team official's roles, so a change from type 3 to 5 finds the row, and
    // a player's row under the same licence is not touched.
    executeLocal(QStringLiteral("UPDATE people SET type=:type, team=:team, lastName=:lname, firstName=:fname WHERE "
                                "license=:lic AND type>=3 AND type<=10"),
                 teamMemberValues(official, visiting));
    updateTeamMembers(team, visiting, true);
}

void GameHandler::deleteTeamOfficial(int license, Team* team, bool visiting)
{
    executeLocal(QStringLiteral("DELETE FROM people WHERE license=:lic AND type>=3 AND type<=10"),
                 {{QStringLiteral(":lic"), license}});
    updateTeamMembers(team, visiting, true, team ? team->officials.value(license, nullptr) : nullptr);
}

// Deletes the row of one role and leaves the calendar slots alone; updateGameOfficials and
// updateReferees clear those when given the person as `leaving`.
void GameHandler::deletePerson(const int& license, const int& type)
{
    executeLocal(QStringLiteral("DELETE FROM people WHERE license=:var0 AND type=:var1"),
                 {{QStringLiteral(":var0"), license}, {QStringLiteral(":var1"), type}});
    if (!sync)
        executeLocal(QStringLiteral("DELETE FROM v3_memberships WHERE Lic=:var0 AND Function IS NULL"),
                     {{QStringLiteral(":var0"), license}});
}

void GameHandler::updateGameOfficials(Game* game, bool localOnly, const Person* joining, const Person* leaving)
{
    if (!game)
        return;
    // With nobody joining, -1 matches neither slot type, and both slots fall back to the persons
    // the game holds.
    const int joiningType = joining ? joining->type : -1;
    const auto holder = [leaving](const Person* present) { return present == leaving ? nullptr : present; };
    auto values = calendarValues();
    // A joining person wins over the holder of its slot. Otherwise the holder stays unless it is
    // the one leaving, which makes the slot NULL.
    values[QStringLiteral(":os")] = joiningType == 12 ? licenceOf(joining) : licenceOf(holder(game->officialScorer));
    values[QStringLiteral(":tk")] = joiningType == 11 ? licenceOf(joining) : licenceOf(holder(game->timekeeper));
    bindPair(values, game->penaltyTimekeepers, QStringLiteral(":poA"), QStringLiteral(":poB"),
             leaving ? leaving->licenseNumber : -1);
    writeCalendar(QStringLiteral("UPDATE v2_cal SET `OfficialScorer`=:os, `TimeKeeper`=:tk, `PenaltyOfficialA`=:poA, "
                                 "`PenaltyOfficialB`=:poB WHERE nr=:gameNr AND season=:season"),
                  values, localOnly);
}

void GameHandler::addGameOfficial(Game* game, Person* official, const int& club)
{
    addSlotPerson(game, official, club, false);
}

void GameHandler::editGameOfficial(Game* game, Person* official)
{
    editSlotPerson(game, official, false);
}

void GameHandler::updateReferees(Game* game, bool localOnly, const Person* leaving)
{
    if (!game)
        return;
    // The groups are keyed by licence, so the leaving person is dropped by number here, from
    // whichever group has it; -1 stands for nobody.
    const int gone = leaving ? leaving->licenseNumber : -1;
    auto values = calendarValues();
    // The lower licence takes the first slot. With 501 and 730 in the group and 501 leaving, A
    // becomes 730 and B NULL. The group is passed as a copy, so the game keeps its own.
    bindPair(values, game->referees, QStringLiteral(":refA"), QStringLiteral(":refB"), gone);
    bindPair(values, game->linesmen, QStringLiteral(":linA"), QStringLiteral(":linB"), gone);
    bindPair(values, game->goalJudges, QStringLiteral(":gjA"), QStringLiteral(":gjB"), gone);
    bindPair(values, game->supervisors, QStringLiteral(":supA"), QStringLiteral(":supB"), gone);
    writeCalendar(QStringLiteral("UPDATE v2_cal SET `RefereeA`=:refA, `RefereeB`=:refB, `LinesManA`=:linA, "
                                 "`LinesManB`=:linB, `GoalJudgeA`=:gjA, `GoalJudgeB`=:gjB, `SupervisorA`=:supA, "
                                 "`SupervisorB`=:supB WHERE nr=:gameNr AND season=:season"),
                  values, localOnly);
}

void GameHandler::addReferee(Game* game, Person* referee, const int& club)
{
    addSlotPerson(game, referee, club, true);
}

void GameHandler::editReferee(Game* game, Person* referee)
{
    editSlotPerson(game, referee, true);
}

// Game officials and referees: a person row, a membership of a local game,
// and the calendar row's slots written anew.
void GameHandler::addSlotPerson(Game* game, Person* person, int club, bool referee)
{
    if (!person)
        return;
    // The person row goes first: if the file refuses it, the exception keeps the slots from naming
    // a person without a row.
    addPersonRow(person->licenseNumber, person->type, person->lastName, person->firstName);
    addMembership(person, club, QString());
    updateSlots(game, referee, person);
}

void GameHandler::editSlotPerson(Game* game, Person* person, bool referee)
{
    if (!person)
        return;
    updatePersonRow(person->licenseNumber, person->type, person->lastName, person->firstName);
    updateSlots(game, referee);
}

void GameHandler::updateSlots(Game* game, bool referee, const Person* joining)
{
    // Written to the game file only, for both kinds of person.
    if (referee)
        updateReferees(game, true);
    else
        updateGameOfficials(game, true, joining);
}

void GameHandler::startGame(Game* game)
{
    if (!game)
        return;
    // The lists are sent in full here, because the edits above wrote them locally only. The start
    // time comes last, so a list that the file refuses stops the start before `GameStart` is set.
    updateTeamMembers(game->teamA, false, false);
    updateTeamMembers(game->teamB, true, false);
    updateGameOfficials(game, false);
    updateReferees(game, false);
    auto values = calendarValues();
    values[QStringLiteral(":time")] = timeOfDay();
    insertSheetRow(QStringLiteral("UPDATE v2_cal SET `GameStart`=:time WHERE nr=:gameNr AND season=:season"), values);
}

void GameHandler::writeTogether(const std::function<void()>& writes)
{
    QSqlDatabase file = database->connection();
    // The file's turn until the change is in: the replay's clearing of a
    // mark waits for it instead of the two finding the file busy in turn.
    QMutexLocker turn(&GameFileLock::mutex());
    // Inside a transaction of the caller's the caller commits.
    const bool own = file.isOpen() && file.transaction();
    // A failed commit is thrown inside the try, so it takes the same way as a failed write: roll
    // back, then raise the error again. In a nested call nothing is rolled back here; the error
    // travels on to the outer call, which does it. Only the file is restored, not objects that
    // `writes` changed in memory.
    try {
        writes();
        if (own && !file.commit())
            throw DatabaseException(QStringLiteral("The change couldn't be written to the game file! Error:\n")
                                        + file.lastError().text(),
                                    ErrorCode::General);
    } catch (...) {
        if (own)
            file.rollback();
        throw;
    }
    // The turn ends before the marks are handed on, so the replay can get at the file again. Marks
    // are queued only by the call that owns the transaction, since those of a nested call aren't
    // committed yet; after an error this point isn't reached.
    turn.unlock();
    // placeholder
    if (own)
        queueMarked(false);
}
