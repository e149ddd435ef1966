#ifndef SETTINGSTEAMNAMES_H
#define SETTINGSTEAMNAMES_H

#include "teamnamessource.h"

class SettingsWindow;

// The team names and logos of the open game's settings window, as the
// control panel reads them.
class SettingsTeamNames : public TeamNamesSource
{
public:
    explicit SettingsTeamNames(const SettingsWindow* window);

    QString homeTeamName() const override;
    QString visitingTeamName() const override;
    QString homeLogo() const override;
    QString visitingLogo() const override;

private:
    const SettingsWindow* window;
};

#endif // SETTINGSTEAMNAMES_H
