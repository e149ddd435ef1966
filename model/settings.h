#ifndef SETTINGS_H
#define SETTINGS_H

#include <QVector>

// The league's rules of play for one game. A plain record: its users read and
// write the fields directly; lengths are seconds.
class Settings
{
public:
    enum Sport { NoSport = 0, Ice = 1, Inline = 2 };

    Settings();
    explicit Settings(int sport);
    // Copies everything but the breaks, which start empty.
    Settings(const Settings& other);
    Settings& operator=(const Settings&) = delete;
    virtual ~Settings();

    // Every field back to its start value; the breaks stay.
    virtual void clear();
    // Stores the sport and its default penalty lengths and running penalties.
    void setSport(int sport);
    void setExtraBreakInterval(float seconds);

    int templateNumber = 1;
    int sport = 0;
    int periods = 0;
    float periodLength = 0;
    int timeOuts = 0;
    float timeOutLength = 0;
    int maxRunningPenalties = 0;
    float penaltyLengths[5] = {0, 0, 0, 0, 0};
    bool overtime = false;
    float overtimeLength = 0;
    bool penaltyShots = false;
    bool extraBreak = false;
    float extraBreakInterval = 0;
    QVector<float> periodBreaks;
    int goalLimit = 0;
};

#endif // SETTINGS_H
