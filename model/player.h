#ifndef PLAYER_H
#define PLAYER_H

#include "teammember.h"

#include <QDate>

// A goalie, defender or forward of one side.
class Player : public TeamMember
{
public:
    Player(int type, int licenseNumber, int number, bool ice, const QString& lastName,
           const QString& firstName);
    // From a player identifier: type letter, shirt number, licence number, status.
    Player(const QString& identifier, bool ice, const QString& lastName, const QString& firstName);

    void setNumber(int number);
    void setType(int type) override;
    void setStatus(QChar status);
    void clearStatus();
    QString getStatus() const;
    QString getIdentifier() const override;
    QString toString() const;
    // Recomputes the age category from today's date.
    void updateCategory();
    // Same type and licence, or both absent: how events match their players.
    static bool samePlayer(const Player* a, const Player* b);

    int category = 0;
    bool sex = true;
    QDate dateOfBirth;
    bool captain = false;
    bool assistant = false;
    bool ice = false;
};

#endif // PLAYER_H
