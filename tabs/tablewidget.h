#ifndef TABLEWIDGET_H
#define TABLEWIDGET_H

#include <QTableWidget>

// Base of every table: read-only cells, whole-row single selection and one
// in-place sort that moves rows only through swapRows and compares only
// through lessThan, so a subclass keeps its record list in step by
// overriding those two.
class TableWidget : public QTableWidget
{
public:
    static constexpr int Centred = Qt::AlignHCenter | Qt::AlignVCenter;
    static constexpr int Left = Qt::AlignLeft | Qt::AlignVCenter;

    TableWidget();
    ~TableWidget() override;

    void setText(int row, int column, const QString& text, int alignment);
    void setIcon(int row, int column, const QIcon& icon);
    void setFontSize(const float& pointSize);
    void sortRows(int first, int last);

    virtual void deleteRow(int row);
    virtual void swapRows(int rowA, int rowB);
    virtual bool lessThan(int rowA, int rowB) = 0;

protected:
    QStyleOptionViewItem viewOptions() const override;
    // A new font, the table's own or the program's, fits the columns again.
    void changeEvent(QEvent* event) override;
    // The widths a table was built with stay its columns' smallest; a
    // column grows to what its header and cells need in the table's font,
    // and a table of fixed width grows to show them.
    void fitColumns();

private:
    void fitColumn(int column, const QString& text, const QFont& font);
    // A table of fixed width takes what its columns need.
    void fitWidth();
    int designedWidth(int column);
    QVector<int> designedWidths;
    int designedFixedWidth = -1;

    void mergeRows(int first, int mid, int last);
    void mergeInsert(int mid, int last, int i);
};

#endif // TABLEWIDGET_H
