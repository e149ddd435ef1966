#include "gameofficialtab.h"

#include "exceptions.h"
#include "game.h"
#include "gamehandler.h"
#include "gameofficialtablewidget.h"
#include "official.h"
#include "officialinfo.h"
#include "refreshgameofficials.h"
#include "slotguard.h"

#include <QPushButton>

#include <memory>

namespace {
const int timekeeperType = 11;
const int officialScorerType = 12;
const int penaltyTimekeeperType = 13;
const QString code = QStringLiteral("Game");
}

GameOfficialTab::GameOfficialTab(Game* game) : PersonTab(game, nullptr)
{
    table = new GameOfficialTableWidget(game->roleNames);
    placeTable(table);
    connect(addButton, &QPushButton::clicked, this, &GameOfficialTab::addOfficial);
    connect(editButton, &QPushButton::clicked, this, &GameOfficialTab::editOfficial);
    connect(deleteButton, &QPushButton::clicked, this, &GameOfficialTab::deleteOfficial);
    connect(refreshButton, &QPushButton::clicked, this, &GameOfficialTab::refresh);
    officialInfo = new OfficialInfo(game, {12, 11, 13}, nullptr, nullptr);
}

GameOfficialTab::~GameOfficialTab()
{
    delete officialInfo;
    delete table;
}

void GameOfficialTab::setFontSize(const float& size)
{
    table->setFontSize(size);
    if (officialInfo)
        officialInfo->setFontSize(size);
    Tab::setFontSize(size);
}

int GameOfficialTab::personCount() const
{
    return table->records.size();
}

Person* GameOfficialTab::personAt(int row) const
{
    return table->records.value(row, nullptr);
}

void GameOfficialTab::deleteRow(int row)
{
    if (!takeRow(row))
        return;
    deleteOfficial();
}

bool GameOfficialTab::confirmDelete(Official* official)
{
    return confirm(QStringLiteral("Are you sure, you want to delete the game official below?\n  -Type: ")
                   + roleNames->value(official->type) + QStringLiteral("\n  -License: ")
                   + QString::number(official->licenseNumber) + QStringLiteral("\n  -Name: ") + official->lastName
                   + QStringLiteral(" ") + official->firstName);
}

void GameOfficialTab::addOfficial()
{
    SlotGuard::run(&errorBox, [&] {
        officialInfo->newOfficial();
        if (officialInfo->exec() == 0 || !officialInfo->person)
            return;
        auto* official = static_cast<Official*>(officialInfo->person);
        officialInfo->person = nullptr;
        const int type = official->type;
        // A penalty timekeeper is in the game already; the others are ours
        // until the game takes them.
        std::unique_ptr<Official> owned(type == penaltyTimekeeperType ? nullptr : official);
        Official* current = nullptr;
        if (officialInfo->replacing) {
            // The holder of the place, as the game keeps it.
            current = type == timekeeperType ? game->timekeeper
                      : type == officialScorerType ? game->officialScorer
                                                   : nullptr;
            if (current && !confirmDelete(current))
                return;
        }
        const int currentRow = current ? table->records.indexOf(current) : -1;
        // The file first, the new official in and the holder out in one
        // step: a refusing file leaves the holder in its place everywhere.
        try {
            handler->writeTogether([&] {
                // A rule of the game refusing the official leaves the file
                // as it was too.
                if (owned)
                    game->checkNotOnSheet(official->licenseNumber, false, false);
                if (current)
                    handler->deletePerson(current->licenseNumber, current->type);
                handler->addGameOfficial(game, official, officialInfo->clubNr);
            });
        } catch (const Exceptions&) {
            // What the game took of it (the penalty timekeeper that the
            // dialog filed) goes again.
            if (!owned)
                game->removeOfficial(official->licenseNumber);
            throw;
        }
        if (current)
            logPerson(current, QStringLiteral("has been removed from the game"), code);
        // Kept once the file has it; in its place, it drops the holder.
        if (owned) {
            game->addOfficial(official);
            owned.release();
        }
        if (currentRow >= 0) {
            table->deleteRow(currentRow);
            selectRow(currentRow - 1, 0);
        }
        table->addRow(official);
        logPerson(official, QStringLiteral("has been added to the game"), code);
        if (type == officialScorerType)
            emit update();
    });
}

void GameOfficialTab::editOfficial()
{
    SlotGuard::run(&errorBox, [&] {
        auto* official = static_cast<Official*>(getSelected());
        if (!official)
            return;
        const QString lastName = official->lastName;
        const QString firstName = official->firstName;
        officialInfo->editOfficial(official);
        if (officialInfo->exec() == 0)
            return;
        try {
            handler->editGameOfficial(game, official);
        } catch (const Exceptions&) {
            official->lastName = lastName;
            official->firstName = firstName;
            throw;
        }
        table->updateRow(selectedRow);
        logPerson(official, QStringLiteral("has been updated"), code);
        if (official->type == officialScorerType)
            emit update();
    });
}

void GameOfficialTab::removeOfficial(Official* official, int row)
{
    const int license = official->licenseNumber;
    // The file first, its row and its calendar slot in one step: a refusing
    // file keeps the official in the game and the table too.
    handler->writeTogether([&] {
        handler->deletePerson(license, official->type);
        handler->updateGameOfficials(game, true, nullptr, official);
    });
    logPerson(official, QStringLiteral("has been removed from the game"), code);
    game->removeOfficial(license);
    if (row >= 0)
        table->deleteRow(row);
    selectRow(row - 1, 0);
}

void GameOfficialTab::deleteOfficial()
{
    SlotGuard::run(&errorBox, [&] {
        auto* official = static_cast<Official*>(getSelected());
        if (official && confirmDelete(official))
            removeOfficial(official, selectedRow);
    });
}

void GameOfficialTab::refresh()
{
    SlotGuard::run(&errorBox, [&] {
        RefreshGameOfficials dialog(QStringLiteral("Are you sure you want to refresh the list of game officials?"),
                                    game, handler);
        dialog.exec();
        // Whatever the outcome: a failed reload may have replaced the officials.
        table->clear();
        for (Official* official : game->officials)
            table->addRow(official);
        clearSelection();
        // The official scorer's signature row names its new holder.
        emit update();
    });
}
