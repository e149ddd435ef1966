/*
 * Supplies the download step for the players of the team chosen by teamCode, inside the base
 * dialog's guarded try.
 */
#include "refreshplayers.h"

#include "gamehandler.h"

RefreshPlayers::RefreshPlayers(const QString& question, Game* game, GameHandler* handler, bool teamCode, QWidget* parent)
    : RefreshTeamMember(question, game, handler, teamCode, parent)
{
}

void RefreshPlayers::download()
{
    handler->refreshPlayers(game, progress, teamCode);
}
