#ifndef TIMEOUT_H
#define TIMEOUT_H

#include "sheetid.h"

#include <QString>

// A time-out taken by one side.
class TimeOut : public SheetId
{
public:
    explicit TimeOut(float time);
    virtual ~TimeOut();

    QString getCode() const;
    bool operator==(const TimeOut& other) const;

    float time = 0;
};

#endif // TIMEOUT_H
