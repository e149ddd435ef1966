#ifndef GAMEHANDLER_H
#define GAMEHANDLER_H

#include "gameidentity.h"
#include "handler.h"

#include <QByteArray>
#include <QDate>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QTime>
#include <QVariant>
#include <QVector>
#include <functional>

class Game;
class GameDatabase;
class GameSettingsValues;
class Goal;
class GoalieChange;
class Official;
class Penalty;
class Person;
class ProgressWidget;
class Player;
class QDateTime;
class QIODevice;
class QSqlQuery;
class Query;
class Referee;
class RemoteDatabase;
class Settings;
class SettingsHandler;
class Signature;
class Team;
class TeamMember;
class TimeOut;
class Waiting;

// The one gateway to the open game: every read of its file and every change
// of its sheet. A change runs on the game file first; only when the file has
// taken it is the same statement (or the federation's form of it) queued for
// a synchronised game. A change that the file refuses raises a
// DatabaseException and is queued nowhere.
class GameHandler : public Handler
{
public:
    GameHandler(Waiting* waiting, GameDatabase* database, bool sync);
    ~GameHandler() override;

    // --- gateway
    // Runs a statement on the game file; the new row id, or an invalid value.
    // DatabaseException when the file refuses the statement (code 66 when it
    // is closed).
    QVariant executeLocal(const QString& sql, const QMap<QString, QVariant>& values);
    // Queues a statement for the federation (synchronised games only),
    // through a mark in the game file as every change.
    void queueRemote(const QString& sql, const QMap<QString, QVariant>& values);
    // The federation's form of an update or delete of a sheet row: matched
    // by `TavlonId`, one row at most.
    void queueRowChange(QString sql, QMap<QString, QVariant> values);
    // Runs locally, then queues; an insert into the sheet table is queued
    // with its new local row id as `TavlonId`. Values that the statement
    // doesn't name are left out. The change and its federation
    // form are written to the file in one transaction; a failing queue store
    // is logged and retried with the next change or opening.
    QVariant insertSheetRow(QString sql, QMap<QString, QVariant> values);

    bool isOfflineGame();
    void saveTimer(const QString& clock, int period);
    void loadTimer(float& time, int& period);
    // The shoot-out's tally, kept in the game file only (the federation gets
    // the deciding goal alone). A file without a tally reads 0:0.
    void saveShots(int home, int visiting);
    void loadShots(int& home, int& visiting);
    // Game seconds as a time of day, the fraction dropped; invalid for -1 or
    // less and for 24 hours or more.
    static QTime secondsToTime(float seconds);
    // The stored form of a game time: "hh:mm:ss", or NULL.
    static QVariant timeValue(float seconds);

    // --- sheet rows
    void addGoal(Goal* goal, bool visiting);
    void editGoal(Goal* goal, bool visiting);
    void deleteGoal(Goal* goal, bool visiting);
    void addPenalty(Penalty* penalty, bool visiting);
    void editPenalty(Penalty* penalty, bool visiting);
    void deletePenalty(Penalty* penalty, bool visiting);
    // A local-only penalty whose row was just deleted, back under its own id.
    void restoreLocalPenalty(Penalty* penalty, bool visiting);
    void addGoalieChange(GoalieChange* change, bool visiting);
    void editGoalieChange(GoalieChange* change, bool visiting);
    void deleteGoalieChange(GoalieChange* change, bool visiting);
    void addTimeOut(TimeOut* timeOut, bool visiting);
    void deleteTimeOut(TimeOut* timeOut, bool visiting);
    void addSignature(Signature* signature);
    void addUnlock(int licence);
    void addLock();
    void addGameEnd(float time);

    // --- calendar row
    void updatePeriodScore(int period, int home, int visiting);
    static void bindPeriodScores(QMap<QString, QVariant>& values, const QString& prefix, QVector<int> goals);
    void endGame(Game* game, int spectators, float endTime);
    // False when the queue could not take the sheet: it waits in the game
    // file, in place of any sheet that waited there before.
    bool uploadSheetPdf(Game* game, QIODevice* pdf);

    // --- reading the game
    void loadTeamMembers(QVector<TeamMember*>& home, QVector<TeamMember*>& visiting);
    void loadGameOfficials(QVector<Official*>& officials);
    void loadReferees(QVector<Referee*>& referees);
    Person* personFromQuery(QSqlQuery& query);
    QString loadGoals(Team* home, Team* visiting);
    QString loadPenalties(Team* home, Team* visiting);
    QString loadGoalieChanges(Team* home, Team* visiting);
    QString loadTimeOuts(Team* home, Team* visiting, Settings* settings);
    QString loadSignatures(Game* game);
    static Player* playerFromVariant(const QVariant& licence, Team* team);
    static TeamMember* teamMemberFromVariant(const QVariant& licence, Team* team);
    static float secondsFromVariant(const QVariant& time);
    static int licenseFromVariant(const QVariant& licence);

    bool isGameStarted();
    bool loadGameEnd(Game* game);
    // The time of the stop row of an unfinished end, when the file has one.
    bool loadGameStop(float& time);
    int clubOfLicense(int licence);
    bool isKnownLicense(const int& licence);
    int loadSpectators();
    void loadPersonInfo(Person* person);
    void loadPlayerInfo(Player* player, int club);
    QMap<QString, QString> loadHeaderInfo();

    // --- persons, team lists and the start (local; the start is queued)
    void addMembership(Person* person, const int& club, const QString& function);
    void addPersonRow(const int& license, const int& type, const QString& lastName, const QString& firstName);
    void updatePersonRow(const int& license, const int& type, const QString& lastName, const QString& firstName);
    // The list as the team holds it once `leaving` (a player or official of
    // the team) has gone and `joining` has taken its official's place.
    void updateTeamMembers(Team* team, bool visiting, bool localOnly, const TeamMember* leaving = nullptr,
                           const TeamMember* joining = nullptr);
    // 22 player places and 8 official places joined with ","; a null value
    // for a team without anybody.
    static QVariant memberList(const Team* team, const TeamMember* leaving = nullptr,
                               const TeamMember* joining = nullptr);
    void addPlayer(Player* player, Team* team, bool visiting);
    void editPlayer(Player* player, Team* team, bool visiting);
    // The deletes and the adds write the list as it stands after the change,
    // whether or not the team holds it yet: the file is written first.
    void deletePlayer(int license, Team* team, bool visiting);
    // The official takes its place, as the team would file it.
    void addTeamOfficial(TeamMember* official, Team* team, bool visiting);
    void editTeamOfficial(TeamMember* official, Team* team, bool visiting);
    void deleteTeamOfficial(int license, Team* team, bool visiting);
    void deletePerson(const int& license, const int& type);
    // The timekeeper or official scorer `joining` stands in its slot, and
    // `leaving` is out of its own, whether or not the game holds them yet.
    void updateGameOfficials(Game* game, bool localOnly, const Person* joining = nullptr,
                             const Person* leaving = nullptr);
    void addGameOfficial(Game* game, Person* official, const int& club);
    void editGameOfficial(Game* game, Person* official);
    // The group's two slots; the licence leaving stands in neither.
    template <typename T>
    static void bindPair(QMap<QString, QVariant>& values, QMap<int, T*> group, const QString& keyA,
                         const QString& keyB, int leaving = -1)
    {
        group.remove(leaving);
        values[keyA] = group.isEmpty() ? QVariant(QVariant::Int) : QVariant(group.firstKey());
        values[keyB] = group.size() == 2 ? QVariant(group.lastKey()) : QVariant(QVariant::Int);
    }
    // The crew's slots; `leaving` stands in none, whether or not the game
    // still holds it.
    void updateReferees(Game* game, bool localOnly, const Person* leaving = nullptr);
    void addReferee(Game* game, Person* referee, const int& club);
    void editReferee(Game* game, Person* referee);
    void startGame(Game* game);
    // The writes of one step of the user in one transaction of the game file:
    // all are kept or none (the error raised again). Federation forms marked
    // meanwhile are queued once the file has them.
    void writeTogether(const std::function<void()>& writes);

    // --- settings of the game (local only)
    int loadLeagueId();
    int loadTeamId(bool visiting);
    void loadGameSettings(QString& homeTeam, QString& visitingTeam, int& homeClub, int& visitingClub, QString& venue,
                          QDateTime& dateTime);
    // DatabaseException when the file refuses it.
    void renameTeam(const QString& name, int clubNumber, bool visiting);
    void createGame(const GameSettingsValues* window);
    void updateGameSettings(const GameSettingsValues* window);
    // The id of a side's team row, as a subquery on the calendar row.
    static QString teamRowOf(bool visiting);
    // The sheet rows' `Comp`: the category cut to the column's five characters.
    static QString compOf(const QString& category);

    // --- licences and person lists refreshed from the federation (local only)
    // Rebuilds the file's licence table; DatabaseException 44 or
    // LoadException 45 with the table unchanged.
    void refreshLicenses(Game* game, ProgressWidget* progress);
    void loadMembershipNames(const QVector<int>& licences, QMap<int, QString>& lastNames,
                             QMap<int, QString>& firstNames, QMap<int, QByteArray>& photos);
    void loadMembershipDetails(const QVector<int>& licences, QMap<int, QDate>& datesOfBirth,
                               QMap<int, bool>& sexes);
    static QString valueForLicense(QMap<int, QString>& map, const int& licence);
    void updateTeamNames(Team* team);
    void updateAllTeamNames(Game* game);
    // Each replaces one list with the federation's; GameException when a
    // recorded event or signature names a person of that list (the list
    // stays as it is).
    void refreshPlayers(Game* game, ProgressWidget* progress, bool visiting);
    void refreshTeamOfficials(Game* game, ProgressWidget* progress, bool visiting);
    void refreshReferees(Game* game, ProgressWidget* progress);
    void refreshGameOfficials(Game* game, ProgressWidget* progress);
    // The persons that goals, penalties, goalie changes and signatures name.
    static QSet<const Person*> recordedPersons(const Game* game);

    RemoteDatabase* remote = nullptr;
    GameDatabase* database = nullptr;
    SettingsHandler* settings = nullptr;
    bool sync = false;
    QString season;
    int gameNr = 0;
    int sport = 0;
    QString comp;
    Waiting* waiting = nullptr;
    Game* game = nullptr;

    // Tests only: called when a change and its mark are in the file, before
    // the mark is handed to the queue.
    static void (*markedHook)();

    GameHandler(const GameHandler&) = delete;
    GameHandler& operator=(const GameHandler&) = delete;

private:
    // A federation statement: its text and values.
    using Statement = QPair<QString, QMap<QString, QVariant>>;
    // The federation's form of a change, from the new row id; an empty text
    // sends nothing.
    using FederationForm = std::function<Statement(const QVariant& id)>;

    // Runs the statement on the file (none for an empty text) and, for a
    // synchronised game, marks its federation form in the same transaction;
    // then queues the marks. A queue that can't store keeps them marked,
    // logged, for the next change or opening: the caller sees no error.
    QVariant record(const QString& sql, const QMap<QString, QVariant>& values, const FederationForm& form);
    // An update or delete of a sheet row from the row's values, queued in
    // the federation's form unless queued is false.
    void changeRow(const QString& sql, const QMap<QString, QVariant>& row, bool queued = true);
    static QString rowChangeForm(QString sql);
    // The id of a new sheet row; DatabaseException when the file gave none.
    static qint64 newRowId(const QVariant& id);
    void mark(const Statement& statement);
    // Hands every mark that the queue doesn't hold to the queue, oldest
    // first; the replay clears a mark once the federation has its change.
    // What the queue can't take is counted as held back, with the reason.
    void queueMarked(bool opening);
    // The marks that the queue held at the opening, and the last mark handed
    // to it since: every earlier one is queued or held.
    QSet<qint64> queuedMarks;
    qint64 handedMark = 0;
    bool queuedMarksRead = false;
    // Clears the marks that stayed in the file although the federation has
    // their changes (mark to its row among the applied ones).
    void clearApplied(const QMap<qint64, qint64>& applied);
    // The file's identity, which the links of its queued changes name.
    GameIdentity identity;

    // The values that name the game on every sheet row.
    QMap<QString, QVariant> sheetValues() const;
    // The values of each kind of sheet row, for all its statements.
    QMap<QString, QVariant> sheetRow(qint64 sheetId, const QVariant& team, int tab) const;
    QMap<QString, QVariant> goalRow(const Goal* goal, bool visiting) const;
    QMap<QString, QVariant> penaltyRow(const Penalty* penalty, bool visiting) const;
    QMap<QString, QVariant> goalieChangeRow(const GoalieChange* change, bool visiting) const;
    QMap<QString, QVariant> timeOutRow(const TimeOut* timeOut, bool visiting) const;
    QMap<QString, QVariant> signatureRow(const QString& code, const QString& time, const QVariant& licence) const;
    // The values whose placeholders the statement names.
    static QMap<QString, QVariant> placeholdersOf(const QString& sql, const QMap<QString, QVariant>& values);
    QMap<QString, QVariant> calendarValues() const;
    // Runs locally, and for localOnly false also queues it unchanged.
    void writeCalendar(const QString& sql, const QMap<QString, QVariant>& values, bool localOnly);
    // The calendar row's columns at the federation; 44 / 45 with the
    // messages given.
    QVector<QVariant> fetchCalendar(const QString& sql, int columns, const QString& failed, const QString& missing);
    // The person row and the calendar slots of a game official or referee.
    void addSlotPerson(Game* game, Person* person, int club, bool referee);
    void editSlotPerson(Game* game, Person* person, bool referee);
    void updateSlots(Game* game, bool referee, const Person* joining = nullptr);
    // Referees or game officials from their slot columns.
    void refreshSlots(Game* game, ProgressWidget* progress, bool referees);
    void refreshMembers(Game* game, ProgressWidget* progress, bool visiting, bool players);
    // A SELECT run for its rows; false when it fails.
    bool select(Query& query, const QString& sql, const QMap<QString, QVariant>& values);
};

#endif // GAMEHANDLER_H
