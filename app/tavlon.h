#ifndef TAVLON_H
#define TAVLON_H

#include "controlpanelhost.h"
#include "errorbox.h"
#include "infobox.h"
#include "sheetprinter.h"

#include <QMainWindow>
#include <QNetworkConfigurationManager>
#include <QString>
#include <QVector>

class Controlpanel;
class Database;
class Game;
class GameDatabase;
class GameHandler;
class InternetNotifier;
class Penalty;
class Preferences;
class QCloseEvent;
class QLabel;
class QResizeEvent;
class QTimer;
class About;
class RemoteDatabase;
class Settings;
class SettingsTeamNames;
class SettingsDatabase;
class SettingsHandler;
class SettingsWindow;
class Status;
class SynchronizeNotifier;
class Tab;
class Team;
class Waiting;

namespace Ui {
class Tavlon;
}

// The order of the pages of the game tab widget and of gameTabs.
enum GameTabIndex { InfoTabIndex = 0, SignaturesTabIndex = 1, GameOfficialsTabIndex = 2, RefereesTabIndex = 3 };
// The order of the pages of both team tab widgets and of teamTabsA/B.
enum TeamTabIndex {
    PlayersTabIndex = 0,
    TeamOfficialsTabIndex = 1,
    GoalsTabIndex = 2,
    PenaltiesTabIndex = 3,
    GoalieChangesTabIndex = 4,
    TimeOutsTabIndex = 5
};

// The main window: brings up the data layer, its two threads, the status bar
// and the control panel, offers the menus and keeps the open game. A window
// whose start-up failed is not ready: it closed itself and is never shown.
//
// The start-up, shut-down, menus, views, preferences and update check live in
// tavlon.cpp; the life of a game (open, load, close, tabs, start, end, lock,
// send, heart-beat) in tavlongame.cpp and its neighbours.
class Tavlon : public QMainWindow, public ControlpanelHost
{
    Q_OBJECT

public:
    explicit Tavlon(QWidget* parent = nullptr);
    ~Tavlon() override;
    Tavlon(const Tavlon&) = delete;
    Tavlon& operator=(const Tavlon&) = delete;

    // Starts the Waiting thread, then the Status thread; only on a ready window.
    void startThreads();

    // Calls of the control panel (goal and penalty buttons, shoot-out, the
    // start of overtime and penalty shots, the scoreboard closed by its frame).
    void addGoal(int situation, float time, bool teamB) override;
    void addPenalty(float time, bool teamB) override;
    void overtimeStarted() override;
    void penaltyShotsStarted() override;
    void hideScoreboard() override;

    // ---- Start-up state ----
    bool runAllowed = true;
    // Characters a team-name label may show; the 1024-pixel value until the
    // first resize.
    int maxNameLength = 16;
    // The names the header shows, whole.
    QString headerNameA = QStringLiteral("Home Team");
    QString headerNameB = QStringLiteral("Visiting Team");

    Ui::Tavlon* ui = nullptr;

    // ---- Threads and status bar ----
    QTimer* heartBeatTimer = nullptr;
    Status* status = nullptr;
    QLabel* noticeLabel = nullptr;
    QNetworkConfigurationManager network;
    InternetNotifier* internetNotifier = nullptr;
    Waiting* waiting = nullptr;
    SynchronizeNotifier* synchronizeNotifier = nullptr;

    // ---- Windows ----
    SettingsWindow* settingsWindow = nullptr;
    Controlpanel* controlpanel = nullptr;
    About* about = nullptr;
    InfoBox infoBox;
    ErrorBox errorBox;
    Preferences* preferences = nullptr;

    // ---- Data layer ----
    RemoteDatabase* remoteDatabase = nullptr;
    GameDatabase* gameDatabase = nullptr;
    SettingsDatabase* settingsDatabase = nullptr;
    GameHandler* gameHandler = nullptr;
    SettingsHandler* settingsHandler = nullptr;
    SheetPrinter sheetPrinter;

    // ---- The open game ----
    Settings* settings = nullptr;
    Team* teamA = nullptr;
    Team* teamB = nullptr;
    Game* game = nullptr;
    QVector<Tab*> gameTabs;
    QVector<Tab*> teamTabsA;
    QVector<Tab*> teamTabsB;

public slots:
    void show();

protected:
    // The scores' places are known once the central widget is laid out.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void updatePenaltyA(Penalty* penalty);
    void updatePenaltyB(Penalty* penalty);
    void updateScoreA();
    void updateScoreB();
    void resizeEvent(QResizeEvent* event) override;
    void syncTab(int tabIndex);
    void gameTab(int tabIndex);
    void setTabButtons();
    void isSheetFinal();
    void closeEvent(QCloseEvent* event) override;
    void sendHeartBeat();
    void synchronize();
    void synchronized();

    void on_actionOpen_triggered();
    void on_actionPreferences_triggered();
    void on_actionClose_triggered();
    void on_actionStart_triggered();
    void on_actionNormal_triggered();
    void on_actionOvertime_triggered();
    void on_actionPenalty_Shots_triggered();
    void on_actionUnfinished_triggered();
    void on_actionSettings_triggered();
    void on_actionTavlon_triggered();
    void on_actionGoals_triggered();
    void on_actionPenalties_triggered();
    void on_actionGoalieChanges_triggered();
    void on_actionTime_Outs_triggered();
    void on_actionPlayers_triggered();
    void on_actionTeamOfficials_triggered();
    void on_actionSignatures_triggered();
    void on_actionGameOfficials_triggered();
    void on_actionReferees_triggered();
    void on_actionControlpanel_triggered();
    void on_actionUnlock_triggered();
    void on_actionLock_triggered();
    void on_actionSend_Tavlon_triggered();
    void on_actionShowScoreBoard_triggered();
    void on_actionHideScoreboard_triggered();
    void on_actionEnableFullscreen_triggered();
    void on_actionDisableFullscreen_triggered();
    void on_actionShowLog_triggered();
    void on_actionHideLog_triggered();
    void on_actionHelp_triggered();
    void on_actionKnownIssues_triggered();
    void on_actionCheck_for_updates_triggered();
    void on_actionLicense_triggered();
    void on_actionAbout_triggered();

private:
    // ---- Start-up and shut-down (tavlon.cpp) ----
    void initLogger();
    void initDatabases();
    void initStatusBar();
    void initControlpanel();
    // Deletes the database and nulls the member, then removes its connection,
    // so that no handle of it is alive then. Nothing for a null member.
    void removeDatabaseConnection(SettingsDatabase*& database);
    void removeDatabaseConnection(RemoteDatabase*& database);
    void removeDatabaseConnection(GameDatabase*& database);
    static void removeConnection(Database* database);
    // The settings file made by this start, when the start fails.
    void dropNewSettingsFile();

    // ---- Preferences and update check (tavlon.cpp) ----
    void applyPreferences();
    void checkForUpdates(bool interactive);

    // ---- Actions for the state of the window (tavlon.cpp) ----
    void updateActions();

    // ---- Life of a game (tavlongame.cpp and its neighbours) ----
public:
    void updateTeamNames();
    // Fits both names into the room beside the scores: smaller than the
    // form's 30 points only when needed, elided with their whole text as
    // tool tip when even the smallest size doesn't fit.
    void fitTeamNames();
    void closeGame();
    void deleteTabs();

    // The lock of the whole program: set by a start, a load of a started game
    // and Tools > Lock, cleared only by an accepted unlock; no game resets it.
    static bool interfaceLocked;

    // Opening (tavlongame.cpp). newFile: the game's file was made by this
    // opening, so a failed load deletes it.
    void loadGame(int gameNumber, bool newFile);
    void startHeartBeat();
    void stopHeartBeat();

    // Tabs (tavlontabs.cpp).
    void createTabs();
    void loadTabs();
    void loadTeamTabs(bool teamB);
    // The built-in scoreboard in use: both teams' open penalties to the
    // timers, as an opening hands them.
    void handOverPenalties();

    // Start, end, lock and send (tavlonend.cpp).
    // False when the start could not be written: nothing changed then.
    bool gameStarted(bool justStarted);
    bool endGame(bool interactive);
    int showSpectatorsDialog();
    void disableEndActions();
    void finishLongPenalties(float endTime, bool teamB);
    void lockInterface();
    void sendIfFinal();
    // REFA signed, and REFB too when the game has two referees.
    bool isFinal() const;

private:
    void openGame();
    // Tears down what an opening made, in the order the files need: the
    // handler, then the file object and its connection, then (removeFile)
    // the file, then the settings window.
    void dropOpening(GameHandler*& handler, GameDatabase*& database, SettingsWindow*& window, bool removeFile);
    // A load that failed: everything it made goes, with no lock row and, for
    // a file made by this opening, the file.
    void abandonLoad(bool newFile);
    void applyTabRules();
    void startGame();
    void endAs(int endType);
    // A stopped game whose end is still to be written is offered only the
    // unfinished end.
    void offerOnlyUnfinishedEnd();
    // The settings window's names as the control panel reads them.
    SettingsTeamNames* teamNames = nullptr;
    // Set by the destructor: nobody is left to read a box then.
    bool shuttingDown = false;
    // This game's stop row ("UEND") is in the file, with this time: an end
    // whose calendar write failed after it is retried without a second one.
    bool stopRowWritten = false;
    float stopRowTime = 0;
};

#endif // TAVLON_H
