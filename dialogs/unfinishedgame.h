#ifndef UNFINISHEDGAME_H
#define UNFINISHEDGAME_H

#include "errorbox.h"

#include <QDialog>

class Game;
class Person;
class Preferences;
class Settings;
class QComboBox;
class QLabel;

namespace Ui {
class UnfinishedGame;
}

// Stops a game that can't be played to its end: the moment of the stop,
// confirmed by the PINs of the referees and the supervisor.
class UnfinishedGame : public QDialog
{
    Q_OBJECT

public:
    UnfinishedGame(Game* game, Preferences* preferences, QWidget* parent);
    ~UnfinishedGame() override;

    // The stop time read by the last submit; -1 before.
    float time = -1;
    // The latest stop time accepted.
    float limit = 0;

public slots:
    void submit();

private:
    void setPersonLabel(QLabel* label, Person* person);
    void checkPin(const QString& pin, Person* person, int type);
    double timeFromCombos(QComboBox* per, QComboBox* min, QComboBox* sec);

    Ui::UnfinishedGame* ui = nullptr;
    ErrorBox errorBox;
    Game* game = nullptr;
    Settings* settings = nullptr;
    Preferences* preferences = nullptr;
};

#endif // UNFINISHEDGAME_H
