/*
 * Decides for tabs that list persons when the edit, delete, passport and sign buttons are enabled,
 * and tracks the selected row. Derived tabs supply the rows through personCount and personAt. With
 * a team, the rules depend on the game's start and the signature; without one, on the tab's
 * editable state.
 */
#include "persontab.h"

#include "game.h"
#include "logger.h"
#include "person.h"
#include "team.h"
#include "teammember.h"

#include <QPushButton>

PersonTab::PersonTab(Game* game, Team* team) : Tab(team, game->handler, true, team != nullptr)
{
    this->game = game;
    roleNames = &game->roleNames;
}

void PersonTab::setEditable(bool editable)
{
    Tab::setEditable(editable);
    // The base call comes first, so the signature rule has the last word on the sign button.
    if (signButton)
        updateSignButton();
}

void PersonTab::updateSignButton()
{
    if (signButton && team)
        signButton->setEnabled(team->coach && !game->isSigned(teamCode));
}

void PersonTab::selectRow(int row, int)
{
    const bool valid = row >= 0 && row < personCount();
    const bool changeable = valid && (team ? !game->started && !game->isSigned(teamCode) : editable);
    editButton->setEnabled(changeable);
    deleteButton->setEnabled(changeable);
    // An invalid row turns the buttons off but leaves selectedRow as it was; clearSelection is
    // what resets it.
    if (valid)
        selectedRow = row;
    passportButton->setEnabled(valid);
}

Person* PersonTab::getSelected()
{
    return selectedRow >= 0 && selectedRow < personCount() ? personAt(selectedRow) : nullptr;
}

void PersonTab::clearSelection()
{
    selectedRow = -1;
    editButton->setEnabled(false);
    deleteButton->setEnabled(false);
    passportButton->setEnabled(false);
}

// Needs a team. The captain is checked only here, so the sign button can be enabled while the
// captain is still missing.
int PersonTab::signingCoach()
{
    if (!team->coach) {
        signButton->setEnabled(false);
        return 0;
    }
    if (!team->captain) {
        errorBox.exec(QStringLiteral("You can't sign yet! Your team doesn't have a captain."));
        return 0;
    }
    return team->coach->licenseNumber;
}

bool PersonTab::takeRow(int row)
{
    if (row < 0 || row >= personCount())
        return false;
    selectedRow = row;
    return true;
}

void PersonTab::logPerson(const Person* person, const QString& text, const QString& code)
{
    Logger::instance()->log(person->getShortName() + QStringLiteral(" (") + QString::number(person->licenseNumber)
                                + QStringLiteral(") ") + text,
                            code);
}
