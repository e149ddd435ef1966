#include "gameofficialtab.h"

#include "exceptions.h"
#include "game.h"
#include "gamehandler.h"
#include "gameofficialtablewidget.h"
#include "logger.h"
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

void logOfficial(const Person* official, const QString& text)
{
    Logger::instance()->log(official->getShortName() + QStringLiteral(" (")
                                + QString::number(official->licenseNumber) + QStringLiteral(") ") + text,
                            QStringLiteral("Game"));
}
}

GameOfficialTab::GameOfficialTab(Game* game) : Tab(nullptr, game->handler, true, false)
{
    roleNames = &game->roleNames;
    this->game = game;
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

// Edit and Delete follow the tab's editable state, which is off once the
// game has started with the interface locked.
void GameOfficialTab::selectRow(int row, int)
{
    const bool valid = row >= 0 && row < table->records.size();
    if (valid)
        selectedRow = row;
    editButton->setEnabled(valid && editable);
    deleteButton->setEnabled(valid && editable);
    passportButton->setEnabled(valid);
}

Person* GameOfficialTab::getSelected()
{
    return table->records.value(selectedRow, nullptr);
}

void GameOfficialTab::deleteRow(int row)
{
    if (row < 0 || row >= table->records.size())
        return;
    selectedRow = row;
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
        if (officialInfo->replacing) {
            // The holder of the place, as the game keeps it.
            Official* current = type == timekeeperType ? game->timekeeper
                                : type == officialScorerType ? game->officialScorer
                                                             : nullptr;
            if (current) {
                if (!confirmDelete(current))
                    return;
                removeOfficial(current, table->records.indexOf(current));
            }
        }
        if (owned) {
            game->addOfficial(official);
            owned.release();
        }
        const int license = official->licenseNumber;
        try {
            handler->addGameOfficial(game, official, officialInfo->clubNr);
        } catch (const Exceptions&) {
            game->removeOfficial(license);
            try {
                handler->deletePerson(license, type);
                handler->updateGameOfficials(game, true);
            } catch (const Exceptions&) {
                // The file refuses every write: nothing of the official was kept.
            }
            throw;
        }
        table->addRow(official);
        logOfficial(official, QStringLiteral("has been added to the game"));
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
        logOfficial(official, QStringLiteral("has been updated"));
        if (official->type == officialScorerType)
            emit update();
    });
}

void GameOfficialTab::removeOfficial(Official* official, int row)
{
    const int license = official->licenseNumber;
    handler->deletePerson(license, official->type);
    logOfficial(official, QStringLiteral("has been removed from the game"));
    game->removeOfficial(license);
    if (row >= 0)
        table->deleteRow(row);
    selectRow(row - 1, 0);
    // Last: the calendar columns follow the game, which no longer holds the
    // official whether or not this write succeeds.
    handler->updateGameOfficials(game, true);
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
        selectedRow = -1;
        editButton->setEnabled(false);
        deleteButton->setEnabled(false);
        passportButton->setEnabled(false);
        // The official scorer's signature row names its new holder.
        emit update();
    });
}
