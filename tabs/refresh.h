#ifndef REFRESH_H
#define REFRESH_H

#include "errorbox.h"

#include <QDialog>

class Exceptions;
class Game;
class GameHandler;
class ProgressWidget;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// Asks whether one person list of the game is to be reloaded from the
// federation and, on Yes, refreshes the licence list and then that list,
// showing the progress. A reload that found nothing (45) or failed (44) is
// tried once more on a new connection. Widgets are built in code.
class Refresh : public QDialog
{
    Q_OBJECT

public:
    Refresh(const QString& question, Game* game, GameHandler* handler, QWidget* parent);
    ~Refresh() override;

    virtual void download() = 0;

    Game* game = nullptr;
    GameHandler* handler = nullptr;
    ProgressWidget* progress = nullptr;
    QLabel* questionLabel = nullptr;
    QLabel* cautionLabel = nullptr;
    QPushButton* yesButton = nullptr;
    QPushButton* noButton = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QVBoxLayout* mainLayout = nullptr;
    ErrorBox errorBox;

public slots:
    void exectue(bool firstTry);
    void exectue();

private:
    void initUi(const QString& question);
    void reload();
    static QString messageOf(const Exceptions& error);
};

#endif // REFRESH_H
