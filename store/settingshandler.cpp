/*
 * Serves the local settings file through short-lived queries on one connection, which the
 * constructor opens and the destructor closes. Methods that touch the file take the database mutex
 * first and create their Query after it, so the query is gone before the mutex is released.
 * checkForUpdate asks the federation instead and takes no lock. Failures show in two ways: as an
 * exception, as in loadSettings, or as a neutral result, as in leagueId, leagueSetting and
 * loadWaitingQueries.
 */
#include "settingshandler.h"

#include "waiting.h"
#include "waitingquery.h"

#include "databaseexception.h"
#include "databaselock.h"
#include "errorcodes.h"
#include "gameidentity.h"
#include "loadexception.h"
#include "progresswidget.h"
#include "query.h"
#include "remotedatabase.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "statusdialog.h"

#include <QMutexLocker>
#include <QSqlError>
#include <QVariant>

namespace {
// From a wait off the GUI thread the report reaches the display there.
void report(StatusDialog* dialog, int percent, const QString& text)
{
    // A null dialog is allowed: the work then runs without progress reports.
    if (dialog)
        ProgressWidget::report(dialog->progress, percent, text);
}
}

SettingsHandler::SettingsHandler(SettingsDatabase* database)
    : database(database)
{
    // Tested before the database is used, so a null pointer ends in an exception. When the
    // constructor throws, the destructor doesn't run, so close() is never called on a null
    // pointer.
    if (!database)
        throw DatabaseException(QStringLiteral("The given database doesn't exist!"), ErrorCode::General);
    QMutexLocker lock(&DatabaseLock::mutex());
    database->open();
    // A settings file of an older run may not have the table yet.
    Query create(database);
    // The primary key allows one row per kind and licence; storeWrongTries needs it for its INSERT
    // OR REPLACE.
    create.execText(QStringLiteral("CREATE TABLE IF NOT EXISTS `wrong_tries` (`kind` TEXT NOT NULL, `license` "
                                   "INTEGER NOT NULL, `misses` INTEGER NOT NULL, `waitUntil` INTEGER NOT NULL, "
                                   "`waitLength` INTEGER NOT NULL, PRIMARY KEY (`kind`, `license`))"));
}

SettingsHandler::~SettingsHandler()
{
    // Closing waits for the mutex, so it can't cut into a statement that another thread runs under
    // it.
    QMutexLocker lock(&DatabaseLock::mutex());
    database->close();
}

// Gives -1 alike for an empty name, a failed statement and an unknown league. loadSettings returns
// at once on a negative id, so passing the -1 on changes nothing there.
int SettingsHandler::leagueId(const QString& shortName)
{
    if (shortName.isEmpty())
        return -1;
    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    query.prepare(QStringLiteral("SELECT id FROM v2_leagues WHERE name_short=:var0"));
    query.bindValue(QStringLiteral(":var0"), shortName);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

bool SettingsHandler::isLeagueSettingColumn(const QString& column)
{
    // The column name goes into the statement text, so only known names pass.
    static const QStringList allowed{QStringLiteral("ClubCostRefA"), QStringLiteral("ClubCostLinA")};
    return allowed.contains(column);
}

int SettingsHandler::leagueSetting(const QString& column, int id, int sport)
{
    if (!isLeagueSettingColumn(column))
        return 0;
    // With an id of 0 or less the id condition is left out and the first row delivered for the
    // sport answers. For ClubCostRefA and id 0 the text is SELECT ClubCostRefA FROM v2_leagues
    // WHERE Sport=:sport LIMIT 1.
    QString sql = QStringLiteral("SELECT ") + column + QStringLiteral(" FROM v2_leagues WHERE Sport=:sport");
    if (id > 0)
        sql += QStringLiteral(" AND id=:id");
    sql += QStringLiteral(" LIMIT 1");

    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    query.prepare(sql);
    query.bindValue(QStringLiteral(":sport"), sport);
    // The same test as for the text above, so :id is bound exactly when the statement contains it.
    if (id > 0)
        query.bindValue(QStringLiteral(":id"), id);
    // A result of 0 can therefore mean a stored 0 or NULL, no matching row, a failed statement or
    // a refused column name.
    if (!query.exec() || !query.next())
        return 0;
    return query.value(0).toInt();
}

bool SettingsHandler::isNewerVersion(const QString& latest, const QString& current)
{
    const QStringList latestParts = latest.trimmed().split(QLatin1Char('.'));
    const QStringList currentParts = current.trimmed().split(QLatin1Char('.'));
    const int parts = qMax(latestParts.size(), currentParts.size());
    for (int i = 0; i < parts; ++i) {
        const qlonglong mine = currentParts.value(i).trimmed().toLongLong();
        const qlonglong theirs = latestParts.value(i).trimmed().toLongLong();
        if (mine < theirs)
            return true;
        if (theirs < mine)
            return false;
    }
    return false;
}

bool SettingsHandler::checkForUpdate(RemoteDatabase* remote, StatusDialog* dialog)
{
    if (!remote)
        throw DatabaseException(QStringLiteral("There is no connection to the remote database!"),
                                ErrorCode::NoConnection);

    report(dialog, 10, QStringLiteral("Connecting to federation..."));
    QString latest;
    // Only the federation is read, on the caller's connection: no lock of
    // the window's thread is held while it answers.
    {
        remote->open();
        report(dialog, 35, QStringLiteral("Getting latest version from federation..."));
        Query query(remote);
        const QString label = QStringLiteral("Can't obtain the version number of the latest version!");
        // A failed statement gets its code from the SQL error. One that succeeds without a row has
        // no such error and is reported as General below.
        if (!query.execText(QStringLiteral("SELECT `v1` FROM `v3_vars` WHERE id='TAVLONVERSION'")))
            throw DatabaseException(label + QStringLiteral(" Error:\n") + query.errorText(),
                                    RemoteDatabase::failureCode(query.lastError()));
        if (!query.next())
            throw DatabaseException(label, ErrorCode::General);
        latest = query.value(0).toString();
    }
    report(dialog, 75, QStringLiteral("Comparing versions..."));
    // An empty or NULL v1 reads as 0 and so doesn't count as newer.
    const bool newer = isNewerVersion(latest, QStringLiteral(TAVLON_VERSION));
    report(dialog, 100, QStringLiteral("Done!"));
    return newer;
}

void SettingsHandler::loadPresets(QStringList& names, QStringList& descriptions)
{
    names.clear();
    descriptions.clear();
    // Entry 0 is a dash without a description, so the leagues start at index 1. Both lists must
    // grow together, since the same index is used for a name and its description. loadCategories
    // sorts by id as well: preset n belongs to the id at n - 1 of a list that was empty before
    // that call.
    names << QStringLiteral("-");
    descriptions << QString();

    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT name_short, description FROM v2_leagues ORDER BY id ASC")))
        throw LoadException(QStringLiteral("Unable to load the preset settings from the database! Error:\n")
                                + query.errorText(),
                            ErrorCode::General);
    while (query.next()) {
        names << query.value(0).toString();
        // The table holds a line break as the two characters backslash and n; here it becomes a
        // real one.
        descriptions << query.value(1).toString().replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    }
}

// A null target or a negative id is ignored without an exception. Both exceptions below come
// before the first assignment, so the settings are then still as the caller passed them.
void SettingsHandler::loadSettings(Settings* settings, int id)
{
    if (!settings || id < 0)
        return;

    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    // The values are read by position: a column added or moved here shifts the numbers in the
    // value() calls below.
    query.prepare(QStringLiteral("SELECT Sport, PeriodsPlayed, MinPerPeriod, overtime_rule, duration, TimeOuts, "
                                 "TimeOut, PenaltyShots, TimeInterval, GoalLimit, PeriodRestTime, Template FROM "
                                 "v2_leagues WHERE id=:index"));
    query.bindValue(QStringLiteral(":index"), id);
    if (!query.exec())
        throw LoadException(QStringLiteral("Unable to load the settings from the database! Error:\n")
                                + query.errorText(),
                            ErrorCode::General);
    if (!query.next())
        throw LoadException(QStringLiteral("Unable to load the settings from the database!"), ErrorCode::General);

    settings->setSport(query.value(0).toInt());
    settings->periods = query.value(1).toInt();
    // The table counts minutes and Settings holds seconds: 20 becomes 1200.
    settings->periodLength = query.value(2).toInt() * 60.0f;
    settings->overtime = query.value(3).toBool();
    settings->overtimeLength = query.value(4).toInt() * 60.0f;
    settings->timeOuts = query.value(5).toInt();
    settings->timeOutLength = secondsFromString(query.value(6).toString());
    settings->penaltyShots = query.value(7).toBool();
    settings->setExtraBreakInterval(secondsFromString(query.value(8).toString()));
    settings->goalLimit = query.value(9).toInt();
    settings->templateNumber = query.value(11).toInt();

    // The breaks are minutes separated by semicolons, at most one for each period, so periods must
    // be set before this point. With 2 periods, 15;15;5 gives 900 and 900 and the last part is
    // dropped. Fewer parts give a shorter list, not one filled up with zeros.
    const QStringList parts = query.value(10).toString().split(QLatin1Char(';'));
    QVector<float> breaks;
    for (int i = 0; i < parts.size() && i < settings->periods; ++i)
        breaks << parts.at(i).toInt() * 60.0f;
    settings->periodBreaks = breaks;
}

// Appends to the list without emptying it, unlike loadPresets.
void SettingsHandler::loadCategories(QList<int>& ids)
{
    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT id FROM v2_leagues ORDER BY id ASC")))
        throw DatabaseException(QStringLiteral("The categories couldn't be loaded!"), ErrorCode::General);
    while (query.next())
        ids << query.value(0).toInt();
}

void SettingsHandler::loadPenaltyCodes(QMap<QString, QString>& codes, bool byDescription)
{
    codes.clear();
    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    // The two codes named here never reach the map, nor does a row whose code is NULL, as a
    // comparison with NULL isn't true.
    if (!query.execText(QStringLiteral("SELECT description, code FROM penaltyCodes WHERE code<>'MAPN' AND "
                                       "code<>'GAMI' ORDER BY description ASC")))
        throw LoadException(QStringLiteral("Unable to load the penaties from the database! Error:\n")
                                + query.errorText(),
                            ErrorCode::General);
    while (query.next()) {
        const QString description = query.value(0).toString();
        const QString code = query.value(1).toString();
        // The map sorts by its key, whatever the row order. Where two rows share a key, the later
        // one replaces the earlier.
        if (byDescription)
            codes.insert(description, code);
        else
            codes.insert(code, description);
    }
}

// The row order is the order in which the synchronisation wrote the codes;
// it gives the person types, so it is asked for, not assumed.
void SettingsHandler::loadTeamCodePrefixes(QMap<QString, int>& prefixes)
{
    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT prefix FROM teamCodes ORDER BY rowid")))
        throw DatabaseException(QStringLiteral("Couldn't load the team member codes! Error:\n") + query.errorText(),
                                ErrorCode::TeamCodesUnreadable);
    // The number is the row's place counted from 0, so the third row gets 2. loadTeamCodes must
    // keep the same order and start, or the two would number the same prefix differently. The map
    // isn't emptied first.
    for (int n = 0; query.next(); ++n)
        prefixes.insert(query.value(0).toString(), n);
}

void SettingsHandler::loadTeamCodes(QMap<QString, int>& prefixes, QMap<int, QString>& codes,
                                    QMap<int, QString>& descriptions)
{
    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT prefix, code, description FROM teamCodes ORDER BY rowid")))
        throw DatabaseException(QStringLiteral("Couldn't load the team member codes! Error:\n") + query.errorText(),
                                ErrorCode::General);
    // One number links the three maps: a prefix leads to n, and n to the code and the description.
    // If a prefix occurs twice, it keeps the later number, while both rows stay in the other two
    // maps.
    for (int n = 0; query.next(); ++n) {
        prefixes.insert(query.value(0).toString(), n);
        codes.insert(n, query.value(1).toString());
        descriptions.insert(n, query.value(2).toString());
    }
}

QList<WaitingQuery*> SettingsHandler::loadWaitingQueries()
{
    QMutexLocker lock(&DatabaseLock::mutex());
    QList<WaitingQuery*> result;
    // Prepared once and bound anew for each queued statement in the loop below.
    Query values(database);
    values.prepare(QStringLiteral("SELECT `key`, `value` FROM waiting_values WHERE qid=:qid"));
    // A file from before the marks has no such table: then none has a mark.
    Query marks(database);
    bool marked = marks.prepare(QStringLiteral("SELECT `file`, `mark`, `game` FROM `waiting_marks` WHERE `qid`=:qid"));
    // One of an earlier version, without the files' identities.
    if (!marked)
        marked = marks.prepare(QStringLiteral("SELECT `file`, `mark`, NULL FROM `waiting_marks` WHERE `qid`=:qid"));
    Query statements(database);
    // A queue that can't be read gives the same empty list as one with nothing in it.
    if (!statements.execText(QStringLiteral("SELECT `id`, `query` FROM waiting_query ORDER BY id ASC")))
        return result;
    while (statements.next()) {
        const qint64 id = statements.value(0).toLongLong();
        const QString text = Waiting::decodeText(statements.value(1).toString());
        QMap<QString, QVariant> read;
        values.bindValue(QStringLiteral(":qid"), id);
        if (values.exec()) {
            while (values.next()) {
                const QString key = Waiting::decodeText(values.value(0).toString());
                const QVariant value = values.value(1);
                // The value of :tavlonPdf stays raw bytes, which a passage through text could
                // change. A NULL becomes a null string variant, so it stays distinct from an empty
                // text. The rest is decoded like the key.
                if (key == QLatin1String(":tavlonPdf"))
                    read.insert(key, value.toByteArray());
                else if (value.isNull())
                    read.insert(key, QVariant(QVariant::String));
                else
                    read.insert(key, Waiting::decodeText(value.toString()));
            }
        }
        auto* query = new WaitingQuery(text, read);
        query->sheetId = id;
        marks.bindValue(QStringLiteral(":qid"), id);
        // The test of marked comes first, so a statement that couldn't be prepared is never run.
        // Without a mark the three fields keep what the WaitingQuery started with.
        if (marked && marks.exec() && marks.next()) {
            query->markFile = marks.value(0).toString();
            query->mark = marks.value(1).toLongLong();
            query->markGame = marks.value(2).toString();
        }
        result.append(query);
    }
    return result;
}

// Takes no lock itself: the callers hold it already. The query is theirs too, so that they can
// read its rows afterwards.
void SettingsHandler::runOnWrongTries(Query& query, const QString& sql, const QMap<QString, QVariant>& values)
{
    query.prepareAndBind(sql, values);
    if (!query.exec())
        throw DatabaseException(QStringLiteral("The count of wrong entries couldn't be used! Error:\n")
                                    + query.errorText(),
                                ErrorCode::General);
}

bool SettingsHandler::loadWrongTries(const QString& kind, int license, int& misses, qint64& waitUntil, qint64& waitMs)
{
    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    runOnWrongTries(query,
                    QStringLiteral("SELECT `misses`, `waitUntil`, `waitLength` FROM `wrong_tries` WHERE `kind`=:kind "
                                   "AND `license`=:license"),
                    {{QStringLiteral(":kind"), kind}, {QStringLiteral(":license"), license}});
    // Without a row the three outputs are set to 0, so no older values of the caller remain.
    const bool found = query.next();
    misses = found ? query.value(0).toInt() : 0;
    waitUntil = found ? query.value(1).toLongLong() : 0;
    waitMs = found ? query.value(2).toLongLong() : 0;
    return found;
}

void SettingsHandler::storeWrongTries(const QString& kind, int license, int misses, qint64 waitUntil, qint64 waitMs)
{
    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    // Writes the totals as given and adds nothing: storing 2 misses and then 3 leaves one row with
    // 3.
    runOnWrongTries(query,
                    QStringLiteral("INSERT OR REPLACE INTO `wrong_tries` (`kind`, `license`, `misses`, `waitUntil`, "
                                   "`waitLength`) VALUES (:kind, :license, :misses, :until, :length)"),
                    {{QStringLiteral(":kind"), kind},
                     {QStringLiteral(":license"), license},
                     {QStringLiteral(":misses"), misses},
                     {QStringLiteral(":until"), waitUntil},
                     {QStringLiteral(":length"), waitMs}});
}

void SettingsHandler::clearWrongTries(const QString& kind, int license)
{
    QMutexLocker lock(&DatabaseLock::mutex());
    Query query(database);
    QMap<QString, QVariant> values{{QStringLiteral(":kind"), kind}};
    // 0 counts as a licence of its own; only a negative number leaves out both the condition and
    // its value.
    if (license >= 0)
        values.insert(QStringLiteral(":license"), license);
    runOnWrongTries(query,
                    QStringLiteral("DELETE FROM `wrong_tries` WHERE `kind`=:kind")
                        + (license >= 0 ? QStringLiteral(" AND `license`=:license") : QString()),
                    values);
}

QSet<qint64> SettingsHandler::queuedMarks(const GameIdentity& game, const QString& file, bool& read,
                                          QMap<qint64, qint64>& applied)
{
    QMutexLocker lock(&DatabaseLock::mutex());
    QSet<qint64> marks;
    applied.clear();
    // One statement, so that a mark whose link turns into an applied one in
    // the meantime is seen as one or the other.
    Query select(database);
    // Stays false if the statement throws. The set is then empty although marks may be queued, so
    // the caller must look at read before relying on it.
    read = false;
    try {
        // The fourth column tells the sources apart: 0 for a waiting mark, the row number for an
        // applied one. A waiting mark 7 only joins the set; mark 7 applied in row 3 joins it and
        // also gives the entry 7 to 3.
        read = select.execText(QStringLiteral("SELECT `game`, `file`, `mark`, 0 FROM `waiting_marks` UNION ALL SELECT "
                                              "`game`, `file`, `mark`, `rowid` FROM `applied_marks`"));
    } catch (const Exceptions&) {
    }
    while (read && select.next()) {
        if (!game.isNamedBy(select.value(0).toString(), select.value(1).toString(), file))
            continue;
        const qint64 mark = select.value(2).toLongLong();
        marks.insert(mark);
        if (select.value(3).toLongLong() > 0)
            applied.insert(mark, select.value(3).toLongLong());
    }
    return marks;
}

// Takes the row numbers that queuedMarks gave as the values of applied, not the marks. The first
// failure ends the loop, and the remaining rows are kept.
void SettingsHandler::forgetAppliedMarks(const QList<qint64>& rows)
{
    QMutexLocker lock(&DatabaseLock::mutex());
    Query remove(database);
    remove.prepare(QStringLiteral("DELETE FROM `applied_marks` WHERE `rowid`=:row"));
    for (qint64 row : rows) {
        remove.bindValue(QStringLiteral(":row"), row);
        if (!remove.exec())
            return;
    }
}
