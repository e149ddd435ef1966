/*
 * Fills the form for a new or an existing player, checks the entries and files the result in the
 * team. newPlayer() and editPlayer() leave the player pointer null or set, and submit() chooses
 * its path by that. It checks licence, number and rank in turn and stops at the first refusal,
 * with nothing changed yet. addPlayer() and changePlayer() then leave the last word to the team
 * and take their own changes back when a call throws, so the dialog closes only after success.
 */
#include "playerinfo.h"

#include "fittingsize.h"
#include "game.h"
#include "gamehandler.h"
#include "player.h"
#include "playerexception.h"
#include "settings.h"
#include "slotguard.h"
#include "team.h"
#include "teamexception.h"
#include "teammember.h"
#include "ui_playerinfo.h"

namespace {
// The values double as row indexes of the rank combo, so their order has to match its rows.
enum Rank { NoRank = 0, Assistant = 1, Captain = 2 };
}

PlayerInfo::PlayerInfo(Game* game, Team* team, QWidget* parent)
    : Info(team, parent, nullptr, nullptr), ui(new Ui::PlayerInfo), game(game)
{
    settings = game ? game->settings : nullptr;
    ui->setupUi(this);
    player = nullptr;
}

PlayerInfo::~PlayerInfo()
{
    delete ui;
}

void PlayerInfo::newPlayer()
{
    player = nullptr;
    // With its goalies the team most likely gets a skater; editing may leave
    // three goalies, and a new goalie is refused from two on.
    ui->position->setCurrentIndex(team->goalies.size() >= 2 ? Person::Defense : Person::Goalie);
    ui->license->clear();
    // An earlier editPlayer() on the same dialog leaves this field locked.
    ui->license->setEnabled(true);
    ui->nr->clear();
    ui->lastName->clear();
    ui->firstName->clear();
    ui->rank->setCurrentIndex(NoRank);
    ui->position->setFocus();
}

void PlayerInfo::editPlayer(Player* player)
{
    if (!player)
        throw PlayerException(QStringLiteral("The given player doesn't exist!"), 0);
    // The lookup goes by licence. Both checks come before the first assignment, so a refused call
    // leaves the pointer and the fields as they were.
    if (!team->players.contains(player->licenseNumber))
        throw TeamException(QStringLiteral("The given player isn't part of the given team!"), 0);
    this->player = player;
    ui->position->setCurrentIndex(player->type);
    ui->license->setText(QString::number(player->licenseNumber));
    // The team files its players under the licence, so it can't change during an edit; submit()
    // takes it from the player instead of the field.
    ui->license->setEnabled(false);
    ui->nr->setText(QString::number(player->number));
    ui->lastName->setText(player->lastName);
    ui->firstName->setText(player->firstName);
    // Should both flags be set, captain wins, as the combo can show only one rank.
    ui->rank->setCurrentIndex(player->captain ? Captain : player->assistant ? Assistant : NoRank);
    ui->position->setFocus();
}

void PlayerInfo::setFontSize(const float& size)
{
    setLabelSize(ui->label_3, {ui->label_5, ui->label_3, ui->label_2, ui->label, ui->label_4, ui->label_6}, size);
    // Size 8.25 has its own fixed measure; others grow with the font. Size 10.25 gives 10 * 3 +
    // 220 = 250 wide and 2.5 * 3 + 190 = 197.5, cut to 197, high.
    if (size == 8.25f)
        FittingSize::fix(this, QSize(215, 190));
    else
        FittingSize::fix(this, QSize(int(10 * (size - 7.25f) + 220), int(2.5f * (size - 7.25f) + 190)));
    layout()->invalidate();
    layout()->activate();
}

void PlayerInfo::checkRank(int license, int position)
{
    const int rank = ui->rank->currentIndex();
    if (rank == NoRank)
        return;
    if (position == Person::Goalie)
        throw TeamException(QStringLiteral("A goalie can't be a captain nor an assistant!"), 0);
    // The player's own licence is excepted, so one of two present assistants can be edited and
    // keep the rank while a third is refused.
    if (rank == Assistant && team->assistants.size() >= 2 && !team->assistants.contains(license))
        throw TeamException(QStringLiteral("The team already has 2 assistants!"), 0);
    // To pass the rank on, the present captain has to lose it first.
    if (rank == Captain && team->captain && team->captain->licenseNumber != license)
        throw TeamException(QStringLiteral("The team already has a captain!"), 0);
}

void PlayerInfo::applyRank()
{
    if (!player)
        return;
    const int rank = ui->rank->currentIndex();
    // Both flags are written from one choice, so they can't both be set, and a rank given up is
    // cleared.
    player->captain = rank == Captain;
    player->assistant = rank == Assistant;
}

void PlayerInfo::submit()
{
    const bool adding = !player;
    int license = 0;
    if (adding) {
        bool ok = false;
        license = ui->license->text().toInt(&ok, 10);
        // Empty, non-numeric and overflowing text all fail in toInt(); the second test catches
        // zero and negative numbers.
        if (!ok || license < 1) {
            errorBox.exec(QStringLiteral("Please enter a valid license!"));
            return;
        }
        if (team->players.contains(license)) {
            errorBox.exec(QStringLiteral("This license is already used in your team!"));
            return;
        }
        // The team's own coach may also play for it.
        if (game->isOnSheet(license) && (!team->coach || team->coach->licenseNumber != license)) {
            errorBox.exec(QStringLiteral("This license is already on the sheet!"));
            return;
        }
    } else {
        license = player->licenseNumber;
    }
    bool ok = false;
    const int number = ui->nr->text().toInt(&ok, 10);
    if (!ok || number < 1 || number > 99) {
        errorBox.exec(QStringLiteral("Please enter a valid nr!"));
        return;
    }
    // Under edit the player's own number is in the map too and has to pass. When adding, player is
    // null, and the short-circuit on adding keeps it from being read.
    if (numberMap->contains(number) && (adding || player->number != number)) {
        errorBox.exec(QStringLiteral("This nr is already used by another player!"));
        return;
    }
    const int position = ui->position->currentIndex();
    // checkRank() refuses by throwing; the guard then returns false and the dialog stays open for
    // another try.
    if (!SlotGuard::run(&errorBox, [&] { checkRank(license, position); }))
        return;
    if (adding)
        addPlayer(license, number, position);
    else
        changePlayer(number, position);
}

void PlayerInfo::addPlayer(int license, int number, int position)
{
    const bool done = SlotGuard::run(&errorBox, [&] {
        try {
            player = new Player(position, license, number, game->settings->sport == 1,
                                ui->lastName->text().simplified(), ui->firstName->text().simplified());
            // Set before the team gets the player, so it files him with his final rank.
            applyRank();
            game->handler->loadPlayerInfo(player, team->clubNumber);
            // Refused, the team is unchanged and the player still ours.
            team->addPlayer(player);
        } catch (...) {
            // If the constructor itself threw, player is still null and the delete does nothing.
            // Resetting the pointer keeps the next submit() on the adding path, and the rethrow
            // lets the guard report the error.
            delete player;
            player = nullptr;
            throw;
        }
    });
    if (done)
        accept();
}

void PlayerInfo::changePlayer(int number, int position)
{
    // The edit works on the player the team already holds, so the old values are copied first for
    // the catch block to put back.
    const int type = player->type;
    const QString lastName = player->lastName;
    const QString firstName = player->firstName;
    const int oldNumber = player->number;
    const bool captain = player->captain;
    const bool assistant = player->assistant;
    const bool done = SlotGuard::run(&errorBox, [&] {
        try {
            player->setType(position);
            player->setNumber(number);
            player->lastName = Person::normalizeName(ui->lastName->text().simplified());
            player->firstName = Person::normalizeName(ui->firstName->text().simplified());
            game->handler->loadPersonInfo(player);
            applyRank();
            // Compared with the saved type, because player->type already equals position after
            // setType() and would hide the change.
            team->editPlayer(player, position != type);
        } catch (...) {
            player->setType(type);
            player->setNumber(oldNumber);
            player->lastName = Person::normalizeName(lastName);
            player->firstName = Person::normalizeName(firstName);
            player->captain = captain;
            player->assistant = assistant;
            throw;
        }
    });
    if (done)
        accept();
}
