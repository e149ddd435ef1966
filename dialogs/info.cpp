/*
 * Converts game times in seconds to combo entries and back, and links the entries of the number
 * combos to the team's players. A subclass calls setUpTimeCombos first: until then gameLength is 0
 * and positionsOfTime finds no entry for a later time. showTime then goes through positionsOfTime,
 * while comboTime goes through comboPositions, lengthFromIndex and timeFromCombos. Both directions
 * work with positions counted from 1, and the placeholder argument alone accounts for a "-" entry.
 */
#include "info.h"

#include "preferences.h"
#include "settings.h"
#include "team.h"

#include <QComboBox>
#include <QLayout>
#include <cmath>

// numberMap points into the team and is no copy, so the team has to outlive the dialog, and a
// changed number shows up at the next fillNrCombo. Without a team it is null, which the number
// methods accept.
Info::Info(Team* team, QWidget* parent, Preferences* preferences, Settings* settings)
    : QDialog(parent, Qt::WindowFlags()),
      settings(settings),
      team(team),
      preferences(preferences),
      numberMap(team ? &team->numbers : nullptr)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

Info::~Info() = default;

float Info::lengthFromIndex(int period) const
{
    // With periods of 1200 seconds, period 3 begins at 2400.
    return (period - 1) * settings->periodLength;
}

float Info::timeFromCombos(int minutePosition, int secondPosition, int period) const
{
    // Positions 6 and 31 mean 5:30, so c is 330. Counting down in a period of 1200 seconds, that
    // is 870 seconds into the period.
    const int c = (minutePosition - 1) * 60 + (secondPosition - 1);
    if (!countsDown())
        return c;
    if (period <= settings->periods)
        return settings->periodLength - c;
    return settings->overtimeLength - c;
}

// The inverse of lengthFromIndex + timeFromCombos for whole seconds. The end
// of the game is shown as the end of its last period (the overtime when
// there is one), so a record at that instant reads back as itself; a time at
// the end of an inner period is the start of the next one. No length is
// divided by, so a zero period or overtime length shows 0:00.
Info::TimePositions Info::positionsOfTime(float time) const
{
    TimePositions positions;
    // Written as a negation so that NaN is turned away together with negative times.
    if (!(time >= 0) || settings->periods < 1)
        return positions;
    const int w = static_cast<int>(std::trunc(time));
    const int n = settings->periods;
    const int L = static_cast<int>(std::trunc(settings->periodLength));
    const int regularEnd = n * L;
    if (w > gameLength)
        return positions;
    int period;
    int offset;
    int length;
    // With three periods of 1200 seconds, 3600 is the start of the overtime if there is one.
    // Without overtime the next branch shows it as period 3 with offset 1200, which is 20:00 and
    // not the start of a fourth period.
    if (settings->overtime && w >= regularEnd) {
        period = n + 1;
        offset = w - regularEnd;
        length = static_cast<int>(std::trunc(settings->overtimeLength));
    } else if (w >= regularEnd || L < 1) {
        period = n;
        offset = w - (n - 1) * L;
        length = L;
    } else {
        // At 1200 with periods of 1200 seconds this gives period 2 and offset 0.
        period = w / L + 1;
        offset = w - (period - 1) * L;
        length = L;
    }
    const int shown = countsDown() ? length - offset : offset;
    if (shown < 0)
        return positions;
    positions.period = period;
    positions.minute = shown / 60 + 1;
    positions.second = shown % 60 + 1;
    return positions;
}

void Info::setGroupEnabled(bool enabled, QWidget* period, QWidget* minute, QWidget* second)
{
    period->setEnabled(enabled);
    minute->setEnabled(enabled);
    second->setEnabled(enabled);
}

int Info::indexOfNr(int nr, const QMap<int, int>* numbers)
{
    if (!numbers)
        return 0;
    // Counting starts at 1 because entry 0 of a number combo is its placeholder, so the rank is
    // also the combo entry. It relies on fillNrCombo walking the map in the same order.
    int k = 1;
    for (auto it = numbers->constBegin(); it != numbers->constEnd(); ++it, ++k) {
        if (it.key() == nr)
            return k;
    }
    return 0;
}

int Info::indexOfNr(int nr) const
{
    return indexOfNr(nr, numberMap);
}

void Info::fillNrCombo(QComboBox* combo, const QMap<int, int>* numbers)
{
    while (combo->count() > 1)
        combo->removeItem(combo->count() - 1);
    if (!numbers)
        return;
    for (auto it = numbers->constBegin(); it != numbers->constEnd(); ++it)
        combo->addItem(QString::number(it.key()));
}

void Info::fillNrCombo(QComboBox* combo)
{
    fillNrCombo(combo, numberMap);
}

// Entries are appended and none are removed, so a second call on the same combos would double
// them.
void Info::setUpTimeCombos(const QVector<QComboBox*>& periods, const QVector<QComboBox*>& minutes)
{
    const int n = settings->periods;
    const int L = static_cast<int>(std::trunc(settings->periodLength));
    const int O = static_cast<int>(std::trunc(settings->overtimeLength));
    gameLength = n * L + (settings->overtime ? O : 0);
    const int lastPeriod = settings->overtime ? n + 1 : n;
    for (int p = 1; p <= lastPeriod; ++p) {
        for (QComboBox* combo : periods)
            combo->addItem(QString::number(p));
    }
    // The loop includes m itself: a period of 1200 seconds needs minute 20 to show its end as
    // 20:00. The longer of period and overtime decides, so one list serves both.
    const int m = std::max(L, O) / 60;
    for (int minute = 1; minute <= m; ++minute) {
        for (QComboBox* combo : minutes)
            combo->addItem(QString::number(minute));
    }
}

void Info::showTime(float time, QComboBox* period, QComboBox* minute, QComboBox* second, int placeholder) const
{
    if (time < 0) {
        // With placeholders "-" everywhere; without, no period and 0:00.
        period->setCurrentIndex(placeholder ? 0 : -1);
        minute->setCurrentIndex(0);
        second->setCurrentIndex(0);
        return;
    }
    const TimePositions positions = positionsOfTime(time);
    if (positions.period == 0) {
        period->setCurrentIndex(-1);
        minute->setCurrentIndex(placeholder);
        second->setCurrentIndex(placeholder);
        return;
    }
    // Position 1 is entry 1 behind a "-" and entry 0 without one.
    const int shift = placeholder - 1;
    period->setCurrentIndex(positions.period + shift);
    minute->setCurrentIndex(positions.minute + shift);
    second->setCurrentIndex(positions.second + shift);
}

Info::TimePositions Info::comboPositions(const QComboBox* period, const QComboBox* minute, const QComboBox* second,
                                        int placeholder)
{
    TimePositions positions;
    positions.period = period->currentIndex() + 1 - placeholder;
    positions.minute = minute->currentIndex() + 1 - placeholder;
    positions.second = second->currentIndex() + 1 - placeholder;
    // A combo with nothing selected has index -1, which gives a position below 1 with or without a
    // placeholder. One unchosen combo therefore voids the whole time.
    if (positions.period < 1 || positions.minute < 1 || positions.second < 1)
        positions.period = 0;
    return positions;
}

float Info::comboTime(const QComboBox* period, const QComboBox* minute, const QComboBox* second,
                      int placeholder) const
{
    const TimePositions p = comboPositions(period, minute, second, placeholder);
    if (p.period == 0)
        return -1;
    return lengthFromIndex(p.period) + timeFromCombos(p.minute, p.second, p.period);
}

const QString Info::outsidePeriod =
    QStringLiteral("The time lies outside its period!\nPlease select a minute and second within the period's length.");

bool Info::isInPeriod(const QComboBox* period, const QComboBox* minute, const QComboBox* second,
                      int placeholder) const
{
    return isInPeriod(settings, period, minute, second, placeholder);
}

bool Info::isInPeriod(const Settings* settings, const QComboBox* period, const QComboBox* minute,
                      const QComboBox* second, int placeholder)
{
    const TimePositions p = comboPositions(period, minute, second, placeholder);
    if (p.period == 0)
        return true;
    const float length = p.period <= settings->periods ? settings->periodLength : settings->overtimeLength;
    // The end itself still belongs to the period: with 1200 seconds, 20:00 passes and 20:01
    // doesn't. The same limit holds when counting down, where the combos show the time left.
    return (p.minute - 1) * 60 + (p.second - 1) <= static_cast<int>(std::trunc(length));
}

bool Info::countsDown() const
{
    return preferences && preferences->countsDown;
}

Player* Info::playerOfEntry(int entry, const QMap<int, int>* numbers) const
{
    // The upper limit matters because a combo may list further entries after the shirt numbers.
    if (entry < 1 || !numbers || entry > numbers->size() || !team)
        return nullptr;
    return team->getPlayer((numbers->constBegin() + (entry - 1)).value());
}

void Info::setLabelSize(const QWidget* source, const QVector<QWidget*>& targets, float size)
{
    QFont font = source->font();
    font.setPointSizeF(size + 1);
    for (QWidget* target : targets)
        target->setFont(font);
    if (layout()) {
        layout()->invalidate();
        layout()->activate();
    }
}
