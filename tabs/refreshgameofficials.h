/*
 * Declares the reload dialog for officials of the whole game, which is why it takes no teamCode.
 */
#ifndef REFRESHGAMEOFFICIALS_H
#define REFRESHGAMEOFFICIALS_H

#include "refresh.h"

// Reloads the game officials.
class RefreshGameOfficials : public Refresh
{
    Q_OBJECT

public:
    RefreshGameOfficials(const QString& question, Game* game, GameHandler* handler, QWidget* parent = nullptr);

    void download() override;
};

#endif // REFRESHGAMEOFFICIALS_H
