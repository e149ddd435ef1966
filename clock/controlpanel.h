#ifndef CONTROLPANEL_H
#define CONTROLPANEL_H

#include "gametimesource.h"

#include <QFont>
#include <QMainWindow>
#include <QString>

class ControlpanelHost;
class CountDown;
class Game;
class GameHandler;
class PenaltyTimerTab;
class Preferences;
class QTimer;
class Scoreboard;
class Settings;
class SettingsHandler;
class Team;
class TeamNamesSource;
class Timer;
namespace Ui {
class Controlpanel;
}

// The console on which the secretary runs the game live: the game clock
// with its periods, breaks, extra breaks and time-outs, overtime and the
// shoot-out, both teams' penalty timers, the horn, the goal and penalty
// buttons and the public scoreboard it feeds. One tick every 250 ms drives
// it while a game is set and the built-in scoreboard is in use.
class Controlpanel : public QMainWindow, public GameTimeSource
{
    Q_OBJECT

public:
    Controlpanel(SettingsHandler* settingsHandler, Preferences* preferences, ControlpanelHost* mainWindow);
    ~Controlpanel() override;

    void setGame(Game* game, TeamNamesSource* settingsWindow);
    void removeGame();
    void updateTeamNames();
    void updateButtons();
    void startTimer();
    void stopTimer();
    // The built-in scoreboard preference turned on or off with a game set.
    void useScoreboard(bool on);

    bool canEndGame(bool force);
    bool penaltyShotsDecided();
    void endGame(const float& endTime, bool resetTimers);
    // The clock stopped at a game time in the period it falls in: where an
    // unfinished game was stopped.
    void standAt(float gameTime);
    // The stop of an unfinished game is on the sheet: the clock stands at it
    // and the panel takes nothing more, though the end is still to be written.
    void stopGame(float stopTime);
    // The clock plus the periods already played, in seconds.
    float getGameTime() const override;

    PenaltyTimerTab* penaltyTimersA = nullptr;
    PenaltyTimerTab* penaltyTimersB = nullptr;
    Scoreboard* scoreboard = nullptr;

    // The clock of the open game, read by the main window and the tests.
    Timer* clock = nullptr;
    CountDown* countDown = nullptr;
    int currentPeriod = 1;
    int extraBreakCount = 0;
    QString lastClockText;
    bool inTimeOut = false;
    bool inOvertime = false;
    bool inPenaltyShots = false;
    int shotGoalsA = 0;
    int shotGoalsB = 0;
    // Set by stopGame until the next game is set.
    bool stopped = false;

public slots:
    void updateScoreA();
    void updateScoreB();
    void show();

private slots:
    void goalA();
    void goalB();
    void penaltyA();
    void penaltyB();
    void toggleTimers();
    void timeOut();
    void newPeriod();
    void soundHorn();
    void updateCP();
    void closeEvent(QCloseEvent* event) override;

private:
    void initWidgets();
    void enableControls(bool enabled, bool withStartStop);
    void setButtonsEnabled(bool enabled);
    void showTeamNames(const QString& home, const QString& visiting);
    void updateScore(bool teamB);
    int penaltyDifference(bool teamB) const;
    void goal(bool teamB);

    // The clock and its periods.
    void initClock();
    void updateClock();
    void endPeriod();
    void startNewPeriod();
    float breakAfter(int period) const;
    bool extraBreaks() const;
    // A failed write never stops the game: the error has logged itself and
    // the next change of the clock writes again.
    void saveClock(const QString& text);
    void stopClockAt(float gameTime);
    // A period or the overtime played out: the clock set back to its length.
    void stopAtLength(float length);

    // Overtime, the shoot-out and the end.
    // The last regular period has been played out (overtime included).
    bool regulationOver(float t) const;
    bool isPlayOver();
    bool checkOvertime(bool startPeriod);
    bool checkPenaltyShots();
    bool decidePenaltyShots();
    bool checkGameEnd(bool resetTimers);
    void showGameEnd();
    bool goalCountsDiffer() const;
    // The game plays on: set, not ended and not stopped.
    bool inPlay() const;
    // The shoot-out's tally kept in the game file: a shot that the file
    // refuses is not counted.
    void countShot(bool teamB);
    void saveShots(int home, int visiting);

    Ui::Controlpanel* ui;
    // The names' font as the form has it, before any name is fitted.
    QFont nameFont;
    ControlpanelHost* mainWindow;
    Preferences* preferences;
    SettingsHandler* settingsHandler;
    QTimer* refreshTimer = nullptr;
    Game* game = nullptr;
    TeamNamesSource* settingsWindow = nullptr;
    Settings* settings = nullptr;
    Team* homeTeam = nullptr;
    Team* visitingTeam = nullptr;
    GameHandler* gameHandler = nullptr;
};

#endif // CONTROLPANEL_H
