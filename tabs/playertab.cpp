/*
 * Runs the player list of one side: button clicks lead to dialogs, and their results go to the
 * team, the game file and the table. The table's rows hold the same Player objects as the team, so
 * the order of these steps matters. When the file refuses an addition or edit, the change is
 * undone in memory and the exception passed on. Deletion writes to the file first and so has
 * nothing to undo.
 */
#include "playertab.h"

#include "exceptions.h"
#include "game.h"
#include "gamehandler.h"
#include "player.h"
#include "playerinfo.h"
#include "playertablewidget.h"
#include "refreshplayers.h"
#include "slotguard.h"
#include "team.h"

#include <QPushButton>

PlayerTab::PlayerTab(Game* game, Team* team) : PersonTab(game, team)
{
    table = new PlayerTableWidget(&game->teamCodes);
    placeTable(table);
    connect(addButton, &QPushButton::clicked, this, &PlayerTab::addPlayer);
    connect(editButton, &QPushButton::clicked, this, &PlayerTab::editPlayer);
    connect(deleteButton, &QPushButton::clicked, this, &PlayerTab::deletePlayer);
    connect(refreshButton, &QPushButton::clicked, this, &PlayerTab::refresh);
    // A signal and a slot are both called sign; qOverload<> picks the slot without arguments,
    // which then emits the signal with the licence.
    connect(signButton, &QPushButton::clicked, this, qOverload<>(&PlayerTab::sign));
    playerInfo = new PlayerInfo(game, team, nullptr);
}

PlayerTab::~PlayerTab()
{
    // Deleting a widget also detaches it from its parent, so Qt does not delete the table a second
    // time.
    delete playerInfo;
    delete table;
}

int PlayerTab::personCount() const
{
    return table->records.size();
}

Person* PlayerTab::personAt(int row) const
{
    return table->records.value(row, nullptr);
}

void PlayerTab::setFontSize(const float& pointSize)
{
    table->setFontSize(pointSize);
    // The dialog is created last in the constructor and is null until then.
    if (playerInfo)
        playerInfo->setFontSize(pointSize);
    Tab::setFontSize(pointSize);
}

bool PlayerTab::confirmDelete(Player* player)
{
    return confirm(QStringLiteral("Are you sure, you want to delete the player below?\n  -Position: ")
                   + roleNames->value(player->type) + QStringLiteral("\n  -License: ")
                   + QString::number(player->licenseNumber) + QStringLiteral("\n  -Nr: ")
                   + QString::number(player->number) + QStringLiteral("\n  -Name: ") + player->lastName
                   + QStringLiteral(" ") + player->firstName);
}

void PlayerTab::addPlayer()
{
    SlotGuard::run(&errorBox, [&] {
        playerInfo->newPlayer();
        if (playerInfo->exec() == 0 || !playerInfo->player)
            return;
        // The dialog filed the player in the team; it stays there only when
        // the game file took it too.
        Player* player = playerInfo->player;
        // The licence is copied because the undo below needs it after the player has left the
        // team.
        const int license = player->licenseNumber;
        try {
            handler->addPlayer(player, team, teamCode);
        } catch (const Exceptions&) {
            team->removePlayer(license);
            // The dialog must not keep pointing to a player that the team has given up.
            playerInfo->player = nullptr;
            try {
                // The failed write may have left part of the player in the file, so a deletion is
                // tried. Its own failure is swallowed, and the throw below passes on the first
                // exception.
                handler->deletePlayer(license, team, teamCode);
            } catch (const Exceptions&) {
                // The file refuses every write: nothing of the player was kept.
            }
            throw;
        }
        table->addRow(player);
        logPerson(player, QStringLiteral("has been added to ") + team->name, QStringLiteral("Player"));
    });
}

void PlayerTab::editPlayer()
{
    SlotGuard::run(&errorBox, [&] {
        auto* player = static_cast<Player*>(getSelected());
        if (!player)
            return;
        // The dialog changes the player object itself, so the old values are saved beforehand for
        // the undo.
        const int type = player->type;
        const int number = player->number;
        const QString lastName = player->lastName;
        const QString firstName = player->firstName;
        const bool captain = player->captain;
        const bool assistant = player->assistant;
        playerInfo->editPlayer(player);
        if (playerInfo->exec() == 0)
            return;
        try {
            handler->editPlayer(player, team, teamCode);
        } catch (const Exceptions&) {
            // This has to be worked out before the old type is restored; afterwards both types are
            // equal and the team would not learn of the change.
            const bool typeChanged = player->type != type;
            player->setType(type);
            player->setNumber(number);
            player->lastName = lastName;
            player->firstName = firstName;
            player->captain = captain;
            player->assistant = assistant;
            try {
                team->editPlayer(player, typeChanged);
            } catch (const Exceptions&) {
                // The team held it that way before the edit.
            }
            // The row is looked up by pointer; if the player is not in the table, indexOf gives -1
            // and updateRow does nothing.
            table->updateRow(table->records.indexOf(player));
            throw;
        }
        table->updateRow(selectedRow);
        logPerson(player, QStringLiteral("has been updated"), QStringLiteral("Player"));
    });
}

void PlayerTab::deletePlayer()
{
    SlotGuard::run(&errorBox, [&] {
        auto* player = static_cast<Player*>(getSelected());
        if (!player || !confirmDelete(player))
            return;
        // The licence outlives the player's removal and identifies the player to both the file and
        // the team.
        const int license = player->licenseNumber;
        // The file first: a refusing file keeps the player in the team and
        // the table too.
        handler->writeTogether([&] { handler->deletePlayer(license, team, teamCode); });
        // The log line reads the player's name, so it is written while the team still has the
        // player.
        logPerson(player, QStringLiteral("has been removed from ") + team->name, QStringLiteral("Player"));
        team->removePlayer(license);
        table->deleteRow(selectedRow);
        // The selection moves to the row above. Deleting row 3 selects row 2; deleting row 0 gives
        // -1, for which selectRow turns the buttons off.
        selectedRow -= 1;
        selectRow(selectedRow, 0);
    });
}

// The rows hold the team's own pointers, so they must be rebuilt whenever the team's list is
// replaced. The selection is cleared because the old index may now mean another player or none.
void PlayerTab::refill()
{
    table->clear();
    for (Player* player : team->players)
        table->addRow(player);
    clearSelection();
}

void PlayerTab::refresh()
{
    SlotGuard::run(&errorBox, [&] {
        RefreshPlayers dialog(QStringLiteral("Are you sure you want to refresh the player list of ") + team->name
                                  + QStringLiteral("?"),
                              game, handler, teamCode);
        dialog.exec();
        // Whatever the outcome: a failed reload may have replaced the list
        // already, and the rows may be fewer than before.
        refill();
    });
}

void PlayerTab::sign()
{
    // A licence of 0 means that the side can't sign now, and no signal is sent.
    if (const int license = signingCoach())
        emit sign(license);
}
