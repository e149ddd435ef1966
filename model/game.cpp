/*
 * Keeps the sheet of one game consistent while people, events and signatures are added, removed or
 * loaded. A licence number is tested against the whole sheet before its person is placed. Table
 * officials and referees then go into a role slot or map and also into the shared persons map, so
 * removal has to clear both; players and team officials are handed to the Team that the teamB flag
 * selects. Loading reads raw lists through the handler, passes them to the bulk adders, then
 * attaches events and signatures, gathering the problem lines into one exception at the end.
 */
#include "game.h"

#include "databaseexception.h"
#include "errorcodes.h"
#include "gameexception.h"
#include "gamehandler.h"
#include "goal.h"
#include "goalexception.h"
#include "invalididexception.h"
#include "loadexception.h"
#include "official.h"
#include "penalty.h"
#include "penaltyexception.h"
#include "player.h"
#include "referee.h"
#include "settings.h"
#include "settingsexception.h"
#include "settingshandler.h"
#include "signature.h"
#include "team.h"
#include "teamexception.h"
#include "teammember.h"

#include <QSet>

namespace {
// These numbers are matched against Person type values in addOfficial (11 to 13) and addReferee
// (14 to 17), and they are the keys of roleNames, so a changed value must agree with the types
// carried by loaded persons.
const int timekeeperType = 11;
const int officialScorerType = 12;
const int penaltyTimekeeperType = 13;
const int supervisorType = 14;
const int linesmanType = 15;
const int goalJudgeType = 16;
const int refereeType = 17;

QString onSheetMessage(int licenseNumber)
{
    return QStringLiteral("This person(") + QString::number(licenseNumber) + QStringLiteral(") is already on the sheet!");
}

// Starts with the line break, so collected problems can be joined without separators and an empty
// result still means that nothing went wrong.
QString problemLine(const QString& message)
{
    return QStringLiteral("\n  -") + message;
}

// For lists whose entries nobody else owns yet; clearing afterwards keeps the caller from holding
// dangling pointers.
template <typename T>
void deleteAll(QVector<T*>& list)
{
    qDeleteAll(list);
    list.clear();
}

// Places each loaded person with add; one that add refuses or leaves unplaced
// (a person of another type) is freed, as nobody else holds it.
template <typename T, typename Add>
QString placeAll(QVector<T*>& list, Add add, const QMap<int, T*>& placed)
{
    // The placed argument is a reference to the live map that add writes to, so the lookup after
    // each call sees its effect. Comparing pointers rather than testing for the key matters: a
    // different person may already stand there under the same licence.
    QString problems;
    for (T* person : list) {
        if (!person)
            continue;
        try {
            add(person);
            if (placed.value(person->licenseNumber, nullptr) != person)
                delete person;
        } catch (const Exceptions& e) {
            // The insert functions throw before they store anything, so a refused person is in no
            // map and can be deleted here.
            problems += problemLine(e.message);
            delete person;
        }
    }
    // Each pointer is by now owned by the game or freed, so the caller's list must not keep it.
    list.clear();
    return problems;
}

// An empty list refuses every index, since index 0 already equals its size. takeAt removes the
// pointer from the list and delete frees the object.
template <typename T>
void deleteAt(QVector<T*>& list, int index)
{
    if (index < 0 || index >= list.size())
        throw InvalidIDException(QStringLiteral("The given id isn't valid!"), ErrorCode::General);
    delete list.takeAt(index);
}

// Deletes the first stored record equal to the given one; false when none is.
template <typename T>
bool deleteEqual(QVector<T*>& list, const T& record)
{
    // The given record may be the stored object itself. Returning straight after the delete
    // ensures that it is not compared again once freed, and limits the removal to the first of
    // several equal entries.
    for (int i = 0; i < list.size(); ++i) {
        if (*list.at(i) == record) {
            delete list.takeAt(i);
            return true;
        }
    }
    return false;
}
}

// All arguments are checked before anything is stored. When one check throws, the destructor does
// not run, so the teams and settings remain with the caller and the handler does not point to a
// half-built game.
Game::Game(GameHandler* handler, Settings* settings, Team* teamA, Team* teamB, int gameNumber)
{
    if (!handler)
        throw DatabaseException(QStringLiteral("The game database doesn't exist!"), ErrorCode::General);
    if (!settings)
        throw SettingsException(QStringLiteral("The given settings don't exist!"), ErrorCode::General);
    if (!teamA)
        throw TeamException(QStringLiteral("The given team (A) doesn't exist!"), ErrorCode::General);
    if (!teamB)
        throw TeamException(QStringLiteral("The given team (B) doesn't exist!"), ErrorCode::General);
    this->handler = handler;
    this->settings = settings;
    this->teamA = teamA;
    this->teamB = teamB;
    this->gameNumber = gameNumber;
    handler->game = this;
    // The names are keyed by type number and are passed to the settings handler in load, together
    // with the team code maps.
    roleNames = {{timekeeperType, QStringLiteral("Timekeeper")},
                 {officialScorerType, QStringLiteral("Official Scorer")},
                 {penaltyTimekeeperType, QStringLiteral("Pen. Timekeeper")},
                 {supervisorType, QStringLiteral("Supervisor")},
                 {linesmanType, QStringLiteral("Linesman")},
                 {goalJudgeType, QStringLiteral("Goal Judge")},
                 {refereeType, QStringLiteral("Referee")}};
}

Game::~Game()
{
    // The persons map holds every table official and referee that the insert functions placed, so
    // this one pass frees them. The slots and role maps below point to the same objects and are
    // just reset; deleting through them too would free a person twice.
    qDeleteAll(persons);
    persons.clear();
    timekeeper = nullptr;
    officialScorer = nullptr;
    officials.clear();
    allReferees.clear();
    penaltyTimekeepers.clear();
    referees.clear();
    linesmen.clear();
    goalJudges.clear();
    supervisors.clear();
    teamCodePrefixes.clear();
    roleNames.clear();
    qDeleteAll(signatures);
    signatures.clear();
    // The teams read teamCodes until they are gone.
    delete teamA;
    delete teamB;
    teamCodes.clear();
    delete settings;
}

// ---------------------------------------------------------------- licence checks

bool Game::isOnSheet(int licenseNumber) const
{
    // The strictest test: a licence in any role on either side counts. It is used for table
    // officials, referees and team officials other than coaches.
    return persons.contains(licenseNumber) || teamA->persons.contains(licenseNumber)
           || teamB->persons.contains(licenseNumber);
}

// The test for a new player. On his own side only the players map is searched, so a licence held
// there as coach or team official does not block him, while on the other side any role does.
bool Game::isLicenseTaken(int licenseNumber, bool teamB) const
{
    if (persons.contains(licenseNumber))
        return true;
    const Team* own = side(teamB);
    const Team* other = side(!teamB);
    return own->players.contains(licenseNumber) || other->persons.contains(licenseNumber);
}

void Game::checkNotOnSheet(int licenseNumber, bool player, bool teamB) const
{
    // The teamB argument matters for players alone; callers placing anyone else pass false for
    // both flags and get the whole-sheet test.
    if (player ? isLicenseTaken(licenseNumber, teamB) : isOnSheet(licenseNumber))
        throw GameException(onSheetMessage(licenseNumber), ErrorCode::General);
}

void Game::checkCoachNotOnSheet(int licenseNumber, bool teamB) const
{
    // The parameter teamB hides the member of that name, hence this->teamB in the list.
    for (const Team* team : {teamA, this->teamB}) {
        if (!team->persons.contains(licenseNumber))
            continue;
        // A licence found in a team passes in one case: it belongs to the coach's own side and is
        // held there by a player. A player of the home side can thus become home coach, but not
        // visiting coach.
        const bool own = team == side(teamB);
        if (!own || !team->players.contains(licenseNumber))
            throw GameException(onSheetMessage(licenseNumber), ErrorCode::General);
    }
    if (persons.contains(licenseNumber))
        throw GameException(onSheetMessage(licenseNumber), ErrorCode::General);
}

// ---------------------------------------------------------------- placing persons

void Game::addPlayer(Player* player, bool teamB)
{
    if (!player)
        return;
    // Throws before the team is touched, so a player whose licence is taken stays with the caller.
    checkNotOnSheet(player->licenseNumber, true, teamB);
    Team* team = side(teamB);
    // When the team refuses the captain or assistant status, the player is stripped of it and
    // offered a second time. Any other refusal is passed on, and so is a failure of the second
    // attempt; in both cases the player is not placed.
    try {
        team->addPlayer(player);
    } catch (const TeamException& e) {
        if (e.code != ErrorCode::CaptainRule && e.code != ErrorCode::AssistantRule)
            throw;
        player->clearStatus();
        team->addPlayer(player);
        // This exception reports a success with a loss: the player already belongs to the team. A
        // caller that frees refused players must look for AddedWithoutStatus first, as
        // addTeamMembers does, or it would delete a player in use.
        throw TeamException(
            e.message + QStringLiteral(" The player (") + QString::number(player->number)
                + QStringLiteral(") has been added to ") + QStringLiteral("the playerlist without the ")
                + (e.code == ErrorCode::CaptainRule ? QStringLiteral("captain") : QStringLiteral("assistant"))
                + QStringLiteral(" status."),
            ErrorCode::AddedWithoutStatus);
    }
}

void Game::addTeamOfficial(TeamMember* official, bool teamB)
{
    if (!official)
        return;
    // A coach may share a licence with a player of his own side, so he gets the looser test; other
    // team officials are checked against the whole sheet.
    if (official->type == Person::Coach)
        checkCoachNotOnSheet(official->licenseNumber, teamB);
    else
        checkNotOnSheet(official->licenseNumber, false, false);
    side(teamB)->addOfficial(official);
}

void Game::addOfficial(Official* official)
{
    if (!official)
        return;
    // Timekeeper and official scorer are single slots where a newcomer replaces the holder,
    // whereas penalty timekeepers share a map. An official of another type is left unplaced
    // without an exception and still belongs to the caller.
    switch (official->type) {
    case timekeeperType:
        insertOfficial(official, &timekeeper, false);
        break;
    case officialScorerType:
        insertOfficial(official, &officialScorer, false);
        break;
    case penaltyTimekeeperType:
        insertOfficial(official, nullptr, true);
        break;
    default:
        break;
    }
}

void Game::insertOfficial(Official* official, Official** place, bool penaltyTimekeeper)
{
    if (!official)
        return;
    // Tested before the present holder is removed, so a refused newcomer leaves the slot as it
    // was. The holder's own licence counts as taken, so a new object with that same number is
    // refused as well.
    checkNotOnSheet(official->licenseNumber, false, false);
    if (!penaltyTimekeeper) {
        if (!place)
            return;
        // The former holder is deleted and dropped from officials and persons here. Overwriting
        // the slot alone would leave his licence blocked in both maps.
        if (*place)
            removeOfficial((*place)->licenseNumber);
        *place = official;
    } else {
        // With two entries present a third is refused, not swapped in, and nothing has been stored
        // when the exception leaves.
        if (penaltyTimekeepers.size() >= 2)
            throw GameException(QStringLiteral("There are already 2 penalty officials!"), ErrorCode::PlaceFull);
        penaltyTimekeepers.insert(official->licenseNumber, official);
    }
    officials.insert(official->licenseNumber, official);
    persons.insert(official->licenseNumber, official);
}

// Deletes the official, so pointers to him held elsewhere become invalid. An unknown licence, or
// that of a referee or team member, is ignored because only the officials map is consulted.
void Game::removeOfficial(int licenseNumber)
{
    if (!officials.contains(licenseNumber))
        return;
    if (timekeeper && timekeeper->licenseNumber == licenseNumber) {
        delete timekeeper;
        timekeeper = nullptr;
    } else if (officialScorer && officialScorer->licenseNumber == licenseNumber) {
        delete officialScorer;
        officialScorer = nullptr;
    } else {
        // An official in neither single slot must be a penalty timekeeper; take removes the map
        // entry and returns the pointer to delete.
        delete penaltyTimekeepers.take(licenseNumber);
    }
    officials.remove(licenseNumber);
    persons.remove(licenseNumber);
}

void Game::clearOfficials()
{
    // Works on a copy of the keys, because removeOfficial changes the map during the loop.
    const QList<int> licenses = officials.keys();
    for (int license : licenses)
        removeOfficial(license);
    timekeeper = nullptr;
    officialScorer = nullptr;
    penaltyTimekeepers.clear();
    officials.clear();
}

void Game::addReferee(Referee* referee)
{
    if (!referee)
        return;
    // Sorts the referee into the map of his type, with room for two each of referees, linesmen and
    // goal judges, and one supervisor. Other types are left unplaced and stay with the caller.
    switch (referee->type) {
    case refereeType:
        insertReferee(referee, &referees, 2, QStringLiteral("There are already 2 referees!"));
        break;
    case linesmanType:
        insertReferee(referee, &linesmen, 2, QStringLiteral("There are already 2 linesmen!"));
        break;
    case goalJudgeType:
        insertReferee(referee, &goalJudges, 2, QStringLiteral("There are already 2 goal judges!"));
        break;
    case supervisorType:
        insertReferee(referee, &supervisors, 1, QStringLiteral("There is already a supervisor!"));
        break;
    default:
        break;
    }
}

void Game::insertReferee(Referee* referee, QMap<int, Referee*>* place, int max, const QString& message)
{
    if (!referee || !place)
        return;
    // Both tests come before the first insert, so a refusal leaves all three maps unchanged. The
    // licence test also rules out duplicate keys, which would overwrite an entry and lose the
    // person behind it.
    checkNotOnSheet(referee->licenseNumber, false, false);
    if (place->size() >= max)
        throw GameException(message, ErrorCode::PlaceFull);
    place->insert(referee->licenseNumber, referee);
    allReferees.insert(referee->licenseNumber, referee);
    persons.insert(referee->licenseNumber, referee);
}

void Game::removeReferee(int licenseNumber)
{
    if (!allReferees.contains(licenseNumber))
        return;
    // The object is reachable through three maps but deleted once; afterwards its entries are
    // removed by number. Removing the number from role maps that lack it does nothing, so the type
    // need not be looked up.
    delete allReferees.value(licenseNumber);
    supervisors.remove(licenseNumber);
    goalJudges.remove(licenseNumber);
    linesmen.remove(licenseNumber);
    referees.remove(licenseNumber);
    allReferees.remove(licenseNumber);
    persons.remove(licenseNumber);
}

void Game::clearReferees()
{
    // The keys are copied first, as each removal shrinks the map being walked.
    const QList<int> licenses = allReferees.keys();
    for (int license : licenses)
        removeReferee(license);
    referees.clear();
    linesmen.clear();
    supervisors.clear();
    goalJudges.clear();
    allReferees.clear();
}

// Looks among the table officials and referees first, then the home side, then the visiting side.
// An unknown licence throws instead of giving null.
Person* Game::getPerson(int licenseNumber) const
{
    if (Person* person = persons.value(licenseNumber, nullptr))
        return person;
    if (teamA->persons.contains(licenseNumber))
        return teamA->getPerson(licenseNumber);
    if (teamB->persons.contains(licenseNumber))
        return teamB->getPerson(licenseNumber);
    throw GameException(QStringLiteral("The requested person does not exist in this game!"), ErrorCode::General);
}

// The letter is the stored form that setEnd reads back: Overtime gives o, and setEnd with o
// restores Overtime. Values outside the three finished kinds give e.
QChar Game::getEnd() const
{
    switch (endType) {
    case Normal:
        return QLatin1Char('n');
    case Overtime:
        return QLatin1Char('o');
    case PenaltyShots:
        return QLatin1Char('p');
    default:
        return QLatin1Char('e');
    }
}

void Game::setEnd(const QString& letter)
{
    // The comparison is exact and case-sensitive; e, an empty string and any unknown letter all
    // lead to Unfinished.
    if (letter == QLatin1String("n"))
        endType = Normal;
    else if (letter == QLatin1String("o"))
        endType = Overtime;
    else if (letter == QLatin1String("p"))
        endType = PenaltyShots;
    else
        endType = Unfinished;
}

// ---------------------------------------------------------------- bulk adders

QString Game::addTeamMembers(QVector<TeamMember*>& members, bool teamB)
{
    QString problems;
    for (TeamMember* member : members) {
        if (!member)
            continue;
        try {
            // By class, not by type: a bare team member that carries a player
            // type is no player, and the team refuses it as an official.
            if (Player* player = dynamic_cast<Player*>(member))
                addPlayer(player, teamB);
            else
                addTeamOfficial(member, teamB);
        } catch (const Exceptions& e) {
            problems += problemLine(e.message);
            // With AddedWithoutStatus the team already owns the player, so the problem is reported
            // but the object is kept. With other codes the member was refused and nobody else
            // would free it.
            if (e.code != ErrorCode::AddedWithoutStatus)
                delete member;
        }
    }
    members.clear();
    return problems;
}

QString Game::addOfficials(QVector<Official*>& list)
{
    // The officials map serves as proof of placement: an official whose type addOfficial skips is
    // not found there and is deleted by placeAll without a problem line.
    return placeAll(list, [this](Official* official) { addOfficial(official); }, officials);
}

QString Game::addReferees(QVector<Referee*>& list)
{
    return placeAll(list, [this](Referee* referee) { addReferee(referee); }, allReferees);
}

// ---------------------------------------------------------------- completeness and signatures

bool Game::checkComplete(QString& missing) const
{
    // The text is emptied first and doubles as the result: the game is complete exactly when no
    // line was added. The coaches' signatures are demanded only while the handler's sync flag is
    // set.
    missing.clear();
    if (referees.isEmpty())
        missing += QStringLiteral("  - There has to be at least one referee.\n");
    if (!officialScorer)
        missing += QStringLiteral("  - There has to be an official scorer.\n");
    if (!teamA->coach)
        missing += QStringLiteral("  - The home team doesn't have a coach.\n");
    if (!teamB->coach)
        missing += QStringLiteral("  - The visiting team doesn't have a coach.\n");
    if (!teamA->captain)
        missing += QStringLiteral("  - The home team doesn't have a captain.\n");
    if (handler->sync && !isSigned(Signature::CoachA))
        missing += QStringLiteral("  - The coach of the home team hasn't signed yet.\n");
    if (handler->sync && !isSigned(Signature::CoachB))
        missing += QStringLiteral("  - The coach of the visiting team hasn't signed yet.\n");
    return missing.isEmpty();
}

void Game::addSignature(Signature* signature, bool save)
{
    if (!signature)
        return;
    // Written first: a signature the file lacks never shows on the sheet.
    if (save)
        handler->addSignature(signature);
    // The old signature is fetched before the insert overwrites its slot and is deleted
    // afterwards. The pointer comparison covers storing the same object again, which would
    // otherwise be freed while still in the map.
    Signature* previous = signatures.value(signature->type, nullptr);
    signatures.insert(signature->type, signature);
    if (previous != signature)
        delete previous;
}

Signature* Game::getSignature(int type) const
{
    return signatures.value(type, nullptr);
}

bool Game::isSigned(int type) const
{
    return signatures.value(type, nullptr) != nullptr;
}

// Four signatures are required in any case; the others depend on how many people hold the role.
// With one referee the second referee's slot is not asked for, with two it is.
bool Game::allSigned() const
{
    for (int type : {Signature::CoachA, Signature::CoachB, Signature::OfficialScorer, Signature::FirstReferee}) {
        if (!isSigned(type))
            return false;
    }
    if (referees.size() == 2 && !isSigned(Signature::SecondReferee))
        return false;
    if (!supervisors.isEmpty() && !isSigned(Signature::FirstSupervisor))
        return false;
    if (supervisors.size() == 2 && !isSigned(Signature::SecondSupervisor))
        return false;
    return true;
}

// Finds the person who belongs to a signature slot, or null when that place is empty. QMap keeps
// its keys sorted, so the first referee is the one with the lower licence: with 300 added before
// 120, 120 signs first and 300 second.
Person* Game::signer(int type) const
{
    switch (type) {
    case Signature::CoachA:
        return teamA->coach;
    case Signature::CoachB:
        return teamB->coach;
    case Signature::OfficialScorer:
        return officialScorer;
    case Signature::FirstReferee:
        return referees.isEmpty() ? nullptr : referees.first();
    case Signature::SecondReferee:
        return referees.size() == 2 ? referees.last() : nullptr;
    case Signature::FirstSupervisor:
        return supervisors.isEmpty() ? nullptr : supervisors.first();
    case Signature::SecondSupervisor:
        return supervisors.size() == 2 ? supervisors.last() : nullptr;
    default:
        return nullptr;
    }
}

QString Game::getSignerLicense(int type) const
{
    const Person* person = signer(type);
    // An empty string tells the caller that nobody holds the place for this slot.
    return person ? QString::number(person->licenseNumber) : QString();
}

QString Game::getSignerName(int type) const
{
    const Person* person = signer(type);
    return person ? person->getShortName() : QString();
}

// ---------------------------------------------------------------- events

void Game::addGoal(Goal* goal, bool teamB)
{
    if (!goal)
        return;
    side(teamB)->addGoal(goal);
}

void Game::addPenalty(Penalty* penalty, bool teamB)
{
    // A null penalty is an error here, while addGoal ignores a null goal.
    if (!penalty)
        throw PenaltyException(QStringLiteral("The given penalty doesn't exist!"), ErrorCode::General);
    side(teamB)->addPenalty(penalty);
}

Penalty* Game::getPenalty(int index, bool teamB) const
{
    const QVector<Penalty*>& list = side(teamB)->penalties;
    // A bad index gives null here, whereas removePenalty with the same index throws.
    if (index < 0 || index >= list.size())
        return nullptr;
    return list.at(index);
}

void Game::removePenalty(int index, bool teamB)
{
    deleteAt(side(teamB)->penalties, index);
}

void Game::removePenalty(Penalty* penalty, bool teamB)
{
    // The match is by value, so an equal copy is enough to name the stored penalty. If the pointer
    // is the stored object itself, it is invalid after the call. Null does nothing.
    if (penalty && !deleteEqual(side(teamB)->penalties, *penalty))
        throw PenaltyException(QStringLiteral("The given penalty doens't exist!"), ErrorCode::General);
}

void Game::removeGoal(int index, bool teamB)
{
    deleteAt(side(teamB)->goals, index);
}

void Game::removeGoal(Goal* goal, bool teamB)
{
    // Uses Goal's equality, which includes the sheet id, and removes the first match.
    if (goal && !deleteEqual(side(teamB)->goals, *goal))
        throw GoalException(QStringLiteral("The given goal doens't exist!"), ErrorCode::General);
}

// ---------------------------------------------------------------- loading

void Game::load(SettingsHandler* settingsHandler)
{
    teamA->clubId = handler->loadTeamId(false);
    teamB->clubId = handler->loadTeamId(true);
    // A null argument falls back to the handler's own settings; if that is null too, the team
    // codes are not loaded.
    if (!settingsHandler)
        settingsHandler = handler->settings;
    if (settingsHandler)
        settingsHandler->loadTeamCodes(teamCodePrefixes, teamCodes, roleNames);
    // Both teams keep a pointer into this game's map rather than a copy, so the map has to outlive
    // them.
    teamA->teamCodes = &teamCodes;
    teamB->teamCodes = &teamCodes;

    QVector<TeamMember*> home;
    QVector<TeamMember*> visiting;
    QVector<Referee*> crew;
    QVector<Official*> table;
    try {
        // All people are read before any is placed, so a failed read leaves the sheet without a
        // partial set of them.
        handler->loadTeamMembers(home, visiting);
        handler->loadReferees(crew);
        handler->loadGameOfficials(table);
    } catch (...) {
        // Nothing read so far is placed, so nothing else would free it.
        deleteAll(home);
        deleteAll(visiting);
        deleteAll(crew);
        deleteAll(table);
        throw;
    }

    QString problems;
    // The order decides who wins a doubled licence: a number listed both as referee and as home
    // player stays with the referee, and the player is refused and reported. The events follow the
    // members because goals, penalties and goalie changes refer to people already in the teams.
    problems += addOfficials(table);
    problems += addReferees(crew);
    problems += addTeamMembers(home, false);
    problems += addTeamMembers(visiting, true);
    problems += handler->loadGoals(teamA, teamB);
    problems += handler->loadPenalties(teamA, teamB);
    problems += handler->loadGoalieChanges(teamA, teamB);
    problems += handler->loadTimeOuts(teamA, teamB, settings);
    problems += handler->loadSignatures(this);
    // Thrown after everything usable has been placed, so the game is still filled when this
    // exception arrives.
    if (!problems.isEmpty())
        throw LoadException(QStringLiteral("The game is loaded but following problems occured:\n") + problems,
                            ErrorCode::General);
}
