/*
 * Makes, checks, fills and removes the SQLite file of one game. The constructor builds the tables
 * of a file that isn't there yet and leaves the connection closed; the check methods then open it,
 * refuse by exception and close it again when they pass. A download runs on a worker thread, where
 * a second object on the same file copies the calendar row first, since the teams, the rink, the
 * licences and the persons are looked up through it. That copy is one transaction, and its
 * failures travel back to the caller as exceptions, while sheet rows that couldn't be copied are
 * merely listed in the returned text.
 */
#include "gamedatabase.h"

#include "codes.h"
#include "databaseexception.h"
#include "errorcodes.h"
#include "federationwait.h"
#include "gameidentity.h"
#include "gameschema.h"
#include "loadexception.h"
#include "progresswidget.h"
#include "query.h"
#include "remotedatabase.h"
#include "settingshandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlRecord>

#include <exception>
#include <memory>

namespace {
const QString gameName = QStringLiteral("game");
}

// Whether the access code is empty is what counts, not its content: game 12 gives "12L" without a
// code and "12" with one. checkDownloaded() relies on this when it passes a mere "-" to get the
// name of the downloaded file.
QString GameDatabase::fileNameFor(int gameNr, const QString& accessCode)
{
    QString name = QString::number(gameNr);
    if (accessCode.isEmpty())
        name += QLatin1Char('L');
    return name;
}

GameDatabase::GameDatabase(int gameNr, const QString& accessCode)
    : LocalDatabase(QStringLiteral("QSQLITE"), gameName, fileNameFor(gameNr, accessCode))
{
    // The base class has registered the connection by now, so even this early refusal has to
    // unregister it. Zero passes as a number.
    if (gameNr < 0) {
        unregister();
        throw DatabaseException(QStringLiteral("The gameNr isn't valid"), ErrorCode::General);
    }
    this->gameNr = gameNr;
    this->accessCode = accessCode;
    // A file that was there before is neither opened nor judged here; that is left to
    // checkGameFile(). The same path lets download() build a second object on the file without
    // making the tables again.
    if (existed)
        return;
    try {
        open();
        createTables();
        close();
    } catch (const DatabaseException& e) {
        // The connection goes before the new exception leaves, as no destructor runs for an object
        // whose constructor throws. The code of the first failure is kept, so callers can still
        // tell the cases apart.
        unregister();
        throw DatabaseException(QStringLiteral("Couldn't initialise the ") + name + QStringLiteral(" database!\nError: ")
                                    + e.message,
                                e.code);
    }
}

GameDatabase::~GameDatabase() = default;

// A constructor that fails hands no object to anybody who could remove the
// connection by its name, so it goes here.
void GameDatabase::unregister()
{
    // The order matters: Qt warns and leaves queries unusable when a connection is removed while a
    // handle to it exists. So the connection is closed, its name kept aside, the member replaced
    // by an empty handle, and only then the registration removed. Queries on it must be gone
    // before this is called.
    close();
    const QString registered = connectionName;
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(registered);
}

void GameDatabase::createTables()
{
    GameSchema::create(this);
    GameIdentity::give(this, true);
}

namespace {
// Set by chmod, not only by the user's rights: a file that its owner made
// read-only is one whatever the program's rights (root has them all).
bool isWritable(const QString& path)
{
    const QFileInfo info(path);
    return info.isWritable()
           && (info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther));
}

// The path is made absolute without asking the disk, so a message can name a file that is missing
// or unreadable too.
QString shownName(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}
} // namespace

QString GameDatabase::noGameFileText() const
{
    return QStringLiteral("The file ") + shownName(databaseName) + QStringLiteral(" is no game file!");
}

// Refuses a file in three steps: damage, missing tables, no right to write. The order gives the
// user the most basic reason first. The connection is closed on each way out, so a caller that
// goes on reading has to open it again.
void GameDatabase::checkGameFile()
{
    const QString shown = shownName(databaseName);
    open();
    // Declared before the query, the guard runs after the query is destroyed, so no statement is
    // left on the connection when it closes, also when one of the checks throws.
    auto closed = qScopeGuard([this] { close(); });
    Query query(this);
    const bool whole = query.execText(QStringLiteral("PRAGMA quick_check")) && query.next()
                       && query.value(0).toString() == QLatin1String("ok");
    query.finish();
    if (!whole)
        throw LoadException(QStringLiteral("The game file ") + shown + QStringLiteral(" is damaged and can't be read!"),
                            ErrorCode::GameFileRefused);
    // The tables a new game file gets; views and later tables aside.
    const QStringList present = db.tables();
    // Takes the table name out of a schema statement: one that begins with CREATE TABLE `v2_cal`
    // yields v2_cal. Statements that begin otherwise don't match and are passed over. Names are
    // compared without regard to case, as SQLite does itself.
    const QRegularExpression table(QStringLiteral("^CREATE TABLE `?(\\w+)"));
    for (const auto& statement : GameSchema::statements(season)) {
        const QRegularExpressionMatch match = table.match(statement.second);
        if (match.hasMatch() && !present.contains(match.captured(1), Qt::CaseInsensitive))
            throw LoadException(noGameFileText(), ErrorCode::GameFileRefused);
    }
    // The folder is asked too, because SQLite creates its journal beside the file: a writable file
    // in a read-only folder would still fail at the first change.
    if (!isWritable(databaseName) || !isWritable(QFileInfo(databaseName).absolutePath()))
        throw LoadException(QStringLiteral("The game file ") + shown
                                + QStringLiteral(" can't be written: the file or its folder is read-only!"),
                            ErrorCode::GameFileRefused);
}

// Lets a stored game be opened again with its access code: the file must hold a calendar row that
// is marked as downloaded and lies at the very date and time that the code stands for.
void GameDatabase::checkStoredGame()
{
    checkGameFile();
    open();
    Query query(this);
    // The value of `end` isn't read; what counts is whether a row comes back. The date is compared
    // as text, so both spellings are tried, one with a blank and one with a T between date and
    // time, each with the fraction .000.
    query.prepare(QStringLiteral("SELECT `end` FROM `v2_cal` WHERE `downloaded`='1' AND `nr`=:gameNr AND "
                                 "(`datum`=:datum OR `datum`=:datumT)"));
    query.bindValue(QStringLiteral(":gameNr"), gameNr);
    const QDateTime time = timeFromAccessCode(gameNr, accessCode);
    query.bindValue(QStringLiteral(":datum"), time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.000")));
    query.bindValue(QStringLiteral(":datumT"), time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.000")));
    if (!query.exec())
        throw DatabaseException(QStringLiteral("Couldn't load game! Error in query!"), ErrorCode::General);
    if (!query.next())
        throw LoadException(
            QStringLiteral("The requested game wasn't found, you might not have enough rights for this game."),
            ErrorCode::GameNotFound);
    query.finish();
    close();
}

// Keeps a downloaded game from being played without synchronization. This object's own file is
// asked first, and a failing query there is an error; for a local game the file of a download with
// the same number is asked as well, where a failing query counts as no download.
void GameDatabase::checkDownloaded()
{
    checkGameFile();
    bool downloaded = holdsDownloadedGame(true);
    // A download of this number and season lies in a file of its own name.
    if (!downloaded && accessCode.isEmpty()
        && QFile::exists(folder + fileNameFor(gameNr, QStringLiteral("-")) + QStringLiteral(".sqlite"))) {
        // For game 12 this object has 12L.sqlite and the other file is 12.sqlite. The test for
        // existence comes first because the constructor would otherwise create that file.
        GameDatabase file(gameNr, QStringLiteral("-"));
        // Destroying the object would close the connection but leave it registered, so the guard
        // unregisters it. Declared after the object, it runs while the object still lives.
        auto drop = qScopeGuard([&file]() { file.unregister(); });
        downloaded = file.holdsDownloadedGame(false);
    }
    if (downloaded)
        throw LoadException(QStringLiteral("The requested game can't be played without synchronization!\nPlease try "
                                           "again after you enabled the synchronization."),
                            ErrorCode::NeedsSynchronization);
}

// With strict set a failing query throws; without it the answer is simply no. A file without a row
// for this number gives no as well. Opens and closes the connection itself, so a caller must not
// count on it being open afterwards.
bool GameDatabase::holdsDownloadedGame(bool strict)
{
    open();
    bool downloaded = false;
    {
        // The inner block ends the query before the connection is closed below.
        Query query(this);
        query.prepare(QStringLiteral("SELECT `downloaded` FROM `v2_cal` WHERE `nr`=:gameNr"));
        query.bindValue(QStringLiteral(":gameNr"), gameNr);
        if (!query.exec()) {
            if (strict)
                throw DatabaseException(QStringLiteral("Couldn't load game! Error in query!"), ErrorCode::General);
        } else {
            downloaded = query.next() && query.value(0).toBool();
        }
        query.finish();
    }
    close();
    return downloaded;
}

// ---------------------------------------------------------------- download

namespace {
const QString downloading = QStringLiteral("Downloading...");
const QString notFound =
    QStringLiteral("The requested game wasn't found, you might not have enough rights for this game.");

// copyGame() hands this same text to insertFromSelect(), so the select and the insert into the
// file come from one list of columns and can't drift apart.
const QString calendarSelect = QStringLiteral(
    "SELECT sport, datum, nr, season, cat, home, visit, TeamHome, TeamVisit, venue, ScoreH_P1, ScoreH_P2, ScoreH_P3, "
    "ScoreH_P4, score_home, ScoreV_P1, ScoreV_P2, ScoreV_P3, ScoreV_P4, score_visit, end, spectators, GameStart, "
    "GameEnd, RefereeA, RefereeB, LinesmanA, LinesmanB, GoalJudgeA, GoalJudgeB, SupervisorA, SupervisorB, "
    "OfficialScorer, TimeKeeper, PenaltyOfficialA, PenaltyOfficialB FROM v2_cal WHERE nr=:gameNr AND season=:season "
    "AND (datum=:datum OR datum=:datumT)");

// The eight columns stand in the order of :var0 to :var7 in licenceInsertText. Some names differ
// between the two, PassportPicture going into `image` for one, so a change of order here needs the
// same change there.
const QString licenceColumns = QStringLiteral(
    "SELECT DISTINCT v.`Lic`, v.`Function`, v.`ClubId`, m.`DOB`, m.`Sex`, m.`Lastname`, m.`FirstName`, "
    "m.`PassportPicture`");
// The bracket opened after the last AND stays open, and the text ends in a blank: licenceSelect()
// appends the clubs of the venue as further OR terms and closes it. A value needed in several
// places has a placeholder of its own for each, which licenceValues() fills with the same number.
const QString licenceConditions = QStringLiteral(
    " FROM v3_memberships AS v INNER JOIN Members AS m ON v.Lic = m.LicenceNumber WHERE "
    "v.`season`=:seasonShort AND v.`MembershipDate3` IS NOT NULL AND v.`Function`<>'TRANSFER' AND "
    "v.`Function`<>'CLUBLOAN' AND ( v.`ClubId`=:homeClub OR v.`ClubId`=:visitingClub OR (`m`.`ClubLoan` IS NOT "
    "NULL AND `v`.`ClubId`=`m`.`ClubLoan` AND `m`.`Club`=:homeClub2) OR (`m`.`ILClubLoan` IS NOT NULL AND "
    "`v`.`ClubId`=`m`.`ILClubLoan` AND `m`.`ILClub`=:homeClub3) OR (`m`.`ClubLoan` IS NOT NULL AND "
    "`v`.`ClubId`=`m`.`ClubLoan` AND `m`.`Club`=:visitingClub2) OR (`m`.`ILClubLoan` IS NOT NULL AND "
    "`v`.`ClubId`=`m`.`ILClubLoan` AND `m`.`ILClub`=:visitingClub3) OR v.`ExtraTeam1`=:homeTeam OR "
    "v.`ExtraTeam1`=:visitingTeam OR v.`ExtraTeam2`=:homeTeamB OR v.`ExtraTeam2`=:visitingTeamB OR "
    "v.`ClubId`='99' OR v.`Function`='REF' OR v.`Function`='CRF' ");

const QString licenceInsertText = QStringLiteral(
    "INSERT INTO v3_memberships (`Lic`, `Function`, `ClubId`, `DOB`, `Sex`, `lastName`, `firstName`, `image`) "
    "VALUES (:var0, :var1, :var2, :var3, :var4, :var5, :var6, :var7)");

// Rows that a game file inserted come first, so that of two rows claiming
// the same local id the one that the queued changes name is kept.
const QString sheetSelect = QStringLiteral(
    "SELECT Sport, Season, GameNumber, Comp, Team, Tab, CodeId, Time, Time_In, Time_Out, Licence_A, Licence_B, "
    "Licence_C, Duration, IFNULL(TavlonId, SheetId) AS Tavlonid FROM v4_Tavlon WHERE GameNumber=:gameNr AND "
    "Season=:season ORDER BY TavlonId IS NULL, SheetId");

// The fifteen columns follow the order of sheetSelect, whose last one is the federation's TavlonId
// or, without one, its SheetId. It becomes the file's own SheetId, so a row has the same id on
// both sides.
const QString sheetInsert = QStringLiteral(
    "INSERT INTO v4_Tavlon (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, `Time_In`,  "
    "`Time_Out`, `Licence_A`, `Licence_B`, `Licence_C`, `Duration`, `SheetId`) VALUES (:var0, :var1, :var2, :var3, "
    ":var4, :var5, :var6, :var7, :var8, :var9, :var10, :var11, :var12, :var13, :var14)");

// Later changes of a sheet row name it at the federation by `TavlonId`; a
// row that no game file inserted has none, so it gets its own id there, the
// one that it gets as its local id: its `SheetId`, or, where another row of
// the game already claims that as its `TavlonId`, a number above every id
// the game's rows use. Rows stamped once are left alone, so it can run again.
const QString sheetStamp = QStringLiteral(
    "UPDATE v4_Tavlon AS t JOIN (SELECT MAX(IFNULL(TavlonId, SheetId)) AS top FROM v4_Tavlon WHERE "
    "GameNumber=:gameNr AND Season=:season) AS m LEFT JOIN (SELECT c.SheetId, ROW_NUMBER() OVER (ORDER BY "
    "c.SheetId) AS n FROM v4_Tavlon AS c WHERE c.GameNumber=:gameNr AND c.Season=:season AND c.TavlonId IS NULL "
    "AND EXISTS (SELECT 1 FROM v4_Tavlon AS o WHERE o.Season=c.Season AND o.GameNumber=c.GameNumber AND "
    "o.TavlonId=c.SheetId)) AS k ON k.SheetId=t.SheetId SET t.TavlonId=IFNULL(m.top + k.n, t.SheetId) WHERE "
    "t.GameNumber=:gameNr AND t.Season=:season AND t.TavlonId IS NULL");

// A select at the federation that fails must not pass for one that found
// nothing: the file would look complete without its rows.
void fetch(Query& source, const QString& sql, const QMap<QString, QVariant>& values)
{
    // On success the query stands before its first row, ready for copyRows() or writeRows().
    // Finding no row is no failure here; the callers decide what that means.
    source.prepareAndBind(sql, values);
    if (!source.exec())
        throw DatabaseException(QStringLiteral("Couldn't download the game! Error:\n") + source.errorText(),
                                RemoteDatabase::failureCode(source.lastError()));
}
}

QString GameDatabase::licenceSelect(int venueClubs, bool refresh)
{
    // The refresh has always sent one blank more before FROM.
    QString sql = licenceColumns + (refresh ? QStringLiteral(" ") : QString()) + licenceConditions;
    // Two clubs at the venue add OR terms for :var0 and :var1, none adds nothing. The number must
    // equal the size of the list given to licenceValues(), or placeholders and values don't match.
    for (int i = 0; i < venueClubs; ++i)
        sql += QStringLiteral("OR v.`ClubId`=:var") + QString::number(i) + QLatin1Char(' ');
    // Somebody with several matching memberships would come back once for each; the grouping
    // leaves one row per licence.
    return sql + QStringLiteral(") GROUP BY v.`Lic`");
}

QMap<QString, QVariant> GameDatabase::licenceValues(const QString& season, int homeClub, int visitingClub,
                                                    int homeTeam, int visitingTeam, const QVector<int>& venueClubs)
{
    QMap<QString, QVariant> values{{QStringLiteral(":seasonShort"), season},
                                   {QStringLiteral(":homeClub"), homeClub},
                                   {QStringLiteral(":homeClub2"), homeClub},
                                   {QStringLiteral(":homeClub3"), homeClub},
                                   {QStringLiteral(":visitingClub"), visitingClub},
                                   {QStringLiteral(":visitingClub2"), visitingClub},
                                   {QStringLiteral(":visitingClub3"), visitingClub},
                                   {QStringLiteral(":homeTeam"), homeTeam},
                                   {QStringLiteral(":homeTeamB"), homeTeam},
                                   {QStringLiteral(":visitingTeam"), visitingTeam},
                                   {QStringLiteral(":visitingTeamB"), visitingTeam}};
    // The keys are numbered from 0 just as licenceSelect() numbers its placeholders.
    for (int i = 0; i < venueClubs.size(); ++i)
        values.insert(QStringLiteral(":var") + QString::number(i), venueClubs.at(i));
    return values;
}

QString GameDatabase::licenceInsert()
{
    return licenceInsertText;
}

QString GameDatabase::download(RemoteDatabase* remote, SettingsHandler* settings, ProgressWidget* progress,
                               const QString& connectedText)
{
    // A local game has nothing to fetch, and this is settled before the arguments are tested:
    // without an access code they may be null. An empty result after a real download means that no
    // problem has to be told.
    if (accessCode.isEmpty())
        return QString();
    if (!remote || !settings || !progress)
        throw DatabaseException(QStringLiteral("The download needs the federation, the settings and a progress "
                                               "display!"),
                                ErrorCode::General);
    // The federation may keep the copy waiting up to a read timeout: it runs
    // on a thread with connections of its own to the federation and to the
    // file, while the progress display goes on painting.
    QString problems;
    const int number = gameNr;
    const QString code = accessCode;
    // Asked before the worker starts: the worker gets a connection of its own, whose state says
    // nothing about the caller's. copyGame() needs it to tell a federation that was never reached
    // from one that went away.
    const bool connected = remote->isOpen();
    // Capturing by reference is sound because run() returns only after the work has ended, so the
    // locals above outlive the worker.
    FederationWait::run(remote, [&](RemoteDatabase* own) {
        QString name;
        std::exception_ptr failure;
        {
            // The connection must be made on the thread that uses it, hence a second object on the
            // same file.
            GameDatabase file(number, code);
            name = file.getConnectionName();
            try {
                problems = file.copyGame(own, connected, settings, progress, connectedText);
            } catch (...) {
                // The exception is held back until the object is gone and its connection removed
                // by name, so a failed download leaves no registration behind. It is then thrown
                // again and passes through run() to the caller.
                failure = std::current_exception();
            }
        }
        QSqlDatabase::removeDatabase(name);
        if (failure)
            std::rethrow_exception(failure);
    });
    return problems;
}

QString GameDatabase::copyGame(RemoteDatabase* remote, bool connected, SettingsHandler* settings,
                               ProgressWidget* progress, const QString& connectedText)
{
    auto showText = [progress](int percent, const QString& text) { ProgressWidget::report(progress, percent, text); };
    auto show = [&showText](int percent) { showText(percent, downloading); };
    open();
    // The whole copy is one transaction: a download cut off half-way (the
    // program killed) leaves the file as it was made, never one that passes
    // for downloaded without its rows. What a failure leaves is kept; the
    // caller discards the file.
    QSqlDatabase file = connection();
    // If no transaction could be started, own is false: each statement then stands by itself, and
    // neither the guard nor the end of the copy commits anything.
    const bool own = file.transaction();
    auto keep = qScopeGuard([&]() {
        if (own)
            file.commit();
    });
    QString problems;
    bool wasOpen = false;
    // Both connections are this thread's own and the file is no one else's
    // yet: no lock is held while the federation answers, so the window's
    // thread can queue changes meanwhile.
    {
        wasOpen = remote->isOpen();
        try {
            remote->open();
        } catch (const DatabaseException& e) {
            // The caller's connection stood: to it the federation went away
            // during the download, not before.
            if (!connected)
                throw;
            throw DatabaseException(e.message, ErrorCode::NoConnection);
        }
        if (!connectedText.isEmpty())
            showText(20, connectedText);
        Query source(remote);
        Query local(this);
        QMap<QString, QVariant> values;

        // The access check: a code for another date or time finds no row.
        const QDateTime time = timeFromAccessCode(gameNr, accessCode);
        fetch(source, calendarSelect,
              {{QStringLiteral(":gameNr"), gameNr},
               {QStringLiteral(":season"), season},
               {QStringLiteral(":datum"), time.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.000"))},
               {QStringLiteral(":datumT"), time.toString(QStringLiteral("yyyy-MM-ddThh:mm:ss.000"))}});
        // The number of columns is known only once the insert is made.
        int columns = 0;
        const QString calendarInsert = insertFromSelect(calendarSelect, columns);
        copyRows(source, local, calendarInsert, columns);
        show(30);

        local.prepare(QStringLiteral("SELECT home, visit, venue, sport FROM v2_cal WHERE nr=:gameNr AND season=:season"));
        local.bindValue(QStringLiteral(":gameNr"), gameNr);
        local.bindValue(QStringLiteral(":season"), season);
        if (!local.exec())
            throw DatabaseException(QStringLiteral("Couldn't load game! Error:\n") + local.errorText(),
                                    ErrorCode::General);
        show(35);
        // This is where a wrong access code shows: the select at the federation then found no row,
        // nothing was copied, and the file has no calendar row to read back.
        if (!local.next())
            throw LoadException(notFound, ErrorCode::GameNotFound);
        const int homeTeam = local.value(0).toInt();
        const int visitingTeam = local.value(1).toInt();
        const int venue = local.value(2).toInt();
        local.clear();
        show(37);

        // Without a WHERE each calendar row in the file is marked. The mark is what
        // checkStoredGame() and holdsDownloadedGame() look for; it can be set before the other
        // rows are there because a killed program loses the whole transaction, mark included.
        if (!local.execText(QStringLiteral("UPDATE v2_cal SET downloaded='1'")))
            throw DatabaseException(QStringLiteral("Couldn't mark as downloaded! Error:\n") + local.errorText(),
                                    ErrorCode::General);
        local.clear();
        show(40);

        show(45);
        const QString teamSelect = QStringLiteral(
            "SELECT id, team_id, league_id, name FROM v2_leagues_teams WHERE id=:homeTeam OR id=:visitingTeam");
        fetch(source, teamSelect,
              {{QStringLiteral(":homeTeam"), homeTeam}, {QStringLiteral(":visitingTeam"), visitingTeam}});
        const QString teamInsert = insertFromSelect(teamSelect, columns);
        copyRows(source, local, teamInsert, columns);
        show(50);

        show(55);
        // The city is joined in at the federation and stored in the rink's own row, so the file
        // needs no address table for it. A rink without an address yields no row and no error.
        fetch(source,
              QStringLiteral("SELECT `r`.`id`, `a`.`city` AS `address_city` FROM `v2_rinks` AS `r` INNER JOIN "
                             "`address` AS `a` ON `r`.aid=`a`.aid WHERE `r`.`id`=:venue"),
              {{QStringLiteral(":venue"), venue}});
        copyRows(source, local, QStringLiteral("INSERT INTO `v2_rinks` (`id`, `address_city`) VALUES (:var0, :var1)"),
                 2);
        show(60);

        show(63);
        // Joins the table with itself to get both clubs in one row: teams 5 and 9 with team_id 40
        // and 70 give 40 and 70. If either team wasn't copied, or both ids are the same, there is
        // no row and the game counts as not found.
        local.prepare(QStringLiteral("SELECT home.team_id as teamH, visit.team_id as teamV FROM v2_leagues_teams AS "
                                     "home JOIN v2_leagues_teams AS visit ON home.id<>visit.id WHERE "
                                     "home.id=:homeTeam AND visit.id=:visitingTeam"));
        local.bindValue(QStringLiteral(":homeTeam"), homeTeam);
        local.bindValue(QStringLiteral(":visitingTeam"), visitingTeam);
        if (!local.exec())
            throw DatabaseException(QStringLiteral("Couldn't load team numbers! Error:\n") + local.errorText(),
                                    ErrorCode::General);
        show(68);
        if (!local.next())
            throw LoadException(notFound, ErrorCode::GameNotFound);
        const int homeClub = local.value(0).toInt();
        const int visitingClub = local.value(1).toInt();
        local.clear();
        show(70);

        // Finds the entries of v2_teams whose rink is the game's venue, so that licences of the
        // clubs at home there are copied too, even if they don't play. An empty list is fine.
        source.prepare(QStringLiteral("SELECT t.`id` AS `ClubId` FROM v2_cal AS c JOIN v2_teams AS t ON "
                                      "c.venue=t.rink_id WHERE c.nr=:gameNr AND c.season=:season"));
        source.bindValue(QStringLiteral(":gameNr"), gameNr);
        source.bindValue(QStringLiteral(":season"), season);
        show(71);
        if (!source.exec())
            throw DatabaseException(QStringLiteral("Couldn't refresh the license list"), ErrorCode::RefreshFailed);
        QVector<int> venueClubs;
        while (source.next())
            venueClubs.append(source.value(0).toInt());
        source.clear();
        show(73);

        show(74);
        values = licenceValues(season, homeClub, visitingClub, homeTeam, visitingTeam, venueClubs);
        show(77);
        fetch(source, licenceSelect(venueClubs.size(), false), values);
        copyRows(source, local, licenceInsertText, 8);
        show(82);

        show(85);
        problems = copySheetRows(source, local);
        show(90);

        // Turns 20:15:00.000 into 20:15:00 and leaves NULL as it is. `datum` is left out on
        // purpose: checkStoredGame() compares it with a text that ends in .000.
        local.execText(QStringLiteral("UPDATE `v2_cal` SET `GameStart`=REPLACE(`GameStart`, '.000', ''), "
                                      "`GameEnd`=REPLACE(`GameEnd`, '.000', '')"));
        local.clear();
        local.execText(QStringLiteral("UPDATE `v4_Tavlon` SET `Time`=REPLACE(`Time`, '.000', ''), "
                                      "`Time_In`=REPLACE(`Time_In`, '.000', ''), "
                                      "`Time_Out`=REPLACE(`Time_Out`, '.000', '')"));
        local.clear();
    }

    // Comes after the block above so that its queries are gone: loadNames() may close and reopen
    // the federation's connection. It still belongs to the transaction, so the persons are
    // committed together with the rows they come from.
    loadTeams(remote, settings);
    show(95);
    // From here the commit is made by hand, because its result has to be looked at; the guard
    // would otherwise commit a second time.
    keep.dismiss();
    if (own && !file.commit()) {
        // The text is read before the rollback, which may replace the connection's last error.
        const QString error = file.lastError().text();
        file.rollback();
        throw DatabaseException(QStringLiteral("The copied rows couldn't be written! Error:\n") + error,
                                ErrorCode::General);
    }

    // Puts the federation's connection back into the state it was found in. After an exception
    // neither connection is closed here; the owners of the two objects close them when they
    // destroy them.
    if (!wasOpen)
        remote->close();
    close();
    return problems;
}

QString GameDatabase::copySheetRows(Query& source, Query& target)
{
    const QMap<QString, QVariant> values{{QStringLiteral(":gameNr"), gameNr}, {QStringLiteral(":season"), season}};
    QString problems;
    // The stamp has to come before the select: the select takes the TavlonId where there is one,
    // so the file gets the ids just given. A failed stamp is reported and the copy goes on, while
    // a failed select throws.
    source.prepareAndBind(sheetStamp, values);
    if (!source.exec())
        problems += QStringLiteral("\n  -The sheet rows without a local id couldn't be marked at the federation; "
                                   "later changes of them won't reach it! Error:\n")
                    + source.errorText();
    source.clear();

    fetch(source, sheetSelect, values);
    // Rows that the file didn't accept come back instead of ending the download. Each adds one
    // entry to the text, beginning with a line break so that entries can be strung together under
    // the caller's own words.
    const QVector<QSqlRecord> refused = writeRows(source, target, sheetInsert, 15, false);
    for (const QSqlRecord& row : refused) {
        problems += QStringLiteral("\n  -The sheet row ") + row.value(QStringLiteral("Tavlonid")).toString()
                    + QStringLiteral(" (tab ") + row.value(QStringLiteral("Tab")).toString()
                    + QStringLiteral(", code ") + row.value(QStringLiteral("CodeId")).toString()
                    + QStringLiteral(", time ") + row.value(QStringLiteral("Time")).toString()
                    + QStringLiteral(") couldn't be copied: another row has the same id!");
    }
    return problems;
}

// ---------------------------------------------------------------- persons of a downloaded game

void GameDatabase::loadTeams(RemoteDatabase* remote, SettingsHandler* settings)
{
    QStringList officials;
    QVariant home;
    QVariant visiting;
    QVector<QVariant> places;
    {
        // The values are copied out inside this block, so the query is finished before the inserts
        // begin. Columns 0 to 11 are the officials, 12 and 13 the lists of the home and the
        // visiting team.
        Query query(this);
        if (!query.execText(QStringLiteral("SELECT RefereeA, RefereeB, LinesmanA, LinesmanB, GoalJudgeA, GoalJudgeB, "
                                           "SupervisorA, SupervisorB, OfficialScorer, TimeKeeper, PenaltyOfficialA, "
                                           "PenaltyOfficialB, TeamHome, TeamVisit FROM v2_cal")))
            throw DatabaseException(QStringLiteral("Couldn't load the teams! Error:\n") + query.errorText(),
                                    ErrorCode::General);
        if (!query.next())
            return;
        for (int i = 0; i < 12; ++i)
            places.append(query.value(i));
        home = query.value(12);
        visiting = query.value(13);
    }
    // Goes by position with the select above: the two referees are 17, the linesmen 15, the goal
    // judges 16, the supervisors 14, the scorer 12, the timekeeper 11 and the penalty officials
    // 13. A column moved there must be moved here as well.
    static const int types[12] = {17, 17, 15, 15, 16, 16, 14, 14, 12, 11, 13, 13};
    for (int i = 0; i < 12; ++i)
        insertPeople(places.at(i).toInt(), types[i], 0);

    QMap<QString, int> prefixes;
    // The settings' connection belongs to the thread that waits for this download, so the read is
    // handed over to it. The call returns after the read, and prefixes is filled by then.
    FederationWait::onWaitingThread([&] { settings->loadTeamCodePrefixes(prefixes); });
    // The home team is stored as team 1, the visiting one as team 2. An empty list splits into one
    // empty entry, which insertTeamMembers() skips.
    if (!home.isNull())
        insertTeamMembers(home.toString().split(QLatin1Char(',')), prefixes, 1);
    if (!visiting.isNull())
        insertTeamMembers(visiting.toString().split(QLatin1Char(',')), prefixes, 2);
    loadNames(remote);
}

void GameDatabase::insertPeople(int license, int type, int team)
{
    // An unfilled official's place arrives as NULL, becomes 0 and ends here, so no row without a
    // person is made.
    if (license < 1)
        return;
    Query query(this);
    query.prepare(QStringLiteral("INSERT INTO people (license, type, team) VALUES (:var0, :var1, :var2)"));
    query.bindValue(QStringLiteral(":var0"), license);
    query.bindValue(QStringLiteral(":var1"), type);
    // Officials come with team 0 and are stored with NULL, as they belong to neither side.
    query.bindValue(QStringLiteral(":var2"), team == 0 ? QVariant(QVariant::Int) : QVariant(team));
    query.exec();
}

void GameDatabase::insertTeamMembers(const QStringList& entries, const QMap<QString, int>& prefixes, int team)
{
    Query query(this);
    query.prepare(QStringLiteral("INSERT INTO people (license, type, nr, rank, team) VALUES (:var0, :var1, :var2, "
                                 ":var3, :var4)"));
    for (const QString& entry : entries) {
        if (entry.isEmpty())
            continue;
        // The first character chooses the type. An entry whose prefix the settings don't know is
        // left out without a message.
        const QString prefix = entry.left(1);
        if (!prefixes.contains(prefix))
            continue;
        const int type = prefixes.value(prefix);
        // Seven characters are a prefix and a six-digit licence, with neither shirt number nor
        // rank.
        if (entry.size() == 7) {
            insertPeople(entry.mid(1, 6).toInt(), type, team);
            continue;
        }
        // In a longer entry two characters of shirt number stand before the licence and one of
        // rank may follow it: with P a known prefix, P07123456C gives number 07, licence 123456
        // and rank C. Without the last character the rank is stored as NULL.
        const QString number = entry.mid(1, 2);
        const QString rank = entry.mid(9, 1);
        query.bindValue(QStringLiteral(":var0"), entry.mid(3, 6).toInt());
        query.bindValue(QStringLiteral(":var1"), type);
        query.bindValue(QStringLiteral(":var2"), number.isEmpty() ? QVariant(QVariant::String) : QVariant(number));
        query.bindValue(QStringLiteral(":var3"), rank.isEmpty() ? QVariant(QVariant::String) : QVariant(rank));
        query.bindValue(QStringLiteral(":var4"), team);
        query.exec();
    }
    query.clear();
}

void GameDatabase::loadNames(RemoteDatabase* remote)
{
    QVector<int> licences;
    {
        Query query(this);
        // Asks for names just for persons who have a licence row in the file, each licence once
        // even if its holder appears in several roles.
        if (!query.execText(QStringLiteral("SELECT DISTINCT license FROM people INNER JOIN `v3_memberships` ON "
                                           "`people`.`license`=`v3_memberships`.`Lic`")))
            throw DatabaseException(QStringLiteral("Couldn't load the names! Error:\n") + query.errorText(),
                                    ErrorCode::General);
        while (query.next())
            licences.append(query.value(0).toInt());
    }
    // Without this the select below would end in a bare WHERE, which is no valid SQL.
    if (licences.isEmpty())
        return;

    QString sql = QStringLiteral("SELECT DISTINCT LicenceNumber, Lastname, FirstName FROM Members WHERE ");
    // Counting down lets index 0 be the one without an OR behind it: three licences give :var2 OR
    // :var1 OR :var0. The values are bound by name, so the direction doesn't matter to them.
    for (int i = licences.size() - 1; i >= 0; --i) {
        sql += QStringLiteral("LicenceNumber=:var") + QString::number(i);
        if (i > 0)
            sql += QStringLiteral(" OR ");
    }

    remote->open();
    // Held by pointer so that it can be destroyed before its connection is closed and made anew on
    // the reopened one.
    auto names = std::make_unique<Query>(remote);
    // Prepares afresh on each call, because a statement prepared on the broken connection can't be
    // used on the new one. It works on whatever query the pointer holds at that moment.
    auto run = [&]() {
        names->prepare(sql);
        for (int i = 0; i < licences.size(); ++i)
            names->bindValue(QStringLiteral(":var") + QString::number(i), licences.at(i));
        return names->exec();
    };
    if (!run()) {
        // A connection that broke off: once more on a renewed one.
        names.reset();
        remote->close();
        remote->open();
        names = std::make_unique<Query>(remote);
        if (!run())
            throw DatabaseException(QStringLiteral("Couldn't load the names! Error:\n") + names->errorText(),
                                    ErrorCode::General);
    }
    Query update(this);
    // One update reaches each row of a licence, so a person listed both as an official and with a
    // team gets the name in both. Somebody the federation has no name for stays as inserted.
    update.prepare(QStringLiteral("UPDATE people SET lastName=:var1, firstName=:var2 WHERE license=:var0"));
    while (names->next()) {
        update.bindValue(QStringLiteral(":var0"), names->value(0));
        update.bindValue(QStringLiteral(":var1"), names->value(1));
        update.bindValue(QStringLiteral(":var2"), names->value(2));
        update.exec();
    }
    update.clear();
}

bool GameDatabase::removeFile()
{
    close();
    // The file is still held by the connection until it is closed; close()
    // above releases it.
    bool removed = true;
    // SQLite keeps its rollback journal, write-ahead log and shared memory beside the file under
    // these endings. A journal left behind could be applied to a new file of the same name.
    for (const QString& suffix : {QString(), QStringLiteral("-journal"), QStringLiteral("-wal"),
                                  QStringLiteral("-shm")}) {
        const QString path = databaseName + suffix;
        // A file that isn't there counts as removed. After a failure the loop goes on, so one
        // stuck file doesn't keep the others.
        if (QFile::exists(path) && !QFile::remove(path))
            removed = false;
    }
    return removed;
}
