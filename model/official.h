#ifndef OFFICIAL_H
#define OFFICIAL_H

#include "person.h"

// A game official at the table: timekeeper, official scorer, penalty timekeeper.
class Official : public Person
{
public:
    Official(int type, int licenseNumber, const QString& lastName, const QString& firstName)
        : Person(type, licenseNumber, lastName, firstName)
    {
    }
};

#endif // OFFICIAL_H
