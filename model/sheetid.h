#ifndef SHEETID_H
#define SHEETID_H

#include <QtGlobal>

// The row id of an event in the game file's sheet table; 0 until stored.
class SheetId
{
public:
    qint64 sheetId = 0;
};

#endif // SHEETID_H
