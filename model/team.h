/*
 * Holds what is known of one side of a game: its people and its events, reached through maps keyed
 * by whole numbers and through vectors that keep an order. The data is public, so the sheet
 * printer reads the containers directly and even fills the penalties of a temporary team. Code
 * that puts pointers in or takes them out past the add and remove methods has to keep ownership
 * straight itself, since the team counts them as its own.
 */
#ifndef TEAM_H
#define TEAM_H

#include <QMap>
#include <QString>
#include <QVector>

class Goal;
class GoalieChange;
class Penalty;
class Player;
class Settings;
class TeamMember;
class TimeOut;

// One side of the game sheet: its roster, coach and team officials, and the
// events recorded for it. Owns every person and record it holds.
class Team
{
public:
    // Equals the number of roster rows that the sheet's team frame rules on a page.
    static const int maxPlayers = 22;
    static const int officialPlaceCount = 7;

    Team(const QString& name, int clubNumber, bool visiting);
    Team(const QString& name, const QString& logo, int clubNumber, bool visiting);
    // A copy would own the same raw pointers a second time, so copying is refused at compile time.
    Team(const Team&) = delete;
    Team& operator=(const Team&) = delete;
    ~Team();

    // Players
    void addPlayer(Player* player);
    void editPlayer(Player* player, bool typeChanged);
    void removePlayer(int licenseNumber);
    void clearPlayers();
    Player* getPlayer(int licenseNumber) const;
    TeamMember* getPerson(int licenseNumber) const;
    int removeStatus(Player* player);

    // Coach and team officials
    void addOfficial(TeamMember* official);
    // Throws what addOfficial would throw for it, and changes nothing.
    void checkOfficial(const TeamMember* official) const;
    // Takes the pointer by reference, so it can change the caller's own variable.
    void deleteOfficial(TeamMember*& official);
    void clearOfficials();
    int freeOfficialType(const TeamMember* official) const;
    int officialCount() const;
    bool hasOfficial(int type) const;
    TeamMember* getOfficial(const QString& code) const;

    // Events
    void addGoal(Goal* goal);
    void addPenalty(Penalty* penalty);
    void addGoalieChange(GoalieChange* change);
    void addTimeOut(const Settings* settings, TimeOut* timeOut);
    void removeGoal(Goal* goal);
    void removePenalty(Penalty* penalty);
    void removeGoalieChange(GoalieChange* change);
    void removeTimeOut(TimeOut* timeOut);

    // Figures per period
    int goalsInPeriod(const Settings* settings, const int& period) const;
    bool hasOvertimeGoal(const Settings* settings) const;
    bool hasPenaltyShotGoal(const Settings* settings) const;
    float penaltyTimeInPeriod(const Settings* settings, const int& period) const;
    float penaltyTimeInOvertime(const Settings* settings) const;
    QVector<int> goalsPerPeriod(const Settings* settings) const;
    QVector<float> penaltyTimePerPeriod(const Settings* settings) const;

    int clubNumber = 0;
    int clubId = 0;
    QString name;
    QString logo;
    bool visiting = false;
    // Role texts by person type; while this is null the sheet prints roles as empty text.
    const QMap<int, QString>* teamCodes = nullptr;
    QMap<int, TeamMember*> persons;
    QMap<int, TeamMember*> officials;
    QVector<Player*> members;
    QMap<int, Player*> players;
    QMap<int, int> goalieNumbers;
    QMap<int, int> numbers;
    QMap<int, Player*> goalies;
    QMap<int, Player*> defense;
    QMap<int, Player*> forwards;
    Player* captain = nullptr;
    QMap<int, Player*> assistants;
    TeamMember* coach = nullptr;
    // The index decides where an official is printed: places 0 to 2 go below the coach, 3 to 6
    // into the right column.
    QVector<TeamMember*> officialPlaces;
    // Order matters: the sheet numbers a goal by its index plus one.
    QVector<Goal*> goals;
    QVector<Penalty*> penalties;
    QVector<GoalieChange*> goalieChanges;
    QVector<TimeOut*> timeOuts;

private:
    void init();
    QString letter() const;
    void indexPlayer(Player* player);
    void rebuildNumberMap();
    void sortMembers(int first, int last);
    void setOfficial(TeamMember* official, TeamMember*& place);
    // Drops an official from the maps and deletes it; the places are the caller's.
    void dropOfficial(TeamMember* official);
};

#endif // TEAM_H
