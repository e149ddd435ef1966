#ifndef PENALTYTIMERTAB_H
#define PENALTYTIMERTAB_H

#include <QTabWidget>
#include <QVector>

class GameHandler;
class Penalty;
class PenaltyTimer;
class PenatlyTimerTableWidget;
class QGridLayout;
class Settings;
class Timer;

// The penalty clocks of one team: which penalties run now and which wait
// (running limit, one blocking penalty per shirt number, a strict queue),
// their count-down with the game clock, and the stored start and end of each.
// The penalties belong to the team; the tab only holds them, except for the
// local-only ones (noSync), which nobody else owns: the tab destroys those
// when they leave it. A copy handed to deleteTimer is destroyed there too.
class PenaltyTimerTab : public QTabWidget
{
    Q_OBJECT

public:
    PenaltyTimerTab(int team, QWidget* parent);
    ~PenaltyTimerTab() override;

    void startAll();
    void stopAll();
    // With a time every held penalty ends then, except one whose own time is
    // still ahead, which waits for it; below 0 they are only let go.
    void reset(float time);
    // Ends the first running minor that a power-play goal at that time may end.
    void releaseTimer(float time);
    // Adds the seconds to every stopped running timer: time they ran after
    // the game clock had already stood still.
    void giveBack(float seconds);
    void setFontSize(const float& size);

    // Clock reading plus the start of the period, in seconds.
    float gameTime() const;

    QVector<QGridLayout*> pageLayouts;
    QVector<PenatlyTimerTableWidget*> pageTables;
    // Penalties of the Run rows first, in row order, then those of the Wait rows.
    QVector<Penalty*> penalties;
    QVector<Penalty*> queue;
    QVector<PenaltyTimer*> running;
    QVector<PenaltyTimer*> waiting;
    QVector<int> servingNumbers;
    // Wait rows of penalties given a start of their own that the clock has
    // not reached yet: none starts before it, and then as if typed in then.
    QVector<PenaltyTimer*> awaitingStart;
    QVector<int> exemptTypes;
    int runningLimit = 2;
    int runningCount = 0;
    bool clockRunning = false;
    Timer* clock = nullptr;
    int periodStart = 0;
    bool team = false;
    GameHandler* gameHandler = nullptr;
    Settings* settings = nullptr;

signals:
    void updatePenalty(Penalty* penalty);

public slots:
    void createTimer(Penalty* penalty);
    void updateTimer(Penalty* penalty);
    void startStop();
    void updateTimers();
    void deleteTimer(Penalty* penalty);

private:
    bool canStart(PenaltyTimer* timer, Penalty* penalty);
    // entry: where the penalty stands in penalties right now.
    void startTimer(PenaltyTimer* timer, Penalty* penalty, int entry);
    void checkWaitingQueue();
    void finishTimer(int row, float endTime, bool released);
    void removeTimer(Penalty* penalty);
    void removeTimer(int i, Penalty* penalty);
    void removePlayerNumber(int nr);
    void addPage(const QString& title, QVector<PenaltyTimer*>* timers);
    bool isExempt(int type) const;
    static bool startsLater(const Penalty* penalty, float t);
    bool pastInlineThreshold(float t) const;
    // A failed write never stops a timer: the error has logged itself and
    // the next change of that penalty writes it again.
    void store(Penalty* penalty);
    static int numberOf(const Penalty* penalty);
    PenatlyTimerTableWidget* runTable() const { return pageTables.at(0); }
    PenatlyTimerTableWidget* waitTable() const { return pageTables.at(1); }
};

#endif // PENALTYTIMERTAB_H
