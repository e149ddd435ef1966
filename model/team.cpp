/*
 * Keeps one side's roster and events, and works out figures per period from them. A player sits in
 * several indexes at once (players, persons, numbers, members and a map for its type), so adding,
 * editing and removing must change them together. An official sits in officials, persons and
 * either coach or a slot of officialPlaces. persons has one entry per licence; when a licence is
 * both player and official, removing one leaves or puts the other there. Adding checks first and
 * changes afterwards; an added record belongs to the team, which deletes it.
 */
#include "team.h"

#include "errorcodes.h"
#include "goal.h"
#include "goaliechange.h"
#include "penalty.h"
#include "personexception.h"
#include "player.h"
#include "playerexception.h"
#include "settings.h"
#include "teamexception.h"
#include "timeout.h"

#include <QSet>

namespace {
// Type decides first and shirt number second, so goalie 30 comes before defender 4, and defender 4
// before defender 7.
bool sortsBefore(const Player* a, const Player* b)
{
    if (a->type != b->type)
        return a->type < b->type;
    return a->number < b->number;
}

// Covers types 0 to 2. addPenalty compares shirt numbers only for these, not for a coach or other
// official.
bool isPlayerType(int type)
{
    return type >= Person::Goalie && type <= Person::Forward;
}

// Deletes every record of a list once, even if a pointer was appended twice.
template <typename T>
void deleteOnce(QVector<T*>& list)
{
    QSet<T*> done;
    for (T* record : list) {
        if (!done.contains(record)) {
            done.insert(record);
            delete record;
        }
    }
    list.clear();
}

// Removes the entry of a record from its list and deletes the record. The
// record itself is preferred over an equal one, so that of two equal records
// the one given leaves the list and no deleted record stays behind.
template <typename T>
void removeRecord(QVector<T*>& list, T* record)
{
    if (!record)
        return;
    // This search compares pointers; the loop below compares contents and takes the first equal
    // entry.
    int index = list.indexOf(record);
    if (index < 0) {
        for (int i = 0; i < list.size(); ++i) {
            if (*record == *list.at(i)) {
                index = i;
                break;
            }
        }
    }
    // Nothing matched, so the given record isn't deleted and stays with the caller.
    if (index < 0)
        return;
    // When the caller passed an equal copy, two objects go: the stored one and the given one.
    // Either way the caller's pointer must not be used after a match.
    T* stored = list.takeAt(index);
    if (stored != record)
        delete stored;
    delete record;
}
}

Team::Team(const QString& name, int clubNumber, bool visiting)
    : clubNumber(clubNumber), name(name), visiting(visiting)
{
    init();
}

Team::Team(const QString& name, const QString& logo, int clubNumber, bool visiting)
    : clubNumber(clubNumber), name(name), logo(logo), visiting(visiting)
{
    init();
}

Team::~Team()
{
    // A licence may be a player and an official at once: two objects, each
    // held in one of the two maps. Collect them once in case of any overlap.
    QSet<TeamMember*> people;
    for (Player* p : qAsConst(players))
        people.insert(p);
    for (TeamMember* o : qAsConst(officials))
        people.insert(o);
    for (TeamMember* m : qAsConst(persons))
        people.insert(m);
    // captain, coach, assistants and the type maps only point at people collected above, so they
    // get no deletion of their own.
    qDeleteAll(people);
    deleteOnce(goals);
    deleteOnce(penalties);
    deleteOnce(goalieChanges);
    deleteOnce(timeOuts);
}

// Empties the containers without deleting what they point to. It fits a team under construction;
// on a filled team the records would leak.
void Team::init()
{
    clubId = 0;
    teamCodes = nullptr;
    captain = nullptr;
    coach = nullptr;
    persons.clear();
    officials.clear();
    members.clear();
    players.clear();
    goalieNumbers.clear();
    numbers.clear();
    goalies.clear();
    defense.clear();
    forwards.clear();
    assistants.clear();
    // One slot per place, null when free. A type maps to index type - FirstTeamOfficial, so type 6
    // sits at index 2.
    officialPlaces = QVector<TeamMember*>(officialPlaceCount, nullptr);
    goals.clear();
    penalties.clear();
    goalieChanges.clear();
    timeOuts.clear();
}

QString Team::letter() const
{
    return visiting ? QStringLiteral("B") : QStringLiteral("A");
}

// ---------------------------------------------------------------- players

void Team::addPlayer(Player* p)
{
    if (!p)
        return;
    // All checks come before the first change, so a refused player leaves the team as it was and
    // still belongs to the caller.
    const int license = p->licenseNumber;
    if (p->type == Person::Goalie && goalies.size() >= 2)
        throw TeamException(QStringLiteral("The team already has 2 goalies."), ErrorCode::General);
    if (players.size() >= maxPlayers)
        throw TeamException(QStringLiteral("The team already has 22 players."), ErrorCode::General);
    if (players.contains(license))
        throw TeamException(QStringLiteral("This player(") + QString::number(license)
                                + QStringLiteral(") is already part of the team!"),
                            ErrorCode::General);
    if (numbers.contains(p->number))
        throw TeamException(QStringLiteral("This nr(") + QString::number(p->number)
                                + QStringLiteral(") is already in use by another player of the team!"),
                            ErrorCode::General);
    if (p->captain) {
        if (p->type == Person::Goalie)
            throw TeamException(QStringLiteral("A goalie can't be the captain."), ErrorCode::CaptainRule);
        if (captain)
            throw TeamException(QStringLiteral("The team (") + letter() + QStringLiteral(") already has a captain."),
                                ErrorCode::CaptainRule);
        // A coach may also be a player, just not the captain. checkOfficial keeps the same rule
        // when the coach is added second.
        if (coach && coach->licenseNumber == license)
            throw TeamException(QStringLiteral("The coach can't also be the captain."), ErrorCode::General);
    } else if (p->assistant) {
        if (p->type == Person::Goalie)
            throw TeamException(QStringLiteral("A goalie can't be an assistant."), ErrorCode::AssistantRule);
        if (assistants.size() >= 2)
            throw TeamException(QStringLiteral("The team (") + letter() + QStringLiteral(") already has 2 assistants."),
                                ErrorCode::AssistantRule);
    }

    // With both flags set, captain wins and the player isn't filed as an assistant.
    if (p->captain)
        captain = p;
    else if (p->assistant)
        assistants.insert(license, p);
    indexPlayer(p);
    players.insert(license, p);
    // This may replace the entry of an official with the same licence. That official stays in
    // officials, from where removePlayer restores the entry.
    persons.insert(license, p);
    numbers.insert(p->number, license);
    members.append(p);
    sortMembers(0, members.size());
}

// Brings the indexes in line with a player whose fields have already been changed. p should be the
// object the team holds, since players and members keep their pointers, and typeChanged must be
// true when its type differs from the one it was filed under.
void Team::editPlayer(Player* p, bool typeChanged)
{
    if (!p || !players.contains(p->licenseNumber))
        throw TeamException(QStringLiteral("There is no player with the given license number in the team."),
                            ErrorCode::General);
    const int license = p->licenseNumber;
    if (p->type == Person::Goalie && typeChanged && goalies.size() >= 3)
        throw TeamException(QStringLiteral("The team already has 3 goalies."), ErrorCode::General);

    if (p->captain) {
        if (captain && captain->licenseNumber != license)
            throw TeamException(QStringLiteral("The team already has a captain."), ErrorCode::General);
        if (coach && coach->licenseNumber == license)
            throw TeamException(QStringLiteral("The coach can't also be the captain."), ErrorCode::General);
        // Takes a former assistant out of assistants, so that a promoted player doesn't hold both
        // positions.
        removeStatus(p);
        captain = p;
    } else if (p->assistant) {
        // An assistant who is already filed needs no change. For a new one, removeStatus also
        // gives up the captaincy if the player held it.
        if (!assistants.contains(license)) {
            if (assistants.size() >= 2)
                throw TeamException(QStringLiteral("The team already has 2 assistants."), ErrorCode::General);
            removeStatus(p);
            assistants.insert(license, p);
        }
    } else {
        removeStatus(p);
    }

    if (typeChanged) {
        // The former type is no longer known, so the licence is removed from all three maps before
        // indexPlayer files it under the new type. The number map is rebuilt only if the player
        // was a goalie.
        if (goalies.remove(license) > 0)
            rebuildNumberMap();
        defense.remove(license);
        forwards.remove(license);
        indexPlayer(p);
    } else if (p->type == Person::Goalie) {
        // The goalie may have a new shirt number, and the old key can't be looked up any more.
        rebuildNumberMap();
    }

    // The former number is unknown here, so its entry is found by licence. On a change from 12 to
    // 21, key 12 is erased in this loop and 21 is inserted after it. The loop ends at once because
    // erasing invalidates the iterator.
    for (auto it = numbers.begin(); it != numbers.end(); ++it) {
        if (it.value() == license) {
            numbers.erase(it);
            break;
        }
    }
    numbers.insert(p->number, license);
    sortMembers(0, members.size());
}

void Team::removePlayer(int licenseNumber)
{
    Player* p = players.value(licenseNumber, nullptr);
    if (!p)
        return;
    // Both number maps are compared with the licence first, so an entry that another player holds
    // under this number stays.
    if (goalieNumbers.value(p->number, 0) == licenseNumber)
        goalieNumbers.remove(p->number);
    if (numbers.value(p->number, 0) == licenseNumber)
        numbers.remove(p->number);
    for (int i = 0; i < members.size(); ++i) {
        Player* m = members.at(i);
        if (m->type == p->type && m->licenseNumber == licenseNumber) {
            members.removeAt(i);
            sortMembers(i > 0 ? i - 1 : 0, members.size());
            break;
        }
    }
    removeStatus(p);
    players.remove(licenseNumber);
    goalies.remove(licenseNumber);
    defense.remove(licenseNumber);
    forwards.remove(licenseNumber);
    // If the licence also belongs to an official, persons must lead to that one from now on, or
    // getPerson would no longer find somebody who is still on the sheet.
    if (TeamMember* official = officials.value(licenseNumber, nullptr))
        persons.insert(licenseNumber, official);
    else
        persons.remove(licenseNumber);
    // Deleted last, because the steps above still read its number, type and licence.
    delete p;
}

void Team::clearPlayers()
{
    // The keys are copied first, since removePlayer changes players while the loop runs.
    const QList<int> licenses = players.keys();
    for (int license : licenses)
        removePlayer(license);
    captain = nullptr;
    assistants.clear();
    goalies.clear();
    defense.clear();
    forwards.clear();
    goalieNumbers.clear();
    numbers.clear();
    players.clear();
    members.clear();
}

Player* Team::getPlayer(int licenseNumber) const
{
    return players.value(licenseNumber, nullptr);
}

TeamMember* Team::getPerson(int licenseNumber) const
{
    TeamMember* person = persons.value(licenseNumber, nullptr);
    // An unknown licence is an error here, whereas getPlayer answers it with null.
    if (!person)
        throw TeamException(QStringLiteral("The requested person does not exist in this team!"), ErrorCode::General);
    return person;
}

// Clears the team's own captain or assistant entry; the flags in the player stay as they are. The
// result counts removed assistant entries, so giving up the captaincy alone returns 0.
int Team::removeStatus(Player* p)
{
    if (!p)
        return 0;
    if (captain && captain->type == p->type && captain->licenseNumber == p->licenseNumber)
        captain = nullptr;
    return assistants.remove(p->licenseNumber);
}

void Team::indexPlayer(Player* p)
{
    if (!p)
        return;
    // Only adds. A player whose type changed must be taken out of the old map first, as editPlayer
    // does, or it would be listed under two types.
    switch (p->type) {
    case Person::Goalie:
        goalies.insert(p->licenseNumber, p);
        goalieNumbers.insert(p->number, p->licenseNumber);
        break;
    case Person::Defense:
        defense.insert(p->licenseNumber, p);
        break;
    case Person::Forward:
        forwards.insert(p->licenseNumber, p);
        break;
    default:
        break;
    }
}

// goalieNumbers is keyed by shirt number, so a changed number would leave its old key behind.
// Rebuilding from goalies avoids having to know that key.
void Team::rebuildNumberMap()
{
    goalieNumbers.clear();
    for (const Player* goalie : qAsConst(goalies))
        goalieNumbers.insert(goalie->number, goalie->licenseNumber);
}

// Merge sort in place: each entry of the right half that belongs before the
// current left entry is swapped in, and the displaced entry slides along the
// right half to its sorted position.
void Team::sortMembers(int first, int last)
{
    // The range runs from first up to but not including last; an empty range or a single entry is
    // already in order.
    if (last - first < 2)
        return;
    const int middle = first + (last - first) / 2;
    sortMembers(first, middle);
    sortMembers(middle, last);
    // At each step the entries before i are final and the right half is sorted, so its smallest
    // entry is at middle. With 3, 5 | 2, 4 the first swap gives 2, 5 | 3, 4; the second gives 2, 3
    // | 5, 4, and sliding the 5 along ends with 2, 3, 4, 5.
    for (int i = first; i < middle; ++i) {
        if (sortsBefore(members.at(middle), members.at(i))) {
            std::swap(members[i], members[middle]);
            // Stops at the first neighbour that is in order, which is enough because the rest of
            // the right half was sorted before the swap.
            for (int j = middle; j + 1 < last && sortsBefore(members.at(j + 1), members.at(j)); ++j)
                std::swap(members[j], members[j + 1]);
        }
    }
}

// ---------------------------------------------------------------- officials

void Team::addOfficial(TeamMember* o)
{
    if (!o)
        return;
    // Must come first: it throws for types outside 3 to 10, which keeps the index below between 0
    // and 6.
    checkOfficial(o);
    if (o->type == Person::Coach)
        setOfficial(o, coach);
    else
        setOfficial(o, officialPlaces[o->type - Person::FirstTeamOfficial]);
}

void Team::checkOfficial(const TeamMember* o) const
{
    const bool coachPlace = o->type == Person::Coach;
    if (!coachPlace && (o->type < Person::FirstTeamOfficial || o->type > Person::LastTeamOfficial))
        throw TeamException(QStringLiteral("This person isn't a team official!"), ErrorCode::General);
    const int license = o->licenseNumber;
    // A licence already on the sheet is accepted only for a coach who is also a player. Nobody
    // else may appear twice through this method.
    if (persons.contains(license)) {
        const QString onSheet =
            QStringLiteral("This person(") + QString::number(license) + QStringLiteral(") is already on the sheet!");
        if (!coachPlace)
            throw TeamException(onSheet, ErrorCode::General);
        const Player* player = players.value(license, nullptr);
        if (!player)
            throw TeamException(onSheet, ErrorCode::General);
        // A player who holds a team-official place can't be the coach too:
        // that official would drop out of officials but keep its place.
        const TeamMember* held = officials.value(license, nullptr);
        if (held && held != coach)
            throw TeamException(onSheet, ErrorCode::General);
        if (captain && captain->licenseNumber == license)
            throw TeamException(QStringLiteral("The coach can't be the same person as the captain!"),
                                ErrorCode::General);
    }
}

// place refers to coach or to a slot of officialPlaces, so assigning it changes the team itself. A
// previous occupant is deleted, and pointers to it become invalid.
void Team::setOfficial(TeamMember* o, TeamMember*& place)
{
    const int license = o->licenseNumber;
    // Filing the coach again into its own place changes nothing; deleting the
    // occupant would free the official being filed.
    if (place == o)
        return;
    // The occupant leaves without moving the later officials up: they would
    // otherwise take this place and be overwritten by the new official.
    if (place) {
        TeamMember* occupant = place;
        place = nullptr;
        dropOfficial(occupant);
    }
    place = o;
    officials.insert(license, o);
    persons.insert(license, o);
}

// Takes an official out of the maps and deletes it. coach and officialPlaces aren't touched, so
// the calling method has to clear or refill the place.
void Team::dropOfficial(TeamMember* o)
{
    const int license = o->licenseNumber;
    if (officials.value(license, nullptr) == o)
        officials.remove(license);
    // Compared by pointer, since the entry may belong to a player with the same licence and must
    // then stay.
    if (persons.value(license, nullptr) == o) {
        // Hands the entry to the player with this licence; without it, addPenalty would refuse
        // that player as not part of the team.
        if (Player* player = players.value(license, nullptr))
            persons.insert(license, player);
        else
            persons.remove(license);
    }
    delete o;
}

void Team::deleteOfficial(TeamMember*& official)
{
    if (!official)
        return;
    TeamMember* o = official;
    // Type and licence are read while the object is still alive.
    const int type = o->type;
    if (type < Person::Coach || type > Person::LastTeamOfficial)
        throw PersonException(QStringLiteral("The given official isn't a valid team official!"), ErrorCode::General);

    // Found by identity before the reference, which may be the place itself,
    // is cleared; clearing it after the move-up would drop the next official.
    const bool isCoach = coach == o;
    // This is -1 for a coach without a slot, and then no other official moves.
    const int index = officialPlaces.indexOf(o);
    official = nullptr;
    dropOfficial(o);
    if (isCoach)
        coach = nullptr;
    if (index >= 0) {
        officialPlaces[index] = nullptr;
        // Closes the gap. With places 4, 5 and 6 filled, deleting 4 moves the official of 5 to 4
        // and that of 6 to 5, and leaves 6 empty. setType keeps each official's type equal to its
        // place, which the index arithmetic elsewhere relies on.
        for (int i = index; i < officialPlaceCount - 1; ++i) {
            officialPlaces[i] = officialPlaces.at(i + 1);
            if (officialPlaces.at(i))
                officialPlaces.at(i)->setType(i + Person::FirstTeamOfficial);
            officialPlaces[i + 1] = nullptr;
        }
    }
}

void Team::clearOfficials()
{
    // Works on a copy of the list, because deleteOfficial removes entries from officials during
    // the loop.
    const QList<TeamMember*> all = officials.values();
    for (TeamMember* o : all) {
        // deleteOfficial sets the pointer it is given to null; here that is just this local one.
        // It finds the real place by comparing pointers, so officials that moved up meanwhile are
        // still found.
        TeamMember* ref = o;
        deleteOfficial(ref);
    }
    coach = nullptr;
    officialPlaces = QVector<TeamMember*>(officialPlaceCount, nullptr);
    officials.clear();
}

int Team::freeOfficialType(const TeamMember* o) const
{
    for (int type = Person::FirstTeamOfficial; type <= Person::LastTeamOfficial; ++type) {
        const TeamMember* place = officialPlaces.at(type - Person::FirstTeamOfficial);
        // Returns the lowest place that is empty or held by an official equal to o, whichever
        // comes first. With a null o only an empty place counts, and a full bench throws.
        if (!place || (o && *place == *o))
            return type;
    }
    throw PersonException(QStringLiteral("The team already has the maximum number of team officials!"),
                          ErrorCode::General);
}

int Team::officialCount() const
{
    int count = coach ? 1 : 0;
    for (const TeamMember* place : officialPlaces) {
        // Counting stops at the first empty place, so it relies on places being filled from the
        // lowest up. deleteOfficial keeps that order by moving later officials up.
        if (!place)
            break;
        ++count;
    }
    return count;
}

bool Team::hasOfficial(int type) const
{
    if (type == Person::Coach)
        return coach != nullptr;
    if (type >= Person::FirstTeamOfficial && type <= Person::LastTeamOfficial)
        return officialPlaces.at(type - Person::FirstTeamOfficial) != nullptr;
    return false;
}

TeamMember* Team::getOfficial(const QString& code) const
{
    if (!teamCodes)
        return nullptr;
    // The map is keyed by type, so a code has to be searched for among the values. The first match
    // decides, and the result is null if that place is empty.
    for (auto it = teamCodes->constBegin(); it != teamCodes->constEnd(); ++it) {
        if (it.value() != code)
            continue;
        const int type = it.key();
        if (type == Person::Coach)
            return coach;
        if (type >= Person::FirstTeamOfficial && type <= Person::LastTeamOfficial)
            return officialPlaces.at(type - Person::FirstTeamOfficial);
        return nullptr;
    }
    return nullptr;
}

// ---------------------------------------------------------------- events

void Team::addGoal(Goal* g)
{
    if (!g)
        return;
    // Membership is decided by licence, not by pointer. A scorer is required, while both assists
    // may be null. A refused goal isn't appended and stays with the caller.
    if (!g->scorer || !players.contains(g->scorer->licenseNumber))
        throw PlayerException(QStringLiteral("The given scorer isn't part of the team."), ErrorCode::General);
    if (g->assist && !players.contains(g->assist->licenseNumber))
        throw PlayerException(QStringLiteral("The given assist isn't part of the team."), ErrorCode::General);
    if (g->secondAssist && !players.contains(g->secondAssist->licenseNumber))
        throw PlayerException(QStringLiteral("The given second assist isn't part of the team."), ErrorCode::General);
    goals.append(g);
}

void Team::addPenalty(Penalty* p)
{
    if (!p)
        return;
    const TeamMember* m = p->player;
    // Looks in persons rather than players, because officials can get penalties too.
    if (!m || !persons.contains(m->licenseNumber))
        throw PlayerException(QStringLiteral("The can't be added because the given player isn't part of the team."),
                              ErrorCode::General);
    if (isPlayerType(m->type)) {
        const Player* player = players.value(m->licenseNumber, nullptr);
        // The penalty's member may be a different object from the one in the team, so its shirt
        // number must agree with the filed player's.
        if (player && player->number != m->number)
            throw PlayerException(
                QStringLiteral("The can't be added because the given player doesn't have the given nr."),
                ErrorCode::General);
    }
    penalties.append(p);
}

void Team::addGoalieChange(GoalieChange* c)
{
    if (!c)
        return;
    // Either goalie may be null; only those given are checked.
    if (c->goalieIn && !players.contains(c->goalieIn->licenseNumber))
        throw PlayerException(QStringLiteral("The entering goalie isn't part of the team."), ErrorCode::General);
    if (c->goalieOut && !players.contains(c->goalieOut->licenseNumber))
        throw PlayerException(QStringLiteral("The leaving goalie isn't part of the team."), ErrorCode::General);
    goalieChanges.append(c);
}

void Team::addTimeOut(const Settings* settings, TimeOut* t)
{
    if (!t)
        return;
    // Without settings the limit is 0, so even the first time-out is refused.
    const int allowed = settings ? settings->timeOuts : 0;
    if (timeOuts.size() >= allowed)
        throw TeamException(QStringLiteral("A team can maximum have ") + QString::number(allowed)
                                + QStringLiteral(" time-outs!"),
                            ErrorCode::General);
    timeOuts.append(t);
}

void Team::removeGoal(Goal* g)
{
    removeRecord(goals, g);
}

void Team::removePenalty(Penalty* p)
{
    removeRecord(penalties, p);
}

void Team::removeGoalieChange(GoalieChange* c)
{
    removeRecord(goalieChanges, c);
}

void Team::removeTimeOut(TimeOut* t)
{
    removeRecord(timeOuts, t);
}

// ---------------------------------------------------------------- figures
// Bounds are formed in double so that whole-second times meet them exactly.

namespace {
bool afterPeriodStart(double t, int period, double length)
{
    // The first period includes its start, later ones don't. With periods of 1200 seconds, an
    // event at 0 belongs to period 1 and one at 1200 also to period 1, since period 2 begins just
    // after it. No event is counted twice.
    const double start = double(period - 1) * length;
    return period <= 1 ? t >= start : t > start;
}

double regularEnd(const Settings* s)
{
    return double(s->periods) * double(s->periodLength);
}
}

int Team::goalsInPeriod(const Settings* s, const int& period) const
{
    if (!s)
        return 0;
    const double length = s->periodLength;
    // period may go beyond the regular ones: with three periods of 1200 seconds, period 4 reaches
    // from 3600 to 4800 and takes in overtime goals.
    const double end = double(period) * length;
    // Only the shoot-out's goal stays out of the periods; any other goal at
    // a period's last second counts in that period, so the periods add up.
    const double shootOut = regularEnd(s) + (s->overtime ? double(s->overtimeLength) : 0.0);
    int count = 0;
    for (const Goal* g : goals) {
        const double t = g->time;
        // Three periods of 1200 seconds and 300 of overtime put the shoot-out at 3900. A "PS" goal
        // at exactly 3900 is skipped, while one at 1500 counts in period 2 like any other goal.
        if (s->penaltyShots && t == shootOut && g->situation == QLatin1String("PS"))
            continue;
        if (afterPeriodStart(t, period, length) && t <= end)
            ++count;
    }
    return count;
}

bool Team::hasOvertimeGoal(const Settings* s) const
{
    if (!s)
        return false;
    const double start = regularEnd(s);
    const double end = start + double(s->overtimeLength);
    for (const Goal* g : goals) {
        const double t = g->time;
        // Both ends are excluded: with overtime from 3600 to 3900, a goal at 3600 belongs to the
        // last regular period, and one at 3900 isn't reported here.
        if (t > start && t < end)
            return true;
    }
    return false;
}

bool Team::hasPenaltyShotGoal(const Settings* s) const
{
    if (!s)
        return false;
    // Must stay the same formula as in goalsInPeriod, or a shoot-out goal could be counted in a
    // period as well or be missed in both.
    const double at = regularEnd(s) + (s->overtime ? double(s->overtimeLength) : 0.0);
    for (const Goal* g : goals) {
        if (g->situation == QLatin1String("PS") && double(g->time) == at)
            return true;
    }
    return false;
}

float Team::penaltyTimeInPeriod(const Settings* s, const int& period) const
{
    if (!s)
        return 0;
    const double length = s->periodLength;
    const double end = double(period) * length;
    double sum = 0;
    for (const Penalty* p : penalties) {
        const double t = p->time;
        // A penalty counts in full in the period it was given, even if it runs on: 120 seconds
        // given at 1190 all go to period 1 when periods last 1200.
        if (afterPeriodStart(t, period, length) && t <= end)
            sum += p->duration;
    }
    return float(sum);
}

float Team::penaltyTimeInOvertime(const Settings* s) const
{
    if (!s)
        return 0;
    const double start = regularEnd(s);
    const double end = start + double(s->overtimeLength);
    double sum = 0;
    for (const Penalty* p : penalties) {
        const double t = p->time;
        // Here the last second of overtime is included, unlike in hasOvertimeGoal, so a penalty at
        // 3900 still counts when overtime ends then.
        if (t > start && t <= end)
            sum += p->duration;
    }
    return float(sum);
}

QVector<int> Team::goalsPerPeriod(const Settings* s) const
{
    QVector<int> result;
    if (!s)
        return result;
    // Covers the regular periods only, with period 1 at index 0; overtime goals aren't in the
    // list. No periods give an empty list.
    for (int period = 1; period <= s->periods; ++period)
        result.append(goalsInPeriod(s, period));
    return result;
}

QVector<float> Team::penaltyTimePerPeriod(const Settings* s) const
{
    QVector<float> result;
    if (!s)
        return result;
    // Has the same layout as goalsPerPeriod; time from overtime has to be asked for through
    // penaltyTimeInOvertime.
    for (int period = 1; period <= s->periods; ++period)
        result.append(penaltyTimeInPeriod(s, period));
    return result;
}
