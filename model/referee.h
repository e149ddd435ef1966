#ifndef REFEREE_H
#define REFEREE_H

#include "person.h"

// A member of the referee crew: referee, linesman, goal judge, supervisor.
class Referee : public Person
{
public:
    Referee(int type, int licenseNumber, const QString& lastName, const QString& firstName)
        : Person(type, licenseNumber, lastName, firstName)
    {
    }
};

#endif // REFEREE_H
