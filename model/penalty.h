#ifndef PENALTY_H
#define PENALTY_H

#include "sheetid.h"

#include <QString>

class TeamMember;

// A penalty given to a player or team official. The member is not owned.
class Penalty : public SheetId
{
public:
    enum PenaltyType {
        Minor = 0,
        Major = 1,
        Misconduct = 2,
        GameMisconduct = 3,
        MatchPenalty = 4,
        PenaltyShot = 5
    };

    Penalty(int type, float time, TeamMember* player, float duration, const QString& codeId,
            const QString& description, bool startNow);
    Penalty(const Penalty& other) = default;
    Penalty& operator=(const Penalty&) = delete;
    virtual ~Penalty();

    void setPlayer(TeamMember* player);
    // PenaltyException when a value is beyond what the sheet can hold: a
    // code longer than its column, a length that is no number or beyond
    // 999 minutes, a time that is none (the running times may be unset).
    void checkValues() const;
    // A penalty kept only locally is matched without its running times.
    bool operator==(const Penalty& other) const;

    bool startNow = false;
    float time = 0;
    float timeIn = -1;
    float timeOut = -1;
    TeamMember* player = nullptr;
    float duration = 0;
    QString codeId;
    QString description;
    int type = 0;
    bool noSync = false;
};

#endif // PENALTY_H
