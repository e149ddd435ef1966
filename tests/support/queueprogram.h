#ifndef QUEUEPROGRAM_H
#define QUEUEPROGRAM_H

#include "databaselock.h"
#include "exceptions.h"
#include "federationserver.h"
#include "query.h"
#include "remotedatabase.h"
#include "scratchdatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QElapsedTimer>
#include <QPair>
#include <QThread>
#include <QVector>

// One run of the program as far as the queue goes: its settings file in the
// current folder, its connection to the federation in use (shared or private
// server) and its queue. Also the goal rows that the queue tests send and a
// look at what has arrived.
class QueueProgram
{
public:
    static constexpr const char* season = "2526";

    SettingsDatabase* file = nullptr;
    SettingsHandler* handler = nullptr;
    RemoteDatabase* remote = nullptr;
    Waiting* waiting = nullptr;

    QueueProgram()
    {
        file = new SettingsDatabase();
        handler = new SettingsHandler(file);
        remote = FederationServer::connect();
        waiting = new Waiting(remote, handler, nullptr);
    }

    ~QueueProgram()
    {
        delete waiting;
        delete handler;
        ScratchDatabase::drop(file);
        FederationServer::drop(remote);
    }

    // Start-up: the statements of earlier runs, oldest first, then the thread.
    void resume()
    {
        for (WaitingQuery* q : handler->loadWaitingQueries())
            waiting->enqueue(q, false);
        waiting->launch();
    }

    // Whether the thread has ended within ms.
    bool drained(int ms = 30000) const
    {
        QElapsedTimer t;
        t.start();
        while (waiting->isRunning() && t.elapsed() < ms)
            QThread::msleep(20);
        return !waiting->isRunning();
    }

    // Statements in the settings file.
    int stored() const { return count(QStringLiteral("waiting_query")); }

    int count(const QString& table) const
    {
        QMutexLocker lock(&DatabaseLock::mutex());
        Query count(file);
        if (!count.execText(QStringLiteral("SELECT COUNT(*) FROM ") + table) || !count.next())
            return -1;
        return count.value(0).toInt();
    }

    static QString goalText()
    {
        return QStringLiteral("INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, "
                              "`CodeId`, `Time`, `Licence_A`, `TavlonId`) VALUES (:sport, :season, :gameNr, :comp, "
                              ":team, :tab, :code, :time, :lic, :sheetId)");
    }

    static QMap<QString, QVariant> goalValues(int gameNr, int licence, qint64 localId)
    {
        return {{QStringLiteral(":sport"), 1},
                {QStringLiteral(":season"), QString::fromLatin1(season)},
                {QStringLiteral(":gameNr"), gameNr},
                {QStringLiteral(":comp"), QStringLiteral("NLA")},
                {QStringLiteral(":team"), 1},
                {QStringLiteral(":tab"), 1},
                {QStringLiteral(":code"), QStringLiteral("EQ")},
                {QStringLiteral(":time"), QStringLiteral("00:12:34")},
                {QStringLiteral(":lic"), licence},
                {QStringLiteral(":sheetId"), localId}};
    }

    static WaitingQuery* goal(int gameNr, int licence, qint64 localId)
    {
        return new WaitingQuery(goalText(), goalValues(gameNr, licence, localId));
    }

    // (Licence_A, TavlonId) of a game's sheet rows in the order they arrived.
    static QVector<QPair<int, qint64>> arrived(int gameNr)
    {
        QVector<QPair<int, qint64>> rows;
        RemoteDatabase* db = FederationServer::connect();
        try {
            db->open();
            Query select(db);
            select.prepare(QStringLiteral("SELECT `Licence_A`, `TavlonId` FROM `v4_Tavlon` WHERE `Season`=:season "
                                          "AND `GameNumber`=:gameNr ORDER BY `SheetId`"));
            select.bindValue(QStringLiteral(":season"), QString::fromLatin1(season));
            select.bindValue(QStringLiteral(":gameNr"), gameNr);
            if (select.exec()) {
                while (select.next())
                    rows.append({select.value(0).toInt(), select.value(1).toLongLong()});
            }
        } catch (const Exceptions&) {
        }
        FederationServer::drop(db);
        return rows;
    }

    // The rows that goals first .. first+count-1 leave at the federation.
    static QVector<QPair<int, qint64>> expected(int first, int count)
    {
        QVector<QPair<int, qint64>> rows;
        for (int i = first; i < first + count; ++i)
            rows.append({1000 + i, i});
        return rows;
    }

    QueueProgram(const QueueProgram&) = delete;
    QueueProgram& operator=(const QueueProgram&) = delete;
};

#endif // QUEUEPROGRAM_H
