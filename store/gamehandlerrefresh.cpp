/*
 * Replaces licences and person lists with the federation's data. Remote reads run through
 * FederationWait and are complete before anything local is deleted, so a failed download leaves
 * the old data in place. refreshLicenses fills the local membership table, and the other refreshes
 * take names, photos and birth dates from it, so it should run before them. refreshMembers and
 * refreshSlots share one course: refuse if recorded events point at the list, fetch the calendar
 * row, delete the stored and loaded persons, then rebuild both from the row.
 */
#include "gamehandler.h"

#include "databaseexception.h"
#include "databaselock.h"
#include "errorcodes.h"
#include "federationwait.h"
#include "game.h"
#include "gamedatabase.h"
#include "gameexception.h"
#include "gamehandlerhelpers.h"
#include "goal.h"
#include "goaliechange.h"
#include "loadexception.h"
#include "localdatabase.h"
#include "official.h"
#include "penalty.h"
#include "player.h"
#include "progresswidget.h"
#include "query.h"
#include "referee.h"
#include "remotedatabase.h"
#include "settings.h"
#include "team.h"
#include "teammember.h"

#include <QMutexLocker>
#include <QPixmap>
#include <QSqlRecord>

using namespace GameHandlerHelpers;

// ---------------------------------------------------------------- licences and person lists

namespace {
const QString downloadingText = QStringLiteral("Downloading...");
const QString refreshingText = QStringLiteral("Refreshing...");

// Placeholders run downwards but keep their index: a count of 3 gives "Lic=:lic2 OR Lic=:lic1 OR
// Lic=:lic0", and callers bind :lic0 to :lic2 by name. A count of 0 would leave a bare WHERE, so
// callers return early on an empty list.
QString lookupStatement(const QString& head, int count)
{
    QString sql = head;
    for (int i = count - 1; i >= 0; --i) {
        sql += QStringLiteral("Lic=:lic") + QString::number(i);
        if (i > 0)
            sql += QStringLiteral(" OR ");
    }
    return sql;
}

// A licence without an entry clears the photo the person had before, so an old picture doesn't
// survive a refresh.
void setPhotoFrom(Person* person, const QMap<int, QByteArray>& photos)
{
    if (photos.contains(person->licenseNumber))
        person->setPhoto(photos.value(person->licenseNumber));
    else
        person->setPhoto(static_cast<QPixmap*>(nullptr));
}

// Compares addresses, not licence numbers: what matters is whether an event points at this very
// object, since clearing the list would delete it.
template <typename T>
bool namesAny(const QSet<const Person*>& recorded, const QMap<int, T*>& list)
{
    for (const T* person : list) {
        if (recorded.contains(person))
            return true;
    }
    return false;
}

// Has to be called before the fetch and the deletes, so that a refusal changes nothing. The list
// text is set into the message shown to the user.
void refuseWhileRecorded(bool recorded, const QString& list)
{
    // Clearing the list would delete persons that recorded events still
    // point at.
    if (recorded)
        throw GameException(QStringLiteral("The ") + list
                                + QStringLiteral(" can't be refreshed while goals, penalties or goalie changes "
                                                 "name its persons!"),
                            ErrorCode::General);
}
}

// Works in two halves: first collect all rows from the federation in memory, then exchange the
// local table in one transaction. Failures of the two remote queries, an empty result and a failed
// commit all end in an exception.
void GameHandler::refreshLicenses(Game* game, ProgressWidget* progress)
{
    if (!game || !progress)
        throw DatabaseException(QStringLiteral("The licence refresh needs the game and a progress display!"),
                                ErrorCode::General);
    // Copied before the wait so that the download reads neither the game nor the handler's season
    // while the dialog is still running.
    const int number = game->gameNumber;
    const QString code = season;
    const int homeClub = game->teamA->clubNumber, visitingClub = game->teamB->clubNumber;
    const int homeTeam = game->teamA->clubId, visitingTeam = game->teamB->clubId;
    // The federation may keep the reads waiting up to a read timeout: they
    // run on a connection of their own while the dialog goes on painting,
    // and the game file is written here afterwards.
    QVector<QSqlRecord> rows;
    // The lambda fills rows by reference, and rows is read right after the call, so run must not
    // return before the lambda has finished.
    FederationWait::run(remote, [&](RemoteDatabase* own) {
        // No connection is reported as an exception here, before the pointer is used.
        if (!own)
            throw DatabaseException(QStringLiteral("There is no connection to the remote database!"),
                                    ErrorCode::NoConnection);
        own->open();
        Query source(own);
        ProgressWidget::report(progress, 5, downloadingText);
        // The first query finds the teams at home in the rink of this game. Their ids are needed
        // to build the second query, so the two can't be swapped.
        source.prepare(QStringLiteral("SELECT t.`id` AS `ClubId` FROM v2_cal AS c JOIN v2_teams AS t ON "
                                      "c.venue=t.rink_id WHERE c.nr=:gameNr AND c.season=:season"));
        source.bindValue(QStringLiteral(":gameNr"), number);
        source.bindValue(QStringLiteral(":season"), code);
        ProgressWidget::report(progress, 8, downloadingText);
        if (!source.exec())
            throw DatabaseException(QStringLiteral("Couldn't refresh the license list"), ErrorCode::RefreshFailed);
        QVector<int> venueClubs;
        while (source.next())
            venueClubs.append(source.value(0).toInt());
        // Frees the first result before the same query object is prepared again.
        source.clear();

        ProgressWidget::report(progress, 12, downloadingText);
        // The number of venue clubs shapes the statement and the same vector supplies the values.
        // Both must come from venueClubs, or placeholders and values no longer match.
        source.prepareAndBind(GameDatabase::licenceSelect(venueClubs.size(), true),
                              GameDatabase::licenceValues(code, homeClub, visitingClub, homeTeam, visitingTeam,
                                                          venueClubs));

        ProgressWidget::report(progress, 14, downloadingText);
        if (!source.exec())
            throw DatabaseException(QStringLiteral("Couldn't refresh the license list"), ErrorCode::RefreshFailed);
        while (source.next())
            rows.append(source.record());
    });
    // Checked before the delete further down: an empty answer must not wipe the licences already
    // stored.
    if (rows.isEmpty())
        throw LoadException(QStringLiteral("No licenses to be loaded"), ErrorCode::NothingToRefresh);

    // The old table goes only together with the new one coming in whole.
    QMutexLocker lock(&DatabaseLock::mutex());
    QSqlDatabase file = database->connection();
    // False if no transaction could be started, for instance because one is already open. Commit
    // and rollback are then left alone here, since they would act on somebody else's transaction.
    const bool own = file.transaction();
    try {
        Query local(database);
        progress->setProgress(23, downloadingText);
        local.execText(QStringLiteral("DELETE FROM v3_memberships"));
        local.clear();
        progress->setProgress(30, downloadingText);
        LocalDatabase::writeRecords(rows, local, GameDatabase::licenceInsert(), 8);
        // A failed commit throws into the handler below, so it is rolled back like a failed write.
        if (own && !file.commit())
            throw DatabaseException(QStringLiteral("Couldn't refresh the license list"), ErrorCode::RefreshFailed);
    } catch (...) {
        // Undoes the delete together with the rows written so far, then passes the exception on to
        // the caller.
        if (own)
            file.rollback();
        throw;
    }
}

// Adds to the three maps, keyed by licence, without clearing them. Licences not found get no
// entry, and a failing query returns quietly, so callers have to cope with gaps.
void GameHandler::loadMembershipNames(const QVector<int>& licences, QMap<int, QString>& lastNames,
                                      QMap<int, QString>& firstNames, QMap<int, QByteArray>& photos)
{
    if (licences.isEmpty())
        return;
    Query query(database);
    query.prepare(lookupStatement(
        QStringLiteral("SELECT DISTINCT Lic, lastName, firstName, image FROM v3_memberships WHERE "),
        licences.size()));
    for (int i = 0; i < licences.size(); ++i)
        query.bindValue(QStringLiteral(":lic") + QString::number(i), licences.at(i));
    if (!query.exec())
        return;
    // A licence can have several differing rows, as DISTINCT compares all four columns. The last
    // row decides the names, but a row without an image doesn't remove a photo found earlier.
    while (query.next()) {
        const int licence = query.value(0).toInt();
        lastNames[licence] = query.value(1).toString();
        firstNames[licence] = query.value(2).toString();
        const QVariant image = query.value(3);
        if (!image.isNull() && !image.toByteArray().isEmpty())
            photos[licence] = image.toByteArray();
    }
}

// Like loadMembershipNames, but for birth date and sex. A missing entry means "unknown", which is
// why refreshMembers tests with contains instead of taking a default value.
void GameHandler::loadMembershipDetails(const QVector<int>& licences, QMap<int, QDate>& datesOfBirth,
                                        QMap<int, bool>& sexes)
{
    if (licences.isEmpty())
        return;
    Query query(database);
    query.prepare(lookupStatement(QStringLiteral("SELECT DISTINCT Lic, DOB, Sex FROM v3_memberships WHERE "),
                                  licences.size()));
    for (int i = 0; i < licences.size(); ++i)
        query.bindValue(QStringLiteral(":lic") + QString::number(i), licences.at(i));
    if (!query.exec())
        return;
    while (query.next()) {
        const int licence = query.value(0).toInt();
        datesOfBirth[licence] = query.value(1).toDate();
        sexes[licence] = query.value(2).toBool();
    }
}

// An unknown licence gives an empty string. value() adds nothing to the map, although it is passed
// as non-const.
QString GameHandler::valueForLicense(QMap<int, QString>& map, const int& licence)
{
    return map.value(licence);
}

// Unlike loadPersonInfo this overwrites names and photos that are already there, also for licences
// without a membership row. The local membership table therefore has to be filled beforehand.
void GameHandler::updateTeamNames(Team* team)
{
    if (!sync || !team)
        return;
    QVector<int> licences;
    // The licences are gathered from persons, while the update below walks players and officials.
    // Someone missing from persons would not be looked up.
    for (const TeamMember* person : qAsConst(team->persons))
        licences.append(person->licenseNumber);
    QMap<int, QString> lastNames;
    QMap<int, QString> firstNames;
    QMap<int, QByteArray> photos;
    loadMembershipNames(licences, lastNames, firstNames, photos);
    auto update = [&](Person* person) {
        person->lastName = Person::normalizeName(valueForLicense(lastNames, person->licenseNumber));
        person->firstName = Person::normalizeName(valueForLicense(firstNames, person->licenseNumber));
        setPhotoFrom(person, photos);
    };
    // The maps are filled by one query for the whole team, so this loop and the next no longer
    // touch the database.
    for (Player* player : qAsConst(team->players))
        update(player);
    for (TeamMember* official : qAsConst(team->officials))
        update(official);
}

// Handles both teams first and then the persons held by the game itself, again with one query for
// the whole list.
void GameHandler::updateAllTeamNames(Game* game)
{
    if (!sync || !game)
        return;
    updateTeamNames(game->teamA);
    updateTeamNames(game->teamB);
    QVector<int> licences;
    for (const Person* person : qAsConst(game->persons))
        licences.append(person->licenseNumber);
    QMap<int, QString> lastNames;
    QMap<int, QString> firstNames;
    QMap<int, QByteArray> photos;
    loadMembershipNames(licences, lastNames, firstNames, photos);
    for (Person* person : qAsConst(game->persons)) {
        person->lastName = Person::normalizeName(valueForLicense(lastNames, person->licenseNumber));
        person->firstName = Person::normalizeName(valueForLicense(firstNames, person->licenseNumber));
        setPhotoFrom(person, photos);
    }
}

// Collects the objects that goals, penalties and goalie changes of both teams point at, for the
// check before a list is cleared. Without a game the set is empty.
QSet<const Person*> GameHandler::recordedPersons(const Game* game)
{
    QSet<const Person*> recorded;
    if (!game)
        return recorded;
    // Absent assists and goalies enter the set as null pointers, which is why null is taken out
    // again at the end.
    for (const Team* team : {game->teamA, game->teamB}) {
        for (const Goal* goal : team->goals)
            recorded << goal->scorer << goal->assist << goal->secondAssist;
        for (const Penalty* penalty : team->penalties)
            recorded << penalty->player;
        for (const GoalieChange* change : team->goalieChanges)
            recorded << change->goalieIn << change->goalieOut;
    }
    // Signatures keep their own record of the signer and need no guard.
    recorded.remove(nullptr);
    return recorded;
}

// On a connection and thread of their own, as the licences.
QVector<QVariant> GameHandler::fetchCalendar(const QString& sql, int columns, const QString& failed,
                                             const QString& missing)
{
    // Returns exactly as many values as columns asks for, or throws, so callers may index the row
    // without checking. The statement must contain :gameNr and :season. Number and season are
    // copied first so the lambda doesn't read the handler's fields.
    const int number = gameNr;
    const QString code = season;
    QVector<QVariant> row;
    FederationWait::run(remote, [&](RemoteDatabase* own) {
        if (!own)
            throw DatabaseException(QStringLiteral("There is no connection to the remote database!"),
                                    ErrorCode::NoConnection);
        own->open();
        Query query(own);
        query.prepare(sql);
        query.bindValue(QStringLiteral(":gameNr"), number);
        query.bindValue(QStringLiteral(":season"), code);
        if (!query.exec())
            throw DatabaseException(failed, ErrorCode::RefreshFailed);
        // A missing calendar row ends the refresh here, while the caller still has its old list.
        if (!query.next())
            throw LoadException(missing, ErrorCode::NothingToRefresh);
        for (int i = 0; i < columns; ++i)
            row.append(query.value(i));
    });
    return row;
}

void GameHandler::refreshPlayers(Game* game, ProgressWidget* progress, bool visiting)
{
    refreshMembers(game, progress, visiting, true);
}

void GameHandler::refreshTeamOfficials(Game* game, ProgressWidget* progress, bool visiting)
{
    refreshMembers(game, progress, visiting, false);
}

// The order matters: the guard and the fetch may throw and come before the first delete. From
// there on, a person that can't be built is skipped and the others are still taken over.
void GameHandler::refreshMembers(Game* game, ProgressWidget* progress, bool visiting, bool players)
{
    if (!game || !progress)
        throw DatabaseException(QStringLiteral("The refresh needs the game and a progress display!"),
                                ErrorCode::General);
    Team* team = visiting ? game->teamB : game->teamA;
    const QSet<const Person*> recorded = recordedPersons(game);
    if (players)
        refuseWhileRecorded(namesAny(recorded, team->players), QStringLiteral("player list"));
    else
        refuseWhileRecorded(namesAny(recorded, team->officials), QStringLiteral("team official list"));

    // A column name can't be bound as a value, so it is chosen from two fixed texts and joined
    // into the statement.
    const QString column = visiting ? QStringLiteral("`TeamVisit`") : QStringLiteral("`TeamHome`");
    const QVector<QVariant> row = fetchCalendar(
        QStringLiteral("SELECT ") + column + QStringLiteral(" FROM `v2_cal` WHERE `nr`=:gameNr AND `season`=:season"),
        1,
        players ? QStringLiteral("Couldn't refresh the player list")
                : QStringLiteral("Couldn't refresh the team official list"),
        players ? QStringLiteral("No players to be loaded") : QStringLiteral("No team officials to be loaded"));

    progress->setProgress(47, downloadingText);
    Query local(database);
    local.prepare(QStringLiteral("DELETE FROM people WHERE team=:team AND type>=:typeA AND type<=:typeB"));
    // Types 0 to 2 are players and 3 to 10 team officials. The range keeps a refresh of one group
    // from deleting the stored rows of the other.
    local.bindValue(QStringLiteral(":typeA"), players ? 0 : 3);
    local.bindValue(QStringLiteral(":typeB"), players ? 2 : 10);
    local.bindValue(QStringLiteral(":team"), teamValue(visiting));
    local.exec();
    local.clear();
    if (players)
        team->clearPlayers();
    else
        team->clearOfficials();

    // Players and officials of a team share one comma-separated column, so each refresh sees the
    // pieces of both and picks its own by length.
    const QStringList pieces = row.value(0).toString().split(QLatin1Char(','));
    // The first character must be a known prefix. Exactly 7 characters, a prefix and six digits,
    // make an official; anything longer is a player, and shorter pieces are ignored.
    auto taken = [&](const QString& piece) {
        if (piece.isEmpty() || !game->teamCodePrefixes.contains(piece.left(1)))
            return false;
        return players ? piece.size() > 7 : piece.size() == 7;
    };
    // With x for a known prefix, the player piece x17123456C has number 17 at position 1, licence
    // 123456 at position 3 and status C at position 9. The official piece x123456 has its licence
    // at position 1.
    auto licenceOfPiece = [players](const QString& piece) {
        return players ? piece.mid(3, 6).toInt() : piece.mid(1, 6).toInt();
    };
    // Gathered in a first pass so that names and photos can be read with one query instead of one
    // for each person.
    QVector<int> licences;
    for (const QString& piece : pieces) {
        if (taken(piece))
            licences.append(licenceOfPiece(piece));
    }

    progress->setProgress(49, downloadingText);
    QMap<int, QString> lastNames;
    QMap<int, QString> firstNames;
    QMap<int, QByteArray> photos;
    QMap<int, QDate> datesOfBirth;
    QMap<int, bool> sexes;
    loadMembershipNames(licences, lastNames, firstNames, photos);
    if (players)
        loadMembershipDetails(licences, datesOfBirth, sexes);

    local.prepare(players ? QStringLiteral("INSERT INTO people (`license`, `type`, `nr`, `rank`, `team`, `lastName`, "
                                           "`firstName`) VALUES (:var0, :var1, :var2, :var3, :var4, :var5, :var6)")
                          : QStringLiteral("INSERT INTO people (license, type, team, lastName, firstName) VALUES "
                                           "(:var0, :var1, :var2, :var3, :var4)"));
    // Spreads 40 points of progress over the licences in whole numbers: 15 licences give steps of
    // 2, more than 40 give 0. The check for an empty list avoids a division by zero.
    const int step = licences.isEmpty() ? 0 : 40 / licences.size();
    int value = 50;
    const bool ice = game->settings && game->settings->sport == Settings::Ice;
    for (const QString& piece : pieces) {
        progress->setProgress(value, refreshingText);
        value += step;
        if (!taken(piece))
            continue;
        const int licence = licenceOfPiece(piece);
        // The prefix also decides the type; taken() has already made sure that the map contains
        // it.
        const int type = game->teamCodePrefixes.value(piece.left(1));
        const QString lastName = valueForLicense(lastNames, licence);
        const QString firstName = valueForLicense(firstNames, licence);
        TeamMember* member = nullptr;
        // Marks the change of ownership. Until the person is added to the team it belongs to this
        // loop, and afterwards the handler must not delete it.
        bool joined = false;
        try {
            if (players) {
                auto* player = new Player(type, licence, piece.mid(1, 2).toInt(), ice, lastName, firstName);
                member = player;
                // mid() gives an empty string for a piece without a tenth character; the player
                // then has neither rank, and the empty status is stored.
                const QString status = piece.mid(9, 1);
                if (status == QLatin1String("C"))
                    player->captain = true;
                else if (status == QLatin1String("A"))
                    player->assistant = true;
                // Without a membership entry the player keeps what the constructor has set. When
                // there is one, the category is recalculated after each changed field.
                if (sexes.contains(licence)) {
                    player->sex = sexes.value(licence);
                    player->updateCategory();
                }
                if (datesOfBirth.contains(licence)) {
                    player->dateOfBirth = datesOfBirth.value(licence);
                    player->updateCategory();
                }
                setPhotoFrom(player, photos);
                team->addPlayer(player);
                joined = true;
                local.bindValue(QStringLiteral(":var0"), licence);
                local.bindValue(QStringLiteral(":var1"), type);
                local.bindValue(QStringLiteral(":var2"), player->number);
                local.bindValue(QStringLiteral(":var3"), status);
                local.bindValue(QStringLiteral(":var4"), teamValue(visiting));
                // Taken from the player and not from the looked-up text, so the table stores the
                // name as the object holds it.
                local.bindValue(QStringLiteral(":var5"), textOrNull(player->lastName));
                local.bindValue(QStringLiteral(":var6"), textOrNull(player->firstName));
            } else {
                member = new TeamMember(type, licence, lastName, firstName);
                setPhotoFrom(member, photos);
                // The official now belongs to the team, so joined is set directly afterwards,
                // before the binding and writing that follow.
                team->addOfficial(member);
                joined = true;
                local.bindValue(QStringLiteral(":var0"), licence);
                local.bindValue(QStringLiteral(":var1"), type);
                local.bindValue(QStringLiteral(":var2"), teamValue(visiting));
                local.bindValue(QStringLiteral(":var3"), textOrNull(member->lastName));
                local.bindValue(QStringLiteral(":var4"), textOrNull(member->firstName));
            }
            // A person that has joined stays with its team even when its
            // row can't be written.
            local.exec();
        } catch (const Exceptions&) {
            // The member is still null if its constructor threw, and deleting null does nothing.
            // The exception goes no further, so the loop continues with the next piece.
            if (!joined)
                delete member;
        }
    }
    local.clear();
    progress->setProgress(90, QStringLiteral("Saving..."));
    updateTeamMembers(team, visiting, true);
}

void GameHandler::refreshReferees(Game* game, ProgressWidget* progress)
{
    refreshSlots(game, progress, true);
}

void GameHandler::refreshGameOfficials(Game* game, ProgressWidget* progress)
{
    refreshSlots(game, progress, false);
}

// Referees and game officials sit in fixed calendar columns, one licence each, instead of a joined
// list. The course is otherwise that of refreshMembers, with the guard and the fetch ahead of the
// deletes.
void GameHandler::refreshSlots(Game* game, ProgressWidget* progress, bool referees)
{
    if (!game || !progress)
        throw DatabaseException(QStringLiteral("The refresh needs the game and a progress display!"),
                                ErrorCode::General);
    const QSet<const Person*> recorded = recordedPersons(game);
    if (referees)
        refuseWhileRecorded(namesAny(recorded, game->allReferees), QStringLiteral("referee list"));
    else
        refuseWhileRecorded(namesAny(recorded, game->officials), QStringLiteral("game official list"));

    // Parallel to the columns selected below: entry k is the type for column k. RefereeA and
    // RefereeB get 17, the linesmen 15, the goal judges 16 and the supervisors 14. Changing the
    // order of one list means changing the other.
    static const QVector<int> refereeTypes{17, 17, 15, 15, 16, 16, 14, 14};
    // Same pairing for the officials: the scorer is 12, the timekeeper 11 and both penalty
    // officials 13.
    static const QVector<int> officialTypes{12, 11, 13, 13};
    const QVector<int>& types = referees ? refereeTypes : officialTypes;
    const QVector<QVariant> row =
        referees ? fetchCalendar(QStringLiteral("SELECT RefereeA, RefereeB, LinesmanA, LinesmanB, GoalJudgeA, "
                                                "GoalJudgeB, SupervisorA, SupervisorB FROM v2_cal WHERE "
                                                "nr=:gameNr AND `season`=:season"),
                                 8, QStringLiteral("Couldn't refresh the referees"),
                                 QStringLiteral("No referees to be loaded"))
                 : fetchCalendar(QStringLiteral("SELECT OfficialScorer, TimeKeeper, PenaltyOfficialA, PenaltyOfficialB "
                                                "FROM `v2_cal` WHERE `nr`=:gameNr AND `season`=:season"),
                                 4, QStringLiteral("Couldn't refresh the game officials"),
                                 QStringLiteral("No game officials to be loaded"));

    progress->setProgress(47, downloadingText);
    Query local(database);
    // Types 11 to 17 belong to no team, so the type range alone picks the rows, unlike in
    // refreshMembers.
    local.prepare(QStringLiteral("DELETE FROM people WHERE type>=:typeA AND type<=:typeB"));
    local.bindValue(QStringLiteral(":typeA"), referees ? 14 : 11);
    local.bindValue(QStringLiteral(":typeB"), referees ? 17 : 13);
    local.exec();
    local.clear();
    if (referees)
        game->clearReferees();
    else
        game->clearOfficials();

    QVector<int> licences;
    // An empty slot stays in the list as -1 instead of being left out; otherwise the following
    // licences would move up and be given the wrong type.
    for (const QVariant& column : row)
        licences.append(licenseFromVariant(column));
    progress->setProgress(49, downloadingText);
    QMap<int, QString> lastNames;
    QMap<int, QString> firstNames;
    QMap<int, QByteArray> photos;
    loadMembershipNames(licences, lastNames, firstNames, photos);

    local.prepare(QStringLiteral("INSERT INTO people(license, type, lastName, firstName) VALUES(:var0, :var1, :var2, "
                                 ":var3)"));
    // The list has 8 or 4 entries, as fetchCalendar returns all columns or throws, so the divisor
    // can't be 0. The steps are 6 or 12, and the last person is reported at 92 or 86.
    const int step = 50 / licences.size();
    int value = 50;
    for (int k = 0; k < licences.size(); ++k, value += step) {
        progress->setProgress(value, refreshingText);
        const int licence = licences.at(k);
        Person* person = nullptr;
        bool joined = false;
        try {
            const QString lastName = valueForLicense(lastNames, licence);
            const QString firstName = valueForLicense(firstNames, licence);
            if (referees) {
                auto* referee = new Referee(types.at(k), licence, lastName, firstName);
                // Kept in person as well, so that the handler can delete the object if setting the
                // photo or adding it to the game throws.
                person = referee;
                setPhotoFrom(referee, photos);
                game->addReferee(referee);
            } else {
                auto* official = new Official(types.at(k), licence, lastName, firstName);
                person = official;
                setPhotoFrom(official, photos);
                game->addOfficial(official);
            }
            // From here on the game holds the person. An exception while writing its row leaves it
            // in the list.
            joined = true;
            local.bindValue(QStringLiteral(":var0"), licence);
            local.bindValue(QStringLiteral(":var1"), types.at(k));
            local.bindValue(QStringLiteral(":var2"), textOrNull(person->lastName));
            local.bindValue(QStringLiteral(":var3"), textOrNull(person->firstName));
            local.exec();
        } catch (const Exceptions&) {
            // Ends one slot only; the loop goes on with the next, so one unusable entry doesn't
            // cost the others.
            if (!joined)
                delete person;
        }
    }
    local.clear();
}

