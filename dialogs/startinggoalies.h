#ifndef STARTINGGOALIES_H
#define STARTINGGOALIES_H

#include "errorbox.h"

#include <QDialog>
#include <QMap>

class Player;
class QComboBox;
class Team;
class Ui_StartingGoalies;

// The goalie of each team on the ice when the game begins, or an empty net.
// Accepted, each team with a chosen goalie has one more goalie change at
// time 0; closing the dialog changes nothing.
class StartingGoalies : public QDialog
{
    Q_OBJECT

public:
    StartingGoalies(Team* homeTeam, Team* visitingTeam, QWidget* parent);
    ~StartingGoalies() override;

    Ui_StartingGoalies* ui = nullptr;
    Team* homeTeam = nullptr;
    Team* visitingTeam = nullptr;
    ErrorBox errorBox;

private slots:
    void submit();

private:
    void fillGoalies(QComboBox* combo, const QMap<int, int>& goalieNumbers);
    // The chosen goalie, null for an empty net; refuses "-".
    Player* checkSelection(Team* team, QComboBox* combo);
};

#endif // STARTINGGOALIES_H
