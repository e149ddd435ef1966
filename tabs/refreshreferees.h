#ifndef REFRESHREFEREES_H
#define REFRESHREFEREES_H

#include "refresh.h"

// Reloads the referee crew of the game.
class RefreshReferees : public Refresh
{
    Q_OBJECT

public:
    RefreshReferees(const QString& question, Game* game, GameHandler* handler, QWidget* parent = nullptr);

    void download() override;
};

#endif // REFRESHREFEREES_H
