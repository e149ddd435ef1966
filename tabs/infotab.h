#ifndef INFOTAB_H
#define INFOTAB_H

#include "tab.h"

class Game;
class InfoTableWidget;
class Settings;
class SettingsHandler;

// What the league settings of the open game fix, to look up during the game:
// club costs, periods, overtime, penalty shots, time-outs and penalty lengths.
// Filled once; no buttons, nothing written.
class InfoTab : public Tab
{
public:
    // DatabaseException when the game file names no league.
    InfoTab(Game* game, SettingsHandler* settingsHandler, Settings* settings);
    ~InfoTab() override;

    static void twoDigits(QString& text, int n);
    static QString timeText(float seconds);

    InfoTableWidget* table = nullptr;
};

#endif // INFOTAB_H
