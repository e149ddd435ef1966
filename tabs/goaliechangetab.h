#ifndef GOALIECHANGETAB_H
#define GOALIECHANGETAB_H

#include "tab.h"

class GameTimeSource;
class GoalieChange;
class GoalieChangeInfo;
class GoalieChangeTableWidget;
class Preferences;
class Settings;

// The goalie changes of one team. A change is kept in the team's list and
// shown only once the game file has taken it.
class GoalieChangeTab : public Tab
{
    Q_OBJECT

public:
    GoalieChangeTab(Settings* settings, Team* team, GameHandler* handler, Preferences* preferences,
                    GameTimeSource* controlpanel);
    ~GoalieChangeTab() override;

    bool showRow(int index);
    bool confirmDelete(GoalieChange* change);
    void setFontSize(const float& size) override;

    GoalieChangeTableWidget* table = nullptr;
    GoalieChangeInfo* goalieChangeInfo = nullptr;
    GameTimeSource* controlpanel = nullptr;
    Preferences* preferences = nullptr;

public slots:
    void addGoalieChange(float time);
    void addGoalieChange();

private slots:
    void editGoalieChange();
    void deleteGoalieChange();
    void selectRow(int row, int column) override;
};

#endif // GOALIECHANGETAB_H
