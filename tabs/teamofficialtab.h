#ifndef TEAMOFFICIALTAB_H
#define TEAMOFFICIALTAB_H

#include "tab.h"

#include <QMap>

class Game;
class OfficialInfo;
class TeamMember;
class TeamOfficialTableWidget;

// The coach and the further team officials of one side: add (or replace the
// coach), edit, delete, passports, reload from the federation, the coach's
// signature. Announces every change of the side's officials with update().
class TeamOfficialTab : public Tab
{
    Q_OBJECT

public:
    TeamOfficialTab(Game* game, Team* team);
    ~TeamOfficialTab() override;

    void setFontSize(const float& pointSize) override;
    void setEditable(bool editable) override;
    Person* getSelected() override;
    bool confirmDelete(TeamMember* official);
    void removeOfficial(TeamMember* official, int row);
    void deleteRow(int row);

    OfficialInfo* officialInfo = nullptr;
    TeamOfficialTableWidget* table = nullptr;
    Game* game = nullptr;
    QMap<int, QString>* roleNames = nullptr;

signals:
    void update();
    void sign(int license);

public slots:
    void updateSignButton();

private slots:
    void addOfficial();
    void editOfficial();
    void deleteOfficial();
    void selectRow(int row, int column) override;
    void refresh();
    void sign();

private:
    void log(const TeamMember* official, const QString& text) const;
};

#endif // TEAMOFFICIALTAB_H
