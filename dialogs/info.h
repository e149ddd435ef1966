#ifndef INFO_H
#define INFO_H

#include "errorbox.h"

#include <QDialog>
#include <QMap>
#include <QVector>

class Player;
class QComboBox;
class Preferences;
class Settings;
class Team;

// Base of the dialogs that enter or edit one record of one team. Holds the
// error box, the game's settings, the team and its shirt numbers, and the one
// conversion between a game time and the period, minute and second combos:
// every time dialog shows and reads times through it, so a time shown is
// read back unchanged, the end of the game included.
class Info : public QDialog
{
    Q_OBJECT

public:
    // Combo positions of a game time, counted from 1 (period 1, minute 0,
    // second 0 are position 1). period 0: the time has no entry.
    struct TimePositions {
        int period = 0;
        int minute = 0;
        int second = 0;
    };

    Info(Team* team, QWidget* parent, Preferences* preferences, Settings* settings);
    ~Info() override;

    // Game time at which a period (1 = first) begins.
    float lengthFromIndex(int period) const;
    // Time inside the period from 1-based minute and second positions;
    // counting down, the combos show the time left.
    float timeFromCombos(int minutePosition, int secondPosition, int period) const;
    TimePositions positionsOfTime(float time) const;

    static void setGroupEnabled(bool enabled, QWidget* period, QWidget* minute, QWidget* second);
    // 1-based rank of a shirt number among the map's numbers, 0 when absent.
    static int indexOfNr(int nr, const QMap<int, int>* numbers);
    int indexOfNr(int nr) const;
    // Keeps the placeholder at entry 0 and appends the numbers ascending.
    static void fillNrCombo(QComboBox* combo, const QMap<int, int>* numbers);
    void fillNrCombo(QComboBox* combo);
    // False when the minute and second chosen lie past the chosen period's
    // length (the overtime's in the overtime), where the time would land in
    // another period. A row with a combo unchosen passes: the time check
    // refuses it. For the stop time's combos too, which no Info holds.
    static bool isInPeriod(const Settings* settings, const QComboBox* period, const QComboBox* minute,
                           const QComboBox* second, int placeholder);
    static const QString outsidePeriod;

    ErrorBox errorBox;
    Settings* settings = nullptr;
    Team* team = nullptr;
    Preferences* preferences = nullptr;
    QMap<int, int>* numberMap = nullptr;
    int gameLength = 0;

protected:
    // The time combo set-up: gameLength, the period entries (the overtime
    // as one more) and the minutes after what the form holds.
    void setUpTimeCombos(const QVector<QComboBox*>& periods, const QVector<QComboBox*>& minutes);
    // Shows a game time; placeholder is 1 when entry 0 of each combo is "-".
    // A negative time shows the placeholders (or no entry without them).
    void showTime(float time, QComboBox* period, QComboBox* minute, QComboBox* second, int placeholder) const;
    // The 1-based positions chosen in the combos; period 0 when any is unchosen.
    static TimePositions comboPositions(const QComboBox* period, const QComboBox* minute, const QComboBox* second,
                                        int placeholder);
    // The game time of the combos, -1 when a combo has no time chosen.
    float comboTime(const QComboBox* period, const QComboBox* minute, const QComboBox* second,
                    int placeholder) const;
    bool isGameTime(float time) const { return time >= 0 && time <= gameLength; }
    bool isInPeriod(const QComboBox* period, const QComboBox* minute, const QComboBox* second,
                    int placeholder) const;
    bool countsDown() const;
    // The player of number-combo entry k (k >= 1), null for "-" or no player.
    Player* playerOfEntry(int entry, const QMap<int, int>* numbers) const;
    Player* playerOfEntry(int entry) const { return playerOfEntry(entry, numberMap); }
    // The font of source at size + 1 points on every target, then the
    // layout is laid out again.
    void setLabelSize(const QWidget* source, const QVector<QWidget*>& targets, float size);
};

#endif // INFO_H
