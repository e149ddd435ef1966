/*
 * Builds a game in memory on top of a real game file and fills it through small helpers that
 * address people by team side and shirt number. The side and number give a licence, and goals and
 * penalties find their players again by that licence, so players have to be added before the
 * events that name them. Each helper hands its new object to the game and returns it for further
 * changes. full() runs the helpers in that order for both teams and then adds the officials and
 * referees.
 */
#ifndef SHEETPRINTGAME_H
#define SHEETPRINTGAME_H

#include "game.h"
#include "gamefixture.h"
#include "goal.h"
#include "goaliechange.h"
#include "official.h"
#include "penalty.h"
#include "player.h"
#include "referee.h"
#include "settings.h"
#include "team.h"
#include "teammember.h"
#include "timeout.h"

#include <memory>

// A game for the sheet: its file (header row, venue, teams) and the game in
// memory, three periods of 20 minutes, the team-member codes of a league.
// full() gives every place of the sheet a person and every list its rows.
class SheetPrintGame
{
public:
    SheetPrintGame(int number, bool sync, bool downloaded)
        : fixture(std::make_unique<GameFixture>(number, sync))
    {
        fixture->createGame();
        // An UPDATE reaches only rows that exist already, so this has to follow createGame().
        if (downloaded)
            fixture->exec(QStringLiteral("UPDATE v2_cal SET downloaded=1"));
        auto* settings = new Settings(1);
        settings->setSport(1);
        settings->periods = 3;
        settings->periodLength = 1200;
        settings->timeOuts = 2;
        game = new Game(fixture->handler, settings, new Team(QStringLiteral("Home"), 101, false),
                        new Team(QStringLiteral("Visitors"), 102, true), number);
        // Type 10 has no code, as a league may leave a place unnamed.
        game->teamCodes = {{0, QStringLiteral("G")},  {1, QStringLiteral("D")},  {2, QStringLiteral("F")},
                           {3, QStringLiteral("CO")}, {4, QStringLiteral("AC")}, {5, QStringLiteral("GC")},
                           {6, QStringLiteral("TM")}, {7, QStringLiteral("PH")}, {8, QStringLiteral("MA")},
                           {9, QStringLiteral("EQ")}};
        // Both teams point at the one map inside the game instead of holding copies, so a later
        // change to the game's codes shows in both, and the map has to outlive their use of it.
        game->teamA->teamCodes = &game->teamCodes;
        game->teamB->teamCodes = &game->teamCodes;
    }

    ~SheetPrintGame()
    {
        // The game was built on the fixture's handler, so it goes first, while that handler still
        // exists.
        delete game;
        fixture.reset();
    }

    // The destructor deletes the raw game pointer, so two copies would delete the same game twice.
    SheetPrintGame(const SheetPrintGame&) = delete;
    SheetPrintGame& operator=(const SheetPrintGame&) = delete;

    Team* team(bool teamB) const { return teamB ? game->teamB : game->teamA; }

    // Licences: 100000 + shirt number for team A, 200000 + shirt number for team B.
    static int licence(bool teamB, int number) { return (teamB ? 200000 : 100000) + number; }

    Player* player(bool teamB, int type, int number, const QString& last, const QString& first)
    {
        auto* p = new Player(type, licence(teamB, number), number, true, last, first);
        game->addPlayer(p, teamB);
        return p;
    }

    TeamMember* official(bool teamB, int type, int licence, const QString& last, const QString& first)
    {
        auto* m = new TeamMember(type, licence, last, first);
        game->addTeamOfficial(m, teamB);
        return m;
    }

    // Scorer and assists are shirt numbers, and 0 stands for no assist. For example, goal(true,
    // 60, 11, 3) looks up licences 200011 and 200003 and passes null for the second assist.
    Goal* goal(bool teamB, float time, int scorer, int assist = 0, int second = 0, const QString& situation = "EQ")
    {
        Team* t = team(teamB);
        auto* g = new Goal(situation, time, t->getPlayer(licence(teamB, scorer)),
                           assist ? t->getPlayer(licence(teamB, assist)) : nullptr,
                           second ? t->getPlayer(licence(teamB, second)) : nullptr);
        game->addGoal(g, teamB);
        return g;
    }

    Penalty* penalty(bool teamB, float time, TeamMember* member, float duration, const QString& code,
                     int type = Penalty::Minor)
    {
        // The last argument is true from Misconduct upwards, so it depends on the numeric order of
        // the penalty types.
        auto* p = new Penalty(type, time, member, duration, code, code, type >= Penalty::Misconduct);
        game->addPenalty(p, teamB);
        return p;
    }

    // Takes a player by shirt number; the overload above also accepts a team official, who has no
    // number to look up.
    Penalty* penalty(bool teamB, float time, int number, float duration, const QString& code,
                     int type = Penalty::Minor)
    {
        return penalty(teamB, time, team(teamB)->getPlayer(licence(teamB, number)), duration, code, type);
    }

    // 2 goalies, 8 defenders and 12 forwards.
    void roster(bool teamB)
    {
        const QString side = teamB ? QStringLiteral("Visitor") : QStringLiteral("Homer");
        for (int n = 1; n <= 22; ++n) {
            // Shirts 1 and 2 are goalies, 3 to 10 defenders and 11 to 22 forwards; full() picks
            // its scorers and assists from these ranges.
            const int type = n <= 2 ? Person::Goalie : n <= 10 ? Person::Defense : Person::Forward;
            Player* p = player(teamB, type, n, side + QString::number(n), QStringLiteral("Player"));
            if (n == 11)
                p->captain = true;
        }
    }

    // Every place of the sheet taken and each team with the given number of
    // goals and penalties, spread over the game.
    void full(int goals = 22, int penalties = 22)
    {
        for (bool teamB : {false, true}) {
            roster(teamB);
            // Staff licences start at 190000 or 290000, clear of the players' 100001 to 100022 and
            // 200001 to 200022.
            const int base = teamB ? 290000 : 190000;
            official(teamB, Person::Coach, base, QStringLiteral("Coach"), QStringLiteral("Carl"));
            // The range takes in type 10, so the sheet also gets a person whose type has no code.
            for (int type = 4; type <= 10; ++type)
                official(teamB, type, base + type, QStringLiteral("Helper") + QString::number(type),
                         QStringLiteral("Hans"));
            // Scorers run through shirts 11 to 22, first assists through 3 to 10 and second
            // assists through 12 to 21. Since i % 12 and i % 10 are both even or both odd, scorer
            // and second assist are never the same player. With 22 goals the last falls at 60 +
            // 150 * 21 = 3210 s, inside the third period.
            for (int i = 0; i < goals; ++i)
                goal(teamB, 60 + 150 * i, 11 + i % 12, 3 + i % 8, 12 + i % 10);
            for (int i = 0; i < penalties; ++i) {
                // Shirts 3 to 22 take turns, so goalies get no penalty and the 21st penalty goes
                // to shirt 3 again.
                Penalty* p = penalty(teamB, 70 + 150 * i, 3 + i % 20, 120, QStringLiteral("HOOK"));
                // The span matches the duration of 120 s: the first penalty runs from 70 to 190.
                p->timeIn = p->time;
                p->timeOut = p->time + 120;
            }
            Team* t = team(teamB);
            // Goalie 1 is looked up by licence, which works only after roster().
            t->addGoalieChange(new GoalieChange(0, t->getPlayer(licence(teamB, 1)), nullptr));
            t->addTimeOut(game->settings, new TimeOut(1500));
        }
        // Types 13, 15, 16 and 17 come twice, each time with a licence of its own.
        game->addOfficial(new Official(11, 300011, QStringLiteral("Keeper"), QStringLiteral("Tim")));
        game->addOfficial(new Official(12, 300012, QStringLiteral("Scorer"), QStringLiteral("Sue")));
        game->addOfficial(new Official(13, 300013, QStringLiteral("Penalty"), QStringLiteral("Pia")));
        game->addOfficial(new Official(13, 300014, QStringLiteral("Penalty"), QStringLiteral("Paul")));
        game->addReferee(new Referee(14, 300020, QStringLiteral("Visor"), QStringLiteral("Sam")));
        game->addReferee(new Referee(15, 300031, QStringLiteral("Line"), QStringLiteral("Lou")));
        game->addReferee(new Referee(15, 300032, QStringLiteral("Line"), QStringLiteral("Lea")));
        game->addReferee(new Referee(16, 300041, QStringLiteral("Judge"), QStringLiteral("Jo")));
        game->addReferee(new Referee(16, 300042, QStringLiteral("Judge"), QStringLiteral("Jay")));
        game->addReferee(new Referee(17, 300051, QStringLiteral("Ref"), QStringLiteral("Rita")));
        game->addReferee(new Referee(17, 300052, QStringLiteral("Ref"), QStringLiteral("Rolf")));
    }

    std::unique_ptr<GameFixture> fixture;
    Game* game = nullptr;
};

#endif // SHEETPRINTGAME_H
