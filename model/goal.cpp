/*
 * Checks, compares and prints a goal. The constructor refuses a bad time or absent scorer before
 * storing anything, then runs checkValues, which can be called again after the public fields
 * change.
 */
#include "goal.h"

#include "errorcodes.h"
#include "goalexception.h"
#include "player.h"
#include "playerexception.h"
#include "sheetlimits.h"

namespace {
QString names(const Player* p)
{
    // Does not test for null; toString checks each player before calling it.
    return p->lastName + QLatin1Char(' ') + p->firstName;
}
}

Goal::Goal(const QString& situation, float time, Player* scorer, Player* assist, Player* secondAssist)
{
    if (!SheetLimits::isGameTime(time))
        throw GoalException(QStringLiteral("The given time isn't valid!"), ErrorCode::General);
    if (!scorer)
        throw PlayerException(QStringLiteral("The given scorer doesn't exist!"), ErrorCode::General);
    this->situation = situation;
    this->time = time;
    this->scorer = scorer;
    this->assist = assist;
    this->secondAssist = secondAssist;
    checkValues();
}

void Goal::checkValues() const
{
    if (!SheetLimits::isGameTime(time))
        throw GoalException(QStringLiteral("The given time isn't valid!"), ErrorCode::General);
    // The width is measured by SheetLimits, and a situation exactly at the limit still passes.
    if (SheetLimits::width(situation) > SheetLimits::codeLength)
        throw GoalException(QStringLiteral("The goal situation (") + situation
                                + QStringLiteral(") is longer than 5 characters!"),
                            ErrorCode::General);
}

Goal::~Goal() = default;

bool Goal::operator==(const Goal& other) const
{
    // Times are compared exactly, without tolerance, and two goals with the same content but
    // different sheet ids are unequal.
    return time == other.time && situation == other.situation && Player::samePlayer(scorer, other.scorer)
        && Player::samePlayer(assist, other.assist) && Player::samePlayer(secondAssist, other.secondAssist)
        && sheetId == other.sheetId;
}

QString Goal::toString() const
{
    if (!scorer)
        return QString();
    QString text = names(scorer);
    // The second assist is printed only behind a first one; a goal with a scorer and just a second
    // assist shows the scorer alone.
    if (assist) {
        text += QStringLiteral(" - ") + names(assist);
        if (secondAssist)
            text += QStringLiteral(" - ") + names(secondAssist);
    }
    return text;
}
