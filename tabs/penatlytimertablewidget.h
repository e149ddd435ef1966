#ifndef PENATLYTIMERTABLEWIDGET_H
#define PENATLYTIMERTABLEWIDGET_H

#include "tablewidget.h"

#include <QVector>

class Penalty;
class PenaltyTimer;

// One page of a team's penalty timers: shirt number and time left. It owns
// the timers of its list; the penalty list is its tab's and is only touched
// to keep it in the order of the rows when the table sorts.
class PenatlyTimerTableWidget : public TableWidget
{
public:
    PenatlyTimerTableWidget(QVector<Penalty*>* penalties, QVector<PenaltyTimer*>* timers);
    ~PenatlyTimerTableWidget() override;

    void addTimer(PenaltyTimer* timer);
    void updateRow(int row);
    void setNr(int row, int nr);
    // Without deleteTimer the caller keeps the timer (it moves to the other page).
    void removeTimer(int row, bool deleteTimer);
    void clear();

    void swapRows(int rowA, int rowB) override;
    bool lessThan(int rowA, int rowB) override;

private:
    QVector<Penalty*>* penalties;
    QVector<PenaltyTimer*>* timers;
};

#endif // PENATLYTIMERTABLEWIDGET_H
