/*
 * Runs the add, edit, delete, reload and sign actions on one side's officials and keeps the game
 * file, the team and the table in agreement. Add, edit and delete ask the user first, then write
 * through the handler, and touch the table only once that write has returned. Edit and delete
 * change the records before the write and put the old values back when it throws. Edit and delete
 * work on the selected official, while a reload rebuilds the table from the team's list.
 */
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
    // The table keeps this pointer to look up the code of a type, so the map has to stay alive as
    // long as the table uses it.
    table = new TeamOfficialTableWidget(&game->teamCodes);
    placeTable(table);
    connect(addButton, &QPushButton::clicked, this, &TeamOfficialTab::addOfficial);
    connect(editButton, &QPushButton::clicked, this, &TeamOfficialTab::editOfficial);
    connect(deleteButton, &QPushButton::clicked, this, &TeamOfficialTab::deleteOfficial);
    connect(refreshButton, &QPushButton::clicked, this, &TeamOfficialTab::refresh);
    // sign names both a slot without arguments and a signal with a license; qOverload<> picks the
    // slot.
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
    // value() gives null for a row outside the records, -1 included, where at() would not allow
    // it.
    return table->records.value(row, nullptr);
}

void TeamOfficialTab::deleteRow(int row)
{
    // deleteOfficial works on the selected row and asks for confirmation itself, so no row is
    // passed on.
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
        // The unique_ptr owns the official from here, so the dialog must not go on pointing at it.
        officialInfo->person = nullptr;
        // The coach has a field of its own; the others are found by type, so FirstTeamOfficial + 2
        // is place 2. A place outside the list gives null, and the new official is then added
        // without a removal.
        TeamMember* present = nullptr;
        if (officialInfo->replacing) {
            // The holder of the place, as the team keeps it.
            present = official->type == Person::Coach
                          ? team->coach
                          : team->officialPlaces.value(official->type - Person::FirstTeamOfficial);
            // Nothing is written yet: a No ends the slot and the unique_ptr frees the new
            // official.
            if (present && !confirmDelete(present))
                return;
        }
        TeamMember* added = official.get();
        // Looked up while the holder is still in the team; its row is later removed by number,
        // without reading the holder again.
        const int presentRow = present ? table->records.indexOf(present) : -1;
        // The file first, the new official in and the holder out in one
        // step: a refusing file leaves the holder in its place everywhere.
        handler->writeTogether([&] {
            // A rule of the team refusing it leaves the file as it was too.
            team->checkOfficial(added);
            if (present)
                handler->deleteTeamOfficial(present->licenseNumber, team, teamCode);
            handler->addTeamOfficial(added, team, teamCode);
        });
        // Before team->addOfficial drops the holder, since the log line is made from it.
        if (present)
            log(present, QStringLiteral("has been removed from ") + team->name);
        // Kept once the file has it; filed in its place, it drops the holder.
        team->addOfficial(added);
        // Released last: a throw from the check, the write or addOfficial still leaves the
        // unique_ptr to free the official.
        official.release();
        if (present) {
            // The holder's leave is told as a removal is.
            if (presentRow >= 0)
                table->deleteRow(presentRow);
            // This is the signal of this class, which hides QLayout::update().
            emit update();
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
        // Kept before the dialog opens, to undo the edit if the file refuses it.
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
            // Passed on so that SlotGuard::run sees the failure and the row is not rewritten.
            throw;
        }
        table->updateRow(selectedRow);
        log(official, QStringLiteral("has been updated"));
        // The sign button depends on the coach, so an edit of another official ends without
        // update().
        if (official->type == Person::Coach) {
            updateSignButton();
            emit update();
        }
    });
}

// Removes without asking; deleteOfficial asks first. The order is file, team, table, so a write
// that throws leaves the team's list and the rows as they were. A negative row means there is no
// table row to remove.
void TeamOfficialTab::removeOfficial(TeamMember* official, int row)
{
    const int license = official->licenseNumber;
    // The officials behind it move up a place and take its type: stored so
    // with the delete in one step, so a reload finds no gap, and kept in
    // the team only once the file has it all.
    QMap<TeamMember*, int> types;
    // An official not found in officialPlaces gives -1, and then nobody moves up. Empty places are
    // skipped.
    const int place = team->officialPlaces.indexOf(official);
    for (int i = place + 1; place >= 0 && i < team->officialPlaces.size(); ++i)
        if (TeamMember* other = team->officialPlaces.at(i))
            types.insert(other, other->type);
    try {
        handler->writeTogether([&] {
            for (auto moved = types.cbegin(); moved != types.cend(); ++moved) {
                // The map is ordered by pointer, not by place, so the place is looked up again.
                // That works because the team's list stays unchanged until team->deleteOfficial.
                const int index = team->officialPlaces.indexOf(moved.key());
                // With place 1 removed, the official at index 2 gets 2 - 1 + FirstTeamOfficial,
                // the type of place 1.
                moved.key()->setType(index - 1 + Person::FirstTeamOfficial);
                handler->editTeamOfficial(moved.key(), team, teamCode);
            }
            handler->deleteTeamOfficial(license, team, teamCode);
        });
    } catch (const Exceptions&) {
        // The saved types go back, so the officials in memory do not claim places they have not
        // taken.
        for (auto moved = types.cbegin(); moved != types.cend(); ++moved)
            moved.key()->setType(moved.value());
        throw;
    }
    log(official, QStringLiteral("has been removed from ") + team->name);
    team->deleteOfficial(official);
    if (row >= 0)
        table->deleteRow(row);
    table->updateAll();
    // Moves to the row above: removing row 3 asks for row 2, removing row 0 asks for -1, which is
    // no row.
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
        // The old selected row may now show a different official.
        clearSelection();
        signButton->setEnabled(team->coach != nullptr);
        emit update();
    });
}

void TeamOfficialTab::sign()
{
    // A license of 0 means there is nobody to sign, and no signal goes out.
    if (const int license = signingCoach())
        emit sign(license);
}
