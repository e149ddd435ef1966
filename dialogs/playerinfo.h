#ifndef PLAYERINFO_H
#define PLAYERINFO_H

#include "info.h"

class Game;
class Player;

namespace Ui {
class PlayerInfo;
}

// Adds a player to the roster of one team or changes one already on it. The
// dialog files the player in its team itself; the tab stores and shows it.
class PlayerInfo : public Info
{
    Q_OBJECT

public:
    PlayerInfo(Game* game, Team* team, QWidget* parent);
    ~PlayerInfo() override;

    void newPlayer();
    void editPlayer(Player* player);
    void setFontSize(const float& size);

    // The new player (owned by the team) or the player under edit; null
    // while a new one is being entered.
    Player* player = nullptr;

private slots:
    void submit();

private:
    void checkRank(int license, int position);
    void applyRank();
    void addPlayer(int license, int number, int position);
    void changePlayer(int number, int position);

    Ui::PlayerInfo* ui = nullptr;
    Game* game = nullptr;
};

#endif // PLAYERINFO_H
