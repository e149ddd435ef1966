#ifndef PLAYERTAB_H
#define PLAYERTAB_H

#include "persontab.h"

class Player;
class PlayerInfo;
class PlayerTableWidget;

// The players of one side: add, edit and delete them before the start,
// view their passports, reload the list from the federation and let the
// side's coach sign. A player is kept and shown once the game file took it.
class PlayerTab : public PersonTab
{
    Q_OBJECT

public:
    PlayerTab(Game* game, Team* team);
    ~PlayerTab() override;

    void setFontSize(const float& pointSize) override;
    bool confirmDelete(Player* player);

    PlayerInfo* playerInfo = nullptr;
    PlayerTableWidget* table = nullptr;

signals:
    void sign(int license);

private slots:
    void addPlayer();
    void editPlayer();
    void deletePlayer();
    void refresh();
    void sign();

private:
    int personCount() const override;
    Person* personAt(int row) const override;
    // The table as the side holds its players, nothing selected.
    void refill();
};

#endif // PLAYERTAB_H
