#include "queuefile.h"

#include "databaseexception.h"
#include "errorcodes.h"
#include "exceptions.h"
#include "gamefilelock.h"
#include "gameidentity.h"
#include "logger.h"
#include "query.h"
#include "waitingquery.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPair>
#include <QSqlError>
#include <QThread>
#include <QVector>

QueueFile::QueueFile(const QString& path)
    : Database(QStringLiteral("QSQLITE"), QStringLiteral("settings"))
{
    databaseName = path;
    db.setDatabaseName(path);
}

// The prepared statements go before the connection closes.
QueueFile::~QueueFile()
{
    removals.clear();
}

// Removals are not synced: in the write-ahead log a commit without a sync
// survives a killed program, and only a power cut can lose one, which then
// replays a statement again. The in-flight mark makes that safe for a sheet
// insert, and it is synced (a synced commit also syncs every one before it).
void QueueFile::afterOpen()
{
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    attached = false;
    removals.clear();
}

bool QueueFile::synced(const std::function<bool()>& write)
{
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    const bool ok = write();
    pragma.exec(QStringLiteral("PRAGMA synchronous=NORMAL"));
    return ok;
}

QSet<qint64> QueueFile::inFlight(bool& read)
{
    QSet<qint64> ids;
    read = false;
    try {
        open();
        Query select(this);
        if (select.execText(QStringLiteral("SELECT `qid` FROM `waiting_inflight`"))) {
            while (select.next())
                ids.insert(select.value(0).toLongLong());
            read = true;
        }
    } catch (const Exceptions&) {
    }
    return ids;
}

bool QueueFile::markInFlight(const QList<qint64>& ids)
{
    try {
        open();
        return synced([&] {
            if (!db.transaction())
                return false;
            Query insert(this);
            insert.prepare(QStringLiteral("INSERT OR IGNORE INTO `waiting_inflight` (`qid`) VALUES (:qid)"));
            for (qint64 id : ids) {
                insert.bindValue(QStringLiteral(":qid"), id);
                if (!insert.exec()) {
                    db.rollback();
                    return false;
                }
            }
            return db.commit();
        });
    } catch (const Exceptions&) {
        return false;
    }
}

// Rolls back the transaction in hand and reports what failed.
void QueueFile::abandon(const QString& label, const QString& error)
{
    db.rollback();
    throw DatabaseException(label + error, ErrorCode::General);
}

// A statement's mark goes before its rows: killed in between, the statement
// is replayed from the queue as after any kill; the other way round a lost
// queue file would bring back a change that the federation has. A file made
// anew at its place took the mark with it; one that refuses the change or is
// not at its place keeps the mark, and the caller notes it as applied.
QueueFile::Clearing QueueFile::clearMark(const QString& game, const QString& file, qint64 mark)
{
    try {
        open();
    } catch (const Exceptions&) {
        return Clearing::Stays;
    }
    auto detach = [this] {
        QSqlQuery detach(db);
        attached = !detach.exec(QStringLiteral("DETACH DATABASE `game`"));
    };
    if (attached)
        detach();
    // The file lies beside the settings file, wherever the folder has gone.
    // It is attached for each mark: a file deleted and made again at its
    // place would otherwise stay attached as it was.
    const QString place = GameIdentity::placeOf(databaseName, file);
    const QString label = QStringLiteral("The mark of a replayed change couldn't be cleared in ") + place;
    // Attaching would make a missing file. A file away from its place (a
    // drive gone for a moment, a file moved aside) may come back with the
    // mark: it stays, noted as applied, and the file's next opening clears it.
    if (!QFile::exists(place)) {
        Logger::instance()->log(label + QStringLiteral(": the file is not there."), QStringLiteral("DB"));
        return Clearing::Stays;
    }
    {
        QSqlQuery attach(db);
        attach.prepare(QStringLiteral("ATTACH DATABASE :file AS `game`"));
        attach.bindValue(QStringLiteral(":file"), place);
        if (!attach.exec()) {
            Logger::instance()->log(label + QStringLiteral("! Error:\n") + attach.lastError().text(),
                                    QStringLiteral("DB"));
            return Clearing::Stays;
        }
    }
    attached = true;
    const Clearing clearing = clearAttached(game, file, place, mark, label);
    detach();
    return clearing;
}

QueueFile::Clearing QueueFile::clearAttached(const QString& game, const QString& file, const QString& place,
                                             qint64 mark, const QString& label)
{
    GameIdentity identity;
    switch (GameIdentity::read(db, QStringLiteral("game"), identity)) {
    case GameIdentity::Read::Busy:
        // The caller tries again at once: a moment's wait keeps that from
        // spinning on a file that stays locked.
        QThread::usleep(markStepUs);
        return Clearing::Busy;
    case GameIdentity::Read::Failed:
        Logger::instance()->log(label + QStringLiteral(": the file's identity couldn't be read."),
                                QStringLiteral("DB"));
        return Clearing::Stays;
    case GameIdentity::Read::Done:
        break;
    }
    if (!identity.isNamedBy(game, file, place)) {
        Logger::instance()->log(label + QStringLiteral(": the file there was made anew."), QStringLiteral("DB"));
        return Clearing::Done;
    }
    // A short wait for the file's turn. The window's thread holds the turn
    // while it writes a change, and a wait for it ends as soon as the change
    // is in. Other connections may hold the file itself; the game's own must
    // never find it locked by a wait of ours (a commit that waits keeps the
    // file's pending lock, which shuts its readers out): so each try gives
    // up at once, lets go of the turn, and a busy file is tried again after
    // a moment, for a short while.
    QSqlQuery pragma(db);
    pragma.exec(QStringLiteral("PRAGMA busy_timeout=0"));
    QSqlError error;
    bool busy = false;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (GameFileLock::mutex().tryLock(qMax(0, markWaitMs - int(waited.elapsed())))) {
            {
                QSqlQuery clear(db);
                clear.prepare(QStringLiteral("DELETE FROM `game`.`outbox` WHERE `id`=:id"));
                clear.bindValue(QStringLiteral(":id"), mark);
                error = clear.exec() ? QSqlError() : clear.lastError();
            }
            GameFileLock::mutex().unlock();
        } else {
            error = QSqlError(QString(), QStringLiteral("the game file is being written"), QSqlError::StatementError,
                              QStringLiteral("5"));
        }
        // SQLITE_BUSY and SQLITE_LOCKED; anything else won't pass by waiting.
        const QString code = error.nativeErrorCode();
        busy = code == QLatin1String("5") || code == QLatin1String("6");
        if (!busy || waited.elapsed() >= markWaitMs)
            break;
        QThread::usleep(markStepUs);
    }
    pragma.exec(QStringLiteral("PRAGMA busy_timeout=5000"));
    if (!error.isValid())
        return Clearing::Done;
    if (busy)
        return Clearing::Busy;
    Logger::instance()->log(label + QStringLiteral("! Error:\n") + error.text(), QStringLiteral("DB"));
    return Clearing::Stays;
}

void QueueFile::keepApplied(const WaitingQuery* query, const QString& label)
{
    QSqlQuery keep(db);
    keep.prepare(QStringLiteral("INSERT INTO `applied_marks` (`game`, `file`, `mark`) VALUES (:game, :file, :mark)"));
    keep.bindValue(QStringLiteral(":game"),
                   query->markGame.isEmpty() ? QVariant(QVariant::String) : QVariant(query->markGame));
    keep.bindValue(QStringLiteral(":file"), query->markFile);
    keep.bindValue(QStringLiteral(":mark"), query->mark);
    if (!keep.exec())
        abandon(label, keep.lastError().text().simplified() + QStringLiteral("\nIn: ") + keep.lastQuery());
}

// The statement's row goes, and with a mark the mark's link, in one
// transaction; its values and in-flight mark stay behind until the queue is
// next emptied (as does a link whose mark was never read into memory). A
// statement is known only by its row, and row ids are not used again before
// that, so what stays is never read; a replayed statement thus writes one
// table, or two. The statements are prepared once per connection.
void QueueFile::removeStatement(const WaitingQuery* query, bool markStays)
{
    const qint64 id = query->sheetId;
    const bool marked = query->mark > 0;
    open();
    const QString label = QStringLiteral("Couldn't remove a replayed statement! Error:\n");
    if (removals.empty()) {
        for (const char* text :
             {"DELETE FROM waiting_query WHERE `id`=?", "DELETE FROM `waiting_marks` WHERE `qid`=?"}) {
            auto remove = std::make_unique<QSqlQuery>(db);
            if (!remove->prepare(QLatin1String(text))) {
                const QString error = remove->lastError().text().simplified();
                removals.clear();
                throw DatabaseException(label + error + QStringLiteral("\nIn: ") + QLatin1String(text),
                                        ErrorCode::General);
            }
            removals.push_back(std::move(remove));
        }
    }
    auto run = [&](QSqlQuery& remove) {
        remove.bindValue(0, id);
        if (!remove.exec())
            abandon(label, remove.lastError().text().simplified() + QStringLiteral("\nIn: ") + remove.lastQuery());
    };
    if (!marked) {
        run(*removals.front());
        return;
    }
    if (!db.transaction())
        throw DatabaseException(label + db.lastError().text(), ErrorCode::General);
    for (const auto& remove : removals)
        run(*remove);
    if (markStays)
        keepApplied(query, label);
    if (!db.commit())
        abandon(label, db.lastError().text());
}

void QueueFile::setAside(const WaitingQuery* query, bool markStays, const QString& error, const QDateTime& when)
{
    const qint64 id = query->sheetId;
    open();
    const QString label = QStringLiteral("Couldn't set a refused statement aside! Error:\n");
    if (!db.transaction())
        throw DatabaseException(label + db.lastError().text(), ErrorCode::General);
    Query copy(this);
    copy.prepare(QStringLiteral("INSERT INTO `waiting_refused` (`query`, `error`, `refused`) SELECT `query`, :error, "
                                ":refused FROM waiting_query WHERE `id`=:id"));
    copy.bindValue(QStringLiteral(":error"), error);
    copy.bindValue(QStringLiteral(":refused"), when.toString(Qt::ISODate));
    copy.bindValue(QStringLiteral(":id"), id);
    if (!copy.exec() || copy.numRowsAffected() != 1)
        abandon(label, copy.errorText());
    const QVariant refusedId = copy.lastInsertId();
    Query values(this);
    values.prepare(QStringLiteral("INSERT INTO `waiting_refused_values` (`rid`, `key`, `value`) SELECT :rid, `key`, "
                                  "`value` FROM waiting_values WHERE `qid`=:qid"));
    values.bindValue(QStringLiteral(":rid"), refusedId);
    values.bindValue(QStringLiteral(":qid"), id);
    if (!values.exec())
        abandon(label, values.errorText());
    const QVector<QPair<QString, QString>> statements{
        {QStringLiteral("DELETE FROM waiting_query WHERE `id`=:id"), QStringLiteral(":id")},
        {QStringLiteral("DELETE FROM waiting_values WHERE `qid`=:qid"), QStringLiteral(":qid")},
        {QStringLiteral("DELETE FROM `waiting_inflight` WHERE `qid`=:qid"), QStringLiteral(":qid")},
        {QStringLiteral("DELETE FROM `waiting_marks` WHERE `qid`=:qid"), QStringLiteral(":qid")}};
    for (const auto& statement : statements) {
        Query remove(this);
        remove.prepare(statement.first);
        remove.bindValue(statement.second, id);
        if (!remove.exec())
            abandon(label, remove.errorText());
    }
    if (markStays && query->mark > 0)
        keepApplied(query, label);
    if (!db.commit())
        abandon(label, db.lastError().text());
}

// All or nothing: a statement left with its text but without its values or
// its in-flight mark would come back broken after a restart.
void QueueFile::clearStatements()
{
    open();
    const QString label = QStringLiteral("Couldn't empty the queue! Error:\n");
    if (!db.transaction())
        throw DatabaseException(label + db.lastError().text(), ErrorCode::General);
    const QStringList statements{QStringLiteral("DELETE FROM waiting_query"), QStringLiteral("DELETE FROM waiting_values"),
                                 QStringLiteral("DELETE FROM `waiting_inflight`"),
                                 QStringLiteral("DELETE FROM `waiting_marks`"),
                                 QStringLiteral("DELETE FROM sqlite_sequence WHERE name='waiting_query'")};
    for (const QString& sql : statements) {
        Query clear(this);
        if (!clear.execText(sql))
            abandon(label, clear.errorText());
    }
    if (!db.commit())
        abandon(label, db.lastError().text());
}
