#ifndef GOALINFO_H
#define GOALINFO_H

#include "helpinfo.h"

class Game;
class Goal;
class QCloseEvent;
class Ui_GoalInfo;

// The goal of one team: situation, game time, scorer and up to two assists,
// each chosen by shirt number. The goals tab builds it once and reads
// GoalInfo::goal after an accepted run.
class GoalInfo : public HelpInfo
{
    Q_OBJECT

public:
    GoalInfo(Settings* settings, Team* team, Preferences* preferences, Game* game, QWidget* parent);
    ~GoalInfo() override;

    void newGoal();
    // situation: the situation index - 2 (-2 to 4); the time is locked.
    void newGoal(int situation, float time);
    void editGoal(Goal* goal);
    void setFontSize(const float& size);

    Ui_GoalInfo* ui = nullptr;
    Goal* goal = nullptr;
    Game* game = nullptr;
    bool teamB = false;
    int penaltyShotIndex = 5;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void submit();
    void situationChanged(int index);

private:
    int situationIndex(const QString& text) const;
    int defaultSituation() const;
    int penalizedPlayers(Team* team) const;
    void refillNrCombos();
    void setTime(float time);
    void checkTeam(const char* message) const;
};

#endif // GOALINFO_H
