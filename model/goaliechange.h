#ifndef GOALIECHANGE_H
#define GOALIECHANGE_H

#include "sheetid.h"

#include <QString>

class Player;

// A goalie entering, leaving or replacing another; the players are not owned.
class GoalieChange : public SheetId
{
public:
    GoalieChange(float time, Player* goalieIn, Player* goalieOut);
    virtual ~GoalieChange();

    void setGoalieIn(Player* goalie);
    void setGoalieOut(Player* goalie);
    // Exchanges the two goalies without any test.
    void swap();
    QString getCode() const;
    bool operator==(const GoalieChange& other) const;

    float time = 0;
    Player* goalieIn = nullptr;
    Player* goalieOut = nullptr;
};

#endif // GOALIECHANGE_H
