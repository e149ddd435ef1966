#ifndef TEAMNAMESSOURCE_H
#define TEAMNAMESSOURCE_H

#include <QString>

// The names and logo files of both teams as the game's settings window holds
// them; the control panel shows them on itself and the scoreboard.
class TeamNamesSource
{
public:
    virtual ~TeamNamesSource() = default;

    virtual QString homeTeamName() const = 0;
    virtual QString visitingTeamName() const = 0;
    virtual QString homeLogo() const = 0;
    virtual QString visitingLogo() const = 0;
};

#endif // TEAMNAMESSOURCE_H
