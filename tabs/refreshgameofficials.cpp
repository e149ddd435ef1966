/*
 * Supplies the download step for the game officials; question, progress, errors and retry come
 * from the base dialog.
 */
#include "refreshgameofficials.h"

#include "gamehandler.h"

RefreshGameOfficials::RefreshGameOfficials(const QString& question, Game* game, GameHandler* handler, QWidget* parent)
    : Refresh(question, game, handler, parent)
{
}

void RefreshGameOfficials::download()
{
    handler->refreshGameOfficials(game, progress);
}
