#ifndef TEAMMEMBER_H
#define TEAMMEMBER_H

#include "person.h"

// A player or team official of one side.
class TeamMember : public Person
{
public:
    TeamMember(int type, int licenseNumber, const QString& lastName, const QString& firstName);
    // From a licence text: type letter and six-digit licence number.
    TeamMember(const QString& license, const QString& lastName, const QString& firstName);

    // The licence text written into a team list.
    virtual QString getIdentifier() const;

    // Shirt number of a player; 0 for a team official.
    int number = 0;

protected:
    TeamMember() = default;

    // The person type of a type letter; outside Latin-1 the letter counts as 0.
    static int typeFromLetter(QChar letter);
    static QChar letterOfType(int type);
    static QString padded(int value, int width);
};

#endif // TEAMMEMBER_H
