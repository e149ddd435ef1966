#include "teamofficialtab.h"

#include "exceptions.h"
#include "game.h"
#include "gamehandler.h"
#include "officialinfo.h"
#include "refreshteamofficials.h"
#include "slotguard.h"
#include "team.h"
#include "teammember.h"
#include "teamofficialtablewidget.h"

#include <QPushButton>

#include <memory>

TeamOfficialTab::TeamOfficialTab(Game* game, Team* team) : PersonTab(game, team)
{
    table = new TeamOfficialTableWidget(&game->teamCodes);
    placeTable(table);
    connect(addButton, &QPushButton::clicked, this, &TeamOfficialTab::addOfficial);
    connect(editButton, &QPushButton::clicked, this, &TeamOfficialTab::editOfficial);
    connect(deleteButton, &QPushButton::clicked, this, &TeamOfficialTab::deleteOfficial);
    connect(refreshButton, &QPushButton::clicked, this, &TeamOfficialTab::refresh);
    connect(signButton, &QPushButton::clicked, this, qOverload<>(&TeamOfficialTab::sign));
    officialInfo = new OfficialInfo(game, {3, 4}, team, nullptr);
}

TeamOfficialTab::~TeamOfficialTab()
{
    delete officialInfo;
    delete table;
}

void TeamOfficialTab::setFontSize(const float& pointSize)
{
    table->setFontSize(pointSize);
    if (officialInfo)
        officialInfo->setFontSize(pointSize);
    Tab::setFontSize(pointSize);
}

int TeamOfficialTab::personCount() const
{
    return table->records.size();
}

Person* TeamOfficialTab::personAt(int row) const
{
    return table->records.value(row, nullptr);
}

void TeamOfficialTab::deleteRow(int row)
{
    if (takeRow(row))
        deleteOfficial();
}

bool TeamOfficialTab::confirmDelete(TeamMember* official)
{
    return confirm(QStringLiteral("Are you sure, you want to delete the team official below?\n  -Position: ")
                   + roleNames->value(official->type) + QStringLiteral("\n  -License: ")
                   + QString::number(official->licenseNumber) + QStringLiteral("\n  -Name: ") + official->lastName
                   + QStringLiteral(" ") + official->firstName);
}

void TeamOfficialTab::log(const TeamMember* official, const QString& text) const
{
    logPerson(official, text, QStringLiteral("Player"));
}

void TeamOfficialTab::addOfficial()
{
    SlotGuard::run(&errorBox, [&] {
        officialInfo->newOfficial();
        if (officialInfo->exec() == 0 || !officialInfo->person)
            return;
        // Ours until the team and the game file have taken it.
        std::unique_ptr<TeamMember> official(static_cast<TeamMember*>(officialInfo->person));
        officialInfo->person = nullptr;
        if (officialInfo->replacing) {
            // The holder of the place, as the team keeps it.
            TeamMember* present = official->type == Person::Coach
                                      ? team->coach
                                      : team->officialPlaces.value(official->type - Person::FirstTeamOfficial);
            if (present) {
                if (!confirmDelete(present))
                    return;
                removeOfficial(present, table->records.indexOf(present));
            }
        }
        TeamMember* added = official.get();
        team->addOfficial(added);
        official.release();
        const int license = added->licenseNumber;
        try {
            handler->addTeamOfficial(added, team, teamCode);
        } catch (const Exceptions&) {
            team->deleteOfficial(added);
            try {
                handler->deleteTeamOfficial(license, team, teamCode);
            } catch (const Exceptions&) {
                // The file refuses every write: nothing of the official was kept.
            }
            throw;
        }
        table->addRow(added);
        log(added, QStringLiteral("has been added to ") + team->name);
        emit update();
        updateSignButton();
    });
}

void TeamOfficialTab::editOfficial()
{
    SlotGuard::run(&errorBox, [&] {
        auto* official = static_cast<TeamMember*>(getSelected());
        if (!official)
            return;
        const QString lastName = official->lastName;
        const QString firstName = official->firstName;
        officialInfo->editOfficial(official);
        if (officialInfo->exec() == 0)
            return;
        try {
            handler->editTeamOfficial(official, team, teamCode);
        } catch (const Exceptions&) {
            official->lastName = lastName;
            official->firstName = firstName;
            throw;
        }
        table->updateRow(selectedRow);
        log(official, QStringLiteral("has been updated"));
        if (official->type == Person::Coach) {
            updateSignButton();
            emit update();
        }
    });
}

void TeamOfficialTab::removeOfficial(TeamMember* official, int row)
{
    const int license = official->licenseNumber;
    log(official, QStringLiteral("has been removed from ") + team->name);
    // The officials behind it move up a place and take its type.
    QMap<TeamMember*, int> types;
    for (TeamMember* other : team->officialPlaces)
        if (other && other != official)
            types.insert(other, other->type);
    team->deleteOfficial(official);
    if (row >= 0)
        table->deleteRow(row);
    table->updateAll();
    handler->deleteTeamOfficial(license, team, teamCode);
    // Stored with their new types, so a reload finds no gap.
    for (auto moved = types.cbegin(); moved != types.cend(); ++moved)
        if (moved.key()->type != moved.value())
            handler->editTeamOfficial(moved.key(), team, teamCode);
    selectRow(row - 1, 0);
    emit update();
    updateSignButton();
}

void TeamOfficialTab::deleteOfficial()
{
    SlotGuard::run(&errorBox, [&] {
        auto* official = static_cast<TeamMember*>(getSelected());
        if (!official || !confirmDelete(official))
            return;
        removeOfficial(official, selectedRow);
        signButton->setEnabled(team->coach != nullptr);
        table->updateAll();
    });
}

void TeamOfficialTab::refresh()
{
    SlotGuard::run(&errorBox, [&] {
        RefreshTeamOfficials dialog(QStringLiteral("Are you sure you want to refresh the team official list of ")
                                        + team->name + QStringLiteral("?"),
                                    game, handler, teamCode);
        dialog.exec();
        // Whatever the outcome: a failed reload may have replaced the list.
        table->clear();
        for (TeamMember* official : team->officials)
            table->addRow(official);
        clearSelection();
        signButton->setEnabled(team->coach != nullptr);
        emit update();
    });
}

void TeamOfficialTab::sign()
{
    if (const int license = signingCoach())
        emit sign(license);
}
