#include "waiting.h"

#include "clocksource.h"
#include "databaseexception.h"
#include "databaselock.h"
#include "errorcodes.h"
#include "installsettings.h"
#include "logger.h"
#include "onlinestate.h"
#include "query.h"
#include "queuefile.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "waitingquery.h"

#include <QElapsedTimer>
#include <QSqlRecord>
#include <QSqlError>

namespace {
const QString pdfKey = QStringLiteral(":tavlonPdf");
const QString sheetInsert = QStringLiteral("INSERT INTO `v4_Tavlon`");

// The transform of one UTF-16 code unit; a bijection on 16 bits, so every
// character comes back as it went in.
constexpr ushort scramble = 0x3A5;

bool isSheetInsert(const WaitingQuery* query)
{
    return query->query.startsWith(sheetInsert) && query->values.contains(QStringLiteral(":sheetId"))
           && query->values.contains(QStringLiteral(":season")) && query->values.contains(QStringLiteral(":gameNr"));
}

// An empty text stays an empty text, not NULL.
QString nonNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The text under which a value is stored: integers and texts come back as
// text; truth values as 1 or 0, which the federation's integer columns take.
QString storedText(const QVariant& value)
{
    if (value.type() == QVariant::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return value.toString();
}
}

Waiting::Waiting(RemoteDatabase* remote, SettingsHandler* settings, QObject* parent)
    : Thread(parent), databaseMutex(DatabaseLock::mutex())
{
    accents = accentMap();
    if (!remote || !settings || !settings->getDatabase())
        throw DatabaseException(QStringLiteral("The one of the given databases doesn't exist!"), ErrorCode::General);
    this->remote = remote;
    this->settings = settings;
    settingsDatabase = settings->getDatabase();

    // Statements whose replay has begun; a settings file from an older run
    // may not have the table yet.
    QMutexLocker lock(&databaseMutex);
    Query create(settingsDatabase);
    create.execText(QStringLiteral("CREATE TABLE IF NOT EXISTS `waiting_inflight` (`qid` INTEGER PRIMARY KEY)"));
    // Statements that the federation refused for their values, kept as they
    // were queued (texts scrambled), with the server's reason.
    create.execText(QStringLiteral("CREATE TABLE IF NOT EXISTS `waiting_refused` (`id` INTEGER PRIMARY KEY "
                                   "AUTOINCREMENT, `query` TEXT NOT NULL, `error` TEXT NOT NULL, `refused` TEXT NOT "
                                   "NULL)"));
    create.execText(QStringLiteral("CREATE TABLE IF NOT EXISTS `waiting_refused_values` (`rid` INTEGER NOT NULL, "
                                   "`key` TEXT NOT NULL, `value` BLOB default NULL, CONSTRAINT `RefusedKey` UNIQUE "
                                   "(`rid`, `key`))"));
    // The game file's mark of each statement that has one, with the file's
    // identity; a link of an earlier version has none.
    create.execText(QStringLiteral("CREATE TABLE IF NOT EXISTS `waiting_marks` (`qid` INTEGER PRIMARY KEY, `file` "
                                   "TEXT NOT NULL, `mark` INTEGER NOT NULL, `game` TEXT)"));
    if (!settingsDatabase->connection().record(QStringLiteral("waiting_marks")).contains(QStringLiteral("game")))
        create.execText(QStringLiteral("ALTER TABLE `waiting_marks` ADD COLUMN `game` TEXT"));
    // Marks that stayed in their game file although the federation is done
    // with their change; the next opening of the file clears them. Kept when
    // the queue empties.
    create.execText(QStringLiteral("CREATE TABLE IF NOT EXISTS `applied_marks` (`game` TEXT, `file` TEXT NOT NULL, "
                                   "`mark` INTEGER NOT NULL)"));
}

Waiting::~Waiting()
{
    finish();
    QMutexLocker lock(&queueMutex);
    delete current;
    current = nullptr;
    qDeleteAll(queue);
    queue.clear();
}

void Waiting::addQuery(WaitingQuery* query, bool start)
{
    QMutexLocker lock(&queueMutex);
    // A run that is on sends it soon: its mark goes in with it, so the replay
    // needs no synced write of its own for it.
    const bool markNow = isRunning() && !ending && isSheetInsert(query);
    store(query, markNow);
    if (markNow)
        markedWhenStored.insert(query->sheetId);
    queue.append(query);
    appended.wakeAll();
    if (start)
        startLocked();
}

void Waiting::enqueue(WaitingQuery* query, bool start)
{
    QMutexLocker lock(&queueMutex);
    queue.append(query);
    appended.wakeAll();
    if (start)
        startLocked();
}

int Waiting::remaining()
{
    QMutexLocker lock(&queueMutex);
    return queue.size();
}

bool Waiting::busy()
{
    QMutexLocker lock(&queueMutex);
    return current || !queue.isEmpty();
}

void Waiting::launch()
{
    QMutexLocker lock(&queueMutex);
    startLocked();
}

// Called under queueMutex. A running thread will look at the queue again
// unless its run has taken its last look: such a run has let go of every
// lock of ours and only closes its connections, so waiting for it here is
// short; then a new run takes the statement. Thus a statement appended while
// a run ends is still replayed. A run that has only just begun clears the
// mark before it looks, so a thread started from outside (stop flag cleared,
// then QThread::start) is never waited for.
void Waiting::startLocked()
{
    while (isRunning()) {
        if (!ending)
            return;
        wait(5);
    }
    stop = false;
    start(QThread::InheritPriority);
}

void Waiting::run()
{
    ending = false;
    idleMs = InstallSettings::replayIdleSeconds() * 1000;
    replayRemote = remote->copy();
    replayFile = new QueueFile(settingsDatabase->getDatabaseName());
    {
        QMutexLocker lock(&databaseMutex);
        bool read = false;
        marked = replayFile->inFlight(read);
        suspect = marked;
        // Marks that cannot be read may hide an insert that has arrived:
        // then every sheet insert is looked up before it is sent.
        everySuspect = !read;
    }

    bool emptied = false;
    while (!stop) {
        {
            QMutexLocker lock(&queueMutex);
            if (queue.isEmpty())
                idle();
            if (queue.isEmpty()) {
                current = nullptr;
                stop = true;
                ending = true;
                clearQueue();
                emptied = true;
                break;
            }
            if (stop)
                break;
            current = queue.takeFirst();
        }
        Attempt attempt = Attempt::Retry;
        while (!stop) {
            attempt = execute();
            if (attempt == Attempt::Done || (attempt == Attempt::Refused && setAside(current)))
                break;
            attempt = Attempt::Retry;
            pause(retryMs);
        }
        if (attempt == Attempt::Retry)
            break;
        if (attempt == Attempt::Done)
            remove(current);
    }

    // Once the queue was found empty a new run may already wait for this one
    // to end while it holds queueMutex: do not take it again.
    if (!emptied) {
        QMutexLocker lock(&queueMutex);
        // Stopped from outside: the statement in hand goes back to the head,
        // its rows are still stored.
        if (current) {
            queue.prepend(current);
            current = nullptr;
        }
        ending = true;
    }
    closeRemote();
    const QString remoteName = replayRemote->getConnectionName();
    const QString fileName = replayFile->getConnectionName();
    delete replayRemote;
    delete replayFile;
    replayRemote = nullptr;
    replayFile = nullptr;
    QSqlDatabase::removeDatabase(remoteName);
    QSqlDatabase::removeDatabase(fileName);
}

// Called under queueMutex with the queue empty: the connection stays open
// until a statement is appended, the idle time has passed or the thread is
// stopped, which it notices within a short step.
void Waiting::idle()
{
    current = nullptr;
    QElapsedTimer idling;
    idling.start();
    constexpr qint64 step = 50;
    while (queue.isEmpty() && !stop) {
        const qint64 left = idleMs - idling.elapsed();
        if (left <= 0)
            return;
        appended.wait(&queueMutex, static_cast<unsigned long>(qMin(left, step)));
    }
}

// The replay thread's federation connection is its own, so an attempt holds
// databaseMutex only while it writes the settings file: a federation that
// never answers delays the replay, never the caller of addQuery. Each step
// that may wait for the federation is taken only while the thread is not
// being stopped, so shut-down waits out one timeout at most.
Waiting::Attempt Waiting::execute()
{
    // Applied already: only its removal is left, never a second send.
    if (!current || current->applied)
        return Attempt::Done;
    if (stop)
        return Attempt::Retry;
    try {
        replayRemote->open();
    } catch (const Exceptions& e) {
        closeRemote();
        setProblem(QStringLiteral("No connection to the federation: ") + e.message);
        return Attempt::Retry;
    }
    if (!OnlineState::isOnline(replayRemote)) {
        closeRemote();
        setProblem(QStringLiteral("No connection to the federation: the network is offline"));
        return Attempt::Retry;
    }
    if (!replayRemote->isOpen() || stop) {
        closeRemote();
        return Attempt::Retry;
    }
    try {
        if (isSheetInsert(current)) {
            if (everySuspect || current->lookUpFirst || suspect.contains(current->sheetId)) {
                // It may have arrived although its removal or the server's
                // answer was lost.
                bool applied = false;
                if (!alreadyApplied(applied))
                    return Attempt::Retry;
                if (applied) {
                    setProblem(QString());
                    return Attempt::Done;
                }
            } else if (!marked.contains(current->sheetId) && !markInFlight()) {
                closeRemote();
                return Attempt::Retry;
            }
            suspect.insert(current->sheetId);
        }
        if (stop) {
            closeRemote();
            return Attempt::Retry;
        }
        // A statement prepared before a failure stays unusable (closeRemote
        // drops it); while the connection holds, the same text is prepared
        // once. A statement that can't be prepared is not sent a second time
        // unprepared.
        if (!prepared || preparedText != current->query) {
            delete prepared;
            prepared = new Query(replayRemote);
            preparedText.clear();
            if (!prepared->prepare(current->query))
                return failed(*prepared);
            preparedText = current->query;
        }
        prepared->bindValues(current->values);
        if (prepared->exec()) {
            setProblem(QString());
            return Attempt::Done;
        }
        return failed(*prepared);
    } catch (const Exceptions&) {
    }
    closeRemote();
    return Attempt::Retry;
}

// A statement refused for its values is handed back as such; any other
// failure closes the connection and waits, with its reason told.
Waiting::Attempt Waiting::failed(const QSqlQuery& query)
{
    const QSqlError error = query.lastError();
    const QString text = error.text().simplified();
    switch (RemoteDatabase::failureOf(error)) {
    case RemoteDatabase::Failure::Data:
        refusal = text;
        return Attempt::Refused;
    case RemoteDatabase::Failure::Connection:
        closeRemote();
        setProblem(QStringLiteral("No connection to the federation: ") + text);
        return Attempt::Retry;
    default:
        closeRemote();
        setProblem(QStringLiteral("The federation refuses a statement: ") + text);
        return Attempt::Retry;
    }
}

bool Waiting::alreadyApplied(bool& applied)
{
    Query check(replayRemote);
    if (!check.prepare(QStringLiteral("SELECT 1 FROM `v4_Tavlon` WHERE `Season`=:season AND `GameNumber`=:gameNr "
                                      "AND `TavlonId`=:sheetId LIMIT 1"))) {
        failed(check);
        return false;
    }
    check.bindValue(QStringLiteral(":season"), current->values.value(QStringLiteral(":season")));
    check.bindValue(QStringLiteral(":gameNr"), current->values.value(QStringLiteral(":gameNr")));
    check.bindValue(QStringLiteral(":sheetId"), current->values.value(QStringLiteral(":sheetId")));
    if (!check.exec()) {
        failed(check);
        return false;
    }
    applied = check.next();
    return true;
}

// Marks the statement in hand and every sheet insert queued behind it in one
// synced write, so a backlog costs one sync rather than one per statement.
// A mark only means that the replay may have begun; a statement marked ahead
// is merely looked up at the federation before it is sent.
bool Waiting::markInFlight()
{
    QList<qint64> ids;
    {
        QMutexLocker lock(&queueMutex);
        marked.unite(markedWhenStored);
        markedWhenStored.clear();
        if (!marked.contains(current->sheetId))
            ids.append(current->sheetId);
        for (const WaitingQuery* next : qAsConst(queue)) {
            if (isSheetInsert(next) && !marked.contains(next->sheetId))
                ids.append(next->sheetId);
        }
    }
    if (ids.isEmpty())
        return true;
    QMutexLocker lock(&databaseMutex);
    if (!replayFile->markInFlight(ids))
        return false;
    for (qint64 id : ids)
        marked.insert(id);
    return true;
}

void Waiting::store(WaitingQuery* query, bool markNow)
{
    QMutexLocker lock(&databaseMutex);
    QSqlDatabase db = settingsDatabase->connection();
    Query insert(settingsDatabase);
    insert.checkConnection();
    auto fail = [&](const QString& error) {
        db.rollback();
        throw DatabaseException(QStringLiteral("Couldn't queue the statement for the federation! Error:\n") + error,
                                ErrorCode::General);
    };
    if (!db.transaction())
        fail(db.lastError().text());
    insert.prepare(QStringLiteral("INSERT INTO waiting_query(`query`) VALUES (:query)"));
    insert.bindValue(QStringLiteral(":query"), encodeText(accents, query->query));
    if (!insert.exec())
        fail(insert.errorText());
    bool ok = false;
    const qint64 id = insert.lastInsertId().toLongLong(&ok);
    if (!ok || id <= 0)
        fail(QStringLiteral("no row id"));

    Query values(settingsDatabase);
    values.prepare(QStringLiteral("INSERT INTO waiting_values(`qid`, `key`, `value`) VALUES (:qid, :key, :value)"));
    for (auto it = query->values.constBegin(); it != query->values.constEnd(); ++it) {
        values.bindValue(QStringLiteral(":qid"), id);
        values.bindValue(QStringLiteral(":key"), encodeText(accents, it.key()));
        if (it.key() == pdfKey)
            values.bindValue(QStringLiteral(":value"), it.value().toByteArray(), QSql::In | QSql::Binary);
        else if (it.value().isNull())
            values.bindValue(QStringLiteral(":value"), QVariant(QVariant::String));
        else
            values.bindValue(QStringLiteral(":value"), nonNull(encodeText(accents, storedText(it.value()))));
        if (!values.exec())
            fail(values.errorText());
    }
    if ((query->lookUpFirst || markNow) && isSheetInsert(query)) {
        Query mark(settingsDatabase);
        mark.prepare(QStringLiteral("INSERT OR IGNORE INTO `waiting_inflight` (`qid`) VALUES (:qid)"));
        mark.bindValue(QStringLiteral(":qid"), id);
        if (!mark.exec())
            fail(mark.errorText());
    }
    if (query->mark > 0) {
        Query mark(settingsDatabase);
        mark.prepare(QStringLiteral("INSERT INTO `waiting_marks` (`qid`, `file`, `mark`, `game`) VALUES (:qid, :file, "
                                    ":mark, :game)"));
        mark.bindValue(QStringLiteral(":qid"), id);
        mark.bindValue(QStringLiteral(":file"), query->markFile);
        mark.bindValue(QStringLiteral(":mark"), query->mark);
        mark.bindValue(QStringLiteral(":game"),
                       query->markGame.isEmpty() ? QVariant(QVariant::String) : QVariant(query->markGame));
        if (!mark.exec())
            fail(mark.errorText());
    }
    if (!db.commit())
        fail(db.lastError().text());
    query->sheetId = id;
}

// The rows of a replayed statement leave the settings file before the next
// statement is sent, so after a kill only the statement in flight can be
// sent again: a sheet insert is marked in flight and looked up first, and
// the updates and deletes set values or match one row by its id, so doing
// them again changes nothing in the end. The replay's own connection commits
// without a sync: the write-ahead log keeps it through a killed program.
//
// Until its rows are gone the statement stays in hand, known as applied:
// sending the next one first could put an older change of a row back over a
// newer one when this one is replayed after a restart.
void Waiting::remove(WaitingQuery*& query)
{
    query->applied = true;
    // The game file's mark goes first; while that file is busy the rows stay,
    // and a stop leaves the statement in hand for the next run. Each try
    // waits a moment for the file itself, so the next comes at once: a pause
    // here would let the backlog grow while the game is being recorded.
    bool markStays = false;
    bool markDone = query->mark <= 0;
    bool told = false;
    for (;;) {
        if (!markDone) {
            const QueueFile::Clearing clearing =
                replayFile->clearMark(query->markGame, query->markFile, query->mark);
            if (clearing == QueueFile::Clearing::Busy) {
                if (stop)
                    return;
                continue;
            }
            markStays = clearing == QueueFile::Clearing::Stays;
            markDone = true;
        }
        QString failure;
        {
            QMutexLocker lock(&databaseMutex);
            try {
                replayFile->removeStatement(query, markStays);
            } catch (const Exceptions& e) {
                failure = e.message;
            }
        }
        if (failure.isEmpty())
            break;
        setProblem(QStringLiteral("A replayed statement couldn't be removed from the queue: ") + failure);
        told = true;
        if (stop)
            return;
        pause(retryMs);
    }
    if (told)
        setProblem(QString());
    forget(query);
}

// A statement refused for its values goes, whole, from the queue tables into
// the table of refused statements, in one transaction.
bool Waiting::setAside(WaitingQuery*& query)
{
    const QString message =
        QStringLiteral("The federation refused a statement for its values; it was set aside: ") + refusal;
    const QueueFile::Clearing clearing = query->mark > 0
                                             ? replayFile->clearMark(query->markGame, query->markFile, query->mark)
                                             : QueueFile::Clearing::Done;
    if (clearing == QueueFile::Clearing::Busy)
        return false;
    {
        QMutexLocker lock(&databaseMutex);
        try {
            replayFile->setAside(query, clearing == QueueFile::Clearing::Stays, refusal, ClockSource::now());
        } catch (const Exceptions& e) {
            setProblem(QStringLiteral("A refused statement couldn't be set aside: ") + e.message);
            return false;
        }
    }
    Logger::instance()->log(message + QStringLiteral("\nIn: ") + query->query, QStringLiteral("DB"));
    emit statementRefused(message);
    setProblem(QString());
    forget(query);
    return true;
}

void Waiting::forget(WaitingQuery*& query)
{
    marked.remove(query->sheetId);
    suspect.remove(query->sheetId);
    QMutexLocker lock(&queueMutex);
    delete query;
    query = nullptr;
}

void Waiting::clearQueue()
{
    QMutexLocker lock(&databaseMutex);
    try {
        replayFile->clearStatements();
    } catch (const Exceptions&) {
    }
    marked.clear();
    markedWhenStored.clear();
    suspect.clear();
    closeRemote();
}

void Waiting::closeRemote()
{
    delete prepared;
    prepared = nullptr;
    preparedText.clear();
    replayRemote->close();
}

QString Waiting::problem() const
{
    QMutexLocker lock(&problemMutex);
    return currentProblem;
}

// Logged and told once each time the reason changes, not at every retry.
void Waiting::setProblem(const QString& reason)
{
    {
        QMutexLocker lock(&problemMutex);
        if (reason == currentProblem)
            return;
        currentProblem = reason;
    }
    if (!reason.isEmpty())
        Logger::instance()->log(QStringLiteral("The queue waits. ") + reason, QStringLiteral("DB"));
    emit problemChanged(reason);
}

QMap<QChar, QChar> Waiting::accentMap()
{
    // No folding: names must come back after a restart exactly as typed.
    return {};
}

// Called for every statement text and value on the caller's thread, so it
// writes the digits itself instead of building a number text per character.
QString Waiting::encodeText(const QMap<QChar, QChar>& accents, const QString& text)
{
    QString out;
    out.reserve(text.size() * 6);
    char digits[8];
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = accents.isEmpty() ? text.at(i) : accents.value(text.at(i), text.at(i));
        unsigned n = c.unicode() ^ scramble;
        int length = 0;
        do {
            digits[sizeof(digits) - 1 - length++] = char('0' + n % 10);
            n /= 10;
        } while (n);
        if (i > 0)
            out.append(QLatin1Char('$'));
        out.append(QLatin1String(digits + sizeof(digits) - length, length));
    }
    return out;
}

QString Waiting::decodeText(const QString& text)
{
    if (text.isEmpty())
        return QStringLiteral("");
    QString out;
    out.reserve(text.size() / 4 + 1);
    unsigned n = 0;
    for (const QChar c : text) {
        if (c == QLatin1Char('$')) {
            out.append(QChar(static_cast<ushort>(n ^ scramble)));
            n = 0;
        } else {
            n = n * 10 + unsigned(c.unicode() - '0');
        }
    }
    out.append(QChar(static_cast<ushort>(n ^ scramble)));
    return out;
}
