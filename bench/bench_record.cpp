// One goal of a synchronised game, from the handler call to a durable local
// row and a durable queued statement, beside a bare insert of the same row.
#include "gamedatabase.h"
#include "gamehandler.h"
#include "goal.h"
#include "logger.h"
#include "onlinestate.h"
#include "player.h"
#include "query.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
double percentile(QVector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const int index = std::min(int(values.size()) - 1, int(p * (values.size() - 1) + 0.5));
    return values.at(index);
}
}

int main(int argc, char** argv)
{
    // Has to be set before the QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    Logger::instance();
    // The federation can't be reached: every statement stays queued.
    OnlineState::setForcedOffline(true);

    auto* settingsFile = new SettingsDatabase();
    auto* settingsHandler = new SettingsHandler(settingsFile);
    auto* remote = new RemoteDatabase(nullptr, "127.0.0.1", "federation", "tavlon", QString(), 1);
    auto* waiting = new Waiting(remote, settingsHandler, nullptr);
    auto* file = new GameDatabase(57, "ZZ");
    auto* handler = new GameHandler(waiting, file, true);
    handler->sport = 1;
    handler->comp = "NLA";

    Player scorer(2, 10, 10, true, "Alpha", "Anna");
    Player assist(2, 11, 11, true, "Beta", "Ben");
    const int goals = 300;
    QVector<double> record, raw;
    for (int i = 0; i < goals; ++i) {
        // Built before the timer starts, so only addGoal is measured. The times run from 0 to 2990
        // in steps of ten, so no two goals share one.
        Goal goal("EQ", float(i * 10), &scorer, &assist, nullptr);
        QElapsedTimer timer;
        timer.start();
        handler->addGoal(&goal, false);
        record.append(timer.nsecsElapsed() / 1e6);
    }
    // The bare local insert of the same row, prepared once.
    Query insert(file);
    // The values are literals, so each timed round is a bare exec with nothing to bind.
    insert.prepare("INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, "
                   "`Time`, `Licence_A`, `Licence_B`, `Licence_C`) VALUES (1, '2425', 57, 'NLA', 1, 1, 'EQ', "
                   "'00:10:00', 10, 11, NULL)");
    for (int i = 0; i < goals; ++i) {
        QElapsedTimer timer;
        timer.start();
        insert.exec();
        raw.append(timer.nsecsElapsed() / 1e6);
    }
    // The query lives until main returns, so its statement is released here, before the connection
    // below it is deleted and removed.
    insert.clear();
    std::printf("goals_recorded: %d\n", goals);
    const QList<WaitingQuery*> stored = settingsHandler->loadWaitingQueries();
    std::printf("statements_stored: %d\n", int(stored.size()));
    qDeleteAll(stored);
    std::printf("record_goal_median_ms: %.3f\n", percentile(record, 0.5));
    std::printf("record_goal_p99_ms: %.3f\n", percentile(record, 0.99));
    std::printf("raw_local_insert_median_ms: %.3f\n", percentile(raw, 0.5));
    std::printf("raw_local_insert_p99_ms: %.3f\n", percentile(raw, 0.99));
    std::printf("record_to_raw_ratio: %.2f\n", percentile(record, 0.5) / percentile(raw, 0.5));

    // Users go before what they were given: the handler holds the queue and the game file, the
    // queue holds the remote database and the settings handler.
    delete handler;
    delete waiting;
    for (Database* db : QList<Database*>{file, settingsFile, remote}) {
        // The name is copied first because the object is gone by the time its connection is
        // removed from Qt's list.
        const QString name = db->getConnectionName();
        if (db == settingsFile)
            delete settingsHandler;
        delete db;
        QSqlDatabase::removeDatabase(name);
    }
    return 0;
}
