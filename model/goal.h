#ifndef GOAL_H
#define GOAL_H

#include "sheetid.h"

#include <QString>

class Player;

// A goal with its scorer and up to two assists; the players are not owned.
class Goal : public SheetId
{
public:
    Goal(const QString& situation, float time, Player* scorer, Player* assist, Player* secondAssist);
    virtual ~Goal();

    bool operator==(const Goal& other) const;
    // GoalException when the time is none the sheet can hold or the
    // situation is longer than its column.
    void checkValues() const;
    QString toString() const;

    QString situation;
    float time = 0;
    Player* scorer = nullptr;
    Player* assist = nullptr;
    Player* secondAssist = nullptr;
};

#endif // GOAL_H
