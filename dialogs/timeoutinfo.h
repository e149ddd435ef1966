#ifndef TIMEOUTINFO_H
#define TIMEOUTINFO_H

#include "info.h"

class TimeOut;
class Ui_TimeOutInfo;

// The game time at which a team called a time-out. The time-outs tab builds
// it once and takes TimeOutInfo::timeOut over after an accepted run.
class TimeOutInfo : public Info
{
    Q_OBJECT

public:
    TimeOutInfo(Settings* settings, Team* team, Preferences* preferences, QWidget* parent);
    ~TimeOutInfo() override;

    void newTimeOut();
    void newTimeOut(float time, bool lockTime);
    void setTime(float time);
    void setFontSize(const float& size);

    Ui_TimeOutInfo* ui = nullptr;
    TimeOut* timeOut = nullptr;

private slots:
    void submit();

private:
    void checkTeam() const;
};

#endif // TIMEOUTINFO_H
