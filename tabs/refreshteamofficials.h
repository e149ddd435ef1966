#ifndef REFRESHTEAMOFFICIALS_H
#define REFRESHTEAMOFFICIALS_H

#include "refreshteammember.h"

// Reloads the coach and team officials of one team.
class RefreshTeamOfficials : public RefreshTeamMember
{
    Q_OBJECT

public:
    RefreshTeamOfficials(const QString& question, Game* game, GameHandler* handler, bool teamCode,
                   QWidget* parent = nullptr);

    void download() override;
};

#endif // REFRESHTEAMOFFICIALS_H
