/*
 * Supplies the download step for one team's officials; teamCode tells the handler which team, and
 * Refresh handles its errors.
 */
#include "refreshteamofficials.h"

#include "gamehandler.h"

RefreshTeamOfficials::RefreshTeamOfficials(const QString& question, Game* game, GameHandler* handler, bool teamCode, QWidget* parent)
    : RefreshTeamMember(question, game, handler, teamCode, parent)
{
}

void RefreshTeamOfficials::download()
{
    handler->refreshTeamOfficials(game, progress, teamCode);
}
