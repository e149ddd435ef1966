/*
 * Holds a goalie change to two rules: at least one goalie takes part, and the same goalie cannot
 * fill both roles. Each setter checks its new value against the goalie currently in the other
 * role, so the order of calls matters.
 */
#include "goaliechange.h"

#include "errorcodes.h"
#include "goaliechangeexception.h"
#include "player.h"

namespace {
const char* const nobodyMessage = "No goalie is leaving or entering the field.";

// Checks a goalie for one role against the goalie of the other role.
void checkGoalie(const Player* goalie, const Player* other)
{
    if (!goalie) {
        if (!other)
            throw GoalieChangeException(QString::fromLatin1(nobodyMessage), ErrorCode::General);
        return;
    }
    if (goalie->type != Person::Goalie)
        throw GoalieChangeException(QStringLiteral("One of the given players isn't a goalie!"), ErrorCode::General);
    // Compares licence numbers, so two separate objects for one goalie are caught too.
    if (other && other->type == Person::Goalie && other->licenseNumber == goalie->licenseNumber)
        throw GoalieChangeException(QStringLiteral("One goalie can't leave and enter the field at the same time!"),
                                    ErrorCode::SameGoalie);
}
}

GoalieChange::GoalieChange(float time, Player* goalieIn, Player* goalieOut)
{
    if (!goalieIn && !goalieOut)
        throw GoalieChangeException(QString::fromLatin1(nobodyMessage), ErrorCode::General);
    this->time = time;
    // The goalie who exists is set first. With only a leaving goalie, setting the null entering
    // one first would find both roles empty and throw.
    if (goalieIn) {
        setGoalieIn(goalieIn);
        setGoalieOut(goalieOut);
    } else {
        setGoalieOut(goalieOut);
        setGoalieIn(nullptr);
    }
}

GoalieChange::~GoalieChange() = default;

void GoalieChange::setGoalieIn(Player* goalie)
{
    checkGoalie(goalie, goalieOut);
    goalieIn = goalie;
}

void GoalieChange::setGoalieOut(Player* goalie)
{
    checkGoalie(goalie, goalieIn);
    goalieOut = goalie;
}

void GoalieChange::swap()
{
    // The rules treat both roles alike, so exchanging them keeps a valid change valid. Setters
    // could not do it stepwise: with 7 in and 9 out, setGoalieIn with 9 throws SameGoalie.
    std::swap(goalieIn, goalieOut);
}

QString GoalieChange::getCode() const
{
    if (goalieIn && goalieOut)
        return QStringLiteral("GOCH");
    if (goalieIn)
        return QStringLiteral("GOIN");
    // Reached without an entering goalie, which by the rules means one is leaving.
    return QStringLiteral("GOUT");
}

bool GoalieChange::operator==(const GoalieChange& other) const
{
    return time == other.time && Player::samePlayer(goalieIn, other.goalieIn)
        && Player::samePlayer(goalieOut, other.goalieOut) && sheetId == other.sheetId;
}
