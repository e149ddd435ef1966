#ifndef TAB_H
#define TAB_H

#include "errorbox.h"
#include "questionbox.h"

#include <QGridLayout>

class GamePassport;
class GameTimeSource;
class GameHandler;
class Person;
class QHBoxLayout;
class QPushButton;
class QTableWidget;
class QVBoxLayout;
class Team;

// Base of the list tabs: a layout (the main window sets it on a page) that
// holds the subclass's table above a centred row of icon buttons, the tab's
// boxes, the selected row and the editable state the main window switches.
// The subclass places its table with placeTable (above the buttons, its
// clicks to selectRow) and connects the buttons to its own slots.
class Tab : public QGridLayout
{
    Q_OBJECT

public:
    Tab(Team* team, GameHandler* handler, bool withPassport, bool withSign);
    ~Tab() override;

    virtual void setFontSize(const float& pointSize);
    virtual void loadHelpTable();
    virtual void setEditable(bool editable);

protected slots:
    void rowSelect(int row);
    virtual void selectRow(int row, int column);
    void showPassport();

public:
    virtual Person* getSelected();

    QPushButton* addButton = nullptr;
    QPushButton* editButton = nullptr;
    QPushButton* deleteButton = nullptr;
    QPushButton* passportButton = nullptr;
    QPushButton* refreshButton = nullptr;
    QPushButton* signButton = nullptr;
    QHBoxLayout* buttonRow = nullptr;
    QVBoxLayout* boxLayout = nullptr;
    QuestionBox questionBox;
    ErrorBox errorBox;
    int selectedRow = -1;
    Team* team = nullptr;
    bool teamCode = false;
    bool editable = false;
    GameHandler* handler = nullptr;
    GamePassport* passport = nullptr;

protected:
    // Places the subclass's table above the buttons and wires its clicks.
    void placeTable(QTableWidget* table);
    // True when the question box was answered Yes.
    bool confirm(const QString& question);
    // The rule of the event tabs: a row of the team's list, while editable,
    // becomes the selected row with Edit and Delete on; any other row turns
    // them off and keeps the selected row.
    bool selectEventRow(int row, int count);
    // The time a new goalie change or time-out is preset with, -1 for none:
    // a caller's time is locked; the Add button's -1 becomes the control
    // panel's game time (unlocked) while the built-in scoreboard is on.
    static float presetTime(float time, bool scoreboard, const GameTimeSource* clock, bool& lock);
    static QPushButton* makeButton(const QString& icon, const QString& toolTip);
};

#endif // TAB_H
