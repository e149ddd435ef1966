#ifndef PENALTYINFO_H
#define PENALTYINFO_H

#include "helpinfo.h"

class Penalty;
class QCloseEvent;
class SettingsHandler;
class TeamMember;
class Ui_PenaltyInfo;

// A penalty of one team: type, code, the penalised player or official, the
// time of the offence, length, start, end and the start-now flag. The
// penalties tab builds it once and reads PenaltyInfo::penalty after exec().
class PenaltyInfo : public HelpInfo
{
    Q_OBJECT

public:
    // The penalty codes are read once, here; a failing read passes out.
    PenaltyInfo(Settings* settings, Team* team, SettingsHandler* handler, Preferences* preferences,
                QWidget* parent);
    ~PenaltyInfo() override;

    void newPenalty();
    // The time is preset and locked: the start is left to the penalty timers.
    void newPenalty(float time);
    void editPenalty(Penalty* penalty);
    void setFontSize(const float& size);

    Ui_PenaltyInfo* ui = nullptr;
    Penalty* penalty = nullptr;
    QMap<QString, QString> penaltyCodes;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void submit();
    void typeChanged(int index);

private:
    using Info::timeFromCombos;

    void setLength(float time, QComboBox* minutes, QComboBox* seconds);
    void setTime(float time, QComboBox* period, QComboBox* minute, QComboBox* second);
    float lengthFromCombos(const QComboBox* minutes, const QComboBox* seconds) const;
    float timeFromCombos(const QComboBox* period, const QComboBox* minute, const QComboBox* second) const;
    int indexOfMember(const TeamMember* member) const;
    void refillNrCombo();
    void prepareNew();
    void setStartEndEnabled(bool start, bool end);
    void refuse(const char* message);

    // The start and end that the combos showed when the edit began.
    float shownStart = -1;
    float shownEnd = -1;
};

#endif // PENALTYINFO_H
