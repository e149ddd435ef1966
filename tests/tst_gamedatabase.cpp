/*
 * Checks how GameDatabase names, creates, reopens and judges the SQLite file of a single game, and
 * how it stores the persons of a downloaded calendar row. The tests work on real files below a
 * relative games folder, which is removed before each test, while the clock is pinned for the
 * whole run. Most of them construct a database, open it, change or count rows with a Query, close
 * it and drop it. The checks for stored and downloaded games are called on a closed database.
 */
#include "clocksource.h"
#include "codes.h"
#include "databaseexception.h"
#include "errorcodes.h"
#include "gamedatabase.h"
#include "gamefixture.h"
#include "loadexception.h"
#include "logger.h"
#include "query.h"

#include <QDir>
#include <QFile>
#include <QtTest>

namespace {
const QDateTime gameTime(QDate(2024, 10, 5), QTime(19, 30));

// A game file that the object names and then forgets again.
void dropFile(GameDatabase* file)
{
    GameFixture::drop(file);
}

// Gives -1 when the statement fails or has no row. No real count can be -1, so a broken query
// shows up as a failed comparison.
int count(GameDatabase* file, const QString& sql)
{
    // Local, so the statement is gone on return and doesn't keep the database busy when the test
    // closes or drops it.
    Query query(file);
    if (!query.execText(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}
}

class GameDatabaseTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

private slots:
    void initTestCase()
    {
        Logger::instance();
        QVERIFY(dir.isValid());
        GameFixture::writeInstallation(dir);
        // Pinned so that results don't depend on the day of the run; October 2024 fits the 2425
        // folder in the expected paths.
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
    }

    // The pinned time is static state, so it is taken back once the last test has run.
    void cleanupTestCase() { ClockSource::setFixedNow(QDateTime()); }

    // Runs before each data row too. Without it a file left by one row would make getExisted()
    // true in the next.
    void init() { QDir(QStringLiteral("games")).removeRecursively(); }

    void fileName_data()
    {
        // The access code decides the name: without one the number gets an L, so local game 57 and
        // downloaded game 57 can lie side by side. A null and an empty code count as the same.
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("file");
        QTest::newRow("without access code") << 57 << QString() << "games/2425/57L.sqlite";
        QTest::newRow("empty access code") << 57 << QStringLiteral("") << "games/2425/57L.sqlite";
        QTest::newRow("with access code") << 57 << QStringLiteral("ZZ") << "games/2425/57.sqlite";
        QTest::newRow("game zero") << 0 << QString() << "games/2425/0L.sqlite";
    }

    void fileName()
    {
        QFETCH(int, number);
        QFETCH(QString, code);
        QFETCH(QString, file);
        auto* game = new GameDatabase(number, code);
        QCOMPARE(game->getDatabaseName(), QDir::current().absoluteFilePath(file));
        QVERIFY(QFile::exists(file));
        // Tells whether the file was there before the constructor ran, so it is false although the
        // file exists by now.
        QVERIFY(!game->getExisted());
        QCOMPARE(game->getName(), QStringLiteral("game"));
        dropFile(game);
    }

    void licenceSelect_data()
    {
        QTest::addColumn<int>("venueClubs");
        QTest::addColumn<bool>("refresh");
        QTest::addColumn<QString>("beforeFrom");
        QTest::addColumn<QString>("end");
        // The last fixed condition. Each venue club adds one more OR term behind it, inside the
        // bracket that the end text closes.
        const QString last = QStringLiteral("v.`Function`='CRF' ");
        QTest::newRow("download, no venue club") << 0 << false << "`PassportPicture` FROM"
                                                 << last + ") GROUP BY v.`Lic`";
        // Two clubs give the placeholders :var0 and :var1, numbered from 0.
        QTest::newRow("download, two venue clubs")
            << 2 << false << "`PassportPicture` FROM"
            << last + "OR v.`ClubId`=:var0 OR v.`ClubId`=:var1 ) GROUP BY v.`Lic`";
        QTest::newRow("refresh, no venue club") << 0 << true << "`PassportPicture`  FROM"
                                                << last + ") GROUP BY v.`Lic`";
        QTest::newRow("refresh, one venue club") << 1 << true << "`PassportPicture`  FROM"
                                                 << last + "OR v.`ClubId`=:var0 ) GROUP BY v.`Lic`";
    }

    // The venue clubs' terms sit between the fixed text and its close; the
    // download and the refresh differ only in the blanks before FROM.
    void licenceSelect()
    {
        QFETCH(int, venueClubs);
        QFETCH(bool, refresh);
        QFETCH(QString, beforeFrom);
        QFETCH(QString, end);
        const QString sql = GameDatabase::licenceSelect(venueClubs, refresh);
        QVERIFY2(sql.startsWith(QStringLiteral("SELECT DISTINCT v.`Lic`, v.`Function`, v.`ClubId`, m.`DOB`, "
                                               "m.`Sex`, m.`Lastname`, m.`FirstName`, m.")),
                 qPrintable(sql));
        QCOMPARE(sql.count(QStringLiteral(" FROM ")), 1);
        QVERIFY2(sql.contains(beforeFrom + QStringLiteral(" v3_memberships AS v INNER JOIN Members AS m ON v.Lic = "
                                                          "m.LicenceNumber WHERE v.`season`=:seasonShort AND")),
                 qPrintable(sql));
        QVERIFY2(sql.endsWith(end), qPrintable(sql));
        // One placeholder for each club, no more and no fewer, because the caller has to bind a
        // value to each of them.
        QCOMPARE(sql.count(QStringLiteral(":var")), venueClubs);
    }

    void negativeNumberIsRefused()
    {
        try {
            // The constructor throws, so no object comes into being and there is nothing to drop
            // afterwards.
            GameDatabase game(-1, QString());
            QFAIL("accepted");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.message, QStringLiteral("The gameNr isn't valid"));
            QCOMPARE(e.code, 0);
        }
        // The number has to be refused before the file is made, or a stray -1L.sqlite would be
        // left behind.
        QVERIFY(!QFile::exists(QStringLiteral("games/2425/-1L.sqlite")));
    }

    // A new file has the whole schema and its timer row, and is left closed;
    // an existing one is neither opened nor changed.
    void newAndExistingFiles()
    {
        auto* created = new GameDatabase(57, QString());
        QVERIFY(!created->isOpen());
        created->open();
        // sqlite_sequence is left out because SQLite adds that table by itself for AUTOINCREMENT
        // columns; the 8 are the schema's own.
        QCOMPARE(count(created, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence'"), 8);
        // Made here: its identity says so.
        QCOMPARE(count(created, "SELECT COUNT(*) FROM file_identity WHERE made=1 AND length(identity)=36"), 1);
        QCOMPARE(count(created, "SELECT COUNT(*) FROM sqlite_master WHERE type='view'"), 9);
        QCOMPARE(count(created, "SELECT COUNT(*) FROM timer WHERE period=1 AND time='00:00:00'"), 1);
        // Serves as a marker: if the second constructor set up the schema again, the timer row
        // would be back and the count below would be 1 instead of 0.
        Query(created).execText(QStringLiteral("DELETE FROM timer"));
        // Forgets the object but leaves the file on disk, which the second half of the test
        // depends on.
        dropFile(created);

        auto* existing = new GameDatabase(57, QString());
        QVERIFY(existing->getExisted());
        QVERIFY(!existing->isOpen());
        existing->open();
        QCOMPARE(count(existing, "SELECT COUNT(*) FROM timer"), 0);
        dropFile(existing);
    }

    void fileThatCantBeMade()
    {
        QDir().mkpath(QStringLiteral("games"));
        // A plain file takes the name of the season folder, so the folder can't be created and the
        // database file has no place to go.
        QFile blocker(QStringLiteral("games/2425"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            GameDatabase game(57, QString());
            QFAIL("accepted");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 100);
            // Just the start is compared, as the rest is the detail of the underlying error.
            QVERIFY2(e.message.startsWith(QStringLiteral("Couldn't initialise the game database!\nError: game database: ")),
                     qPrintable(e.message));
        }
    }

    void storedGameAgainstTheAccessCode_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("code");
        // The first value brings its own quotes, the date gets them here, and the game number
        // stays bare.
        const QString insert = QStringLiteral("INSERT INTO v2_cal (downloaded, datum, nr) VALUES (%1, '%2', %3)");
        // A code of -1 stands for an accepted game. Both separators between date and time have to
        // match.
        QTest::newRow("blank between date and time") << insert.arg("'1'", "2024-10-05 19:30:00.000", "57") << -1;
        QTest::newRow("T between date and time") << insert.arg("'1'", "2024-10-05T19:30:00.000", "57") << -1;
        // The same moment, but the text lacks the milliseconds, so it doesn't match and the game
        // counts as not found.
        QTest::newRow("no milliseconds") << insert.arg("'1'", "2024-10-05 19:30:00", "57") << 99;
        QTest::newRow("not downloaded") << insert.arg("'0'", "2024-10-05 19:30:00.000", "57") << 99;
        QTest::newRow("another time") << insert.arg("'1'", "2024-10-05 19:31:00.000", "57") << 99;
        QTest::newRow("another game") << insert.arg("'1'", "2024-10-05 19:30:00.000", "58") << 99;
        QTest::newRow("no calendar row") << QString() << 99;
    }

    void storedGameAgainstTheAccessCode()
    {
        QFETCH(QString, row);
        QFETCH(int, code);
        // The code holds the start time and is made for one game number; the next line reads the
        // time back with the same number.
        const QString access = accessCodeFromTime(57, gameTime);
        QCOMPARE(timeFromAccessCode(57, access), gameTime);
        auto* game = new GameDatabase(57, access);
        game->open();
        if (!row.isEmpty())
            QVERIFY(Query(game).execText(row));
        // Closed first because checkStoredGame() works from a closed file and has to leave it
        // closed again, as checked below.
        game->close();
        try {
            game->checkStoredGame();
            QCOMPARE(code, -1);
            QVERIFY(!game->isOpen());
        } catch (const LoadException& e) {
            QCOMPARE(e.code, code);
            // The text is the same for every reason, whether the row is missing, has another time
            // or wasn't downloaded.
            QCOMPARE(e.message,
                     QStringLiteral("The requested game wasn't found, you might not have enough rights for this game."));
        }
        dropFile(game);
    }

    void downloadedGameNeedsSynchronisation_data()
    {
        QTest::addColumn<QString>("downloaded");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no calendar row") << QString() << false;
        QTest::newRow("created locally") << "'0'" << false;
        // An unset flag counts as not downloaded; the value '1' is what blocks the game.
        QTest::newRow("unknown") << "NULL" << false;
        QTest::newRow("downloaded") << "'1'" << true;
    }

    void downloadedGameNeedsSynchronisation()
    {
        QFETCH(QString, downloaded);
        QFETCH(bool, refused);
        // Opened without an access code, which is how a game is played without synchronisation.
        auto* game = new GameDatabase(57, QString());
        game->open();
        if (!downloaded.isEmpty())
            QVERIFY(Query(game).execText(QStringLiteral("INSERT INTO v2_cal (downloaded, nr) VALUES (") + downloaded
                                         + QStringLiteral(", 57)")));
        game->close();
        try {
            game->checkDownloaded();
            QVERIFY(!refused);
        } catch (const LoadException& e) {
            QVERIFY(refused);
            QCOMPARE(e.code, 88);
            QCOMPARE(e.message, QStringLiteral("The requested game can't be played without synchronization!\nPlease "
                                               "try again after you enabled the synchronization."));
        }
        dropFile(game);
    }

    void checkOnABrokenFile()
    {
        auto* game = new GameDatabase(57, QString());
        game->open();
        // The file stays a valid SQLite database but loses the view and the calendar table, so it
        // no longer passes as a game file.
        QVERIFY(Query(game).execText(QStringLiteral("DROP VIEW GameSheet")));
        QVERIFY(Query(game).execText(QStringLiteral("DROP TABLE v2_cal")));
        game->close();
        // The message shows the path with the platform's separators, while getDatabaseName() uses
        // forward slashes.
        const QString noGame = QStringLiteral("The file ") + QDir::toNativeSeparators(game->getDatabaseName())
                               + QStringLiteral(" is no game file!");
        try {
            game->checkDownloaded();
            QFAIL("accepted");
        } catch (const LoadException& e) {
            QCOMPARE(e.code, ErrorCode::GameFileRefused);
            QCOMPARE(e.message, noGame);
        }
        QVERIFY_EXCEPTION_THROWN(game->checkStoredGame(), LoadException);
        dropFile(game);
    }

    void teamMembers_data()
    {
        // Each expected person reads licence, type, shirt number and rank, with a dash for a value
        // that isn't stored.
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("people");
        QTest::newRow("empty list") << "" << QStringList{};
        // C09000001C splits into the letter C for type 2, number 09, licence 000001 and rank C.
        // The comma leaves an empty entry, which is skipped.
        QTest::newRow("trailing comma") << "C09000001C," << QStringList{"1 2 9 C"};
        // Seven characters are a letter and a licence, so D000003 has neither number nor rank.
        QTest::newRow("official and player") << "D000003,A01000002S" << QStringList{"2 0 1 S", "3 3 - -"};
        // Letters are matched with case and must be in the prefix map; entries that fail this are
        // dropped without an error.
        QTest::newRow("lower-case letter, no prefix") << "c09000001C,Z0000000S,Z00000" << QStringList{};
        // Licence 0 is dropped for an official but kept for a player, who still has the shirt
        // number 10.
        QTest::newRow("official of licence 0, player of licence 0") << "D000000,C10000000S" << QStringList{"0 2 10 S"};
        // The missing end is taken as no rank: C09000012 gives number 9 and licence 12, B0712345
        // gives number 7 and the five-digit licence 12345.
        QTest::newRow("9 and 8 characters") << "C09000012,B0712345" << QStringList{"12345 1 7 -", "12 2 9 -"};
        // A repeated entry is stored once. D000001 has the same licence but another type, so it
        // gets a row of its own.
        QTest::newRow("twice with one letter, once with another")
            << "C09000001C,C09000001C,D000001" << QStringList{"1 2 9 C", "1 3 - -"};
    }

    // A member list of a downloaded calendar row becomes persons by the
    // letter and length of each entry.
    void teamMembers()
    {
        QFETCH(QString, list);
        QFETCH(QStringList, people);
        auto* file = new GameDatabase(12, QStringLiteral("X"));
        file->open();
        // The value is the type that gets stored for the letter.
        const QMap<QString, int> prefixes{{"A", 0}, {"B", 1}, {"C", 2}, {"D", 3}};
        file->insertTeamMembers(list.split(','), prefixes, 1);
        QStringList stored;
        Query query(file);
        QVERIFY(query.execText("SELECT license, type, IFNULL(nr, '-'), IFNULL(rank, '-'), team FROM people ORDER BY "
                               "type, license"));
        while (query.next()) {
            QCOMPARE(query.value(4).toInt(), 1);
            stored << QStringList{query.value(0).toString(), query.value(1).toString(), query.value(2).toString(),
                                  query.value(3).toString()}
                          .join(' ');
        }
        // Releases the statement, which would otherwise still be active when the file is closed.
        query.clear();
        // Both sides are sorted as text, so neither the row order of the query nor the order in
        // the table matters.
        std::sort(stored.begin(), stored.end());
        std::sort(people.begin(), people.end());
        QCOMPARE(stored, people);
        file->close();
        dropFile(file);
    }

    // Officials and referees of the calendar row: once per licence and type,
    // none for an empty column.
    void gamePersons()
    {
        auto* file = new GameDatabase(13, QStringLiteral("X"));
        file->open();
        // Five calls leave two rows: 17 is stored once in spite of the repeat, 15 is another type,
        // and the licences 0 and -1 are skipped.
        for (const auto& person : QVector<QPair<int, int>>{{900001, 17}, {900001, 17}, {900001, 15}, {0, 16}, {-1, 12}})
            file->insertPeople(person.first, person.second, 0);
        // Team 0 is stored as NULL, as these persons belong to neither team.
        QCOMPARE(count(file, "SELECT COUNT(*) FROM people WHERE license=900001 AND team IS NULL"), 2);
        QCOMPARE(count(file, "SELECT COUNT(*) FROM people"), 2);
        file->close();
        dropFile(file);
    }
};

// A main() of its own makes this a separate test program, so the pinned clock and the games folder
// aren't shared with other tests in one process.
QTEST_MAIN(GameDatabaseTest)
#include "tst_gamedatabase.moc"
