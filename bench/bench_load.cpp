// Game::load of a large game file beside the raw SELECTs of the same rows.
#include "clocksource.h"
#include "exceptions.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "goal.h"
#include "logger.h"
#include "onlinestate.h"
#include "query.h"
#include "remotedatabase.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "team.h"
#include "waiting.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {
Settings* leagueSettings()
{
    auto* settings = new Settings(1);
    settings->setSport(1);
    settings->periods = 3;
    settings->periodLength = 1200;
    settings->timeOuts = 100;
    return settings;
}

double percentile(QVector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const int index = std::min(int(values.size()) - 1, int(p * (values.size() - 1) + 0.5));
    return values.at(index);
}

void fill(GameHandler* handler)
{
    auto run = [handler](const QString& sql) { handler->executeLocal(sql, {}); };
    run("INSERT INTO v2_cal (sport, datum, nr, cat, home, visit, venue) VALUES (1, '2024-10-05T19:30:00.000', 57, "
        "'NLA', '1', '2', '1')");
    run("INSERT INTO v2_rinks (id, address_city) VALUES ('1', 'Town')");
    run("INSERT INTO v2_leagues_teams (id, name, league_id, team_id) VALUES ('1', 'Home', 7, 101)");
    run("INSERT INTO v2_leagues_teams (id, name, league_id, team_id) VALUES ('2', 'Visitors', 7, 102)");
    // 22 players and 8 team officials per side: 44 players, 16 officials.
    for (int side = 1; side <= 2; ++side) {
        for (int i = 0; i < 22; ++i) {
            const int type = i < 2 ? 0 : (i < 9 ? 1 : 2);
            run(QString("INSERT INTO people (license, type, team, nr, rank, lastName, firstName) VALUES (%1, %2, %3, "
                        "%4, '%5', 'Last%1', 'First%1')")
                    .arg(side * 1000 + i)
                    .arg(type)
                    .arg(side)
                    .arg(i + 1)
                    .arg(i == 5 ? "C" : (i == 6 || i == 7 ? "A" : "S")));
        }
        for (int i = 0; i < 8; ++i)
            run(QString("INSERT INTO people (license, type, team, lastName, firstName) VALUES (%1, %2, %3, 'Off%1', "
                        "'Icial')")
                    .arg(side * 1000 + 100 + i)
                    .arg(3 + i)
                    .arg(side));
    }
    run("INSERT INTO people (license, type, lastName, firstName) VALUES (9001, 17, 'Ref', 'One')");
    run("INSERT INTO people (license, type, lastName, firstName) VALUES (9002, 12, 'Scorer', 'Sue')");
    // 300 sheet rows.
    const QString row = "INSERT INTO v4_Tavlon (Sport, Season, GameNumber, Comp, Team, Tab, CodeId, Time, Time_In, "
                        "Time_Out, Licence_A, Licence_B, Licence_C, Duration, Type, StartNow, NoSync) VALUES ";
    for (int i = 0; i < 300; ++i) {
        const int side = 1 + i % 2;
        const int base = side * 1000;
        const QString time = GameHandler::secondsToTime(float(i * 12)).toString("hh:mm:ss");
        QString values;
        if (i < 120)
            values = QString("(1, 2425, 57, 'NLA', %1, 1, 'EQ', '%2', NULL, NULL, %3, %4, %5, NULL, NULL, NULL, NULL)")
                         .arg(side).arg(time).arg(base + 10 + i % 10).arg(base + 3).arg(base + 4);
        else if (i < 220)
            values = QString("(1, 2425, 57, 'NLA', %1, 2, 'HOOK', '%2', '%2', NULL, %3, NULL, NULL, 2, 0, 1, 0)")
                         .arg(side).arg(time).arg(base + 2 + i % 20);
        else if (i < 260)
            values = QString("(1, 2425, 57, 'NLA', %1, 3, 'GOCH', '%2', NULL, NULL, %3, %4, NULL, NULL, NULL, NULL, "
                             "NULL)")
                         .arg(side).arg(time).arg(base + i % 2).arg(base + 1 - i % 2);
        else if (i < 290)
            values = QString("(1, 2425, 57, 'NLA', %1, 4, 'TOUT', '%2', NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
                             "NULL, NULL)")
                         .arg(side).arg(time);
        else
            values = QString("(1, 2425, 57, 'NLA', NULL, 5, '%1', '%2', NULL, NULL, %3, NULL, NULL, NULL, NULL, NULL, "
                             "NULL)")
                         .arg(side == 1 ? "COCA" : "COCB").arg(time).arg(base + 100);
        run(row + values);
    }
}

// The statements of the loaders, every column of every row read.
void rawSelects(GameDatabase* file)
{
    const QStringList statements{
        "SELECT license, type, team, nr, rank, lastName, firstName, DOB, Sex, image FROM PeopleInfo WHERE type>='0' "
        "AND type<='10' ORDER BY type ASC",
        "SELECT license, type, lastName, firstName, image FROM PeopleInfo WHERE type>='14' AND type<='17' ORDER BY "
        "type ASC",
        "SELECT license, type, lastName, firstName, image FROM PeopleInfo WHERE type>='11' AND type<='13' ORDER BY "
        "type ASC",
        "SELECT `Team`, `CodeId`, `Scorer`, `Assist`, `Assist2`, `Time`, `SheetId` FROM Goals ORDER BY `Time` ASC",
        "SELECT `Team`, `CodeId`, `Lic`, `Time`, `Time_In`, `Time_Out`, `Duration`, `Type`, `StartNow`, `NoSync`, "
        "`SheetId` FROM Penalties ORDER BY `SheetId` ASC",
        "SELECT `Team`, `In`, `Out`, `Time`, `SheetId` FROM GoalieChanges ORDER BY `Time` ASC",
        "SELECT `Team`, `Time`, `SheetId` FROM TimeOuts ORDER BY `Time` ASC",
        "SELECT `CodeId`, `Time`, `Lic`, `SheetId` FROM Signatures WHERE `CodeId`<>'LOCK' AND `CodeId`<>'UNLCK' "
        "ORDER BY `Time` ASC"};
    for (const QString& sql : statements) {
        Query query(file);
        query.execText(sql);
        while (query.next()) {
            const int columns = query.record().count();
            for (int c = 0; c < columns; ++c)
                query.value(c);
        }
    }
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    Logger::instance();
    OnlineState::setForcedOffline(true);

    auto* settingsFile = new SettingsDatabase();
    auto* settingsHandler = new SettingsHandler(settingsFile);
    auto* remote = new RemoteDatabase(nullptr, "127.0.0.1", "federation", "tavlon", QString(), 1);
    auto* waiting = new Waiting(remote, settingsHandler, nullptr);
    auto* file = new GameDatabase(57, QString());
    auto* handler = new GameHandler(waiting, file, false);
    fill(handler);

    const int runs = 40;
    QVector<double> load, raw;
    int problems = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        rawSelects(file);
        raw.append(timer.nsecsElapsed() / 1e6);

        auto* game = new Game(handler, leagueSettings(), new Team("Home", 101, false), new Team("Visitors", 102, true),
                              57);
        timer.restart();
        try {
            game->load(settingsHandler);
        } catch (const Exceptions&) {
            ++problems;
        }
        load.append(timer.nsecsElapsed() / 1e6);
        if (i == 0)
            std::printf("rows_loaded: %d\n", int(game->teamA->goals.size() + game->teamB->goals.size()
                                                 + game->teamA->penalties.size() + game->teamB->penalties.size()
                                                 + game->teamA->goalieChanges.size() + game->teamB->goalieChanges.size()
                                                 + game->teamA->timeOuts.size() + game->teamB->timeOuts.size()
                                                 + game->signatures.size()));
        delete game;
    }
    std::printf("load_runs: %d\n", runs);
    std::printf("load_with_problems: %d\n", problems);
    std::printf("load_median_ms: %.3f\n", percentile(load, 0.5));
    std::printf("load_p90_ms: %.3f\n", percentile(load, 0.9));
    std::printf("raw_select_median_ms: %.3f\n", percentile(raw, 0.5));
    std::printf("raw_select_p90_ms: %.3f\n", percentile(raw, 0.9));
    std::printf("load_to_raw_ratio: %.2f\n", percentile(load, 0.5) / percentile(raw, 0.5));

    delete handler;
    delete waiting;
    for (Database* db : QList<Database*>{file, settingsFile, remote}) {
        const QString name = db->getConnectionName();
        if (db == settingsFile)
            delete settingsHandler;
        delete db;
        QSqlDatabase::removeDatabase(name);
    }
    return 0;
}
