#ifndef GAMEOFFICIALTAB_H
#define GAMEOFFICIALTAB_H

#include "tab.h"

#include <QMap>

class Game;
class GameOfficialTableWidget;
class Official;
class OfficialInfo;

// The game officials (timekeeper, official scorer, penalty timekeepers):
// add, replace, edit, delete, passports and a reload from the federation.
// Tells the signatures tab when the official scorer changes.
class GameOfficialTab : public Tab
{
    Q_OBJECT

public:
    explicit GameOfficialTab(Game* game);
    ~GameOfficialTab() override;

    void setFontSize(const float& size) override;
    Person* getSelected() override;
    bool confirmDelete(Official* official);
    void removeOfficial(Official* official, int row);
    void deleteRow(int row);

    OfficialInfo* officialInfo = nullptr;
    GameOfficialTableWidget* table = nullptr;
    Game* game = nullptr;
    QMap<int, QString>* roleNames = nullptr;

signals:
    void update();

private slots:
    void addOfficial();
    void editOfficial();
    void deleteOfficial();
    void selectRow(int row, int column) override;
    void refresh();
};

#endif // GAMEOFFICIALTAB_H
