#ifndef CLOCKGAME_H
#define CLOCKGAME_H

#include "clocksource.h"
#include "game.h"
#include "gamefixture.h"
#include "goal.h"
#include "penalty.h"
#include "player.h"
#include "settings.h"
#include "team.h"
#include "teammember.h"

#include <QSqlDatabase>

// A started game for the clock tests: the real game file, handler and queue
// of GameFixture (synchronised, so changes are queued), both rosters, league
// settings of three 20-minute periods, and a fake clock that only moves when
// the test moves it.
class ClockGame
{
public:
    static qint64& now()
    {
        static qint64 value = 1000;
        return value;
    }
    static void pass(qint64 ms) { now() += ms; }

    explicit ClockGame(int sport = Settings::Ice)
        : fixture(4711, true)
    {
        now() = 1000;
        ClockSource::setElapsedSource([] { return now(); });
        fixture.createGame(QStringLiteral("NLA"), sport);
        // A played game writes the clock every second; the tests don't need
        // each write on the disk before the next tick.
        fixture.exec(QStringLiteral("PRAGMA synchronous=OFF"));
        settings = new Settings(sport);
        settings->setSport(sport);
        settings->periods = 3;
        settings->periodLength = 1200;
        settings->periodBreaks = {900, 900};
        settings->timeOutLength = 30;
        settings->timeOuts = 1;
        game = new Game(fixture.handler, settings, new Team(QStringLiteral("Home"), 101, false),
                        new Team(QStringLiteral("Visitors"), 102, true), 4711);
        for (int nr : {10, 11, 12, 13, 14})
            game->addPlayer(new Player(2, 100 + nr, nr, true, QStringLiteral("Home"), QStringLiteral("P") + QString::number(nr)),
                            false);
        for (int nr : {30, 31, 32, 33, 34})
            game->addPlayer(new Player(2, 100 + nr, nr, true, QStringLiteral("Away"), QStringLiteral("P") + QString::number(nr)),
                            true);
        game->addTeamOfficial(new TeamMember(3, 90, QStringLiteral("Coach"), QStringLiteral("Home")), false);
        game->started = true;
    }

    ~ClockGame()
    {
        delete game;
        ClockSource::setElapsedSource(nullptr);
    }

    Team* team(bool teamB) const { return teamB ? game->teamB : game->teamA; }

    TeamMember* member(bool teamB, int nr) const
    {
        if (nr == 0)
            return team(teamB)->coach;
        const Team* t = team(teamB);
        return t->players.value(t->numbers.value(nr));
    }

    // A penalty recorded as the penalty tab records it: kept by the team and
    // stored (and queued). A start given here is the one the dialog stored.
    Penalty* penalty(bool teamB, int type, int nr, float time, bool startNow = false, float timeIn = -1)
    {
        auto* p = new Penalty(type, time, member(teamB, nr), settings->penaltyLengths[qMin(type, 4)],
                              QStringLiteral("CODE") + QString::number(type), QStringLiteral("Test"), startNow);
        if (type == Penalty::PenaltyShot)
            p->duration = 0;
        if (timeIn >= 0)
            p->timeIn = timeIn;
        game->addPenalty(p, teamB);
        fixture.handler->addPenalty(p, teamB);
        return p;
    }

    // The local-only Major that the penalty tab derives from a Match Penalty.
    Penalty* companion(bool teamB, const Penalty* match)
    {
        auto* p = new Penalty(Penalty::Major, match->time, match->player, match->duration - 1200, match->codeId,
                              match->description, false);
        p->noSync = true;
        fixture.handler->addPenalty(p, teamB);
        return p;
    }

    // Start and end of a penalty's row in the game file.
    QPair<QString, QString> stored(const Penalty* p)
    {
        const auto rows = fixture.rows(QStringLiteral("SELECT Time_In, Time_Out FROM v4_Tavlon WHERE SheetId=")
                                       + QString::number(p->sheetId));
        if (rows.isEmpty())
            return {QStringLiteral("<no row>"), QString()};
        return {rows.first().value(QStringLiteral("Time_In")), rows.first().value(QStringLiteral("Time_Out"))};
    }

    // The queued updates of a penalty's row, as (Time_In, Time_Out) in order.
    QVector<QPair<QString, QString>> queuedTimes(const Penalty* p) const
    {
        QVector<QPair<QString, QString>> result;
        for (const auto& q : fixture.queued()) {
            if (!q.first.startsWith(QLatin1String("UPDATE `v4_Tavlon` SET `Licence_A`")))
                continue;
            if (q.second.value(QStringLiteral(":sheetId")) != QString::number(p->sheetId))
                continue;
            result.append({q.second.value(QStringLiteral(":timeIn")), q.second.value(QStringLiteral(":timeOut"))});
        }
        return result;
    }

    // Closes the game file under the handler, as a vanished or locked file
    // would: every later write raises.
    void closeFile() { fixture.file->close(); }

    GameFixture fixture;
    Settings* settings = nullptr;
    Game* game = nullptr;
};

#endif // CLOCKGAME_H
