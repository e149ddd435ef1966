#ifndef SETTINGSWINDOW_H
#define SETTINGSWINDOW_H

#include "errorbox.h"
#include "gamesettingsvalues.h"

#include <QDateTime>
#include <QDialog>
#include <QGraphicsScene>
#include <QList>
#include <QPixmap>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <tuple>

class GameHandler;
class QLineEdit;
class Settings;
class SettingsHandler;

namespace Ui {
class SettingsWindow;
}

// The facts of one game that are not events of the sheet: both teams, venue,
// date and time, and the league settings, optionally from a league template.
// One per open game; after an accepted run its value fields are what the
// main window, the game handler and the control panel read.
class SettingsWindow : public QDialog
{
    Q_OBJECT

public:
    // LoadException or DatabaseException when the league list can't be read.
    SettingsWindow(SettingsHandler* settingsHandler, QWidget* parent);
    ~SettingsWindow() override;

    void setFontSize(const float& points);
    // Game > Settings: the league part read-only; once started also teams,
    // venue and date. The date of a synchronised game is always read-only:
    // the stored game must keep matching its access code.
    void lock(bool started);
    // Fills the dialog from the open game's file. InvalidIDException for a
    // league that is not in the list, SettingsException for a stored value
    // that is not valid, the data layer's errors as they come.
    void loadGame(GameHandler* handler);
    // The league settings record filled from the value fields. This hands the
    // record over: the Game built with it owns it from now on. A record never
    // handed over goes with the dialog.
    Settings* getSettings();
    // What the game handler writes for this game (the record stays the
    // dialog's unless getSettings handed it over).
    GameSettingsValues values();

    // Rejecting a run puts the value fields and the form back as they were
    // when it was shown: a cancelled change must not reach the next write.
    void reject() override;
    // After an accepted run whose values the file refused: the value fields,
    // the form and the record as they were when the run was shown.
    void restoreShown();

    // Value fields: what the last readInput or loadGame stored.
    QString teamNameA;
    QString teamNameB;
    int clubNumberA = 0;
    int clubNumberB = 0;
    QString logoFileA;
    QString logoFileB;
    int sportCode = 0;
    QString league;
    QString venue;
    QDateTime dateTime;
    int periodCount = 0;
    float periodLength = 0;
    int timeOutCount = 0;
    float timeOutLength = 0;
    bool overtimeOn = false;
    float overtimeLength = 0;
    bool penaltyShotsOn = false;
    bool extraBreakOn = false;
    float extraBreakInterval = 0;
    QVector<float> periodBreaks;

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void overtimeChanged(int state);
    void checkInput();
    void loadLogoA();
    void loadLogoB();
    void settingsChanged(int index);
    void loadSettings();

private:
    // What a run may change, kept when it is shown.
    using Values = std::tuple<QString, QString, int, int, QString, QString, int, QString, QString, QDateTime, int,
                              float, int, float, bool, float, bool, bool, float, QVector<float>>;
    struct Snapshot {
        Values values;
        QPixmap logoA;
        QPixmap logoB;
        QList<QPair<QWidget*, QVariant>> widgets;
        QList<QPair<QWidget*, bool>> enabled;
        QString info;
    };

    void clear();
    void showSettings();
    // fromFile: the date is the one loadGame read, not the edit's.
    void readInput(bool fromFile = false);
    int readDuration(QLineEdit* minutes, QLineEdit* seconds, const QString& error);
    void showDuration(float seconds, QLineEdit* minuteField, QLineEdit* secondField);
    void enableOvertimeLength();
    QString getLogoFile();
    QPixmap loadLogo(const QString& path);
    void loadLogo(QString& file, QGraphicsScene& scene);
    void showLogo(QGraphicsScene& scene, const QPixmap& picture);
    Settings* record();
    void fillRecord();
    Values valueFields() const;
    void setValueFields(const Values& kept);
    Snapshot snapshot() const;
    void restore(const Snapshot& kept);

    SettingsHandler* settingsHandler;
    Ui::SettingsWindow* ui;
    ErrorBox errorBox;
    QGraphicsScene logoSceneA;
    QGraphicsScene logoSceneB;
    Settings* settingsRecord = nullptr;
    bool settingsHandedOver = false;
    bool locked = false;
    // A synchronised game's date belongs to its access code.
    bool synchronised = false;
    QStringList leagueNames;
    QStringList leagueDescriptions;
    QList<int> leagueIds;
    QPixmap logoA;
    QPixmap logoB;
    Snapshot atShow;
};

#endif // SETTINGSWINDOW_H
