/*
 * Keeps a table of running penalty timers in step with two lists that its creator supplies. Row r
 * shows timers[r], so adding, removing and sorting change the rows and the timer list together.
 * Sorting also moves the penalties, while removing a timer leaves the penalty list to the caller.
 */
#include "penatlytimertablewidget.h"

#include "penaltytimer.h"

#include <QHeaderView>

PenatlyTimerTableWidget::PenatlyTimerTableWidget(QVector<Penalty*>* penalties, QVector<PenaltyTimer*>* timers)
    : penalties(penalties),
      timers(timers)
{
    setStyleSheet(QStringLiteral("QTableWidget {background-color: #F0F0F0;}QTableWidget::Item {background-color: #FFF;}"));
    setSelectionMode(QAbstractItemView::NoSelection);
    // Equal minimum and maximum fix the width; the two columns take 80 of the 109 pixels and leave
    // room for the permanent scroll bar.
    setMinimumWidth(109);
    setMaximumWidth(109);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A wide system font may cut a time, but never hide it behind "...".
    setTextElideMode(Qt::ElideNone);
    verticalHeader()->setVisible(false);
    setColumnCount(2);
    setHorizontalHeaderLabels({QStringLiteral("Nr"), QStringLiteral("Time")});
    setColumnWidth(0, 30);
    setColumnWidth(1, 50);
    fitColumns();
}

PenatlyTimerTableWidget::~PenatlyTimerTableWidget()
{
    // This still reads the timer list, so the list must outlive the widget.
    clear();
}

void PenatlyTimerTableWidget::addTimer(PenaltyTimer* timer)
{
    if (!timer)
        return;
    // The timer is appended before its row is filled, because updateRow ignores a row that has no
    // timer.
    timers->append(timer);
    const int row = rowCount();
    insertRow(row);
    updateRow(row);
}

void PenatlyTimerTableWidget::updateRow(int row)
{
    if (row < 0 || row >= timers->size())
        return;
    PenaltyTimer* timer = timers->at(row);
    setText(row, 0, QString::number(timer->playerNumber), Centred);
    setText(row, 1, timer->toString(), Centred);
}

void PenatlyTimerTableWidget::setNr(int row, int nr)
{
    if (row < 0 || row >= timers->size())
        return;
    // The number is stored in the timer too, otherwise the next updateRow would bring back the old
    // one.
    timers->at(row)->playerNumber = nr;
    setText(row, 0, QString::number(nr), Centred);
}

void PenatlyTimerTableWidget::removeTimer(int row, bool deleteTimer)
{
    if (row < 0)
        return;
    if (row < rowCount())
        deleteRow(row);
    // Row and timer are checked separately, so a timer without a row can still be removed.
    if (row < timers->size()) {
        if (deleteTimer)
            delete timers->at(row);
        timers->remove(row);
    }
}

void PenatlyTimerTableWidget::clear()
{
    // Going from the last row up keeps the remaining indices valid.
    for (int row = rowCount() - 1; row >= 0; --row)
        removeTimer(row, true);
    // Timers without a row (none in practice) go too.
    qDeleteAll(*timers);
    // qDeleteAll leaves the deleted pointers in the list, so it has to be emptied as well.
    timers->clear();
}

void PenatlyTimerTableWidget::swapRows(int rowA, int rowB)
{
    if (rowA == rowB)
        return;
    if (rowA < timers->size() && rowB < timers->size())
        std::swap((*timers)[rowA], (*timers)[rowB]);
    if (rowA < penalties->size() && rowB < penalties->size())
        std::swap((*penalties)[rowA], (*penalties)[rowB]);
    TableWidget::swapRows(rowA, rowB);
}

bool PenatlyTimerTableWidget::lessThan(int rowA, int rowB)
{
    if (rowA >= timers->size() || rowB >= timers->size())
        return false;
    return timers->at(rowA)->toString() < timers->at(rowB)->toString();
}
