/*
 * Supplies the column setup, licence cells and row swap shared by the tables that list persons.
 * The functions keep no state: each works on the table passed in, and the caller keeps the icon
 * list from photoIcons and hands it back to writeLicense.
 */
#include "personcells.h"

#include "person.h"
#include "tablewidget.h"

#include <QHeaderView>
#include <QPixmap>

QList<QIcon> PersonCells::photoIcons()
{
    return {QIcon(QStringLiteral(":/Images/no-image.png")), QIcon(QStringLiteral(":/Images/has-image.png"))};
}

bool PersonCells::hasPhoto(const Person* person)
{
    return person && person->photo && !person->photo->isNull();
}

void PersonCells::setColumns(TableWidget* table, const QStringList& headers, const QVector<int>& widths,
                             const QVector<int>& leftHeaders)
{
    table->setColumnCount(headers.size());
    table->setHorizontalHeaderLabels(headers);
    table->horizontalHeader()->setMinimumSectionSize(1);
    // Surplus widths are ignored, and columns without a width keep their default.
    for (int c = 0; c < widths.size() && c < headers.size(); ++c)
        table->setColumnWidth(c, widths.at(c));
    // The header items exist only once the labels are set, so this comes after them; each index
    // must name an existing column.
    for (int c : leftHeaders)
        table->horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void PersonCells::writeLicense(TableWidget* table, int row, const Person* person, const QList<QIcon>& icons)
{
    table->setText(row, 1, QString::number(person->licenseNumber), TableWidget::Centred);
    table->setIcon(row, 2, icons.value(hasPhoto(person) ? 1 : 0));
}

void PersonCells::swapCells(TableWidget* table, int rowA, int rowB, const QVector<int>& iconColumns)
{
    // Texts move through the base swap, which leaves icon cells as empty
    // texts; the icons are put back afterwards.
    QVector<QIcon> iconsA;
    QVector<QIcon> iconsB;
    for (int c : iconColumns) {
        const QTableWidgetItem* a = table->item(rowA, c);
        const QTableWidgetItem* b = table->item(rowB, c);
        // A cell that was never filled has no item and counts as an empty icon.
        iconsA << (a ? a->icon() : QIcon());
        iconsB << (b ? b->icon() : QIcon());
    }
    // The qualified call bypasses the virtual swapRows. An override that calls swapCells would
    // otherwise recurse without end.
    table->TableWidget::swapRows(rowA, rowB);
    for (int i = 0; i < iconColumns.size(); ++i) {
        table->setIcon(rowA, iconColumns.at(i), iconsB.at(i));
        table->setIcon(rowB, iconColumns.at(i), iconsA.at(i));
    }
}
