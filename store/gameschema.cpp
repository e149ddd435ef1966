/*
 * Composes the SQL that turns an empty file into a game file, then runs it in list order.
 * statements() only builds text, with the season set in as the default of two columns; create()
 * takes that season from the database and runs each text through one Query. The views read the
 * tables back, either joining them to their lookup tables or picking rows by a column such as Tab
 * or Function. Renaming a table or column therefore means changing the views that use it as well.
 */
#include "gameschema.h"

#include "database.h"
#include "databaseexception.h"
#include "errorcodes.h"
#include "query.h"

// The season is joined into the text between single quotes, because a column default in CREATE
// TABLE can't be a bound parameter. It must contain no single quote itself, or the literal would
// end early. The season 2024 gives `season` int(4) default '2024'.
QVector<QPair<QString, QString>> GameSchema::statements(const QString& season)
{
    // home, visit and venue hold the ids of rows in other tables, though they are declared
    // varchar: when GameSheet compares them with INTEGER ids, SQLite converts the text to a
    // number, so '3' finds id 3. The lengths in the types are not enforced by SQLite; varchar(40)
    // cuts nothing off.
    const QString calendar =
        QStringLiteral("CREATE TABLE `v2_cal` ("
                       "`id` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                       "`downloaded` int(1) default '0', "
                       "`sport` int(1) default '1', "
                       "`datum` datetime NOT NULL default '0000-00-00 00:00:00.000', "
                       "`season` int(4) default '")
        + season
        + QStringLiteral("',"
                         "`nr` int(4) default '0', "
                         "`cat` varchar(5) NOT NULL default '', "
                         "`home` varchar(40) NOT NULL default '0', "
                         "`visit` varchar(40) NOT NULL default '0', "
                         "`TeamHome` varchar(512) default NULL, "
                         "`TeamVisit` varchar(512) default NULL, "
                         "`venue` varchar(40) NOT NULL default '0', "
                         "`ScoreH_P1` int(2) default '0', "
                         "`ScoreH_P2` int(2) default '0', "
                         "`ScoreH_P3` int(2) default '0', "
                         "`ScoreH_P4` int(2) default '0', "
                         "`score_home` tinyint(2) default '0', "
                         "`ScoreV_P1` int(2) default '0', "
                         "`ScoreV_P2` int(2) default '0', "
                         "`ScoreV_P3` int(2) default '0', "
                         "`ScoreV_P4` int(2) default '0', "
                         "`score_visit` tinyint(2) default '0', "
                         "`end` char(1) NOT NULL default '', "
                         "`spectators` int(11) default '0', "
                         "`GameStart` time default NULL, "
                         "`GameEnd` time default NULL, "
                         "`RefereeA` int(11) default NULL, "
                         "`RefereeB` int(11) default NULL, "
                         "`LinesmanA` int(11) default NULL, "
                         "`LinesmanB` int(11) default NULL, "
                         "`GoalJudgeA` int(11) default NULL, "
                         "`GoalJudgeB` int(11) default NULL, "
                         "`SupervisorA` int(11) default NULL, "
                         "`SupervisorB` int(11) default NULL, "
                         "`OfficialScorer` int(11) default NULL, "
                         "`TimeKeeper` int(11) default NULL, "
                         "`PenaltyOfficialA` int(11) default NULL, "
                         "`PenaltyOfficialB` int(11) default NULL)");

    // id is what home and visit of the calendar point to, while team_id is what GameSheet shows as
    // the club number; the two must not be swapped. Only id is unique, so one team_id can have
    // several rows, for instance one per league.
    const QString teams = QStringLiteral(
        "CREATE TABLE `v2_leagues_teams` ("
        "`id` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
        "`team_id` int(3) NOT NULL default '0', "
        "`league_id` int(3) NOT NULL default '0', "
        "`name` varchar(30) default NULL)");

    // venue of the calendar points to this id. A game whose venue has no row here is missing from
    // GameSheet.
    const QString rinks = QStringLiteral(
        "CREATE TABLE `v2_rinks` ("
        "`id` INTEGER NOT NULL PRIMARY KEY, "
        "`address_city` text NOT NULL)");

    // The key is licence and function together, so one person has a row per function: licence 4711
    // as PLR and as REF makes two rows, but a second PLR row is refused. Views that want a person
    // once therefore select DISTINCT.
    const QString members = QStringLiteral(
        "CREATE TABLE `v3_memberships` ("
        "`Lic` int(11) default '0', "
        "`Function` varchar(10) default NULL, "
        "`ClubId` int(3) NOT NULL default '-1', "
        "`DOB` date NOT NULL default '2112-07-01', "
        "`Sex` int(1) NOT NULL default '1', "
        "`lastName` varchar(63) default NULL, "
        "`firstName` varchar(63) default NULL, "
        "`image` BLOB default NULL, "
        "PRIMARY KEY (`Lic`, `Function`))");

    // Several kinds of event share this table, and Tab tells them apart for the views below: 1
    // goals, 2 penalties, 3 goalie changes, 4 time-outs, 5 signatures. The licence columns change
    // their meaning with it: A, B and C are scorer and two assists for a goal, but A is the goalie
    // coming in and B the one going out for a change. SheetId numbers the rows, not the sheets.
    const QString sheet =
        QStringLiteral("CREATE TABLE `v4_Tavlon` ("
                       "`SheetId` INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                       "`Sport` int(1) default '1', "
                       "`Season` int(4) default '")
        + season
        + QStringLiteral("', "
                         "`GameNumber` int(5) default NULL, "
                         "`Comp` varchar(5) default NULL, "
                         "`Team` int(1) default NULL, "
                         "`Tab` int(1) default NULL, "
                         "`CodeId` varchar(5) default NULL, "
                         "`Time` time default NULL, "
                         "`Time_In` time default NULL, "
                         "`Time_Out` time default NULL, "
                         "`Licence_A` int(11) default NULL, "
                         "`Licence_B` int(11) default NULL, "
                         "`Licence_C` int(11) default NULL, "
                         "`Duration` decimal(3) default NULL, "
                         "`Type` int(1) default NULL, "
                         "`StartNow` int(1) default NULL, "
                         "`NoSync` int(1) default NULL)");

    // Licence and type form the key, so a person can be entered once per type but not twice with
    // the same one.
    const QString people = QStringLiteral(
        "CREATE TABLE `people` ("
        "`license` INTEGER NOT NULL, "
        "`type` int(2) default '0', "
        "`team` int(1) default NULL, "
        "`nr` int(2) default NULL, "
        "`rank` varchar(1) default NULL, "
        "`lastName` varchar(63) default NULL, "
        "`firstName` varchar(63) default NULL, "
        "PRIMARY KEY (`license`, `type`))");

    // One time per period; the last statement of the list inserts period 1, so inserting that
    // period again is refused.
    const QString timer = QStringLiteral(
        "CREATE TABLE `timer` ("
        "`period` INTEGER NOT NULL PRIMARY KEY, "
        "`time` time NOT NULL)");

    // The joins are inner joins, so a game appears only when both teams and the rink are found.
    // The teams table is joined twice under two names, as each side needs its own row: home 3,
    // visit 8 and venue 5 take the names from team rows 3 and 8 and the city from rink 5.
    const QString gameSheet = QStringLiteral(
        "CREATE VIEW `GameSheet` AS SELECT "
        "`calTable`.`sport` AS `sport`, "
        "`calTable`.`cat` AS `cat`, "
        "`calTable`.`nr` AS `nr`, "
        "`calTable`.`datum` AS `datum`, "
        "`v2_rinks`.`address_city` AS `venue`, "
        "`HomeTeam`.`name` AS `HomeTeam`, "
        "`HomeTeam`.`team_id` AS `HomeClubNumber`, "
        "`VisitTeam`.`name` AS `VisitTeam`, "
        "`VisitTeam`.`team_id` AS `VisitClubNumber`, "
        "`calTable`.`GameStart` AS `Start`, "
        "`calTable`.`GameEnd` AS `End`, "
        "`calTable`.`spectators` AS `Spectators` "
        "FROM `v2_cal` AS `calTable` "
        "JOIN `v2_leagues_teams` AS `HomeTeam` ON `calTable`.`home` = `HomeTeam`.`id` "
        "JOIN `v2_leagues_teams` AS `VisitTeam` ON `calTable`.`visit` = `VisitTeam`.`id` "
        "JOIN `v2_rinks` ON `v2_rinks`.`id` = `calTable`.`venue` "
        "ORDER BY `calTable`.`datum`");

    // Each view follows its tables, and the timer row follows the timer table. SQLite doesn't
    // resolve the columns of a view when it is created, so a misspelt one fails only when the view
    // is read. PeopleInfo uses a LEFT JOIN to keep people without a membership, who get DOB
    // 2112-07-01 and Sex 1. It joins on the licence alone, so two memberships give two rows, which
    // DISTINCT merges only if image, DOB and Sex agree.
    return {
        {QStringLiteral("Calendar: "), calendar},
        {QStringLiteral("Teams: "), teams},
        {QStringLiteral("Rinks: "), rinks},
        {QStringLiteral("Members: "), members},
        {QStringLiteral("Tavlon: "), sheet},
        {QStringLiteral("People: "), people},
        {QStringLiteral("Timer: "), timer},
        {QStringLiteral("GameSheet: "), gameSheet},
        {QStringLiteral("PeopleInfo: "),
         QStringLiteral("CREATE VIEW PeopleInfo AS SELECT DISTINCT p.`license`, p.`type`, p.`team`, p.`nr`, "
                        "p.`rank`, p.`lastName`, p.`firstName`, v.`image`, ifnull(v.`DOB`,'2112-07-01') AS `DOB`, "
                        "ifnull(v.`Sex`,'1') AS `Sex` FROM people AS p LEFT JOIN v3_memberships AS v ON v.Lic = "
                        "p.license ORDER BY `Lic` ASC")},
        {QStringLiteral("Player: "),
         QStringLiteral("CREATE VIEW Player AS SELECT DISTINCT `Lic`, `ClubId` FROM `v3_memberships` WHERE "
                        "Function='PLR' OR Function='REC' OR Function='XPT' OR Function='DAM' ORDER BY `Lic` ASC")},
        {QStringLiteral("Referee: "),
         QStringLiteral("CREATE VIEW Referee AS SELECT DISTINCT `Lic` FROM `v3_memberships` WHERE Function='REF' "
                        "OR Function='CRF' ORDER BY `Lic` ASC")},
        {QStringLiteral("Penalties: "),
         QStringLiteral("CREATE VIEW Penalties AS SELECT `SheetId`, `Team`, `CodeId`, `Licence_A` AS `Lic`, "
                        "`Time`, `Time_In`, `Time_Out`, `Duration`, `Type`, `StartNow`, `NoSync` FROM `v4_Tavlon` "
                        "WHERE tab='2' ORDER BY `Time` ASC")},
        {QStringLiteral("Goals: "),
         QStringLiteral("CREATE VIEW Goals AS SELECT `SheetId`, `Team`, `CodeId`, `Licence_A` AS `Scorer`, "
                        "`Licence_B` AS `Assist`, `Licence_C` AS `Assist2`, `Time` FROM `v4_Tavlon` WHERE tab='1' "
                        "ORDER BY `Time` ASC")},
        {QStringLiteral("GoalieChanges: "),
         QStringLiteral("CREATE VIEW GoalieChanges AS SELECT `SheetId`, `Team`, `Time`, `Licence_A` AS `In`, "
                        "`Licence_B` AS `Out` FROM `v4_Tavlon` WHERE tab='3' ORDER BY `Time` ASC")},
        {QStringLiteral("TimeOuts: "),
         QStringLiteral("CREATE VIEW TimeOuts AS SELECT `SheetId`, `Team`, `Time` FROM `v4_Tavlon` WHERE tab='4' "
                        "ORDER BY `Time` ASC")},
        {QStringLiteral("Signatures: "),
         QStringLiteral("CREATE VIEW Signatures AS SELECT `SheetId`, `CodeId`, `Time`, `Licence_A` AS `Lic` FROM "
                        "`v4_Tavlon` WHERE tab='5' ORDER BY `Time` ASC")},
        {QStringLiteral("Timer: "), QStringLiteral("INSERT INTO timer (`period`, `time`) VALUES ('1', '00:00:00')")},
    };
}

// The database must be open, or execText() throws before the first statement runs. The CREATE
// statements have no IF NOT EXISTS, so running this on a file that already has the schema stops at
// the Calendar step.
void GameSchema::create(Database* database)
{
    Query query(database);
    const auto steps = statements(database->getSeason());
    for (const auto& step : steps) {
        if (!query.execText(step.second))
            throw DatabaseException(step.first + query.errorText(), ErrorCode::General);
        // Releases the finished statement before the next one changes the schema. The error text
        // has to be read before this, since clear() drops it.
        query.clear();
    }
}
