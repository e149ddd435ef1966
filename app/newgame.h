#ifndef NEWGAME_H
#define NEWGAME_H

#include "errorbox.h"
#include "questionbox.h"

#include <QDialog>
#include <QString>

class GameDatabase;
class ProgressWidget;
class RemoteDatabase;
class SettingsHandler;

namespace Ui {
class NewGame;
}

// File > Open: game number, synchronisation and access code. Create makes
// the game's file: for a synchronised game it downloads the game (or checks
// the stored one against the access code) with a progress display; for a
// local game it only refuses a number that belongs to a downloaded game.
// After acceptance the caller reads gameNumber and sync and may take
// gameDatabase over (setting it to null); what is left goes with the dialog,
// with a file that this dialog created.
class NewGame : public QDialog
{
    Q_OBJECT

public:
    // DatabaseException when either is null.
    NewGame(RemoteDatabase* remote, SettingsHandler* settingsHandler, QWidget* parent);
    ~NewGame() override;

    void setFontSize(const float& points);

    GameDatabase* gameDatabase = nullptr;
    int gameNumber = 0;
    bool sync = false;

public slots:
    void syncChanged(int state);
    void submit(bool firstTry);
    void submit();
    void toUpperCase(const QString& content);

private:
    void removeGameDatabase();
    void synchronisedGame(int number, const QString& accessCode);
    void reportProblems(const QString& problems);
    void showFailure(int code, const QString& message, int number);
    void showProgress(bool shown);

    Ui::NewGame* ui;
    ErrorBox errorBox;
    QuestionBox questionBox;
    ProgressWidget* progress = nullptr;
    RemoteDatabase* remoteDatabase;
    SettingsHandler* settingsHandler;
    int fixedWidth = 264;
    int fixedHeight = 111;
};

#endif // NEWGAME_H
