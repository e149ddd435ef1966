/*
 * Puts the values its callers push in onto the labels of the form. The two names are also kept
 * whole, because their labels may hold shortened text, and each new name or resize fits both
 * again. The penalty lists are borrowed and read afresh at each update, so they must still exist
 * whenever one runs.
 */
#include "scoreboard.h"

#include "fittedname.h"
#include "penaltytimer.h"
#include "ui_scoreboard.h"

#include <QCloseEvent>
#include <QPixmap>

Scoreboard::Scoreboard(QVector<PenaltyTimer*>* runningA, QVector<PenaltyTimer*>* runningB, QWidget* parent)
    : QMainWindow(parent),
      ui(new Ui::Scoreboard),
      runningA(runningA),
      runningB(runningB)
{
    ui->setupUi(this);
    // Taken before the first fitting, which may set a smaller font on the label; read later, it
    // could keep the names from growing back.
    nameFont = ui->teamA->font();
}

Scoreboard::~Scoreboard()
{
    delete ui;
}

void Scoreboard::setTeamName(const QString& name, bool teamB)
{
    (teamB ? nameB : nameA) = name;
    fitTeamNames();
}

void Scoreboard::fitTeamNames()
{
    FittedName::showBoth(ui->horizontalLayout, ui->teamA, nameA, ui->teamB, nameB, nameFont);
}

void Scoreboard::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Full screen on the rink's display gives the names more room.
    fitTeamNames();
}

void Scoreboard::setScore(const QString& score, bool teamB)
{
    (teamB ? ui->scoreB : ui->scoreA)->setText(score);
}

void Scoreboard::setPeriod(const int& period)
{
    ui->period->setText(QString::number(period));
}

void Scoreboard::setMainTimer(const QString& time)
{
    ui->mainTimer->setText(time);
    ui->mainTimer->setVisible(true);
}

void Scoreboard::setLogo(const QString& path, bool teamB)
{
    QPixmap image;
    // An empty path or an unreadable image leaves the logo shown before in place.
    if (path.isEmpty() || !image.load(path) || image.isNull())
        return;
    QLabel* logo = teamB ? ui->logoB : ui->logoA;
    logo->setPixmap(image.scaled(logo->maximumSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void Scoreboard::updatePenaltyTimers()
{
    updateTeamPenalties(ui->penLabelA1, ui->penNrLabelA1, ui->penLabelA2, ui->penNrLabelA2, runningA);
    updateTeamPenalties(ui->penLabelB1, ui->penNrLabelB1, ui->penLabelB2, ui->penNrLabelB2, runningB);
}

void Scoreboard::updateTeamPenalties(QLabel* time1, QLabel* nr1, QLabel* time2, QLabel* nr2,
                                     const QVector<PenaltyTimer*>* list)
{
    int shown = 0;
    QLabel* const times[2] = {time1, time2};
    QLabel* const numbers[2] = {nr1, nr2};
    if (list) {
        // The list's own order decides: if the first of three entries has waiting unset, the
        // second and third fill the rows.
        for (PenaltyTimer* timer : *list) {
            if (shown == 2)
                break;
            // Start-now penalties don't change the strength on the ice.
            if (!timer->waiting)
                continue;
            times[shown]->setText(timer->toString());
            times[shown]->setVisible(true);
            numbers[shown]->setText(QString::number(timer->playerNumber));
            numbers[shown]->setVisible(true);
            ++shown;
        }
    }
    // Rows not filled this time may still show a penalty from an earlier update; a null list hides
    // both.
    for (int i = shown; i < 2; ++i) {
        times[i]->setVisible(false);
        numbers[i]->setVisible(false);
    }
}

void Scoreboard::closeEvent(QCloseEvent* event)
{
    emit closing();
    event->accept();
}
