#ifndef REFRESHTEAMMEMBER_H
#define REFRESHTEAMMEMBER_H

#include "refresh.h"

// A refresh of one team's list; teamCode is false for the home team.
class RefreshTeamMember : public Refresh
{
    Q_OBJECT

public:
    RefreshTeamMember(const QString& question, Game* game, GameHandler* handler, bool teamCode,
                      QWidget* parent = nullptr);

    bool teamCode = false;
};

#endif // REFRESHTEAMMEMBER_H
