#ifndef FAKEHOST_H
#define FAKEHOST_H

#include "clockgame.h"
#include "controlpanel.h"
#include "controlpanelhost.h"
#include "goalexception.h"
#include "penaltytimertab.h"
#include "teamnamessource.h"

#include <QStringList>
#include <cmath>
#include <functional>

// The main window as the control panel sees it: records every call and acts
// like the goal and penalty dialogs with the answers the test scripted.
class FakeHost : public ControlpanelHost, public TeamNamesSource
{
public:
    struct GoalCall {
        int situation;
        float time;
        bool teamB;
    };

    explicit FakeHost(ClockGame* game)
        : g(game)
    {
    }

    static QStringList situations()
    {
        return {"SH2", "SH1", "EQ", "PP1", "PP2", "PS", "DP", "ENG"};
    }

    // Goal dialog: refuses a preset it can't show, as the dialog does;
    // otherwise "accepts" with the preset situation (or the scripted one)
    // and the time cut to whole seconds, as the main window stores it.
    void addGoal(int situation, float time, bool teamB) override
    {
        goalCalls.append({situation, time, teamB});
        if (situation + 2 < 0 || situation + 2 > 6)
            throw GoalException(QStringLiteral("Invalid situation!"), 0);
        if (whileDialogOpen)
            whileDialogOpen();
        if (!acceptGoal)
            return;
        const QString text = goalSituation.isEmpty() ? situations().at(situation + 2) : goalSituation;
        float t = std::trunc(time);
        const Settings* s = g->settings;
        const float end = float(s->periods) * s->periodLength + (s->overtime ? s->overtimeLength : 0.0f);
        if (situation == 3 && t >= end)
            t = end;
        Team* team = g->team(teamB);
        auto* goal = new Goal(text, t, team->players.first(), nullptr, nullptr);
        g->game->addGoal(goal, teamB);
        g->fixture.handler->addGoal(goal, teamB);
        if (teamB)
            panel->updateScoreB();
        else
            panel->updateScoreA();
    }

    // Penalty dialog with the time locked by the panel, and the penalty tab:
    // records, stores and hands the penalty to the side's timers.
    void addPenalty(float time, bool teamB) override
    {
        penaltyCalls.append({time, teamB});
        if (penaltyType < 0)
            return;
        const float t = std::trunc(time);
        const int type = penaltyType;
        Penalty* p = g->penalty(teamB, type, penaltyNumber, t, type >= 2 && type <= 4);
        const Settings* s = g->settings;
        if (type == 3 || type == 4)
            p->timeOut = float(s->periods) * s->periodLength;
        if (type == 5) {
            p->timeIn = t;
            p->timeOut = t;
        }
        if (p->timeOut >= 0)
            g->fixture.handler->editPenalty(p, teamB);
        PenaltyTimerTab* tab = teamB ? panel->penaltyTimersB : panel->penaltyTimersA;
        tab->createTimer(p);
        if (type == 4)
            tab->createTimer(g->companion(teamB, p));
        lastPenalty = p;
    }

    void overtimeStarted() override { ++overtimes; }
    void penaltyShotsStarted() override { ++shootOuts; }
    void hideScoreboard() override { ++hides; }

    QString homeTeamName() const override { return homeName; }
    QString visitingTeamName() const override { return visitingName; }
    QString homeLogo() const override { return homeLogoPath; }
    QString visitingLogo() const override { return visitingLogoPath; }

    ClockGame* g;
    Controlpanel* panel = nullptr;

    QVector<GoalCall> goalCalls;
    QVector<QPair<float, bool>> penaltyCalls;
    int overtimes = 0;
    int shootOuts = 0;
    int hides = 0;

    bool acceptGoal = true;
    QString goalSituation;
    std::function<void()> whileDialogOpen;
    int penaltyType = 0; // below 0: the dialog is cancelled
    int penaltyNumber = 30;
    Penalty* lastPenalty = nullptr;

    QString homeName = QStringLiteral("Home");
    QString visitingName = QStringLiteral("Visitors");
    QString homeLogoPath;
    QString visitingLogoPath;
};

#endif // FAKEHOST_H
