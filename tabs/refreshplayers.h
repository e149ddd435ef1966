#ifndef REFRESHPLAYERS_H
#define REFRESHPLAYERS_H

#include "refreshteammember.h"

// Reloads the players of one team.
class RefreshPlayers : public RefreshTeamMember
{
    Q_OBJECT

public:
    RefreshPlayers(const QString& question, Game* game, GameHandler* handler, bool teamCode,
                   QWidget* parent = nullptr);

    void download() override;
};

#endif // REFRESHPLAYERS_H
