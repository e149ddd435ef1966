#ifndef CONTROLPANELHOST_H
#define CONTROLPANELHOST_H

// What the control panel asks of the main window. The panel never sees the
// window itself, so it runs (and is tested) with any host.
class ControlpanelHost
{
public:
    virtual ~ControlpanelHost() = default;

    // Opens the side's goal dialog preset with situation + 2 of the goal
    // situations and the game time; returns when the dialog has closed. An
    // accepted goal is the newest of the team's goals by then.
    virtual void addGoal(int situation, float time, bool teamB) = 0;
    // Opens the side's penalty dialog preset with the game time.
    virtual void addPenalty(float time, bool teamB) = 0;
    virtual void overtimeStarted() = 0;
    virtual void penaltyShotsStarted() = 0;
    // The public scoreboard was closed by its title bar.
    virtual void hideScoreboard() = 0;
};

#endif // CONTROLPANELHOST_H
