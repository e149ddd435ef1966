/*
 * Turns rows of the game database back into the object model and answers single questions about
 * the game. Persons come first: personFromQuery builds the right object from a row, and the list
 * loaders hand the results to the caller. The event loaders then look persons up by licence number
 * in those teams, so the teams have to be filled before any event is read. A failing SELECT in a
 * list or event loader throws, while a single bad event row is collected as text and the rest
 * still load. The lookups at the end throw nothing of their own and report failure through their
 * return value.
 */
#include "gamehandler.h"

#include "databaseexception.h"
#include "errorcodes.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandlerhelpers.h"
#include "goal.h"
#include "goaliechange.h"
#include "official.h"
#include "penalty.h"
#include "player.h"
#include "query.h"
#include "referee.h"
#include "settings.h"
#include "settingshandler.h"
#include "signature.h"
#include "team.h"
#include "teammember.h"
#include "timeout.h"

#include <QPixmap>
#include <QSqlQuery>

using namespace GameHandlerHelpers;

namespace {
// The line break comes first so that loaders can append one message after another; a load without
// rejected rows therefore returns an empty string.
QString problemLine(const QString& message)
{
    return QStringLiteral("\n  -") + message;
}

// Without an image the photo is cleared through the pixmap overload of setPhoto, which the cast
// selects; otherwise the raw bytes go to the byte array overload. The result tells whether a photo
// was set.
bool fromPhoto(const QVariant& image, Person* person)
{
    if (image.isNull() || !image.isValid()) {
        person->setPhoto(static_cast<QPixmap*>(nullptr));
        return false;
    }
    person->setPhoto(image.toByteArray());
    return true;
}

// The column order is a contract with personFromQuery, which reads by position. The wide form puts
// the names at 5 and 6 and the image at 9, the narrow one the names at 2 and 3 and the image at 4.
// The bounds are inclusive.
QString personSelect(int low, int high, bool teamColumns)
{
    const QString columns = teamColumns
                                ? QStringLiteral("license, type, team, nr, rank, lastName, firstName, DOB, Sex, image")
                                : QStringLiteral("license, type, lastName, firstName, image");
    return QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM PeopleInfo WHERE type>='")
           + QString::number(low) + QStringLiteral("' AND type<='") + QString::number(high)
           + QStringLiteral("' ORDER BY type ASC");
}
}

// ---------------------------------------------------------------- reading persons

Person* GameHandler::personFromQuery(QSqlQuery& query)
{
    // Reads the current row, so the caller must already have stepped to it with next(). Whoever
    // receives the object owns it.
    if (!query.isActive())
        return nullptr;
    const int type = query.value(1).toInt();
    const int licence = query.value(0).toInt();
    // A null or non-numeric licence converts to 0 and is refused here, as are types outside 0 to
    // 17.
    if (licence < 1 || type < 0 || type > 17)
        return nullptr;
    Person* person = nullptr;
    // Starts with the narrow layout; the two branches for team persons switch to 9, the image
    // position in the wide layout.
    int imageColumn = 4;
    if (type <= Person::Forward) {
        const int number = query.value(3).toInt();
        if (number < 1)
            return nullptr;
        // The game or its settings may not exist yet while persons are read; the player is then
        // built as not playing on ice.
        const bool ice = game && game->settings && game->settings->sport == Settings::Ice;
        auto* player = new Player(type, licence, number, ice, query.value(5).toString(), query.value(6).toString());
        const QString rank = query.value(4).toString();
        if (rank == QLatin1String("C"))
            player->captain = true;
        else if (rank == QLatin1String("A"))
            player->assistant = true;
        player->dateOfBirth = query.value(7).toDate();
        // Birth date and sex are plain fields whose assignment triggers nothing, so the category
        // has to be recalculated by hand after they change.
        player->updateCategory();
        player->sex = query.value(8).toBool();
        player->updateCategory();
        person = player;
        imageColumn = 9;
    } else if (type <= Person::LastTeamOfficial) {
        person = new TeamMember(type, licence, query.value(5).toString(), query.value(6).toString());
        imageColumn = 9;
    } else if (type <= 13) {
        // Types 11 to 13, like the referees above them, are selected without team columns, which
        // is why the names sit at 2 and 3 here.
        person = new Official(type, licence, query.value(2).toString(), query.value(3).toString());
    } else {
        person = new Referee(type, licence, query.value(2).toString(), query.value(3).toString());
    }
    fromPhoto(query.value(imageColumn), person);
    return person;
}

// Appends newly created persons to the two vectors, and nothing here deletes them again. Existing
// entries are kept, so a second call with the same vectors would add the persons twice.
void GameHandler::loadTeamMembers(QVector<TeamMember*>& home, QVector<TeamMember*>& visiting)
{
    Query query(database);
    if (!query.execText(personSelect(0, 10, true)))
        throw DatabaseException(QStringLiteral("The teams couldn't be loaded! Error:\n") + query.errorText(),
                                ErrorCode::General);
    while (query.next()) {
        if (query.value(0).isNull())
            continue;
        const QVariant team = query.value(2);
        if (team.isNull())
            continue;
        // Side 1 is home and 2 is visiting. Other values are skipped, unlike in sideOf, which
        // counts them as visiting.
        const int side = team.toInt();
        if (side != 1 && side != 2)
            continue;
        // The cast relies on the type range 0 to 10 in the select, for which personFromQuery
        // creates players and team members. Widening the range would break it.
        auto* member = static_cast<TeamMember*>(personFromQuery(query));
        (side == 1 ? home : visiting).append(member);
    }
}

// Types 11 to 13 make personFromQuery create Official objects, so the range in the select and the
// cast below belong together.
void GameHandler::loadGameOfficials(QVector<Official*>& officials)
{
    Query query(database);
    if (!query.execText(personSelect(11, 13, false)))
        throw DatabaseException(QStringLiteral("The game officials couldn't be loaded! Error:\n") + query.errorText(),
                                ErrorCode::General);
    while (query.next()) {
        if (!query.value(0).isNull())
            officials.append(static_cast<Official*>(personFromQuery(query)));
    }
}

// Same pattern as the game officials with types 14 to 17, which personFromQuery turns into Referee
// objects.
void GameHandler::loadReferees(QVector<Referee*>& referees)
{
    Query query(database);
    if (!query.execText(personSelect(14, 17, false)))
        throw DatabaseException(QStringLiteral("The game officials couldn't be loaded! Error:\n") + query.errorText(),
                                ErrorCode::General);
    while (query.next()) {
        if (!query.value(0).isNull())
            referees.append(static_cast<Referee*>(personFromQuery(query)));
    }
}

// ---------------------------------------------------------------- reading events

Player* GameHandler::playerFromVariant(const QVariant& licence, Team* team)
{
    // A null column, a number below 1 and a missing team all give no player. Goals use this for
    // absent assists, so null is a normal result and not an error.
    if (licence.isNull() || !team)
        return nullptr;
    const int number = licence.toInt();
    if (number < 1)
        return nullptr;
    return team->getPlayer(number);
}

// Players are searched before team officials, so a licence present in both lists resolves to the
// player.
TeamMember* GameHandler::teamMemberFromVariant(const QVariant& licence, Team* team)
{
    if (licence.isNull() || !team)
        return nullptr;
    const int number = licence.toInt();
    if (number < 1)
        return nullptr;
    if (Player* player = team->getPlayer(number))
        return player;
    return team->officials.value(number, nullptr);
}

// A null column becomes -1, which keeps "no time recorded" apart from 0, a valid time.
// loadPenalties relies on this with its >= 0 checks.
float GameHandler::secondsFromVariant(const QVariant& time)
{
    if (time.isNull())
        return -1;
    return secondsFromString(time.toString());
}

// Folds null, text that is no number, 0 and negative numbers into the single value -1 for "no
// licence".
int GameHandler::licenseFromVariant(const QVariant& licence)
{
    if (licence.isNull())
        return -1;
    const int number = licence.toInt();
    return number < 1 ? -1 : number;
}

namespace {
// Anything but 1, including a null team, counts as visiting, so an event row is always given to
// one of the two teams.
Team* sideOf(const QVariant& team, Team* home, Team* visiting)
{
    return !team.isNull() && team.toInt() == 1 ? home : visiting;
}
}

// Adds each stored goal to its team and returns the messages of the rows that failed. A goal whose
// scorer isn't found in the team is left out without a message.
QString GameHandler::loadGoals(Team* home, Team* visiting)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `Team`, `CodeId`, `Scorer`, `Assist`, `Assist2`, `Time`, `SheetId` "
                                       "FROM Goals ORDER BY `Time` ASC")))
        throw DatabaseException(QStringLiteral("The goals couldn't be loaded! Error:\n") + query.errorText(),
                                ErrorCode::General);
    QString problems;
    while (query.next()) {
        Team* side = sideOf(query.value(0), home, visiting);
        // Declared outside the try block so the handler can delete it. It is still null if the
        // constructor throws, and deleting null does nothing.
        Goal* goal = nullptr;
        try {
            Player* scorer = playerFromVariant(query.value(2), side);
            if (!scorer)
                continue;
            goal = new Goal(query.value(1).toString(), secondsFromString(query.value(5).toString()), scorer,
                            playerFromVariant(query.value(3), side), playerFromVariant(query.value(4), side));
            goal->sheetId = qint64(query.value(6).toInt());
            // Last step on purpose: up to here the goal belongs to this loop. If addGoal throws,
            // the handler deletes the goal, so the team must not have kept the pointer in that
            // case.
            side->addGoal(goal);
        } catch (const Exceptions& e) {
            delete goal;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

QString GameHandler::loadPenalties(Team* home, Team* visiting)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `Team`, `CodeId`, `Lic`, `Time`, `Time_In`, `Time_Out`, `Duration`, "
                                       "`Type`, `StartNow`, `NoSync`, `SheetId` FROM Penalties ORDER BY `SheetId` "
                                       "ASC")))
        throw DatabaseException(QStringLiteral("The penalties couldn't be loaded! Error:\n") + query.errorText(),
                                ErrorCode::General);
    // The descriptions are fetched once for all rows. Without a settings handler the map stays
    // empty and the penalties get an empty description.
    QMap<QString, QString> descriptions;
    if (settings)
        settings->loadPenaltyCodes(descriptions, false);
    QString problems;
    while (query.next()) {
        Team* side = sideOf(query.value(0), home, visiting);
        Penalty* penalty = nullptr;
        try {
            // A penalty can be given to a team official as well as to a player, so both lists are
            // searched. If neither knows the licence, the row is skipped without a message.
            TeamMember* member = teamMemberFromVariant(query.value(2), side);
            if (!member)
                continue;
            const float start = secondsFromVariant(query.value(4));
            const float end = secondsFromVariant(query.value(5));
            const QString code = query.value(1).toString();
            const int type = query.value(7).toInt();
            const float time = secondsFromVariant(query.value(3));
            // The duration is stored in minutes and needed in seconds: 2 becomes 120.
            const float duration = query.value(6).toFloat() * 60.0f;
            penalty = new Penalty(type, time, member, duration, code, descriptions.value(code),
                                  query.value(8).toBool());
            // Null columns arrive as -1 and must not overwrite the values the constructor has set;
            // 0 is a real time and is taken over.
            if (start >= 0)
                penalty->timeIn = start;
            if (end >= 0)
                penalty->timeOut = end;
            if (query.value(9).toBool())
                penalty->noSync = true;
            penalty->sheetId = qint64(query.value(10).toInt());
            side->addPenalty(penalty);
        } catch (const Exceptions& e) {
            delete penalty;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

// Either player may be null here. Unlike goals, such rows are not skipped but passed to the
// GoalieChange constructor, and what it or addGoalieChange throws ends up in the returned text.
QString GameHandler::loadGoalieChanges(Team* home, Team* visiting)
{
    Query query(database);
    if (!query.execText(
            QStringLiteral("SELECT `Team`, `In`, `Out`, `Time`, `SheetId` FROM GoalieChanges ORDER BY `Time` ASC")))
        throw DatabaseException(QStringLiteral("The goalie changes couldn't be loaded! Error:\n") + query.errorText(),
                                ErrorCode::General);
    QString problems;
    while (query.next()) {
        Team* side = sideOf(query.value(0), home, visiting);
        GoalieChange* change = nullptr;
        try {
            change = new GoalieChange(secondsFromString(query.value(3).toString()),
                                      playerFromVariant(query.value(1), side), playerFromVariant(query.value(2), side));
            change->sheetId = qint64(query.value(4).toInt());
            side->addGoalieChange(change);
        } catch (const Exceptions& e) {
            delete change;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

// The settings parameter hides the member of the same name that loadPenalties uses for the penalty
// codes. It is passed on to addTimeOut for each row.
QString GameHandler::loadTimeOuts(Team* home, Team* visiting, Settings* settings)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `Team`, `Time`, `SheetId` FROM TimeOuts ORDER BY `Time` ASC")))
        throw DatabaseException(QStringLiteral("The time-outs couldn't be loaded! Error:\n") + query.errorText(),
                                ErrorCode::General);
    QString problems;
    while (query.next()) {
        Team* side = sideOf(query.value(0), home, visiting);
        TimeOut* timeOut = nullptr;
        try {
            timeOut = new TimeOut(secondsFromString(query.value(1).toString()));
            timeOut->sheetId = qint64(query.value(2).toInt());
            side->addTimeOut(settings, timeOut);
        } catch (const Exceptions& e) {
            delete timeOut;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

// The persons of the game have to be loaded first, because the signer is looked up by licence in
// the game. LOCK and UNLCK entries share the table but are filtered out.
QString GameHandler::loadSignatures(Game* game)
{
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `CodeId`, `Time`, `Lic`, `SheetId` FROM Signatures WHERE "
                                       "`CodeId`<>'LOCK' AND `CodeId`<>'UNLCK' ORDER BY `Time` ASC")))
        throw DatabaseException(QStringLiteral("The signatures couldn't be loaded! Error:\n") + query.errorText(),
                                ErrorCode::General);
    QString problems;
    while (query.next()) {
        Signature* signature = nullptr;
        try {
            // Inside the try block, so an exception from the lookup costs one signature and not
            // the whole load.
            Person* signer = game->getPerson(query.value(2).toInt());
            signature = new Signature(query.value(0).toString(), query.value(1).toTime(), signer);
            signature->sheetId = qint64(query.value(3).toInt());
            game->addSignature(signature, false);
        } catch (const Exceptions& e) {
            delete signature;
            problems += problemLine(e.message);
        }
    }
    return problems;
}

// ---------------------------------------------------------------- lookups

bool GameHandler::isGameStarted()
{
    // A failed query, a missing calendar row and an empty start all give false; the caller can't
    // tell them apart.
    Query query(database);
    if (!select(query, QStringLiteral("SELECT `GameStart` FROM v2_cal WHERE nr=:gameNr AND season=:season"),
                calendarValues())
        || !query.next())
        return false;
    return !query.value(0).isNull();
}

// Needs two filled columns: GameEnd as the condition and end as the value taken over. On false the
// game has not been touched.
bool GameHandler::loadGameEnd(Game* game)
{
    if (!game)
        return false;
    Query query(database);
    if (!select(query,
                QStringLiteral("SELECT end FROM v2_cal WHERE nr=:gameNr AND GameEnd IS NOT NULL AND season=:season"),
                calendarValues())
        || !query.next() || query.value(0).isNull())
        return false;
    game->setEnd(query.value(0).toString());
    game->ended = true;
    return true;
}

// The time is written only when true is returned. A row with an empty time still counts as a stop
// and gives -1.
bool GameHandler::loadGameStop(float& time)
{
    database->open();
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `Time` FROM `v4_Tavlon` WHERE `CodeId`='UEND' ORDER BY `SheetId` LIMIT 1"))
        || !query.next())
        return false;
    time = secondsFromVariant(query.value(0));
    return true;
}

// Returns -1 for an unknown licence or a failed query. With several memberships an unspecified one
// is taken, as the statement sets no order.
int GameHandler::clubOfLicense(int licence)
{
    database->open();
    Query query(database);
    if (!select(query, QStringLiteral("SELECT `ClubId` FROM `v3_memberships` WHERE `Lic`=:lic LIMIT 1"),
                {{QStringLiteral(":lic"), licence}})
        || !query.next())
        return -1;
    return query.value(0).toInt();
}

// The existence of a row is enough; its club is not looked at. A failed query reads as unknown.
bool GameHandler::isKnownLicense(const int& licence)
{
    database->open();
    Query query(database);
    return select(query, QStringLiteral("SELECT ClubId FROM `v3_memberships` WHERE `Lic`=:lic"),
                  {{QStringLiteral(":lic"), licence}})
           && query.next();
}

// 0 stands for no spectators as well as for a missing sheet or a failed query.
int GameHandler::loadSpectators()
{
    database->open();
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `Spectators` FROM GameSheet")) || !query.next())
        return 0;
    return query.value(0).toInt();
}

// Names are filled in only where they are empty, but the photo is replaced whenever a membership
// row exists, even by none. Without a row the person stays as it is.
void GameHandler::loadPersonInfo(Person* person)
{
    if (!person)
        return;
    Query query(database);
    if (!select(query, QStringLiteral("SELECT lastName, firstName, image FROM `v3_memberships` WHERE `Lic`=:lic"),
                {{QStringLiteral(":lic"), person->licenseNumber}})
        || !query.next())
        return;
    if (person->lastName.isEmpty())
        person->lastName = Person::normalizeName(query.value(0).toString().simplified());
    if (person->firstName.isEmpty())
        person->firstName = Person::normalizeName(query.value(1).toString().simplified());
    fromPhoto(query.value(2), person);
}

// Birth date and sex come from the membership in the given club. If there is none, the method ends
// before names and photo are looked up too.
void GameHandler::loadPlayerInfo(Player* player, int club)
{
    if (!player)
        return;
    {
        // The inner block ends this query before loadPersonInfo opens its own on the same
        // database.
        Query query(database);
        if (!select(query, QStringLiteral("SELECT DOB, Sex FROM `v3_memberships` WHERE `Lic`=:lic AND `ClubId`=:club"),
                    {{QStringLiteral(":lic"), player->licenseNumber}, {QStringLiteral(":club"), club}})
            || !query.next())
            return;
        player->dateOfBirth = query.value(0).toDate();
        player->updateCategory();
        player->sex = query.value(1).toBool();
        player->updateCategory();
    }
    loadPersonInfo(player);
}

// The map is either empty, when the sheet can't be read, or holds all five keys; null columns then
// appear as empty strings.
QMap<QString, QString> GameHandler::loadHeaderInfo()
{
    QMap<QString, QString> header;
    Query query(database);
    if (!query.execText(QStringLiteral("SELECT `venue`, `datum`, `cat`, `Start`, `End` FROM GameSheet"))
        || !query.next())
        return header;
    header.insert(QStringLiteral("Location"), query.value(0).toString());
    header.insert(QStringLiteral("Date"), query.value(1).toString());
    header.insert(QStringLiteral("Division"), query.value(2).toString());
    header.insert(QStringLiteral("Start"), query.value(3).toString());
    header.insert(QStringLiteral("End"), query.value(4).toString());
    return header;
}
