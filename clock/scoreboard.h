#ifndef SCOREBOARD_H
#define SCOREBOARD_H

#include <QFont>
#include <QMainWindow>
#include <QString>
#include <QVector>

class PenaltyTimer;
class QLabel;
namespace Ui {
class Scoreboard;
}

// The public display: names, logos, score, period, clock and the two
// penalties of each side with the least time left. It shows what the
// control panel pushes and copies the penalty clocks on each tick.
class Scoreboard : public QMainWindow
{
    Q_OBJECT

public:
    Scoreboard(QVector<PenaltyTimer*>* runningA, QVector<PenaltyTimer*>* runningB, QWidget* parent = nullptr);
    ~Scoreboard() override;

    void setTeamName(const QString& name, bool teamB);
    void setScore(const QString& score, bool teamB);
    void setPeriod(const int& period);
    void setMainTimer(const QString& time);
    void setLogo(const QString& path, bool teamB);

signals:
    void closing();

public slots:
    void updatePenaltyTimers();

private slots:
    void closeEvent(QCloseEvent* event) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitTeamNames();
    void updateTeamPenalties(QLabel* time1, QLabel* nr1, QLabel* time2, QLabel* nr2,
                             const QVector<PenaltyTimer*>* list);

    Ui::Scoreboard* ui;
    // The whole names, and their font as the form has it.
    QString nameA = QStringLiteral("Home Team");
    QString nameB = QStringLiteral("Visiting Team");
    QFont nameFont;
    QVector<PenaltyTimer*>* runningA;
    QVector<PenaltyTimer*>* runningB;
};

#endif // SCOREBOARD_H
