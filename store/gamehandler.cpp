/*
 * Keeps one game's changes in its SQLite file and passes them on to the federation. With
 * synchronisation on, record() writes a change through executeLocal and, in the same step, stores
 * the federation's form of it as a mark in the `outbox` table. queueMarked() later turns marks
 * into WaitingQuery objects for the queue and remembers in handedMark how far it came, so a mark
 * that could not be queued waits in the file. The constructor must open the file, create `outbox`
 * and settle the identity before it queues. Timer and penalty shots bypass record() and stay
 * local.
 */
#include "gamehandler.h"

#include "clocksource.h"
#include "databaseexception.h"
#include "errorcodes.h"
#include "gamedatabase.h"
#include "gameidentity.h"
#include "gamehandlerhelpers.h"
#include "logger.h"
#include "person.h"
#include "query.h"
#include "remotedatabase.h"
#include "settingshandler.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QDataStream>
#include <cmath>

namespace GameHandlerHelpers {
// A null that still carries its type, so that it binds as SQL NULL and not as 0.
QVariant nullInt()
{
    return QVariant(QVariant::Int);
}

QVariant nullText()
{
    return QVariant(QVariant::String);
}

QVariant licenceOf(const Person* person)
{
    return person ? QVariant(person->licenseNumber) : nullInt();
}

// Empty text is stored as NULL, so a condition on such a column needs a null-safe comparison;
// rowChangeForm translates that for the federation.
QVariant textOrNull(const QString& text)
{
    return text.isEmpty() ? nullText() : QVariant(text);
}

QVariant teamValue(bool visiting)
{
    return visiting ? 2 : 1;
}

QString timeOfDay()
{
    return ClockSource::timeOfDay().toString(QStringLiteral("hh:mm:ss"));
}
}

using namespace GameHandlerHelpers;

namespace {
// Compared literally, backticks and case included: an insert into this table that is spelled
// differently would go to the federation without its `TavlonId`.
const QString sheetInsertStart = QStringLiteral("INSERT INTO `v4_Tavlon`");
}

// ---------------------------------------------------------------- gateway

void (*GameHandler::markedHook)() = nullptr;

GameHandler::GameHandler(Waiting* waiting, GameDatabase* database, bool sync)
{
    if (waiting) {
        remote = waiting->getRemote();
        settings = waiting->getSettings();
    }
    this->waiting = waiting;
    this->database = database;
    this->sync = sync;
    if (!remote || !settings || !database)
        throw DatabaseException(QStringLiteral("The one of the given databases doesn't exist!"), ErrorCode::General);
    season = database->getSeason();
    gameNr = database->getGameNr();
    database->open();
    // Files written before the marks existed get their table here, since
    // every opening of a game passes through this constructor.
    Query table(database);
    // AUTOINCREMENT matters here: SQLite then never gives the id of a deleted mark to a new one.
    // queueMarked relies on that, since it asks for ids above handedMark and skips ids it knows as
    // queued.
    if (!table.execText(QStringLiteral("CREATE TABLE IF NOT EXISTS `outbox` (`id` INTEGER PRIMARY KEY "
                                       "AUTOINCREMENT, `query` TEXT NOT NULL, `vals` BLOB NOT NULL)")))
        throw DatabaseException(QStringLiteral("The game file couldn't be prepared! Error:\n") + table.errorText(),
                                ErrorCode::General);
    // A file of an earlier version gets its identity at its first opening.
    if (GameIdentity::read(database->connection(), QStringLiteral("main"), identity) != GameIdentity::Read::Done)
        throw DatabaseException(QStringLiteral("The game file couldn't be prepared! Error:\nIts identity couldn't "
                                               "be read."),
                                ErrorCode::General);
    if (identity.isNull())
        identity = GameIdentity::give(database, false);
    // Comes last because it reads `outbox` and stamps identity.id on each statement; both must be
    // settled by now.
    queueMarked(true);
}

// Only closes the file; the GameDatabase object itself is not deleted here.
GameHandler::~GameHandler()
{
    if (database)
        database->close();
}

// Runs one statement on the game file and raises when it fails. The returned id means something
// only after an INSERT; it is an invalid QVariant when no row was affected, which newRowId later
// turns into an exception.
QVariant GameHandler::executeLocal(const QString& sql, const QMap<QString, QVariant>& values)
{
    Query query(database);
    query.prepareAndBind(sql, values);
    if (!query.exec())
        throw DatabaseException(QStringLiteral("The change couldn't be written to the game file! Error:\n")
                                    + query.errorText(),
                                ErrorCode::General);
    // An insert that a trigger swallowed has no row; the connection's last
    // id would be an earlier row's.
    return query.numRowsAffected() > 0 ? query.lastInsertId() : QVariant();
}

// The empty local statement makes record() write nothing but the mark. Without synchronisation the
// call therefore leaves no trace.
void GameHandler::queueRemote(const QString& sql, const QMap<QString, QVariant>& values)
{
    record(QString(), {}, [&](const QVariant&) { return Statement{sql, values}; });
}

void GameHandler::queueRowChange(QString sql, QMap<QString, QVariant> values)
{
    queueRemote(rowChangeForm(sql), values);
}

// The federation's row carries the local row id in `TavlonId`, so that later edits and deletes can
// find it. That id exists only after the local insert, which is why the remote statement is built
// in a callback. Inserts into other tables are passed on unchanged.
QVariant GameHandler::insertSheetRow(QString sql, QMap<QString, QVariant> values)
{
    values = placeholdersOf(sql, values);
    return record(sql, values, [&](const QVariant& id) {
        if (!sql.startsWith(sheetInsertStart))
            return Statement{sql, values};
        QString remoteSql = sql;
        QMap<QString, QVariant> remoteValues = values;
        remoteValues.insert(QStringLiteral(":sheetId"), newRowId(id));
        // Extends both lists by plain text replacement. "(`a`) VALUES (:a)" first becomes "(`a`,
        // :sheetId) VALUES (:a, :sheetId)"; the next replacement turns the entry after a backtick
        // into the column name, giving "(`a`, `TavlonId`) VALUES (:a, :sheetId)". Every closing
        // bracket is hit, so the insert must hold no others, such as those of a function call.
        remoteSql.replace(QStringLiteral(")"), QStringLiteral(", :sheetId)"));
        remoteSql.replace(QStringLiteral("`, :sheetId)"), QStringLiteral("`, `TavlonId`)"));
        return Statement{remoteSql, remoteValues};
    });
}

// With queued false the callback returns an empty Statement, and record() then changes the file
// without leaving a mark.
void GameHandler::changeRow(const QString& sql, const QMap<QString, QVariant>& row, bool queued)
{
    const auto values = placeholdersOf(sql, row);
    record(sql, values, [&](const QVariant&) { return queued ? Statement{rowChangeForm(sql), values} : Statement(); });
}

// Keeps the values whose placeholder the statement really names, so callers may hand over a fuller
// map. Keys include the colon.
QMap<QString, QVariant> GameHandler::placeholdersOf(const QString& sql, const QMap<QString, QVariant>& values)
{
    QMap<QString, QVariant> named;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        for (int at = sql.indexOf(it.key()); at >= 0; at = sql.indexOf(it.key(), at + 1)) {
            const int after = at + it.key().size();
            // Only a whole name counts: ":var1" is also found inside ":var10", but the following
            // "0" rules that hit out and the search goes on behind it.
            if (after >= sql.size() || !(sql.at(after).isLetterOrNumber() || sql.at(after) == QLatin1Char('_'))) {
                named.insert(it.key(), it.value());
                break;
            }
        }
    }
    return named;
}

// Translates a local UPDATE or DELETE for the federation, where the local row id is stored as
// `TavlonId`. "`x` IS :y" becomes "`x` <=> :y", while "IS NULL" stays as it is because no colon
// follows. The statement must come without a LIMIT or a final semicolon, since LIMIT 1 is
// appended.
QString GameHandler::rowChangeForm(QString sql)
{
    sql.replace(QStringLiteral("`SheetId`"), QStringLiteral("`TavlonId`"));
    // MariaDB's null-safe equality.
    sql.replace(QStringLiteral("` IS :"), QStringLiteral("` <=> :"));
    return sql + QStringLiteral(" LIMIT 1");
}

qint64 GameHandler::newRowId(const QVariant& id)
{
    bool ok = false;
    const qint64 rowId = id.toLongLong(&ok);
    // Without its local id the federation's row could never be matched by a
    // later edit or delete.
    if (!id.isValid() || !ok || rowId <= 0)
        throw DatabaseException(QStringLiteral("The game file gave no id for the new sheet row!"),
                                ErrorCode::General);
    return rowId;
}

QVariant GameHandler::record(const QString& sql, const QMap<QString, QVariant>& values, const FederationForm& form)
{
    if (!sync) {
        const QVariant id = sql.isEmpty() ? QVariant() : executeLocal(sql, values);
        // The result is dropped, but the call still runs the callback's own checks, such as
        // newRowId's refusal of a missing id.
        form(id);
        return id;
    }
    // The change and its mark go into the file together: whatever happens
    // to the queue afterwards, the mark says what the federation still needs.
    QVariant id;
    // The callback has to run after executeLocal, because insertSheetRow needs the new id, and
    // inside this step, because the mark belongs to the same write.
    writeTogether([&] {
        if (!sql.isEmpty())
            id = executeLocal(sql, values);
        const Statement statement = form(id);
        if (!statement.first.isEmpty())
            mark(statement);
    });
    return id;
}

void GameHandler::mark(const Statement& statement)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // queueMarked reads these bytes back with the same stream version, perhaps after a restart.
    // Changing it on one side only could make marks already in a file unreadable.
    out.setVersion(QDataStream::Qt_5_15);
    out << statement.second;
    Query query(database);
    query.prepare(QStringLiteral("INSERT INTO `outbox` (`query`, `vals`) VALUES (:query, :vals)"));
    query.bindValue(QStringLiteral(":query"), statement.first);
    query.bindValue(QStringLiteral(":vals"), bytes, QSql::In | QSql::Binary);
    if (!query.exec())
        throw DatabaseException(QStringLiteral("The change couldn't be written to the game file! Error:\n")
                                    + query.errorText(),
                                ErrorCode::General);
}

// Hands the marks above handedMark to the queue in the order of their ids. It logs problems with
// marks or queue and does not raise them, because the changes are already in the game file.
void GameHandler::queueMarked(bool opening)
{
    if (!sync || !waiting)
        return;
    const QString file = database->getDatabaseName();
    // Until the queue's marks were read, any mark may be queued already.
    opening = opening || !queuedMarksRead;
    if (opening) {
        // Read before the marks: a statement replayed in between loses its
        // mark before its row in the queue, so it never looks unqueued.
        bool read = false;
        QMap<qint64, qint64> applied;
        queuedMarks = settings->queuedMarks(identity, file, read, applied);
        // An opening starts again from the first mark; queuedMarks, not handedMark, then keeps out
        // what the queue already holds.
        handedMark = 0;
        clearApplied(applied);
        // Without the queue's list nothing may be handed over, as it could be there already. The
        // marks are only counted for display, and queuedMarksRead stays false, so the next call
        // tries again as an opening.
        if (!read) {
            Query count(database);
            const int marks = count.execText(QStringLiteral("SELECT COUNT(*) FROM `outbox`")) && count.next()
                                  ? count.value(0).toInt()
                                  : 0;
            waiting->heldMarks.set(file, marks, QStringLiteral("the queue file can't be read"));
            return;
        }
        queuedMarksRead = true;
    }
    // Collected first, so that the SELECT is finished and no longer holds a read lock on the game
    // file while the queue is being written.
    QVector<QPair<qint64, Statement>> marks;
    {
        Query query(database);
        query.prepare(QStringLiteral("SELECT `id`, `query`, `vals` FROM `outbox` WHERE `id`>:after ORDER BY `id`"));
        query.bindValue(QStringLiteral(":after"), handedMark);
        if (!query.exec()) {
            Logger::instance()->log(QStringLiteral("The marked changes couldn't be read from the game file! Error:\n")
                                        + query.errorText(),
                                    QStringLiteral("DB"));
            return;
        }
        while (query.next()) {
            const qint64 id = query.value(0).toLongLong();
            if (queuedMarks.contains(id))
                continue;
            QMap<QString, QVariant> values;
            QDataStream in(query.value(2).toByteArray());
            in.setVersion(QDataStream::Qt_5_15);
            in >> values;
            marks.append({id, {query.value(1).toString(), values}});
        }
    }
    int held = marks.size();
    QString reason;
    for (const auto& marked : qAsConst(marks)) {
        if (markedHook)
            markedHook();
        auto* statement = new WaitingQuery(marked.second.first, marked.second.second);
        // Queued again at an opening, an insert may have reached the
        // federation already (its mark not cleared before a kill): the
        // federation is asked.
        statement->lookUpFirst = opening;
        statement->markGame = identity.id;
        statement->markFile = file;
        statement->mark = marked.first;
        // The loop stops at the first failure so that no later change overtakes an earlier one.
        // With marks 5, 6 and 7 and a failure at 6, handedMark stays 5, two count as held, and the
        // next call starts again at 6.
        try {
            waiting->addQuery(statement, true);
        } catch (const Exceptions&) {
            delete statement;
            // Logged where it was raised; the change stays marked in the file.
            Logger::instance()->log(QStringLiteral("A change of the game is kept in the game file and queued for "
                                                   "the federation with the next change or opening."),
                                    QStringLiteral("DB"));
            reason = QStringLiteral("the queue file can't be written");
            break;
        }
        // Moves on only after addQuery has succeeded; set earlier, a failed mark would be passed
        // over until the next opening.
        handedMark = marked.first;
        --held;
    }
    // Also set when everything went through: a count of 0 with an empty reason replaces an earlier
    // report for this file.
    waiting->heldMarks.set(file, held, reason);
}

// The federation has their changes, but the replay couldn't clear them: they
// count as queued and go now, so that not even a lost queue file brings them
// back.
void GameHandler::clearApplied(const QMap<qint64, qint64>& applied)
{
    // The key of each entry is the mark's id in `outbox`, the value is what the settings know it
    // by. A mark is deleted before it is forgotten there; the other way round, a crash in between
    // would leave a mark that looks unsent. After a failed delete the remaining entries are kept
    // for a later attempt.
    if (applied.isEmpty())
        return;
    QList<qint64> cleared;
    Query clear(database);
    clear.prepare(QStringLiteral("DELETE FROM `outbox` WHERE `id`=:id"));
    for (auto it = applied.constBegin(); it != applied.constEnd(); ++it) {
        clear.bindValue(QStringLiteral(":id"), it.key());
        if (!clear.exec()) {
            Logger::instance()->log(QStringLiteral("A change that the federation has couldn't be cleared from the "
                                                   "game file! Error:\n")
                                        + clear.errorText(),
                                    QStringLiteral("DB"));
            break;
        }
        cleared.append(it.value());
    }
    settings->forgetAppliedMarks(cleared);
}

bool GameHandler::select(Query& query, const QString& sql, const QMap<QString, QVariant>& values)
{
    query.prepareAndBind(sql, values);
    return query.exec();
}

// True only when the calendar row was read and is not marked downloaded. A failing read or a
// missing row also gives false, so false does not prove a downloaded game.
bool GameHandler::isOfflineGame()
{
    Query query(database);
    if (!select(query, QStringLiteral("SELECT `downloaded` FROM `v2_cal` WHERE `nr`=:gameNr"),
                {{QStringLiteral(":gameNr"), gameNr}})
        || !query.next())
        return false;
    return !query.value(0).toBool();
}

// The clock is expected as minutes and seconds: "12:34" is stored as "00:12:34". The UPDATE has no
// condition and creates nothing, so the table must already have its row.
void GameHandler::saveTimer(const QString& clock, int period)
{
    executeLocal(QStringLiteral("UPDATE `timer` SET `period`=:var0, `time`=:var1"),
                 {{QStringLiteral(":var0"), period}, {QStringLiteral(":var1"), QStringLiteral("00:") + clock}});
}

// When no timer can be read, the game starts at time 0 in period 1.
void GameHandler::loadTimer(float& time, int& period)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT period, `time` FROM timer LIMIT 0,1")) || !query.next()) {
        time = 0;
        period = 1;
        return;
    }
    period = query.value(0).toInt();
    time = secondsFromString(query.value(1).toString());
}

void GameHandler::saveShots(int home, int visiting)
{
    // Files of earlier versions have no tally yet; one row, replaced whole,
    // so a crash never leaves half a tally.
    Query table(database);
    if (!table.execText(QStringLiteral("CREATE TABLE IF NOT EXISTS `penalty_shots` (`id` INTEGER PRIMARY KEY "
                                       "CHECK (`id` = 1), `home` INTEGER NOT NULL, `visiting` INTEGER NOT NULL)")))
        throw DatabaseException(QStringLiteral("The change couldn't be written to the game file! Error:\n")
                                    + table.errorText(),
                                ErrorCode::General);
    executeLocal(QStringLiteral("INSERT OR REPLACE INTO `penalty_shots` (`id`, `home`, `visiting`) VALUES (1, :home, "
                                ":visiting)"),
                 {{QStringLiteral(":home"), home}, {QStringLiteral(":visiting"), visiting}});
}

// A file without the tally table makes the query fail, which counts as 0:0 just like a missing
// row.
void GameHandler::loadShots(int& home, int& visiting)
{
    home = 0;
    visiting = 0;
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `home`, `visiting` FROM `penalty_shots` WHERE `id`=1")) || !query.next())
        return;
    home = query.value(0).toInt();
    visiting = query.value(1).toInt();
}

QTime GameHandler::secondsToTime(float seconds)
{
    // Written as negations so that NaN, for which every comparison is false, is refused too.
    // Values between -1 and 0 pass and are cut to 00:00:00; 86400 seconds, a full day, no longer
    // fits a QTime.
    if (!(seconds > -1.0f) || !(seconds < 86400.0f))
        return QTime();
    // Fractions are cut off, not rounded: 3725.9 gives s = 3725 and m = 62, hence 01:02:05.
    const int s = int(std::trunc(seconds));
    const int m = int(std::trunc(seconds / 60.0f));
    return QTime(s / 3600, m % 60, s % 60);
}

// A time outside secondsToTime's range is stored as NULL.
QVariant GameHandler::timeValue(float seconds)
{
    const QTime time = secondsToTime(seconds);
    return time.isValid() ? QVariant(time.toString(QStringLiteral("hh:mm:ss"))) : nullText();
}

// The values that place a sheet row in its game. Each call returns a new map, so a caller can add
// its own columns to it.
QMap<QString, QVariant> GameHandler::sheetValues() const
{
    return {{QStringLiteral(":sport"), sport},
            {QStringLiteral(":season"), season},
            {QStringLiteral(":gameNr"), gameNr},
            {QStringLiteral(":comp"), comp}};
}

// Number and season belong together, as the same game number can occur in another season.
QMap<QString, QVariant> GameHandler::calendarValues() const
{
    return {{QStringLiteral(":gameNr"), gameNr}, {QStringLiteral(":season"), season}};
}
