/*
 * Builds one reproducible game in a database through a GameHandler: first the fixture, venue and
 * teams, then the people, then the sheet rows that refer to those people by licence. Licences are
 * computed as side * 1000 plus an offset, so a sheet row can name a player or official without a
 * lookup. leagueSettings supplies rules to match, three periods of 1200 seconds, which the default
 * 300 rows at twelve-second steps just fill.
 */
#ifndef LARGEGAME_H
#define LARGEGAME_H

// The large game file of the benchmarks: 44 players, 16 team officials, a
// referee, a scorer and 300 sheet rows of every kind, in league 7.

#include "gamehandler.h"
#include "settings.h"

#include <QString>

namespace LargeGame {

constexpr int gameNumber = 57;
// Time-outs a team may take: the file holds fifteen a team.
constexpr int timeOuts = 100;

// Returns a new object on each call and keeps no pointer to it, so the caller has to see to its
// deletion.
inline Settings* leagueSettings()
{
    auto* settings = new Settings(1);
    settings->setSport(1);
    settings->periods = 3;
    settings->periodLength = 1200;
    settings->timeOuts = timeOuts;
    return settings;
}

// 300 sheet rows unless told; more repeat the same mix, twelve seconds apart.
inline void fill(GameHandler* handler, int rows = 300)
{
    auto run = [handler](const QString& sql) { handler->executeLocal(sql, {}); };
    // The 57 is written out here and in the sheet rows, so it has to change together with
    // gameNumber.
    run("INSERT INTO v2_cal (sport, datum, nr, cat, home, visit, venue) VALUES (1, '2024-10-05T19:30:00.000', 57, "
        "'NLA', '1', '2', '1')");
    run("INSERT INTO v2_rinks (id, address_city) VALUES ('1', 'Town')");
    run("INSERT INTO v2_leagues_teams (id, name, league_id, team_id) VALUES ('1', 'Home', 7, 101)");
    run("INSERT INTO v2_leagues_teams (id, name, league_id, team_id) VALUES ('2', 'Visitors', 7, 102)");
    // 22 players and 8 team officials per side: 44 players, 16 officials.
    for (int side = 1; side <= 2; ++side) {
        for (int i = 0; i < 22; ++i) {
            // Gives each side two people of type 0, seven of type 1 and thirteen of type 2; the
            // GOCH rows below count on offsets 0 and 1 being the type 0 pair.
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
    for (int n = 0; n < rows; ++n) {
        // i picks the kind of row and starts over after 300, while the time is taken from n: n =
        // 300 repeats the first row's kind, but at 3600 seconds.
        const int i = n % 300;
        // Even rows go to side 1 and odd rows to side 2, so i has a fixed parity within a side: in
        // the GOCH rows side 1 always names 1000 then 1001, side 2 always 2001 then 2000.
        const int side = 1 + i % 2;
        const int base = side * 1000;
        const QString time = GameHandler::secondsToTime(float(n * 12)).toString("hh:mm:ss");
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

} // namespace LargeGame

#endif // LARGEGAME_H
