/*
 * Keeps the team choice for subclasses, whose download() passes it on to the handler.
 */
#include "refreshteammember.h"

RefreshTeamMember::RefreshTeamMember(const QString& question, Game* game, GameHandler* handler, bool teamCode,
                                     QWidget* parent)
    : Refresh(question, game, handler, parent)
{
    this->teamCode = teamCode;
}
