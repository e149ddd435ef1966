#ifndef GOALTAB_H
#define GOALTAB_H

#include "tab.h"

class Game;
class Goal;
class GoalInfo;
class GoalTableWidget;
class Preferences;
class Settings;

// The goals of one team. A goal is kept in the team's list and shown only
// once the game file has taken it.
class GoalTab : public Tab
{
    Q_OBJECT

public:
    GoalTab(Settings* settings, Team* team, GameHandler* handler, Preferences* preferences, Game* game);
    ~GoalTab() override;

    void showRow(int index);
    bool confirmDelete(Goal* goal);
    void loadHelpTable() override;
    void setFontSize(const float& size) override;

    GoalTableWidget* table = nullptr;
    GoalInfo* goalInfo = nullptr;

signals:
    void updateScore();

public slots:
    void addGoal(int situation, float time);
    void addGoal(int situation);
    void addGoal();

private slots:
    void editGoal();
    void deleteGoal();
    void selectRow(int row, int column) override;
};

#endif // GOALTAB_H
