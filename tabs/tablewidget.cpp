#include "tablewidget.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>

#include <cmath>

TableWidget::TableWidget()
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
}

TableWidget::~TableWidget()
{
    while (rowCount() > 0)
        TableWidget::deleteRow(0);
}

void TableWidget::setText(int row, int column, const QString& text, int alignment)
{
    delete takeItem(row, column);
    auto* cell = new QTableWidgetItem(text);
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    cell->setData(Qt::TextAlignmentRole, alignment);
    setItem(row, column, cell);
    fitColumn(column, text, font());
    if (designedFixedWidth > 0)
        fitWidth();
}

void TableWidget::setIcon(int row, int column, const QIcon& icon)
{
    delete takeItem(row, column);
    auto* cell = new QTableWidgetItem(icon, QString());
    cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    setItem(row, column, cell);
}

void TableWidget::setFontSize(const float& pointSize)
{
    QFont own = font();
    own.setPointSizeF(pointSize);
    setFont(own);
    // The row numbers follow: the header keeps a font of its own otherwise.
    verticalHeader()->setFont(own);
    for (int c = 0; c < columnCount(); ++c) {
        QTableWidgetItem* header = horizontalHeaderItem(c);
        if (!header)
            continue;
        const QVariant value = header->data(Qt::FontRole);
        QFont headerFont = value.canConvert<QFont>() ? value.value<QFont>() : QFont();
        headerFont.setPointSizeF(pointSize);
        header->setData(Qt::FontRole, headerFont);
    }
    fitColumns();
}

void TableWidget::changeEvent(QEvent* event)
{
    QTableWidget::changeEvent(event);
    // Only once the designed widths are known (its first cell or fit): a
    // table still being built sets them after its font.
    if (event->type() == QEvent::FontChange && (designedFixedWidth >= 0 || !designedWidths.isEmpty()))
        fitColumns();
}

int TableWidget::designedWidth(int column)
{
    while (designedWidths.size() <= column)
        designedWidths.append(columnWidth(designedWidths.size()));
    return designedWidths.at(column);
}

void TableWidget::fitColumn(int column, const QString& text, const QFont& font)
{
    designedWidth(column);
    // The text keeps the focus frame's margin and a pixel on either side,
    // and the grid line takes one.
    const int margin = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) + (showGrid() ? 1 : 0);
    // Whole pixels above the text's own width: a cell elides a text that
    // needs a fraction more than it has.
    const int needed = static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance(text))) + margin;
    if (needed > columnWidth(column))
        setColumnWidth(column, needed);
}

void TableWidget::fitColumns()
{
    QHeaderView* header = horizontalHeader();
    for (int c = 0; c < columnCount(); ++c) {
        setColumnWidth(c, designedWidth(c));
        // The header's own measure: its font, margins and sort indicator.
        if (horizontalHeaderItem(c) && header->sectionSizeHint(c) > columnWidth(c))
            setColumnWidth(c, header->sectionSizeHint(c));
        for (int r = 0; r < rowCount(); ++r) {
            if (QTableWidgetItem* cell = item(r, c))
                fitColumn(c, cell->text(), font());
        }
    }
    if (designedFixedWidth < 0)
        designedFixedWidth = minimumWidth() == maximumWidth() ? maximumWidth() : 0;
    if (designedFixedWidth > 0)
        fitWidth();
}

void TableWidget::fitWidth()
{
    int total = 2 * frameWidth();
    for (int c = 0; c < columnCount(); ++c) {
        if (!isColumnHidden(c))
            total += columnWidth(c);
    }
    if (verticalHeader()->isVisible())
        total += verticalHeader()->width();
    if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        total += verticalScrollBar()->sizeHint().width();
    setFixedWidth(qMax(designedFixedWidth, total));
}

void TableWidget::deleteRow(int row)
{
    for (int c = 0; c < columnCount(); ++c)
        delete takeItem(row, c);
    removeRow(row);
}

void TableWidget::swapRows(int rowA, int rowB)
{
    for (int c = 0; c < columnCount(); ++c) {
        const QTableWidgetItem* a = item(rowA, c);
        const QTableWidgetItem* b = item(rowB, c);
        if (!a || !b)
            continue;
        const int alignA = a->data(Qt::TextAlignmentRole).toInt();
        const QString textA = a->data(Qt::DisplayRole).toString();
        const int alignB = b->data(Qt::TextAlignmentRole).toInt();
        const QString textB = b->data(Qt::DisplayRole).toString();
        setText(rowA, c, textB, alignB);
        setText(rowB, c, textA, alignA);
    }
}

// Recursive in-place merge sort; the exact sequence of comparisons and swaps
// decides where equal rows end up, so it is kept as it is.
void TableWidget::sortRows(int first, int last)
{
    const int n = last - first;
    if (n <= 1)
        return;
    const int mid = first + (n >> 1);
    sortRows(first, mid);
    sortRows(mid, last);
    mergeRows(first, mid, last);
}

void TableWidget::mergeRows(int first, int mid, int last)
{
    for (int i = first; i < mid; ++i) {
        if (lessThan(mid, i))
            mergeInsert(mid, last, i);
    }
}

void TableWidget::mergeInsert(int mid, int last, int i)
{
    int j = mid + 1;
    while (j != last && lessThan(j, i)) {
        swapRows(j - 1, j);
        ++j;
    }
    swapRows(j - 1, i);
}

QStyleOptionViewItem TableWidget::viewOptions() const
{
    QStyleOptionViewItem options = QTableWidget::viewOptions();
    options.decorationAlignment = Qt::AlignHCenter | Qt::AlignVCenter;
    return options;
}
