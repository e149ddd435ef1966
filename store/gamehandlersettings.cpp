/*
 * Reads and writes the settings of a game: its teams, club numbers, venue, start time, category
 * and sport. Reads query the database directly and throw a DatabaseException when no row comes
 * back. Writes hand their statements to writeAll, which runs them as one group. The row in v2_cal
 * ties the tables together, since its home and visit columns hold the ids of the team rows, and
 * teamRowOf finds a team through it. loadGameSettings and createGame also set the members sport
 * and comp.
 */
#include "gamehandler.h"

#include "databaseexception.h"
#include "errorcodes.h"
#include "gamedatabase.h"
#include "gamehandlerhelpers.h"
#include "gamesettingsvalues.h"
#include "query.h"
#include "settings.h"
#include "settingshandler.h"
#include "sheetlimits.h"

#include <QDateTime>

#include <functional>

using namespace GameHandlerHelpers;

namespace {
using Run = std::function<void(const QString&, const QMap<QString, QVariant>&)>;

// The settings of a game go into its file whole or not at all: the first
// statement refused undoes the others and says why.
void writeAll(GameHandler& handler, Database* database, const std::function<void(const Run&)>& body)
{
    handler.writeTogether([&] {
        Query query(database);
        body([&query](const QString& sql, const QMap<QString, QVariant>& values) {
            query.prepareAndBind(sql, values);
            // Only an exception ends the group early. After a plain return, body would go on to
            // its next statement.
            if (!query.exec())
                throw DatabaseException(QStringLiteral("The settings couldn't be written to the game file! Error:\n")
                                            + query.errorText(),
                                        ErrorCode::General);
            // The same Query serves each statement of the group, so it is cleared before the next
            // one is prepared.
            query.clear();
        });
    });
}
} // namespace

// ---------------------------------------------------------------- settings of the game

QString GameHandler::compOf(const QString& category)
{
    return SheetLimits::cut(category, SheetLimits::compLength);
}

int GameHandler::loadLeagueId()
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT league_id FROM v2_leagues_teams LIMIT 0,1")) || !query.next())
        throw DatabaseException(QStringLiteral("The settings couldn't be loaded!"), ErrorCode::General);
    return query.value(0).toInt();
}

// The number returned is the id of the team's row in v2_leagues_teams, 1 or 2 in a game made by
// createGame. It isn't the club number, which that table keeps in team_id.
int GameHandler::loadTeamId(bool visiting)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT home, visit FROM v2_cal LIMIT 0,1")) || !query.next())
        throw DatabaseException(QStringLiteral("The team numbers couldn't be loaded!"), ErrorCode::General);
    return query.value(visiting ? 1 : 0).toInt();
}

void GameHandler::loadGameSettings(QString& homeTeam, QString& visitingTeam, int& homeClub, int& visitingClub,
                                   QString& venue, QDateTime& dateTime)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT HomeTeam, HomeClubNumber, VisitTeam, VisitClubNumber, venue, datum, "
                                       "cat, sport FROM GameSheet"))
        || !query.next())
        throw DatabaseException(QStringLiteral("The team data couldn't be loaded!"), ErrorCode::General);
    // Nothing is assigned until a row has been read, so a failed load leaves the caller's
    // variables, sport and comp as they were.
    homeTeam = query.value(0).toString();
    homeClub = query.value(1).toInt();
    visitingTeam = query.value(2).toString();
    visitingClub = query.value(3).toInt();
    venue = query.value(4).toString();
    comp = compOf(query.value(6).toString());
    sport = query.value(7).toInt();
    const QVariant datum = query.value(5);
    QDateTime read = datum.toDateTime();
    // Text that Qt can't convert is cut up by position, whatever its separators are: "2024-03-05
    // 19:30:00.000" gives 2024, 3, 5, 19 and 30. Seconds are dropped. Text too short for a month
    // or day yields 0 there and so an invalid dateTime, without an exception.
    if (!read.isValid()) {
        const QString text = datum.toString();
        read = QDateTime(QDate(text.mid(0, 4).toInt(), text.mid(5, 2).toInt(), text.mid(8, 2).toInt()),
                         QTime(text.mid(11, 2).toInt(), text.mid(14, 2).toInt()));
    }
    dateTime = read;
}

void GameHandler::renameTeam(const QString& name, int clubNumber, bool visiting)
{
    writeAll(*this, database, [&](const Run& run) {
        // teamRowOf returns SQL text, a subquery, so it is joined to the statement. Bound as a
        // value it would be compared as a plain string and match no row.
        run(QStringLiteral("UPDATE v2_leagues_teams SET name=:var0, team_id=:var1 WHERE id=") + teamRowOf(visiting),
            {{QStringLiteral(":var0"), name}, {QStringLiteral(":var1"), clubNumber}});
    });
}

QString GameHandler::teamRowOf(bool visiting)
{
    // A downloaded file keeps the federation's ids of the team rows; a local
    // game has 1 and 2.
    return visiting ? QStringLiteral("(SELECT `visit` FROM v2_cal LIMIT 1)")
                    : QStringLiteral("(SELECT `home` FROM v2_cal LIMIT 1)");
}

void GameHandler::createGame(const GameSettingsValues* window)
{
    if (!window || !window->settings)
        return;
    const int chosenSport = window->settings->sport;
    writeAll(*this, database, [&](const Run& run) {
        // The fixed '1', '2' and '1' are the ids of the home team, visiting team and rink inserted
        // below, so they must change together.
        run(QStringLiteral("INSERT INTO v2_cal (sport, datum, nr, cat, home, visit, venue) VALUES (:var0, :var1, :var2, "
                           ":var3, '1', '2', '1')"),
            {{QStringLiteral(":var0"), chosenSport},
             {QStringLiteral(":var1"), window->dateTime.toString(QStringLiteral("yyyy-MM-ddThh:mm:00.000"))},
             {QStringLiteral(":var2"), gameNr},
             {QStringLiteral(":var3"), window->category}});
        run(QStringLiteral("INSERT INTO v2_rinks (id, address_city) VALUES ('1', :var0)"),
            {{QStringLiteral(":var0"), window->location}});
        const int league = settings->leagueId(window->category);
        // Only the row id goes in through %1. Names are bound, so a percent sign in a team name
        // stays as typed.
        const QString team = QStringLiteral("INSERT INTO v2_leagues_teams (id, name, league_id, team_id) VALUES ('%1', "
                                            ":var0, :var1, :var2)");
        run(team.arg(1), {{QStringLiteral(":var0"), window->homeTeam},
                          {QStringLiteral(":var1"), league},
                          {QStringLiteral(":var2"), window->homeClub}});
        run(team.arg(2), {{QStringLiteral(":var0"), window->visitingTeam},
                          {QStringLiteral(":var1"), league},
                          {QStringLiteral(":var2"), window->visitingClub}});
    });
    // The members follow only once the group is written. If writeAll throws, they still describe
    // the previous state.
    sport = chosenSport;
    comp = compOf(window->category);
}

void GameHandler::updateGameSettings(const GameSettingsValues* window)
{
    if (!window)
        return;
    // The update of v2_cal has no WHERE clause and relies on the table holding a single game.
    writeAll(*this, database, [&](const Run& run) {
        // The form that the check of a stored game against its access code finds.
        run(QStringLiteral("UPDATE v2_cal SET datum=:var0, cat=:var1"),
            {{QStringLiteral(":var0"), window->dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:00.000"))},
             {QStringLiteral(":var1"), window->category}});
        run(QStringLiteral("UPDATE v2_rinks SET address_city=:var0 WHERE id='1'"),
            {{QStringLiteral(":var0"), window->location}});
        const int league = settings->leagueId(window->category);
        const QString team = QStringLiteral("UPDATE v2_leagues_teams SET name=:var0, team_id=:var1, league_id=:var2 WHERE id=");
        run(team + teamRowOf(false), {{QStringLiteral(":var0"), window->homeTeam},
                                      {QStringLiteral(":var1"), window->homeClub},
                                      {QStringLiteral(":var2"), league}});
        run(team + teamRowOf(true), {{QStringLiteral(":var0"), window->visitingTeam},
                                     {QStringLiteral(":var1"), window->visitingClub},
                                     {QStringLiteral(":var2"), league}});
    });
}
