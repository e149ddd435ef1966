/*
 * Forwards team names and logo paths from a settings window, reading its fields at each call, so
 * later changes there are seen.
 */
#include "settingsteamnames.h"

#include "settingswindow.h"

SettingsTeamNames::SettingsTeamNames(const SettingsWindow* window)
    : window(window)
{
}

QString SettingsTeamNames::homeTeamName() const
{
    return window->teamNameA;
}

QString SettingsTeamNames::visitingTeamName() const
{
    return window->teamNameB;
}

QString SettingsTeamNames::homeLogo() const
{
    return window->logoFileA;
}

QString SettingsTeamNames::visitingLogo() const
{
    return window->logoFileB;
}
