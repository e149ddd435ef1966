#ifndef GAMEOFFICIALTAB_H
#define GAMEOFFICIALTAB_H

#include "persontab.h"

class GameOfficialTableWidget;
class Official;
class OfficialInfo;

// The game officials (timekeeper, official scorer, penalty timekeepers):
// add, replace, edit, delete, passports and a reload from the federation.
// Tells the signatures tab when the official scorer changes.
class GameOfficialTab : public PersonTab
{
    Q_OBJECT

public:
    explicit GameOfficialTab(Game* game);
    ~GameOfficialTab() override;

    void setFontSize(const float& size) override;
    bool confirmDelete(Official* official);
    void removeOfficial(Official* official, int row);
    void deleteRow(int row);

    OfficialInfo* officialInfo = nullptr;
    GameOfficialTableWidget* table = nullptr;

signals:
    void update();

private slots:
    void addOfficial();
    void editOfficial();
    void deleteOfficial();
    void refresh();

private:
    int personCount() const override;
    Person* personAt(int row) const override;
};

#endif // GAMEOFFICIALTAB_H
