/*
 * Runs the add, edit, delete and reload buttons of the referee crew and keeps the game object, the
 * game file behind the handler and the table in step. Each slot does its work inside
 * SlotGuard::run with the tab's error box. Add and edit let the shared dialog change the person
 * first, then write the file, and undo the change in memory when the write throws; delete writes
 * the file before it touches the game. The table and the log follow after a successful write, and
 * signals then tell listeners that the signing persons may have changed.
 */
#include "refereetab.h"

#include "exceptions.h"
#include "game.h"
#include "gamehandler.h"
#include "officialinfo.h"
#include "referee.h"
#include "refereetablewidget.h"
#include "refreshreferees.h"
#include "slotguard.h"

#include <QPushButton>

namespace {
// Only these two types raise a signal when a person is added, edited or deleted; 15 and 16, which
// the dialog is also given, change without one.
const int supervisorType = 14;
const int refereeType = 17;
const QString code = QStringLiteral("Game");
}

RefereeTab::RefereeTab(Game* game) : PersonTab(game, nullptr)
{
    table = new RefereeTableWidget(roleNames);
    placeTable(table);
    connect(addButton, &QPushButton::clicked, this, &RefereeTab::addReferee);
    connect(editButton, &QPushButton::clicked, this, &RefereeTab::editReferee);
    connect(deleteButton, &QPushButton::clicked, this, &RefereeTab::deleteReferee);
    connect(refreshButton, &QPushButton::clicked, this, &RefereeTab::refresh);
    // One dialog serves adding and editing; newOfficial() or editOfficial() has to prepare it
    // before exec().
    officialInfo = new OfficialInfo(game, {17, 15, 16, 14}, nullptr, nullptr);
    officialInfo->setWindowTitle(QStringLiteral("Referee"));
}

RefereeTab::~RefereeTab()
{
    delete officialInfo;
    delete table;
}

void RefereeTab::setFontSize(const float& size)
{
    table->setFontSize(size);
    if (officialInfo)
        officialInfo->setFontSize(size);
    Tab::setFontSize(size);
}

int RefereeTab::personCount() const
{
    return table->records.size();
}

Person* RefereeTab::personAt(int row) const
{
    // A row without a record, such as -1 for no selection, gives null.
    return table->records.value(row, nullptr);
}

void RefereeTab::deleteRow(int row)
{
    // takeRow() decides whether the row can be used; deleteReferee() then goes by the selection,
    // not by this argument.
    if (!takeRow(row))
        return;
    deleteReferee();
}

bool RefereeTab::confirmDelete(Person* person)
{
    return confirm(QStringLiteral("Are you sure, you want to delete the referee below?\n  -Type: ")
                   + roleNames->value(person->type) + QStringLiteral("\n  -License: ")
                   + QString::number(person->licenseNumber) + QStringLiteral("\n  -Name: ") + person->getFullName());
}

void RefereeTab::addReferee()
{
    SlotGuard::run(&errorBox, [&] {
        officialInfo->newOfficial();
        if (officialInfo->exec() == 0 || !officialInfo->person)
            return;
        // The dialog filed the person in the game; it stays there only when
        // the game file took it too.
        Person* person = officialInfo->person;
        // The dialog lets go of the person here: from now on the game, or the roll-back below,
        // decides about it.
        officialInfo->person = nullptr;
        // Number and type are copied before the write, so the roll-back needs nothing from the
        // person once it has left the game.
        const int license = person->licenseNumber;
        const int type = person->type;
        try {
            handler->addReferee(game, person, officialInfo->clubNr);
        } catch (const Exceptions&) {
            // The game loses the person first, so that updateReferees() below is given a crew
            // without it.
            game->removeReferee(license);
            try {
                handler->deletePerson(license, type);
                handler->updateReferees(game, true);
            } catch (const Exceptions&) {
                // The file refuses every write: nothing of the person was kept.
            }
            // The first error is passed on, not one from the roll-back, and the table row, log
            // entry and signal are skipped.
            throw;
        }
        table->addRow(person);
        logPerson(person, QStringLiteral("has been added to the game"), code);
        if (type == refereeType)
            emit refAdded();
        else if (type == supervisorType)
            emit supAdded();
    });
}

void RefereeTab::editReferee()
{
    SlotGuard::run(&errorBox, [&] {
        Person* person = getSelected();
        if (!person)
            return;
        // The dialog edits the person itself, so both names are kept to be put back when the file
        // refuses the change.
        const QString lastName = person->lastName;
        const QString firstName = person->firstName;
        officialInfo->editOfficial(person);
        if (officialInfo->exec() == 0)
            return;
        try {
            handler->editReferee(game, person);
        } catch (const Exceptions&) {
            person->lastName = lastName;
            person->firstName = firstName;
            throw;
        }
        table->updateRow(selectedRow);
        logPerson(person, QStringLiteral("has been updated"), code);
        // An unsigned signature row shows the signer's name, so a changed name has to reach it.
        if (person->type == refereeType || person->type == supervisorType)
            emit update();
    });
}

void RefereeTab::deleteReferee()
{
    SlotGuard::run(&errorBox, [&] {
        Person* person = getSelected();
        if (!person || !confirmDelete(person))
            return;
        const int type = person->type;
        const int license = person->licenseNumber;
        // The file first, its row and its calendar slot in one step: a
        // refusing file keeps the person in the game and the table too.
        handler->writeTogether([&] {
            handler->deletePerson(license, type);
            // The person is still in the game at this point, unlike in the roll-back of
            // addReferee(), and is therefore passed along.
            handler->updateReferees(game, true, person);
        });
        // Logged while the game still holds the person; afterwards only the copied type and number
        // are used.
        logPerson(person, QStringLiteral("has been removed from the game"), code);
        game->removeReferee(license);
        table->deleteRow(selectedRow);
        // The selection moves to the row above: after deleting row 3 it is row 2, after deleting
        // row 0 it is -1, which means none.
        selectedRow -= 1;
        selectRow(selectedRow, 0);
        if (type == refereeType)
            emit refDeleted();
        else if (type == supervisorType)
            emit supDeleted();
    });
}

void RefereeTab::refresh()
{
    SlotGuard::run(&errorBox, [&] {
        RefreshReferees dialog(QStringLiteral("Are you sure you want to refresh the list of referees?"), game,
                               handler);
        dialog.exec();
        // Whatever the outcome: a failed reload may have replaced the crew.
        table->clear();
        for (Referee* referee : game->allReferees)
            table->addRow(referee);
        // The old row number may now stand for somebody else, so no selection is carried over.
        clearSelection();
        // The signature rows follow the new numbers of referees and supervisors.
        emit update();
    });
}
