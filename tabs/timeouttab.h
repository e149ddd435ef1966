#ifndef TIMEOUTTAB_H
#define TIMEOUTTAB_H

#include "tab.h"

class GameTimeSource;
class Preferences;
class Settings;
class TimeOut;
class TimeOutInfo;
class TimeOutTableWidget;

// The time-outs of one team, up to the league's number (Add is on only
// below it). A time-out is kept and shown only once the game file has taken
// it; it cannot be edited.
class TimeOutTab : public Tab
{
    Q_OBJECT

public:
    TimeOutTab(Settings* settings, Team* team, GameHandler* handler, Preferences* preferences,
               GameTimeSource* controlpanel);
    ~TimeOutTab() override;

    bool showRow(int index);
    void setEditable(bool editable) override;
    bool confirmDelete(TimeOut* timeOut);
    void setFontSize(const float& size) override;

    Settings* settings = nullptr;
    TimeOutTableWidget* table = nullptr;
    TimeOutInfo* timeOutInfo = nullptr;
    GameTimeSource* controlpanel = nullptr;
    Preferences* preferences = nullptr;

public slots:
    void addTimeOut(float time);
    void addTimeOut();

private slots:
    void deleteTimeOut();
    void selectRow(int row, int column) override;
};

#endif // TIMEOUTTAB_H
