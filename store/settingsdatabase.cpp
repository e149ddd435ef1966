/*
 * Keeps the local SQLite settings file usable and fills its reference tables from the federation's
 * database. The default constructor checks a file it finds, puts a damaged one aside and creates
 * the tables in a fresh one; the constructor with a path only points at a file, for a second
 * connection to it. synchronize() reads each select whole from the remote side and then writes it
 * here under DatabaseLock, which other writers of the file share. synchronizeInBackground() does
 * the same through a settings connection of its own, so that the caller's connection stays on its
 * thread.
 */
#include "settingsdatabase.h"

#include "clocksource.h"
#include "databaseexception.h"
#include "databaselock.h"
#include "errorcodes.h"
#include "federationwait.h"
#include "logger.h"
#include "query.h"
#include "remotedatabase.h"

#include <QFile>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <exception>
#include <memory>

SettingsDatabase::SettingsDatabase()
    : LocalDatabase(QStringLiteral("QSQLITE"), QStringLiteral("settings"), QStringLiteral("settings"))
{
    // A healthy file returns here with its tables untouched. A damaged one is renamed by
    // keepAside() and then takes the same path as a missing one: open() makes a new file and
    // createTables() fills it.
    if (existed) {
        QString problem;
        {
            QMutexLocker lock(&DatabaseLock::mutex());
            problem = damage();
        }
        if (problem.isEmpty())
            return;
        keepAside(problem);
    }
    try {
        QMutexLocker lock(&DatabaseLock::mutex());
        open();
        createTables();
        close();
    } catch (const Exceptions& e) {
        throw DatabaseException(QStringLiteral("Couldn't initialise the settings database!\nError: ") + e.message,
                                e.code);
    }
}

SettingsDatabase::SettingsDatabase(const QString& path)
    : LocalDatabase(QStringLiteral("QSQLITE"), QStringLiteral("settings"), QStringLiteral("settings"))
{
    // Replaces the path that the base class was set up with. Nothing is opened, checked or created
    // here, so the file must already have its tables, and the caller opens it.
    databaseName = path;
    db.setDatabaseName(path);
    existed = true;
}

SettingsDatabase::~SettingsDatabase() = default;

// What is wrong with the file as found: empty when its pages check out and
// the queue tables can be read.
QString SettingsDatabase::damage()
{
    QString problem;
    try {
        open();
        QSqlQuery check(db);
        // A sound file answers with the single row "ok"; otherwise each row describes a problem,
        // and the rows are joined into one text.
        if (!check.exec(QStringLiteral("PRAGMA quick_check"))) {
            problem = check.lastError().text();
        } else {
            QStringList found;
            while (check.next())
                found << check.value(0).toString();
            if (found != QStringList{QStringLiteral("ok")})
                problem = found.isEmpty() ? QStringLiteral("the check found nothing") : found.join(QLatin1Char('\n'));
        }
        check.finish();
        for (const QString& table : {QStringLiteral("waiting_query"), QStringLiteral("waiting_values")}) {
            if (!problem.isEmpty())
                break;
            QSqlQuery read(db);
            // A missing table fails here too, so a file without its queue tables counts as
            // damaged. The rows are stepped through to the end because an unreadable one may show
            // only when it is reached; lastError() after the loop tells that apart from the normal
            // end.
            if (!read.exec(QStringLiteral("SELECT * FROM `") + table + QStringLiteral("`")))
                problem = read.lastError().text();
            else
                while (read.next()) {
                }
            if (problem.isEmpty() && read.lastError().isValid())
                problem = read.lastError().text();
        }
    } catch (const Exceptions& e) {
        problem = e.message;
    }
    // Reached on failure as well: keepAside() renames the file next, and some platforms refuse
    // that while it is open.
    close();
    return problem;
}

// The damaged file and its journal go, under a dated name that no file has
// yet, beside it; a fresh file takes its place. Nothing is ever written over.
void SettingsDatabase::keepAside(const QString& problem)
{
    const QString stamp = ClockSource::now().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString aside;
    for (int n = 0;; ++n) {
        aside = folder + QStringLiteral("settings-damaged-") + stamp
                + (n > 0 ? QLatin1Char('-') + QString::number(n) : QString()) + QStringLiteral(".sqlite");
        // The journal names have to be free too, or an old journal would end up beside the renamed
        // file as if it were its own. If the plain name is taken, -1 is added after the stamp,
        // then -2, and so on.
        if (!QFile::exists(aside) && !QFile::exists(aside + QStringLiteral("-wal"))
            && !QFile::exists(aside + QStringLiteral("-shm")))
            break;
    }
    // The main file goes first: if it can't be moved, the journals are still in their place beside
    // it, and the exception leaves the constructor before a new file is made.
    if (!QFile::rename(databaseName, aside))
        throw DatabaseException(QStringLiteral("The settings file is damaged and couldn't be kept aside as ") + aside
                                    + QStringLiteral("! Error:\n") + problem,
                                ErrorCode::General);
    // SQLite finds a journal by its database's name. One left behind would be taken for the fresh
    // file's, and the changes it holds would be missing from the copy kept aside.
    for (const QString& journal : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        if (QFile::exists(databaseName + journal))
            QFile::rename(databaseName + journal, aside + journal);
    }
    damagedCopy = aside;
    existed = false;
    notice = QStringLiteral("The settings file was damaged: the changes queued for the federation couldn't be "
                            "read. It was kept as ")
             + aside
             + QStringLiteral(" and a new settings file was made. The changes of each game are queued again from its "
                              "game file when the game is opened. Error:\n")
             + problem;
    Logger::instance()->log(notice, QStringLiteral("DB"));
}

void SettingsDatabase::afterOpen()
{
    QSqlQuery pragma(db);
    // The journal mode is stored in the file, while the other two settings hold for this
    // connection only and are needed at each opening. With full syncing a committed change
    // survives a power cut; the timeout waits up to 5000 ms for another connection, such as
    // QueueFile's, to finish writing.
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    pragma.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
}

// For a fresh file only, since the statements don't allow for tables that exist. v2_leagues has no
// season column: it holds the leagues of one season, so the id alone is its key.
void SettingsDatabase::createTables()
{
    Query query(this);
    query.execText(QStringLiteral(
        "CREATE TABLE `v2_leagues` ("
        "`id` int(3) NOT NULL, "
        "`Sport` int(1) NOT NULL default '1', "
        "`name_short` varchar(5) NOT NULL default '', "
        "`description` varchar(255) NOT NULL default '', "
        "`PeriodsPlayed` int(1) NOT NULL default '3', "
        "`MinPerPeriod` int(2) NOT NULL default '20', "
        "`overtime_rule` char(1) default '0', "
        "`duration` int(3) NOT NULL default '120', "
        "`GoalLimit` int(3) default '0', "
        "`TimeOuts` int(1) NOT NULL, "
        "`TimeOut` time NOT NULL, "
        "`PenaltyShots` int(1) NOT NULL default '0', "
        "`TimeInterval` time NOT NULL, "
        "`PeriodRestTime` varchar(20) NOT NULL, "
        "`ClubCostRefA` int(3) default '0', "
        "`ClubCostLinA` int(3) default '0', "
        "`Template` int(1) default '1', "
        "PRIMARY KEY (`id`))"));
    query.execText(QStringLiteral(
        "CREATE TABLE `penaltyCodes` ("
        "`code` varchar(5) NOT NULL, "
        "`description` varchar(40) NOT NULL default '', "
        "PRIMARY KEY (`code`))"));
    query.execText(QStringLiteral(
        "CREATE TABLE `teamCodes` ("
        "`code` varchar(2) NOT NULL, "
        "`prefix` varchar(1) NOT NULL default '', "
        "`description` varchar(40) NOT NULL default '', "
        "PRIMARY KEY (`code`))"));
    // AUTOINCREMENT keeps SQLite from giving a removed row's id to a new statement.
    // QueueFile::removeStatement() deletes the row but leaves its values under the old qid, and a
    // reused id would pick those up.
    query.execText(QStringLiteral(
        "CREATE TABLE `waiting_query` ("
        "`id` INTEGER PRIMARY KEY AUTOINCREMENT, "
        "`query` TEXT NOT NULL)"));
    query.execText(QStringLiteral(
        "CREATE TABLE `waiting_values` ("
        "`qid` INTEGER NOT NULL, "
        "`key` TEXT NOT NULL, "
        "`value` BLOB default NULL, "
        "CONSTRAINT `QueryKey` UNIQUE (`qid`, `key`))"));
    query.clear();
}

// A select that can't be prepared is not sent again unprepared: on a lost
// connection that would wait out a reconnect as well. The rows are read off
// the connection whole, so that the file is written without waiting for the
// federation.
bool SettingsDatabase::fetch(Query& source, const QMap<QString, QVariant>& values, const QString& select,
                             QVector<QSqlRecord>& rows)
{
    // On failure the error stays on source, where synchronize() looks at it before the next
    // select. On success source is cleared at the end, so no old error is left to be mistaken for
    // a new one.
    if (!source.prepare(select))
        return false;
    source.bindValues(values);
    if (!source.exec())
        return false;
    while (source.next())
        rows.append(source.record());
    source.clear();
    return true;
}

void SettingsDatabase::importTable(Query& source, QMap<QString, QVariant>& values, Query& target,
                                   const QString& select)
{
    int columns = 0;
    const QString statement = insertFromSelect(select, columns);
    importRows(source, values, target, select, statement, columns);
}

// The lock that the window's thread takes to queue a change is held only
// while the file is written, never while the federation answers.
void SettingsDatabase::importRows(Query& source, QMap<QString, QVariant>& values, Query& target,
                                  const QString& select, const QString& statement, int columns)
{
    QVector<QSqlRecord> rows;
    // A failed select returns before the delete below, so the table keeps its earlier rows. An
    // answer without rows is a success, and an insert then leaves the table empty.
    if (!fetch(source, values, select, rows))
        return;
    QMutexLocker lock(&DatabaseLock::mutex());
    // An insert replaces the whole table, an update only changes rows that are there. The table is
    // the third word: "INSERT INTO penaltyCodes (code, ..." gives penaltyCodes, so the statement
    // needs single spaces and one after the table's name.
    if (statement.startsWith(QLatin1String("INSERT INTO "))) {
        const QString table = statement.split(QLatin1Char(' ')).value(2);
        target.execText(QStringLiteral("DELETE FROM ") + table);
    }
    writeRecords(rows, target, statement, columns);
}

void SettingsDatabase::synchronize(RemoteDatabase* remote)
{
    if (!remote)
        throw DatabaseException(QStringLiteral("There is no connection to the remote database!"),
                                ErrorCode::NoConnection);

    // The connection is left as it was found: it is closed at the end, or on a lost connection,
    // only if it was opened here.
    const bool wasOpen = remote->isOpen();
    if (!wasOpen) {
        try {
            remote->open();
        } catch (const DatabaseException& e) {
            throw DatabaseException(e.message, ErrorCode::NoConnection);
        }
    }

    Query source(remote);
    // This file must be open by now, since a Query refuses to run on a closed connection.
    Query target(this);
    QMap<QString, QVariant> values;
    values.insert(QStringLiteral(":season"), season);

    // A select that the server refuses leaves its table as it is. One that
    // meets a lost or timed-out connection ends the synchronisation: the
    // next would only wait out the same timeout.
    auto checkConnection = [&] {
        // Has to run after each import, before the next select replaces the error on source. The
        // error text is taken before clear(), which drops both the error and the statement.
        if (RemoteDatabase::failureOf(source.lastError()) != RemoteDatabase::Failure::Connection)
            return;
        const QString error = source.errorText();
        source.clear();
        if (!wasOpen)
            remote->close();
        throw DatabaseException(QStringLiteral("Couldn't synchronise the settings with the federation! Error:\n")
                                    + error,
                                ErrorCode::NoConnection);
    };
    importTable(source, values, target,
                QStringLiteral("SELECT id, Sport, name_short, PeriodsPlayed, MinPerPeriod, overtime_rule, duration, "
                               "GoalLimit, TimeOuts, TimeOut, PenaltyShots, TimeInterval, PeriodRestTime, "
                               "ClubCostRefA, ClubCostLinA, Template FROM v2_leagues WHERE season=:season"));
    checkConnection();
    // Comes after the leagues are inserted, because it only fills in their descriptions. The
    // select covers all seasons; an id that was not imported matches no row here and changes
    // nothing.
    importRows(source, values, target, QStringLiteral("SELECT info, id FROM v2_leagues"),
               QStringLiteral("UPDATE v2_leagues SET description=:var0 WHERE id=:var1"), 2);
    checkConnection();
    importRows(source, values, target,
               QStringLiteral("SELECT v2, v3 FROM v3_vars WHERE id LIKE '%PENCAT%' AND v2<>'---' AND v2<>'' AND "
                              "v3<>'--- Empty ---'"),
               QStringLiteral("INSERT INTO penaltyCodes (code, description) VALUES (:var0, :var1)"), 2);
    checkConnection();
    // The order of these rows gives the person types: the server hands them
    // back in whatever order suits it unless asked.
    importRows(source, values, target,
               QStringLiteral("SELECT v2, v3, v4 FROM v3_vars WHERE id LIKE '%GMPASSPAR%' AND v3<>'' ORDER BY id"),
               QStringLiteral("INSERT INTO teamCodes (description, code, prefix) VALUES (:var0, :var1, :var2)"), 3);
    checkConnection();

    if (!wasOpen)
        remote->close();
}

void SettingsDatabase::synchronizeInBackground(RemoteDatabase* remote)
{
    // Copied so that the work below doesn't touch this object, whose connection belongs to the
    // thread that made it.
    const QString path = databaseName;
    FederationWait::run(remote, [path](RemoteDatabase* own) {
        QString name;
        std::exception_ptr failure;
        {
            // The inner block destroys the settings object before removeDatabase(), which needs
            // the connection to be out of use. An exception is held until then and rethrown
            // afterwards, so that the connection's name is removed on failure too.
            std::unique_ptr<SettingsDatabase> file(new SettingsDatabase(path));
            name = file->getConnectionName();
            try {
                file->open();
                file->synchronize(own);
            } catch (...) {
                failure = std::current_exception();
            }
        }
        QSqlDatabase::removeDatabase(name);
        if (failure)
            std::rethrow_exception(failure);
    });
}
