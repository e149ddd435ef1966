/*
 * Sets up a statement not yet stored.
 */
#include "waitingquery.h"

WaitingQuery::WaitingQuery(const QString& query, const QMap<QString, QVariant>& values)
    : query(query), values(values)
{
    // No row yet; Waiting::store() assigns an id above 0.
    sheetId = 0;
}

WaitingQuery::~WaitingQuery() = default;
