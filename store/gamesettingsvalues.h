#ifndef GAMESETTINGSVALUES_H
#define GAMESETTINGSVALUES_H

#include <QDateTime>
#include <QString>

class Settings;

// What the settings window of a game hands to the game handler once its input
// check has passed: both teams, the category, the venue, the date and time
// and the league settings chosen (only their sport is written).
class GameSettingsValues
{
public:
    QString homeTeam;
    QString visitingTeam;
    int homeClub = 0;
    int visitingClub = 0;
    // The league short name.
    QString category;
    QString location;
    QDateTime dateTime;
    // Not owned; null when the window holds none.
    const Settings* settings = nullptr;
};

#endif // GAMESETTINGSVALUES_H
