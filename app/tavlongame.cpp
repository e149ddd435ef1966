#include "tavlon.h"
#include "ui_tavlon.h"

#include "tab.h"

void Tavlon::updatePenaltyA(Penalty*)
{
}

void Tavlon::updatePenaltyB(Penalty*)
{
}

void Tavlon::updateScoreA()
{
}

void Tavlon::updateScoreB()
{
}

void Tavlon::isSheetFinal()
{
}

void Tavlon::sendHeartBeat()
{
}

void Tavlon::addGoal(int, float, bool)
{
}

void Tavlon::addPenalty(float, bool)
{
}

void Tavlon::overtimeStarted()
{
}

void Tavlon::penaltyShotsStarted()
{
}

void Tavlon::updateTeamNames()
{
    if (!game) {
        ui->teamA->setText(QStringLiteral("Home Team"));
        ui->teamB->setText(QStringLiteral("Visiting Team"));
    }
}

void Tavlon::closeGame()
{
}

void Tavlon::deleteTabs()
{
    for (QVector<Tab*>* tabs : {&gameTabs, &teamTabsA, &teamTabsB}) {
        qDeleteAll(*tabs);
        tabs->clear();
    }
}

void Tavlon::on_actionOpen_triggered()
{
}

void Tavlon::on_actionStart_triggered()
{
}

void Tavlon::on_actionNormal_triggered()
{
}

void Tavlon::on_actionOvertime_triggered()
{
}

void Tavlon::on_actionPenalty_Shots_triggered()
{
}

void Tavlon::on_actionUnfinished_triggered()
{
}

void Tavlon::on_actionSettings_triggered()
{
}

void Tavlon::on_actionTavlon_triggered()
{
}

void Tavlon::on_actionUnlock_triggered()
{
}

void Tavlon::on_actionLock_triggered()
{
}

void Tavlon::on_actionSend_Tavlon_triggered()
{
}
