/*
 * Supplies the download step for the referee crew; its exceptions reach the retry logic in
 * Refresh.
 */
#include "refreshreferees.h"

#include "gamehandler.h"

RefreshReferees::RefreshReferees(const QString& question, Game* game, GameHandler* handler, QWidget* parent)
    : Refresh(question, game, handler, parent)
{
}

void RefreshReferees::download()
{
    handler->refreshReferees(game, progress);
}
