#ifndef TEAMOFFICIALTAB_H
#define TEAMOFFICIALTAB_H

#include "persontab.h"

class OfficialInfo;
class TeamMember;
class TeamOfficialTableWidget;

// The coach and the further team officials of one side: add (or replace the
// coach), edit, delete, passports, reload from the federation, the coach's
// signature. Announces every change of the side's officials with update().
class TeamOfficialTab : public PersonTab
{
    Q_OBJECT

public:
    TeamOfficialTab(Game* game, Team* team);
    ~TeamOfficialTab() override;

    void setFontSize(const float& pointSize) override;
    bool confirmDelete(TeamMember* official);
    void removeOfficial(TeamMember* official, int row);
    void deleteRow(int row);

    OfficialInfo* officialInfo = nullptr;
    TeamOfficialTableWidget* table = nullptr;

signals:
    void update();
    void sign(int license);

private slots:
    void addOfficial();
    void editOfficial();
    void deleteOfficial();
    void refresh();
    void sign();

private:
    int personCount() const override;
    Person* personAt(int row) const override;
    void log(const TeamMember* official, const QString& text) const;
};

#endif // TEAMOFFICIALTAB_H
