#ifndef GAMESCHEMA_H
#define GAMESCHEMA_H

#include <QPair>
#include <QString>
#include <QVector>

class Database;

// What a new game file holds: seven tables, nine views and the first timer
// row. GameDatabase::createTables writes it into a file it has just made.
class GameSchema
{
public:
    // The statements in the order they run, each with the label that
    // prefixes its error; the season code is the default season of the
    // calendar and sheet rows.
    static QVector<QPair<QString, QString>> statements(const QString& season);

    // Runs the statements on the open connection of the database, one after
    // the other, without a transaction. The first that fails throws
    // DatabaseException (code 0): its label and the query's error text; the
    // objects made before it stay.
    static void create(Database* database);
};

#endif // GAMESCHEMA_H
