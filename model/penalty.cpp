/*
 * Validates and compares penalties. Length and player are tested before any field is set, and
 * checkValues then tests the stored values as a whole. Start and end times use -1 for not set,
 * which the comparison and the range check both have to respect.
 */
#include "penalty.h"

#include "errorcodes.h"
#include "penaltyexception.h"
#include "personexception.h"
#include "sheetlimits.h"
#include "teammember.h"

namespace {
void checkLength(float duration)
{
    // Written as a negated comparison so that NaN, which fails every comparison, is refused along
    // with negative lengths. Zero and the longest length itself are accepted.
    if (!(duration >= 0) || duration > SheetLimits::longestPenalty)
        throw PenaltyException(QStringLiteral("The given penalty length (") + QString::number(duration, 'g', 6)
                                   + QStringLiteral(") isn't valid."),
                               ErrorCode::General);
}
}

Penalty::Penalty(int type, float time, TeamMember* player, float duration, const QString& codeId,
                 const QString& description, bool startNow)
{
    checkLength(duration);
    if (!player)
        throw PersonException(QStringLiteral("The given teammember doesn't exist!"), ErrorCode::General);
    this->startNow = startNow;
    this->time = time;
    // A penalty starting at once at time 300 gets timeIn 300 and timeOut -1; one that waits has -1
    // in both.
    timeIn = startNow ? time : -1;
    timeOut = -1;
    this->player = player;
    this->duration = duration;
    this->codeId = codeId;
    this->description = description;
    this->type = type;
    noSync = false;
    checkValues();
}

void Penalty::checkValues() const
{
    checkLength(duration);
    if (SheetLimits::width(codeId) > SheetLimits::codeLength)
        throw PenaltyException(QStringLiteral("The penalty code (") + codeId
                                   + QStringLiteral(") is longer than 5 characters!"),
                               ErrorCode::General);
    // The -1 marker is allowed for timeIn and timeOut, while the time of the penalty itself must
    // pass isGameTime.
    auto unsetOrTime = [](float seconds) { return seconds == -1 || SheetLimits::isGameTime(seconds); };
    if (!SheetLimits::isGameTime(time) || !unsetOrTime(timeIn) || !unsetOrTime(timeOut))
        throw PenaltyException(QStringLiteral("The given time isn't valid!"), ErrorCode::General);
}

Penalty::~Penalty() = default;

void Penalty::setPlayer(TeamMember* player)
{
    if (!player)
        throw PersonException(QStringLiteral("The given player doesn't exist!"), ErrorCode::General);
    this->player = player;
}

bool Penalty::operator==(const Penalty& other) const
{
    // Players are compared by value when both exist; otherwise the pointers decide, so null equals
    // only null.
    const bool samePlayer = player && other.player ? *player == *other.player : player == other.player;
    if (!samePlayer || type != other.type || codeId != other.codeId || startNow != other.startNow
        || duration != other.duration || time != other.time || noSync != other.noSync)
        return false;
    // With noSync set on both, differing start and end times do not matter: timeIn 100 and 120
    // still count as equal.
    if (!noSync && (timeIn != other.timeIn || timeOut != other.timeOut))
        return false;
    return sheetId == other.sheetId;
}
