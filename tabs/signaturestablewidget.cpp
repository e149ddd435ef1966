/*
 * Draws the signature rows and keeps two maps beside them, from row to signature and from row to
 * type. The maps have to follow each insertion, removal and swap of rows, because later signatures
 * find their row through the type map and sorting compares the stored signatures. Inserting
 * appends a row or refills the one of the same type and then sorts; filling writes cells and
 * leaves the maps alone.
 */
#include "signaturestablewidget.h"

#include "game.h"
#include "gameexception.h"
#include "person.h"
#include "signature.h"
#include "signatureexception.h"

#include <QHeaderView>

SignaturesTableWidget::SignaturesTableWidget(Game* game) : game(game)
{
    if (!game)
        throw GameException(QStringLiteral("The given game doesn't exist!"), 0);
    signedIcon = QIcon(QStringLiteral(":Images/not-syncing.png"));
    functionNames = {{Signature::CoachA, QStringLiteral("Coach")},
                     {Signature::CoachB, QStringLiteral("Coach")},
                     {Signature::OfficialScorer, QStringLiteral("Official Scorer")},
                     {Signature::FirstReferee, QStringLiteral("Referee")},
                     {Signature::SecondReferee, QStringLiteral("Referee")},
                     {Signature::FirstSupervisor, QStringLiteral("Supervisor")},
                     {Signature::SecondSupervisor, QStringLiteral("Supervisor")}};
    setColumnCount(4);
    setHorizontalHeaderLabels({QStringLiteral("Function"), QStringLiteral("License"), QStringLiteral("Name"),
                               QString()});
    // Lets a column be narrower than the style's own minimum, as the mark column at 30 may need.
    horizontalHeader()->setMinimumSectionSize(1);
    setColumnWidth(0, 100);
    setColumnWidth(1, 70);
    setColumnWidth(2, 180);
    setColumnWidth(3, 30);
}

int SignaturesTableWidget::rowOfType(int type) const
{
    if (type <= Signature::FirstReferee)
        return type;
    return game->referees.size() == 2 ? type : type - 1;
}

void SignaturesTableWidget::fillRow(int row, Signature* signature, int type)
{
    // The signature's own type wins over the argument, which counts only for an unsigned slot.
    if (signature)
        type = signature->type;
    setText(row, 0, functionNames.value(type), Centred);
    if (signature && signature->person) {
        setText(row, 1, QString::number(signature->person->licenseNumber), Centred);
        setText(row, 2, signature->person->getShortName(), Centred);
        setIcon(row, 3, signedIcon);
    } else {
        // Without a signature, or with one that has no person, the row names the person the game
        // expects to sign.
        setText(row, 1, game->getSignerLicense(type), Centred);
        setText(row, 2, game->getSignerName(type), Centred);
        setText(row, 3, QString(), Centred);
    }
}

void SignaturesTableWidget::insertTypeRow(Signature* signature, int type)
{
    // A signature refills only the row of its own type: a second referee's
    // with one referee on the sheet has none and gets its own.
    const int existing = signature ? rowTypes.key(signature->type, -1) : -1;
    if (existing >= 0 && existing < rowCount()) {
        fillRow(existing, signature, type);
    } else {
        const int row = rowCount();
        rowSignatures.insert(row, signature);
        // The type is stored for unsigned rows too, so that a later signature can find its row.
        rowTypes.insert(row, signature ? signature->type : type);
        insertRow(row);
        fillRow(row, signature, type);
    }
    sortRows(0, rowCount());
}

void SignaturesTableWidget::removeTypeRow(int row)
{
    // The rows below move up, and their entries with them.
    QMap<int, Signature*> signatures;
    QMap<int, int> types;
    for (auto it = rowTypes.constBegin(); it != rowTypes.constEnd(); ++it) {
        if (it.key() == row)
            continue;
        // When row 4 of 0 to 5 is removed, entries 0 to 3 stay and entry 5 becomes 4.
        const int moved = it.key() > row ? it.key() - 1 : it.key();
        types.insert(moved, it.value());
        signatures.insert(moved, rowSignatures.value(it.key(), nullptr));
    }
    // Both maps are replaced together, as they must agree on the row numbers.
    rowSignatures = signatures;
    rowTypes = types;
    TableWidget::deleteRow(row);
}

void SignaturesTableWidget::setSignature(Signature* signature)
{
    if (!signature)
        throw SignatureException(QStringLiteral("The signature doesn't exist!"), 0);
    insertTypeRow(signature, signature->type);
}

void SignaturesTableWidget::swapRows(int rowA, int rowB)
{
    Signature* a = rowSignatures.value(rowA, nullptr);
    Signature* b = rowSignatures.value(rowB, nullptr);
    rowSignatures.insert(rowA, b);
    rowSignatures.insert(rowB, a);
    // Kept aside because the next insert overwrites the entry of rowA.
    const int typeA = rowTypes.value(rowA, -1);
    rowTypes.insert(rowA, rowTypes.value(rowB, -1));
    rowTypes.insert(rowB, typeA);
    // The base moves texts only; the signed mark goes with its row.
    const bool markA = hasMark(rowA);
    const bool markB = hasMark(rowB);
    // Both marks have to be read before this call changes the cells.
    TableWidget::swapRows(rowA, rowB);
    if (markB)
        setIcon(rowA, 3, signedIcon);
    if (markA)
        setIcon(rowB, 3, signedIcon);
}

bool SignaturesTableWidget::hasMark(int row) const
{
    const QTableWidgetItem* cell = item(row, 3);
    // A cell that was never set has no item, which counts as unmarked.
    return cell && !cell->icon().isNull();
}

bool SignaturesTableWidget::lessThan(int rowA, int rowB)
{
    const Signature* a = rowSignatures.value(rowA, nullptr);
    const Signature* b = rowSignatures.value(rowB, nullptr);
    // Only two signed rows have an order: types 3 and 5 give true, 5 and 3 false. If either row is
    // unsigned the answer is false both ways, so they count as equal.
    return a && b && a->type < b->type;
}
