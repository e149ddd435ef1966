#ifndef GOALIECHANGEINFO_H
#define GOALIECHANGEINFO_H

#include "info.h"

class GoalieChange;
class Ui_GoalieChangeInfo;

// A goalie of one team leaving the ice, entering it, or both, at a game
// time. The goalie-changes tab builds it once and reads
// GoalieChangeInfo::goalieChange after an accepted run.
class GoalieChangeInfo : public Info
{
    Q_OBJECT

public:
    GoalieChangeInfo(Settings* settings, Team* team, Preferences* preferences, QWidget* parent);
    ~GoalieChangeInfo() override;

    void refillGoalieCombos();
    void newGoalieChange();
    void newGoalieChange(float time, bool lockTime);
    // The time of a recorded change is not edited, only its goalies.
    void editGoalieChange(GoalieChange* change);
    void setTime(float time);
    void setFontSize(const float& size);

    Ui_GoalieChangeInfo* ui = nullptr;
    GoalieChange* goalieChange = nullptr;
    QMap<int, int>* goalieNumbers = nullptr;

private slots:
    void submit();

private:
    void prepareNew();
};

#endif // GOALIECHANGEINFO_H
