// Statements per second that the queue replays into a private MariaDB, beside
// a raw loop of prepared executes on one connection; and the longest waits of
// the GUI thread while the federation accepts connections and never answers
// (adding a statement, the start-up synchronisation, the shut-down), beside
// the same with a healthy one.
#include "benchstats.h"
#include "downloadfixture.h"
#include "exceptions.h"
#include "federationserver.h"
#include "goal.h"
#include "logger.h"
#include "onlinestate.h"
#include "player.h"
#include "query.h"
#include "queueprogram.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

namespace {

const QString goalText = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`, `Licence_B`, `TavlonId`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, :code, :time, "
    ":licA, :licB, :sheetId)");

QMap<QString, QVariant> goalValues(int game, int i)
{
    return {{QStringLiteral(":sport"), 1},          {QStringLiteral(":season"), QStringLiteral("2526")},
            {QStringLiteral(":gameNr"), game},      {QStringLiteral(":comp"), QStringLiteral("NLA")},
            {QStringLiteral(":team"), 1},           {QStringLiteral(":tab"), 1},
            {QStringLiteral(":code"), QStringLiteral("EQ")}, {QStringLiteral(":time"), QStringLiteral("00:12:34")},
            {QStringLiteral(":licA"), 4711},        {QStringLiteral(":licB"), 815},
            {QStringLiteral(":sheetId"), i}};
}

// Goals recorded through the handler of a downloaded game, one every 5 ms
// for the given time; the length of each recording call, and the goals that
// had arrived at the federation when recording stopped.
struct Recording {
    int recorded = 0;
    int arrived = 0;
    QVector<double> calls;
};

int sheetRows(int gameNr)
{
    int rows = -1;
    RemoteDatabase* db = FederationServer::connect();
    try {
        db->open();
        Query count(db);
        count.prepare(QStringLiteral("SELECT COUNT(*) FROM `v4_Tavlon` WHERE `GameNumber`=:gameNr"));
        count.bindValue(QStringLiteral(":gameNr"), gameNr);
        if (count.exec() && count.next())
            rows = count.value(0).toInt();
    } catch (const Exceptions&) {
    }
    FederationServer::drop(db);
    return rows;
}

Recording record(GameHandler* handler, int gameNr, qint64 spanMs)
{
    Recording run;
    Player scorer(2, 10, 10, true, QStringLiteral("Alpha"), QStringLiteral("Anna"));
    Player assist(2, 11, 11, true, QStringLiteral("Beta"), QStringLiteral("Ben"));
    const int before = sheetRows(gameNr);
    QElapsedTimer span;
    span.start();
    for (qint64 next = 0; span.elapsed() < spanMs;) {
        Goal goal(QStringLiteral("EQ"), float(run.recorded % 3600), &scorer, &assist, nullptr);
        QElapsedTimer t;
        t.start();
        try {
            handler->addGoal(&goal, false);
        } catch (const Exceptions&) {
        }
        run.calls.append(t.nsecsElapsed() / 1e6);
        ++run.recorded;
        next += 5;
        const qint64 ahead = next - span.elapsed();
        if (ahead > 0)
            QThread::msleep(static_cast<unsigned long>(ahead));
    }
    run.arrived = sheetRows(gameNr) - before;
    return run;
}

// The program's queue, drained with a fine poll so that the rate is not
// rounded up to the poll.
struct Queue : QueueProgram {
    void drain()
    {
        while (waiting->isRunning())
            QThread::msleep(2);
    }
};

}

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    Logger::instance();
    QTextStream out(stdout);

    FederationServer server;
    if (!server.start()) {
        out << "error: " << server.lastError() << "\n";
        return 1;
    }
    server.use();
    constexpr int statements = 1000;
    constexpr int rounds = 3;

    // Raw: one connection, one prepared statement, executed again and again.
    auto rawRound = [&](int game) {
        RemoteDatabase* db = FederationServer::connect();
        db->open();
        double rate = 0;
        {
            Query raw(db);
            raw.prepare(goalText);
            QElapsedTimer t;
            t.start();
            for (int i = 1; i <= statements; ++i) {
                const QMap<QString, QVariant> values = goalValues(game, i);
                for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                    raw.bindValue(it.key(), it.value());
                raw.exec();
            }
            rate = statements / (t.nsecsElapsed() / 1e9);
        }
        FederationServer::drop(db);
        return rate;
    };
    // The queue: everything stored while offline, then replayed.
    auto queueRound = [&](int game) {
        Queue queue;
        OnlineState::setForcedOffline(true);
        for (int i = 1; i <= statements; ++i)
            queue.waiting->addQuery(new WaitingQuery(goalText, goalValues(game, i)), false);
        OnlineState::setForcedOffline(false);
        QElapsedTimer t;
        t.start();
        queue.waiting->launch();
        queue.drain();
        return statements / (t.nsecsElapsed() / 1e9);
    };
    // Alternated, so that load from elsewhere falls on both alike.
    QVector<double> rawRates, queueRates;
    for (int r = 0; r < rounds; ++r) {
        rawRates.append(rawRound(100 + r));
        queueRates.append(queueRound(200 + r));
    }
    const double rawRate = BenchStats::median(rawRates), queueRate = BenchStats::median(queueRates);
    out << "replay_statements_per_s: " << queueRate << "\n";
    out << "replay_raw_statements_per_s: " << rawRate << "\n";
    out << "replay_ratio: " << queueRate / rawRate << "\n";

    // Blocked: a caller adds a goal every 50 ms while the server is frozen
    // under a statement in replay.
    {
        Queue queue;
        QVector<double> healthy;
        for (int i = 1; i <= 40; ++i) {
            QElapsedTimer t;
            t.start();
            queue.waiting->addQuery(new WaitingQuery(goalText, goalValues(3, i)), true);
            healthy.append(t.nsecsElapsed() / 1e6);
            QThread::msleep(5);
        }
        queue.drain();
        server.freeze();
        QVector<double> frozen;
        QElapsedTimer span;
        span.start();
        for (int i = 41; span.elapsed() < 12000; ++i) {
            QElapsedTimer t;
            t.start();
            queue.waiting->addQuery(new WaitingQuery(goalText, goalValues(3, i)), true);
            frozen.append(t.nsecsElapsed() / 1e6);
            QThread::msleep(50);
        }
        server.thaw();
        queue.drain();
        out << "blocked_addquery_max_ms: " << BenchStats::longest(frozen) << "\n";
        out << "blocked_addquery_median_ms: " << BenchStats::median(frozen) << "\n";
        out << "blocked_healthy_median_ms: " << BenchStats::median(healthy) << "\n";
        out << "blocked_client_timeout_s: " << RemoteDatabase::replayTimeoutSeconds << "\n";
    }

    // Start-up: the league synchronisation on the GUI thread, its connection
    // open (as after the update check), against a healthy and a frozen
    // federation.
    {
        Queue queue;
        auto synchronize = [&] {
            QElapsedTimer t;
            t.start();
            try {
                queue.file->synchronize(queue.remote);
            } catch (const Exceptions&) {
            }
            return t.nsecsElapsed() / 1e6;
        };
        queue.remote->open();
        const double healthy = synchronize();
        server.freeze();
        const double frozen = synchronize();
        server.thaw();
        out << "blocked_startup_sync_ms: " << frozen << "\n";
        out << "blocked_startup_sync_healthy_ms: " << healthy << "\n";
        out << "blocked_read_timeout_s: " << queue.remote->getReadTimeout() << "\n";
    }

    // Shut-down in the middle of a backlog's replay: the wait of the GUI
    // thread while the queue stops, with a healthy and a frozen federation.
    auto shutDown = [&](int game, bool freeze) {
        Queue queue;
        OnlineState::setForcedOffline(true);
        for (int i = 1; i <= 300; ++i)
            queue.waiting->addQuery(new WaitingQuery(goalText, goalValues(game, i)), false);
        OnlineState::setForcedOffline(false);
        queue.waiting->launch();
        while (queue.waiting->remaining() > 290)
            QThread::msleep(2);
        if (freeze) {
            server.freeze();
            QThread::msleep(100);
        }
        QElapsedTimer t;
        t.start();
        delete queue.waiting;
        queue.waiting = nullptr;
        const double ms = t.nsecsElapsed() / 1e6;
        if (freeze)
            server.thaw();
        return ms;
    };
    QVector<double> healthyStops, frozenStops;
    for (int r = 0; r < rounds; ++r) {
        healthyStops.append(shutDown(400 + r, false));
        frozenStops.append(shutDown(500 + r, true));
    }
    out << "blocked_shutdown_max_ms: " << BenchStats::longest(frozenStops) << "\n";
    out << "blocked_shutdown_healthy_max_ms: " << BenchStats::longest(healthyStops) << "\n";
    // Live: statements one at a time as in play, each waited for until it
    // has left the queue, alternated with a raw execute on an open
    // connection; the caller's part of it, the synced store; and the new
    // connections the server counted meanwhile.
    {
        server.useWithReplayIdle(60);
        auto connections = [&] {
            QString text;
            server.rootExec(QStringLiteral("SHOW GLOBAL STATUS LIKE 'Connections'"), &text);
            return text.section(QLatin1Char('\t'), 1).trimmed().toInt();
        };
        constexpr int live = 200;
        QVector<double> liveMs, rawMs, storeMs;
        RemoteDatabase* db = FederationServer::connect();
        db->open();
        int counted = 0;
        {
            Query raw(db);
            raw.prepare(goalText);
            Queue queue;
            const int before = connections();
            for (int i = 1; i <= live; ++i) {
                QElapsedTimer t;
                t.start();
                queue.waiting->addQuery(new WaitingQuery(goalText, goalValues(7, i)), true);
                storeMs.append(t.nsecsElapsed() / 1e6);
                while (queue.waiting->busy())
                    QThread::usleep(20);
                liveMs.append(t.nsecsElapsed() / 1e6);
                const QMap<QString, QVariant> values = goalValues(8, i);
                t.restart();
                for (auto it = values.constBegin(); it != values.constEnd(); ++it)
                    raw.bindValue(it.key(), it.value());
                raw.exec();
                rawMs.append(t.nsecsElapsed() / 1e6);
            }
            // Less the look at the counter itself.
            counted = connections() - before - 1;
        }
        FederationServer::drop(db);
        const double statement = BenchStats::median(liveMs), execute = BenchStats::median(rawMs);
        out << "live.statement_ms: " << statement << "\n";
        out << "live.raw_execute_ms: " << execute << "\n";
        out << "live.ratio: " << statement / std::max(0.001, execute) << "\n";
        out << "live.store_ms: " << BenchStats::median(storeMs) << "\n";
        out << "live.connections: " << counted << "\n";
        out << "live.statements: " << live << "\n";
        server.use();
    }

    // Recording while the queue replays: a goal every 5 ms for 10 s through
    // the handler of a downloaded game (the game file's marks included),
    // beside the same recording with the federation offline, nothing
    // replayed.
    {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        {
            DownloadFixture game(1234);
            if (game.download().isEmpty() && game.load()) {
                OnlineState::setForcedOffline(true);
                const Recording offline = record(game.handler, 1234, 2000);
                OnlineState::setForcedOffline(false);
                game.drained();
                const Recording live = record(game.handler, 1234, 10000);
                game.drained();
                out << "replay.while_recording_recorded: " << live.recorded << "\n";
                out << "replay.while_recording_arrived: " << live.arrived << "\n";
                out << "replay.while_recording_ratio: " << double(live.arrived) / std::max(1, live.recorded) << "\n";
                out << "record.while_replaying_longest_ms: " << BenchStats::longest(live.calls) << "\n";
                out << "record.while_replaying_median_ms: " << BenchStats::median(live.calls) << "\n";
                out << "record.offline_longest_ms: " << BenchStats::longest(offline.calls) << "\n";
                out << "record.offline_median_ms: " << BenchStats::median(offline.calls) << "\n";
            } else {
                out << "error: the game for the recording was not downloaded\n";
            }
        }
        ClockSource::setFixedNow(QDateTime());
    }

    FederationServer::useShared();
    return 0;
}
