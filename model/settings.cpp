/*
 * Fills, copies and resets the rules of play for a game. Constructing with a sport only stores it;
 * the sport's default penalty lengths and running penalties come from setSport.
 */
#include "settings.h"

Settings::Settings() = default;

Settings::Settings(int sport)
    : sport(sport)
{
}

Settings::Settings(const Settings& other)
    : templateNumber(other.templateNumber),
      sport(other.sport),
      periods(other.periods),
      periodLength(other.periodLength),
      timeOuts(other.timeOuts),
      timeOutLength(other.timeOutLength),
      maxRunningPenalties(other.maxRunningPenalties),
      overtime(other.overtime),
      overtimeLength(other.overtimeLength),
      penaltyShots(other.penaltyShots),
      extraBreak(other.extraBreak),
      extraBreakInterval(other.extraBreakInterval),
      goalLimit(other.goalLimit)
{
    // An array can't be copied from another in the initializer list, so its entries follow here.
    for (int i = 0; i < 5; ++i)
        penaltyLengths[i] = other.penaltyLengths[i];
}

Settings::~Settings() = default;

void Settings::clear()
{
    templateNumber = 1;
    sport = 0;
    periods = 0;
    periodLength = 0;
    timeOuts = 0;
    timeOutLength = 0;
    maxRunningPenalties = 0;
    for (float& length : penaltyLengths)
        length = 0;
    overtime = false;
    overtimeLength = 0;
    penaltyShots = false;
    extraBreak = false;
    extraBreakInterval = 0;
    goalLimit = 0;
}

void Settings::setSport(int newSport)
{
    static const float iceLengths[5] = {120, 300, 600, 1200, 1500};
    static const float otherLengths[5] = {90, 240, 600, 1200, 1440};
    sport = newSport;
    // Any value other than Ice, NoSport included, takes the second table. Lengths set earlier are
    // overwritten, so adjust single lengths after this call, not before.
    const float* lengths = newSport == Ice ? iceLengths : otherLengths;
    for (int i = 0; i < 5; ++i)
        penaltyLengths[i] = lengths[i];
    maxRunningPenalties = newSport == Ice ? 2 : 1;
}

void Settings::setExtraBreakInterval(float seconds)
{
    // Written so that a value that is not a number also turns the breaks off.
    if (seconds > 0) {
        extraBreak = true;
        extraBreakInterval = seconds;
    } else {
        // Only the flag changes; the last interval stays stored, so readers must check extraBreak
        // before using it.
        extraBreak = false;
    }
}
