#include "tavlon.h"
#include "ui_tavlon.h"

#include "controlpanel.h"
#include "exceptions.h"
#include "game.h"
#include "gamehandler.h"
#include "goal.h"
#include "goaliechange.h"
#include "goaliechangetab.h"
#include "goaltab.h"
#include "logger.h"
#include "penalty.h"
#include "penaltytab.h"
#include "penaltytablewidget.h"
#include "preferences.h"
#include "questionbox.h"
#include "settings.h"
#include "sheetprinter.h"
#include "signatureinfo.h"
#include "slotguard.h"
#include "spectators.h"
#include "startinggoalies.h"
#include "team.h"
#include "unfinishedgame.h"

#include <QFile>
#include <QSet>

namespace {

void log(const QString& message, const QString& code)
{
    Logger::instance()->log(message, code);
}

const QString gameCode = QStringLiteral("Game");

// The change the starting-goalies dialog added to the list, or null.
GoalieChange* addedChange(const Team* team, const QSet<GoalieChange*>& before)
{
    for (GoalieChange* change : team->goalieChanges)
        if (!before.contains(change))
            return change;
    return nullptr;
}

QSet<GoalieChange*> changesOf(const Team* team)
{
    return QSet<GoalieChange*>(team->goalieChanges.cbegin(), team->goalieChanges.cend());
}

void dropChange(Team* team, GoalieChange* change)
{
    team->goalieChanges.removeAll(change);
    delete change;
}

float lastGoalTime(const Team* team)
{
    return team->goals.isEmpty() ? -1 : team->goals.last()->time;
}

} // namespace

// ---- Starting ----

void Tavlon::on_actionStart_triggered()
{
    if (!game || game->started || game->ended)
        return;
    SlotGuard::run(&errorBox, [&] { startGame(); });
}

void Tavlon::startGame()
{
    QString missing;
    if (!game->checkComplete(missing)) {
        errorBox.exec(QStringLiteral("The game can't be started until the following issues have been resolved:\n")
                      + missing);
        return;
    }
    QuestionBox question;
    if (question.exec(QStringLiteral("Are you sure you want to start the game?\nAfter the game has been started you "
                                     "won't be able to add/edit/delete any players, officials or referees!"))
        != QMessageBox::Yes)
        return;

    const QSet<GoalieChange*> beforeA = changesOf(teamA);
    const QSet<GoalieChange*> beforeB = changesOf(teamB);
    StartingGoalies dialog(teamA, teamB, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    GoalieChange* startA = addedChange(teamA, beforeA);
    GoalieChange* startB = addedChange(teamB, beforeB);

    // The start and its goalies are one step: the file takes all of them or
    // none, and a start that was not written is no start.
    const bool written = SlotGuard::run(&errorBox, [&] {
        gameHandler->writeTogether([&] {
            gameHandler->startGame(game);
            if (startA)
                gameHandler->addGoalieChange(startA, false);
            if (startB)
                gameHandler->addGoalieChange(startB, true);
        });
    });
    if (!written) {
        // Not started: the goalies chosen go with it.
        dropChange(teamA, startA);
        dropChange(teamB, startB);
        return;
    }
    gameStarted(false);
    for (bool visiting : {false, true}) {
        GoalieChange* change = visiting ? startB : startA;
        auto* tab = static_cast<GoalieChangeTab*>((visiting ? teamTabsB : teamTabsA).value(GoalieChangesTabIndex));
        if (change && tab)
            tab->showRow((visiting ? teamB : teamA)->goalieChanges.indexOf(change));
    }
}

bool Tavlon::gameStarted(bool justStarted)
{
    if (justStarted) {
        // The file first: a start that was not written is no start.
        const bool written = SlotGuard::run(&errorBox, [&] { gameHandler->startGame(game); });
        if (!written)
            return false;
    }
    game->started = true;
    lockInterface();
    ui->actionStart->setEnabled(false);
    ui->actionNormal->setEnabled(true);
    ui->actionOvertime->setEnabled(settings->overtime);
    ui->actionPenalty_Shots->setEnabled(settings->penaltyShots);
    ui->actionUnfinished->setEnabled(true);
    for (int index : {GoalsTabIndex, PenaltiesTabIndex})
        for (const QVector<Tab*>* tabs : {&teamTabsA, &teamTabsB})
            if (Tab* tab = tabs->value(index))
                tab->loadHelpTable();
    if (controlpanel)
        controlpanel->updateButtons();
    setTabButtons();
    updateScoreA();
    updateScoreB();
    log(QStringLiteral("Player list, officials and referees have been locked!"), gameCode);
    log(QStringLiteral("The game has been started!"), gameCode);
    return true;
}

// ---- Ending ----

void Tavlon::on_actionNormal_triggered()
{
    endAs(Game::Normal);
}

void Tavlon::on_actionOvertime_triggered()
{
    endAs(Game::Overtime);
}

void Tavlon::on_actionPenalty_Shots_triggered()
{
    endAs(Game::PenaltyShots);
}

void Tavlon::on_actionUnfinished_triggered()
{
    endAs(Game::Unfinished);
}

void Tavlon::endAs(int endType)
{
    if (!game)
        return;
    if (stopRowWritten && !game->ended && endType != Game::Unfinished) {
        // The referees confirmed the stop and the sheet carries it: the game
        // ends as stopped, never as a regular end beside the stop row.
        errorBox.exec(QStringLiteral("The game has been stopped and can only be ended as unfinished!"));
        offerOnlyUnfinishedEnd();
        return;
    }
    // The type stays set when the end is refused.
    game->endType = endType;
    SlotGuard::run(&errorBox, [&] { endGame(true); });
    offerOnlyUnfinishedEnd();
}

void Tavlon::offerOnlyUnfinishedEnd()
{
    if (!game || game->ended || !stopRowWritten)
        return;
    ui->actionNormal->setEnabled(false);
    ui->actionOvertime->setEnabled(false);
    ui->actionPenalty_Shots->setEnabled(false);
    ui->actionUnfinished->setEnabled(true);
}

bool Tavlon::endGame(bool interactive)
{
    const bool unfinished = game->endType == Game::Unfinished;
    if (game->ended) {
        // Opened again after its end: the panel shows the end as it was left,
        // an unfinished game at its stop.
        disableEndActions();
        if (controlpanel) {
            if (unfinished && stopRowWritten)
                controlpanel->standAt(stopRowTime);
            controlpanel->endGame(controlpanel->getGameTime(), false);
        }
        return true;
    }
    const bool equal = teamA->goals.size() == teamB->goals.size();
    const bool scoreboard = preferences && preferences->scoreboard && controlpanel;
    float endTime = 0;

    if (unfinished && stopRowWritten) {
        // The stop was confirmed and written by an earlier try whose end write
        // failed: only the end is left, at the stop time the sheet shows.
        endTime = stopRowTime;
    } else if (unfinished) {
        UnfinishedGame dialog(game, preferences, nullptr);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        endTime = dialog.time;
    } else {
        // With the built-in scoreboard a league with a shoot-out is decided
        // by the shoot-out below, whatever overtime left equal.
        const bool shootOutDecides = scoreboard && settings->penaltyShots;
        if (equal && ((settings->overtime && !shootOutDecides)
                      || (!settings->overtime && !scoreboard && settings->penaltyShots))) {
            errorBox.exec(QStringLiteral("The score is still equal, the game needs to have a winner!"));
            return false;
        }
        if (scoreboard) {
            if (!controlpanel->canEndGame(false)) {
                errorBox.exec(QStringLiteral("The time on the scoreboard isn't a valid endtime of the game!\nIf you "
                                             "aren't using the scoreboard, disable it in the preferences."));
                return false;
            }
            endTime = controlpanel->getGameTime();
            if (settings->penaltyShots && equal && !controlpanel->penaltyShotsDecided()) {
                errorBox.exec(QStringLiteral("The number of scored penalty shots is still equal!\nThe game can only "
                                             "end when one of the teams has\nscored more penalty shots than the "
                                             "other team."));
                return false;
            }
        } else {
            endTime = settings->periods * settings->periodLength;
            if (game->endType == Game::Overtime) {
                const float last = qMax(lastGoalTime(teamA), lastGoalTime(teamB));
                if (last >= 0)
                    endTime = last;
            } else if (game->endType == Game::PenaltyShots && settings->overtime) {
                endTime += settings->overtimeLength;
            }
        }
    }

    const int spectators = showSpectatorsDialog();
    if (spectators < 0)
        return false;

    // Written once, when the end is committed; memory follows the file.
    if (unfinished && !stopRowWritten) {
        gameHandler->addGameEnd(endTime);
        stopRowWritten = true;
        stopRowTime = endTime;
        // Stopped from now on, even when the end below can't be written.
        if (controlpanel)
            controlpanel->stopGame(endTime);
    }
    gameHandler->endGame(game, spectators, endTime);

    disableEndActions();
    if (controlpanel) {
        if (unfinished)
            controlpanel->standAt(endTime);
        controlpanel->endGame(endTime, interactive);
    }
    game->ended = true;
    log(QStringLiteral("The game has ended!"), gameCode);
    finishLongPenalties(endTime, false);
    finishLongPenalties(endTime, true);
    setTabButtons();
    return true;
}

int Tavlon::showSpectatorsDialog()
{
    Spectators dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return -1;
    return dialog.spectators;
}

void Tavlon::disableEndActions()
{
    ui->actionStart->setEnabled(false);
    ui->actionNormal->setEnabled(false);
    ui->actionOvertime->setEnabled(false);
    ui->actionPenalty_Shots->setEnabled(false);
    ui->actionUnfinished->setEnabled(false);
}

void Tavlon::finishLongPenalties(float endTime, bool visiting)
{
    Team* team = visiting ? teamB : teamA;
    auto* tab = static_cast<PenaltyTab*>((visiting ? teamTabsB : teamTabsA).value(PenaltiesTabIndex));
    for (Penalty* penalty : team->penalties) {
        if (penalty->duration <= settings->penaltyLengths[2])
            continue;
        penalty->timeOut = endTime;
        if (tab)
            tab->table->updatePenalty(penalty);
    }
}

void Tavlon::overtimeStarted()
{
    if (!game)
        return;
    game->endType = Game::Overtime;
    ui->actionNormal->setEnabled(false);
    // Back from the shoot-out (a goal in overtime): the overtime end fits again,
    // unless the game was stopped.
    if (game->started && !game->ended && !stopRowWritten)
        ui->actionOvertime->setEnabled(settings->overtime);
}

void Tavlon::penaltyShotsStarted()
{
    if (!game)
        return;
    game->endType = Game::PenaltyShots;
    ui->actionNormal->setEnabled(false);
    ui->actionOvertime->setEnabled(false);
}

// ---- Locking, unlocking and sending ----

void Tavlon::lockInterface()
{
    interfaceLocked = true;
    ui->actionUnlock->setEnabled(true);
    ui->actionLock->setEnabled(false);
    ui->actionSend_Tavlon->setEnabled(false);
    setTabButtons();
}

void Tavlon::on_actionLock_triggered()
{
    lockInterface();
    log(QStringLiteral("Interface has been locked!"), QStringLiteral("GUI"));
    // Without a game there is no sheet to carry the row.
    if (gameHandler)
        SlotGuard::run(&errorBox, [&] { gameHandler->addLock(); });
}

void Tavlon::on_actionUnlock_triggered()
{
    if (!game) {
        lockInterface();
        ui->actionUnlock->setEnabled(false);
        return;
    }
    SlotGuard::run(&errorBox, [&] {
        SignatureInfo dialog(game, true, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        // The row first: an unlock the sheet does not show never happened.
        gameHandler->addUnlock(dialog.enteredLicense);
        interfaceLocked = false;
        ui->actionLock->setEnabled(true);
        ui->actionUnlock->setEnabled(false);
        ui->actionSend_Tavlon->setEnabled(gameHandler->sync && game->ended && game->allSigned());
        setTabButtons();
        log(QStringLiteral("Interface has been unlocked by license number ") + QString::number(dialog.enteredLicense)
                + QStringLiteral("!"),
            QStringLiteral("GUI"));
    });
}

void Tavlon::isSheetFinal()
{
    if (gameHandler && gameHandler->sync)
        sendIfFinal();
}

void Tavlon::sendIfFinal()
{
    if (game && game->ended && isFinal())
        on_actionSend_Tavlon_triggered();
}

void Tavlon::on_actionSend_Tavlon_triggered()
{
    // Only the ended sheet of the open, synchronised game is ever sent.
    if (!game || !gameHandler || !gameHandler->sync || !game->ended)
        return;
    QFile* file = nullptr;
    bool waits = false;
    SlotGuard::run(&errorBox, [&] {
        file = sheetPrinter.makeUploadPdf(game);
        if (file)
            waits = !gameHandler->uploadSheetPdf(game, file);
    });
    if (!file)
        return;
    file->remove();
    delete file;
    if (waits)
        infoBox.exec(QStringLiteral("Game sheet"),
                     QStringLiteral("The game sheet couldn't be queued yet!\nIt waits in the game file and will be "
                                    "sent later."),
                     QMessageBox::Ok, QMessageBox::Ok);
}
