/*
 * Shows who has signed or is to sign the sheet and takes new signatures through the dialog. A row
 * number and a signature type are not the same: with fewer than two referees the second referee's
 * row is missing and the supervisors move up by one, so typeOfRow() and rowOfType() translate. The
 * tab remembers the numbers of referees and supervisors its rows were made for; the add and remove
 * slots change single rows, and update() builds everything anew when the remembered layout no
 * longer fits the game.
 */
#include "signaturestab.h"

#include "game.h"
#include "gameexception.h"
#include "logger.h"
#include "person.h"
#include "signature.h"
#include "signatureinfo.h"
#include "signaturestablewidget.h"
#include "slotguard.h"

#include <QPushButton>

SignaturesTab::SignaturesTab(Game* game) : Tab(nullptr, nullptr, false, false)
{
    if (!game)
        throw GameException(QStringLiteral("The given game doesn't exist!"), 0);
    table = new SignaturesTableWidget(game);
    this->game = game;
    placeTable(table);
    // The overload without argument is needed: the bool of clicked() would otherwise be taken as a
    // licence number.
    connect(addButton, &QPushButton::clicked, this, qOverload<>(&SignaturesTab::addSignature));
    // The add button serves as the sign button here, since the base was told to make none; edit
    // and delete stay hidden.
    addButton->setIcon(QIcon(QStringLiteral(":/Images/sign.png")));
    addButton->setToolTip(QStringLiteral("Sign Tavlon"));
    editButton->setEnabled(false);
    editButton->hide();
    deleteButton->setEnabled(false);
    deleteButton->hide();
    buildRows();
    signatureInfo = new SignatureInfo(game, false, nullptr);
}

SignaturesTab::~SignaturesTab()
{
    delete signatureInfo;
    delete table;
}

bool SignaturesTab::twoReferees() const
{
    // Exactly two counts; any other number uses the layout without a second referee's row.
    return game->referees.size() == 2;
}

int SignaturesTab::supervisorCount() const
{
    return game->supervisors.size();
}

// With two referees row and type are equal. With one, row 4 stands for type 5, the first
// supervisor, because type 4 has no row.
int SignaturesTab::typeOfRow(int row) const
{
    if (row <= Signature::FirstReferee)
        return row;
    return twoReferees() ? row : row + 1;
}

// The reverse for a supervisor: type 5 is in row 5 with two referees and in row 4 with one.
int SignaturesTab::rowOfType(int type) const
{
    if (type <= Signature::FirstReferee)
        return type;
    return twoReferees() ? type : type - 1;
}

void SignaturesTab::buildRows()
{
    // From the last row on, so each row takes its own signature entry along.
    while (table->rowCount() > 0)
        table->removeTypeRow(table->rowCount() - 1);
    // An old row number could name another slot in the new layout, so the selection is dropped.
    selectedRow = -1;
    // New rows go to the end, so inserting in rising type order is what makes row and type agree.
    for (int type = Signature::CoachA; type <= Signature::FirstReferee; ++type)
        table->insertTypeRow(nullptr, type);
    rowsForTwoReferees = twoReferees();
    if (rowsForTwoReferees)
        table->insertTypeRow(nullptr, Signature::SecondReferee);
    supervisorRows = qMin(supervisorCount(), 2);
    if (supervisorRows >= 1)
        table->insertTypeRow(nullptr, Signature::FirstSupervisor);
    if (supervisorRows == 2)
        table->insertTypeRow(nullptr, Signature::SecondSupervisor);
    fillRows();
    // Stored signatures come last: one whose type already has a row refills it, and one without a
    // row gets its own.
    for (Signature* signature : game->signatures)
        if (signature)
            table->setSignature(signature);
    selectRow(selectedRow, 0);
}

void SignaturesTab::fillRows()
{
    for (int type = Signature::CoachA; type <= Signature::FirstReferee; ++type)
        table->fillRow(type, game->getSignature(type), type);
    if (twoReferees())
        table->fillRow(Signature::SecondReferee, game->getSignature(Signature::SecondReferee),
                       Signature::SecondReferee);
    // The supervisor rows stand one higher when the second referee's row is missing.
    const int d = twoReferees() ? 0 : 1;
    if (supervisorCount() >= 1)
        table->fillRow(Signature::FirstSupervisor - d, game->getSignature(Signature::FirstSupervisor),
                       Signature::FirstSupervisor);
    if (supervisorCount() == 2)
        table->fillRow(Signature::SecondSupervisor - d, game->getSignature(Signature::SecondSupervisor),
                       Signature::SecondSupervisor);
}

void SignaturesTab::update()
{
    // A referee list reloaded from the federation changes the numbers
    // without a single addition or deletion: the rows are built anew.
    if (rowsForTwoReferees != twoReferees() || supervisorRows != qMin(supervisorCount(), 2)) {
        buildRows();
        return;
    }
    // The slot may have been signed or lost its signer since, so the sign button is tested again.
    selectRow(selectedRow, 0);
    fillRows();
}

void SignaturesTab::addReferee()
{
    if (twoReferees() && !rowsForTwoReferees) {
        table->insertTypeRow(nullptr, Signature::SecondReferee);
        // The remembered layout has to change along with the row, or update() would find a
        // mismatch and build all rows anew.
        rowsForTwoReferees = true;
    }
    update();
}

void SignaturesTab::addSupervisor()
{
    // Going from no supervisor straight to two matches neither step; update() then sees the
    // difference and rebuilds.
    if (supervisorCount() == 1 && supervisorRows == 0) {
        table->insertTypeRow(nullptr, Signature::FirstSupervisor);
        supervisorRows = 1;
    }
    if (supervisorCount() == 2 && supervisorRows == 1) {
        table->insertTypeRow(nullptr, Signature::SecondSupervisor);
        supervisorRows = 2;
    }
    update();
}

void SignaturesTab::removeReferee()
{
    if (game->referees.size() == 1 && rowsForTwoReferees) {
        // The rows are still laid out for two referees here, so the type can be used as the row
        // number.
        table->removeTypeRow(Signature::SecondReferee);
        rowsForTwoReferees = false;
        // A second referee who has signed keeps a row of his own.
        if (Signature* signature = game->getSignature(Signature::SecondReferee))
            table->setSignature(signature);
    }
    update();
}

void SignaturesTab::removeSupervisor()
{
    const int d = twoReferees() ? 0 : 1;
    if (supervisorCount() == 0 && supervisorRows >= 1) {
        table->removeTypeRow(Signature::FirstSupervisor - d);
        // With two rows and no supervisor left, one row goes here and the remaining mismatch makes
        // update() rebuild.
        supervisorRows -= 1;
    }
    if (supervisorCount() == 1 && supervisorRows == 2) {
        table->removeTypeRow(Signature::SecondSupervisor - d);
        supervisorRows = 1;
    }
    update();
}

void SignaturesTab::selectRow(int row, int)
{
    if (row < 0 || !editable || row >= table->rowCount()) {
        addButton->setEnabled(false);
        return;
    }
    const int type = typeOfRow(row);
    // A slot can be signed once, and only when the game knows a licence for it.
    if (game->isSigned(type) || game->getSignerLicense(type).isEmpty()) {
        addButton->setEnabled(false);
        return;
    }
    // Only a row that can be signed becomes the selection. A click on a signed row turns the
    // button off but keeps the earlier selection for the next update().
    selectedRow = row;
    addButton->setEnabled(true);
}

void SignaturesTab::setEditable(bool editable)
{
    // Set before selectRow(), which reads it. The base version is not called, so edit and delete
    // stay disabled.
    this->editable = editable;
    selectRow(selectedRow, 0);
}

void SignaturesTab::setFontSize(const float& size)
{
    table->setFontSize(size);
    if (signatureInfo)
        signatureInfo->setFontSize(size);
    Tab::setFontSize(size);
}

void SignaturesTab::addSignature()
{
    SlotGuard::run(&errorBox, [&] {
        const int row = selectedRow;
        if (row < 0 || row >= table->rowCount())
            return;
        bool ok = false;
        // The licence comes as text; an empty or non-numeric one fails the conversion and ends
        // with the button disabled.
        const int license = game->getSignerLicense(typeOfRow(row)).toInt(&ok, 10);
        if (!ok) {
            selectRow(-1, 0);
            return;
        }
        signatureInfo->newSignature(license);
        signWithDialog();
    });
}

void SignaturesTab::addSignature(int license)
{
    SlotGuard::run(&errorBox, [&] {
        // Signs by licence without a selected row; newSignature() has to prepare the dialog before
        // signWithDialog() opens it.
        signatureInfo->newSignature(license);
        signWithDialog();
    });
}

void SignaturesTab::signWithDialog()
{
    if (signatureInfo->exec() == 0 || !signatureInfo->result)
        return;
    Signature* signature = signatureInfo->result;
    // The row follows from the type in the result, not from the selection; a type beyond the last
    // row gets a row through setSignature().
    const int row = rowOfType(signature->type);
    if (row < table->rowCount())
        table->fillRow(row, signature, signature->type);
    else
        table->setSignature(signature);
    const Person* person = signature->person;
    Logger::instance()->log((person ? person->lastName + QStringLiteral(" ") + person->firstName : QString())
                                + QStringLiteral(" has signed the sheet!"),
                            QStringLiteral("Sign"));
    // The selected slot may just have been signed, so the button is tested once more.
    selectRow(selectedRow, 0);
    emit sheetSigned();
}
