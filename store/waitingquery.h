#ifndef WAITINGQUERY_H
#define WAITINGQUERY_H

#include "sheetid.h"

#include <QMap>
#include <QString>
#include <QVariant>

// One statement for the federation: its text with named placeholders and
// their values. The SheetId is the statement's row in the queue table.
class WaitingQuery : public SheetId
{
public:
    WaitingQuery(const QString& query, const QMap<QString, QVariant>& values);
    virtual ~WaitingQuery();

    QString query;
    QMap<QString, QVariant> values;
    // A sheet insert that may have reached the federation already (queued
    // again from the game file after a kill): looked up there before it is
    // sent, in this run and after a restart.
    bool lookUpFirst = false;
    // The game file's mark of this change, the file's identity and its path
    // when the change was queued: cleared there once the federation has the
    // change, so that a lost queue file loses nothing. 0 for a statement
    // without a mark; no identity for a link of an earlier version.
    QString markGame;
    QString markFile;
    qint64 mark = 0;
    // The federation has it; only its removal from the queue is left.
    bool applied = false;
};

#endif // WAITINGQUERY_H
