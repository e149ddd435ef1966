#ifndef GAME_H
#define GAME_H

#include <QChar>
#include <QMap>
#include <QString>
#include <QVector>

class GameHandler;
class Goal;
class Official;
class Penalty;
class Person;
class Player;
class Referee;
class Settings;
class SettingsHandler;
class Signature;
class Team;
class TeamMember;

// The sheet of the open game: both sides, the league settings, the game
// officials and the referee crew, the signatures and the end type. A licence
// stands in one place of the sheet only (a player may also be the coach or a
// team official of his own side). Owns its teams, settings, persons and
// signatures; a person or signature that is refused stays with the caller.
class Game
{
public:
    enum GameEndType { Normal = 0, Overtime = 1, PenaltyShots = 2, Unfinished = 3 };

    Game(GameHandler* handler, Settings* settings, Team* teamA, Team* teamB, int gameNumber);
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    ~Game();

    // --- persons on the sheet
    bool isOnSheet(int licenseNumber) const;
    bool isLicenseTaken(int licenseNumber, bool teamB) const;
    void checkNotOnSheet(int licenseNumber, bool player, bool teamB) const;
    void checkCoachNotOnSheet(int licenseNumber, bool teamB) const;
    // TeamException code 666: placed, but without its captain or assistant
    // status.
    void addPlayer(Player* player, bool teamB);
    void addTeamOfficial(TeamMember* official, bool teamB);
    // Persons of other types are not taken.
    void addOfficial(Official* official);
    void insertOfficial(Official* official, Official** place, bool penaltyTimekeeper);
    void removeOfficial(int licenseNumber);
    void clearOfficials();
    void addReferee(Referee* referee);
    void insertReferee(Referee* referee, QMap<int, Referee*>* place, int max, const QString& message);
    void removeReferee(int licenseNumber);
    void clearReferees();
    Person* getPerson(int licenseNumber) const;

    QChar getEnd() const;
    void setEnd(const QString& letter);

    // Bulk adders of the loading: every entry ends up placed or deleted; the
    // problem lines of the refused ones come back.
    QString addTeamMembers(QVector<TeamMember*>& members, bool teamB);
    QString addOfficials(QVector<Official*>& officials);
    QString addReferees(QVector<Referee*>& referees);

    // --- completeness and signatures
    bool checkComplete(QString& missing) const;
    // Takes the signature into its slot, deleting the one it replaces. With
    // save it is written first: when that fails the slot stays as it was and
    // the signature stays with the caller.
    void addSignature(Signature* signature, bool save);
    Signature* getSignature(int type) const;
    bool isSigned(int type) const;
    bool allSigned() const;
    QString getSignerLicense(int type) const;
    QString getSignerName(int type) const;

    // --- events of either side
    void addGoal(Goal* goal, bool teamB);
    void addPenalty(Penalty* penalty, bool teamB);
    Penalty* getPenalty(int index, bool teamB) const;
    void removePenalty(int index, bool teamB);
    void removePenalty(Penalty* penalty, bool teamB);
    void removeGoal(int index, bool teamB);
    void removeGoal(Goal* goal, bool teamB);

    // --- loading
    void load(SettingsHandler* settingsHandler);

    GameHandler* handler = nullptr;
    Settings* settings = nullptr;
    bool started = false;
    bool ended = false;
    int gameNumber = 0;
    QMap<QString, int> teamCodePrefixes;
    QMap<int, QString> teamCodes;
    QMap<int, QString> roleNames;
    Team* teamA = nullptr;
    Team* teamB = nullptr;
    QMap<int, Person*> persons;
    QMap<int, Official*> officials;
    QMap<int, Referee*> allReferees;
    Official* timekeeper = nullptr;
    Official* officialScorer = nullptr;
    QMap<int, Official*> penaltyTimekeepers;
    QMap<int, Referee*> referees;
    QMap<int, Referee*> linesmen;
    QMap<int, Referee*> goalJudges;
    QMap<int, Referee*> supervisors;
    QMap<int, Signature*> signatures;
    int endType = Unfinished;

private:
    Team* side(bool visiting) const { return visiting ? teamB : teamA; }
    Person* signer(int type) const;
};

#endif // GAME_H
