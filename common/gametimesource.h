#pragma once

// What the tabs need of the control panel's clock: the game time that the
// panel itself uses for goals, penalties and the end of the game, so that a
// record preset by a tab and one made by the panel never disagree.
class GameTimeSource
{
public:
    virtual ~GameTimeSource() = default;

    // Seconds from the start of the game: (period - 1) x period length plus
    // the clock's time in the period.
    virtual float getGameTime() const = 0;
};
