#ifndef PLAYERTAB_H
#define PLAYERTAB_H

#include "tab.h"

#include <QMap>

class Game;
class Player;
class PlayerInfo;
class PlayerTableWidget;

// The players of one side: add, edit and delete them before the start,
// view their passports, reload the list from the federation and let the
// side's coach sign. A player is kept and shown once the game file took it.
class PlayerTab : public Tab
{
    Q_OBJECT

public:
    PlayerTab(Game* game, Team* team);
    ~PlayerTab() override;

    void setFontSize(const float& pointSize) override;
    void setEditable(bool editable) override;
    Person* getSelected() override;
    bool confirmDelete(Player* player);

    PlayerInfo* playerInfo = nullptr;
    PlayerTableWidget* table = nullptr;
    Game* game = nullptr;
    QMap<int, QString>* roleNames = nullptr;

signals:
    void sign(int license);

public slots:
    void updateSignButton();

private slots:
    void addPlayer();
    void editPlayer();
    void deletePlayer();
    void selectRow(int row, int column) override;
    void refresh();
    void sign();

private:
    // The table as the side holds its players, nothing selected.
    void refill();
};

#endif // PLAYERTAB_H
