/*
 * Runs complete downloads of a game from a real federation server into a local SQLite game file
 * and compares both sides afterwards. A DownloadFixture holds the two databases, the progress
 * window and the change handler; f.download() does the work, f.local() reads the game file and
 * f.federation() reads the server. All tests share the server's tables, so init() puts the sheet
 * of game 1234 back before each one, and a test that alters anything else must restore it itself.
 * Refused downloads surface as Exceptions with a code, and an empty string means that nothing went
 * wrong. The last tests carry on after the download and send edits back through the queue.
 */
#include "databaseexception.h"
#include "downloadfixture.h"
#include "goal.h"
#include "loadexception.h"
#include "logger.h"
#include "penalty.h"
#include "player.h"
#include "remotedatabase.h"
#include "timeout.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProgressBar>
#include <QSqlQuery>
#include <QProcess>
#include <QtTest>

// Downloading a game from the federation into its own game file.

namespace {
// The SQL texts below spell 1234 out, so this number cannot be changed alone.
const int game = 1234;

// The sheet rows of game 1234 as the seed has them: one inserted by a game
// file (TavlonId 7), two that no game file inserted.
const char* const seedSheet =
    "DELETE FROM v4_Tavlon WHERE GameNumber=1234; "
    "INSERT INTO v4_Tavlon (SheetId,Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,Time_In,Time_Out,Licence_A,"
    "Duration,TavlonId) VALUES (1,1,2425,1234,'NLA',1,1,'EQ','00:05:10',NULL,NULL,1,NULL,7),"
    "(2,1,2425,1234,'NLA',2,4,'TOUT','00:30:00',NULL,NULL,NULL,NULL,NULL),"
    "(3,1,2425,1234,'NLA',2,2,'HOOK','00:12:00','00:12:00','00:14:00',6,2,NULL); "
    "UPDATE v2_cal SET GameStart=NULL WHERE nr=1234";

// A row too short for the index gives an empty string, so a missing column shows up as a failed
// comparison and not as a crash.
QStringList column(const QVector<QStringList>& rows, int index = 0)
{
    QStringList values;
    for (const QStringList& row : rows)
        values << row.value(index);
    return values;
}
}

class RemoteDownloadTest : public QObject
{
    Q_OBJECT

private slots:
    // A failure here makes Qt Test skip the test functions. The two added games are deleted before
    // they are inserted, so rows left by an aborted run do not clash. Game 1240 has team 11 on
    // both sides; game 1241 has venue 8.
    void initTestCase()
    {
        QVERIFY2(FederationServer::setUpShared(), "the federation fixture is not running");
        // Games with one flaw each, beside game 1234.
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral(
            "DELETE FROM v2_cal WHERE nr IN (1240, 1241); "
            "INSERT INTO v2_cal (sport,datum,season,nr,cat,home,visit,venue) VALUES "
            "(1,'2024-10-05 19:30:00',2425,1240,'NLA',11,11,5), (1,'2024-10-05 19:30:00',2425,1241,'NLA',11,12,8)")));
    }

    // Runs before each data row too, not just once for each test function. The clock stands at
    // 18:00, ninety minutes before the game's 19:30, so the results do not depend on the day of
    // the run.
    void init()
    {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        // Needed because a download writes to the federation as well: it fills TavlonId in rows 2
        // and 3. Without the reset, later tests would start with rows that are already stamped.
        QVERIFY(FederationServer::sharedRootExec(QString::fromLatin1(seedSheet)));
    }

    void cleanup() { ClockSource::setFixedNow(QDateTime()); }

    void cleanupTestCase()
    {
        // seedSheet ends without a semicolon, hence the one that starts the appended statement.
        QVERIFY(FederationServer::sharedRootExec(QString::fromLatin1(seedSheet)
                                                 + QStringLiteral("; DELETE FROM v2_cal WHERE nr IN (1240, 1241)")));
        QDir(QStringLiteral("games")).removeRecursively();
    }

    // Both starting states matter because the download has to leave the connection as it found it:
    // closed again if it opened it itself, still open if the caller had it open.
    void copiesTheGame_data()
    {
        QTest::addColumn<bool>("openBefore");
        QTest::newRow("connection closed before") << false;
        QTest::newRow("connection open before") << true;
    }

    // Everything of the game, and only that, with the pictures' bytes intact
    // and the names as the federation spells them.
    void copiesTheGame()
    {
        QFETCH(bool, openBefore);
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral("UPDATE v2_cal SET GameStart='19:31:00' WHERE nr=1234")));
        DownloadFixture f(game);
        if (openBefore)
            f.remote->open();
        QCOMPARE(f.download(), QString());
        QCOMPARE(f.remote->isOpen(), openBefore);
        QVERIFY(!f.file->isOpen());
        // The exact sequence is compared, so adding, dropping or reordering a progress step means
        // changing this list. killedDownloadLeavesNoGame() also relies on the value 90.
        QCOMPARE(f.values, (QVector<int>{30, 35, 37, 40, 45, 50, 55, 60, 63, 68, 70, 71, 73, 74, 77, 82, 85, 90, 95}));

        // There is no WHERE here or in the next two queries on purpose: a row of some other game,
        // team or venue would make the comparison fail.
        QCOMPARE(f.local("SELECT downloaded, datum, nr, season, cat, home, visit, venue, GameStart, RefereeA, "
                         "LinesmanA, TimeKeeper FROM v2_cal"),
                 (QVector<QStringList>{{"1", "2024-10-05T19:30:00.000", "1234", "2425", "NLA", "11", "12", "5",
                                        "19:31:00", "900001", "900003", "11"}}));
        QCOMPARE(f.local("SELECT id, team_id, league_id, name FROM v2_leagues_teams ORDER BY id"),
                 (QVector<QStringList>{{"11", "101", "7", "Home Team"}, {"12", "102", "7", "Visitors"}}));
        QCOMPARE(f.local("SELECT id, address_city FROM v2_rinks"), (QVector<QStringList>{{"5", "Testtown"}}));

        // Both clubs, the lent players, the extra teams, club 99, the
        // referees and the venue's club; nobody else.
        QCOMPARE(column(f.local("SELECT Lic FROM v3_memberships ORDER BY Lic")),
                 (QStringList{"1", "2", "3", "4", "6", "7", "8", "9", "10", "11", "16", "900001", "900002", "900003",
                              "900010"}));
        // Licences 7 and 8 belong to clubs 120 and 121, neither of which is the home club 101 or
        // the visitors' 102, so they can only have come along through the game itself. Their names
        // also show that letters outside ASCII survive the copy.
        QCOMPARE(f.local("SELECT Function, ClubId, DOB, Sex, lastName, firstName FROM v3_memberships WHERE Lic IN "
                         "(1, 7, 8) ORDER BY Lic"),
                 (QVector<QStringList>{{"PLR", "101", "2000-01-02", "1", "Muster", "Max"},
                                       {"PLR", "120", "2004-04-04", "0", "Müller", "Zoë"},
                                       {"PLR", "121", "2005-05-05", "1", "Åström", "Björn"}}));
        for (const int licence : {1, 4, 900001}) {
            const QString where = QStringLiteral(" WHERE %1=%2");
            // Both databases are asked for hex text, so that the picture's bytes are not altered
            // on their way through QString.
            const QByteArray mine = QByteArray::fromHex(
                f.local("SELECT hex(image) FROM v3_memberships" + where.arg("Lic").arg(licence)).value(0).value(0).toLatin1());
            const QByteArray theirs = QByteArray::fromHex(
                f.federation("SELECT hex(PassportPicture) FROM Members" + where.arg("LicenceNumber").arg(licence))
                    .value(0)
                    .value(0)
                    .toLatin1());
            // Two missing pictures would compare as equal, since value(0) gives an empty string
            // for a missing row; this check rules that out.
            QVERIFY(!mine.isEmpty());
            QCOMPARE(mine, theirs);
            QVERIFY(!QImage::fromData(mine, "JPEG").isNull());
        }

        // Each row under the id that the queued changes will name.
        QCOMPARE(f.local("SELECT SheetId, Team, Tab, CodeId, Time, Time_In, Time_Out, Licence_A, Duration, Type, "
                         "StartNow, NoSync FROM v4_Tavlon ORDER BY SheetId"),
                 (QVector<QStringList>{
                     {"2", "2", "4", "TOUT", "00:30:00", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL", "NULL"},
                     {"3", "2", "2", "HOOK", "00:12:00", "00:12:00", "00:14:00", "6", "2", "NULL", "NULL", "NULL"},
                     {"7", "1", "1", "EQ", "00:05:10", "NULL", "NULL", "1", "NULL", "NULL", "NULL", "NULL"}}));
        // The download has written back here: rows 2 and 3 had no TavlonId and now carry their own
        // SheetId, while row 1 keeps the 7 it had. That is why row 1 appears above under local id
        // 7.
        QCOMPARE(f.federation("SELECT SheetId, TavlonId FROM v4_Tavlon WHERE GameNumber=1234 ORDER BY SheetId"),
                 (QVector<QStringList>{{"1", "7"}, {"2", "2"}, {"3", "3"}}));

        // SQLite sorts NULL first, so the five officials, who have no team, precede the two teams.
        // IFNULL turns NULL into a dash to tell it from an empty value.
        QCOMPARE(f.local("SELECT license, type, IFNULL(team, '-'), IFNULL(nr, '-'), IFNULL(rank, '-'), lastName, "
                         "firstName FROM people ORDER BY team, type, license"),
                 (QVector<QStringList>{{"11", "11", "-", "-", "-", "Time", "Tom"},
                                       {"900010", "12", "-", "-", "-", "Scorer", "Sue"},
                                       {"900003", "15", "-", "-", "-", "Line", "Les"},
                                       {"900001", "17", "-", "-", "-", "Ref", "One"},
                                       {"900002", "17", "-", "-", "-", "Ref", "Two"},
                                       {"2", "0", "1", "1", "S", "Keeper", "Kai"},
                                       {"7", "1", "1", "4", "A", "Müller", "Zoë"},
                                       {"1", "2", "1", "9", "C", "Muster", "Max"},
                                       {"10", "2", "1", "11", "S", "Extra", "Ella"},
                                       {"3", "3", "1", "-", "-", "Coach", "Carl"},
                                       {"8", "0", "2", "30", "S", "Åström", "Björn"},
                                       {"4", "1", "2", "5", "S", "Lent", "Lea"},
                                       {"6", "2", "2", "6", "C", "Visit", "Vic"},
                                       {"9", "2", "2", "12", "S", "Nuñez", "José"},
                                       {"16", "3", "2", "-", "-", "Trainer", "Tina"}}));

        // And it opens as a game: the copied rows become its events.
        f.file->checkStoredGame();
        Game* loaded = f.load();
        // Each team has five rows in people, but the one of type 3 is not counted as a player,
        // which leaves four.
        QCOMPARE(loaded->teamA->players.size(), 4);
        QCOMPARE(loaded->teamB->players.size(), 4);
        QCOMPARE(loaded->teamA->goals.size(), 1);
        QCOMPARE(loaded->teamB->penalties.size(), 1);
        QCOMPARE(loaded->teamB->timeOuts.size(), 1);
        QVERIFY(loaded->teamA->getPlayer(1)->photo);
        // The argument is the licence and not the shirt number: licence 7 wears number 4.
        QCOMPARE(loaded->teamA->getPlayer(7)->lastName, QStringLiteral("Müller"));
    }

    void failures_data()
    {
        QTest::addColumn<int>("gameNr");
        QTest::addColumn<QDateTime>("codeTime");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<int>("code");
        // Calendar, team and venue rows written before the failure.
        QTest::addColumn<QStringList>("written");

        const QDateTime time = DownloadFixture::gameTime();
        const QDate day(2024, 10, 5);
        // A difference of sixty seconds between the code's time and the game's is enough for a
        // refusal.
        QTest::newRow("code of another time") << game << time.addSecs(60) << day << true << 99 << QStringList{"0", "0", "0"};
        QTest::newRow("game of another season") << game << time << QDate(2025, 10, 5) << true << 99
                                                << QStringList{"0", "0", "0"};
        // This flaw comes to light only after the calendar, team and venue rows are in the file,
        // so one of each is expected to remain.
        QTest::newRow("home and visitors the same team") << 1240 << time << day << true << 99
                                                         << QStringList{"1", "1", "1"};
        QTest::newRow("federation unreachable") << game << time << day << false << 100 << QStringList{"0", "0", "0"};
    }

    // The failure and its code; nothing but what the steps before it wrote;
    // the caller can discard the file.
    void failures()
    {
        QFETCH(int, gameNr);
        QFETCH(QDateTime, codeTime);
        QFETCH(QDate, today);
        QFETCH(bool, reachable);
        QFETCH(int, code);
        QFETCH(QStringList, written);
        // Replaces the time that init() set, since one data row needs a day in another season.
        ClockSource::setFixedNow(QDateTime(today, QTime(18, 0)));
        DownloadFixture f(gameNr, codeTime);
        // The fixture's own connection is dropped before its pointer is overwritten; the new one
        // leads to no federation.
        if (!reachable) {
            DownloadFixture::drop(f.remote);
            f.remote = new RemoteDatabase(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("federation"),
                                          QStringLiteral("tavlon"), QString(), 1);
        }
        // Zero would not do for "nothing raised", because it is itself a code that a download can
        // raise, as refusedSelectSaysWhy() shows.
        int raised = -1;
        try {
            f.download();
        } catch (const Exceptions& e) {
            raised = e.code;
        }
        QCOMPARE(raised, code);
        QCOMPARE(f.local("SELECT (SELECT COUNT(*) FROM v2_cal), (SELECT COUNT(*) FROM v2_leagues_teams WHERE id=11), "
                         "(SELECT COUNT(*) FROM v2_rinks)")
                     .value(0),
                 written);
        // In all four cases the failure comes before members, sheet rows and persons are copied.
        // The single timer row is there even when nothing was downloaded.
        QCOMPARE(f.local("SELECT (SELECT COUNT(*) FROM v3_memberships), (SELECT COUNT(*) FROM v4_Tavlon), "
                         "(SELECT COUNT(*) FROM people), (SELECT COUNT(*) FROM timer)")
                     .value(0),
                 (QStringList{"0", "0", "0", "1"}));
        // The flag is already 1 once the calendar row is written, although this download failed.
        // It therefore does not prove a complete game, and the caller has to discard the file
        // after an exception.
        if (written.first() == QLatin1String("1"))
            QCOMPARE(f.local("SELECT downloaded FROM v2_cal").value(0).value(0), QStringLiteral("1"));

        // Fetched before the removal, so that the same path can be checked afterwards.
        const QString path = f.file->getDatabaseName();
        QVERIFY(QFile::exists(path));
        QVERIFY(f.file->removeFile());
        QVERIFY(!QFile::exists(path));
    }

    // A busy federation on game night is slow, not gone: a row lock held for
    // seconds at the server holds the download up, and it succeeds.
    void slowFederationIsWaitedFor()
    {
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral("UPDATE v2_cal SET GameStart='19:31:00' WHERE nr=1234")));
        DownloadFixture f(game);
        QProcess holder;
        // A second session in its own process locks the game's sheet rows for five seconds. Plain
        // InnoDB reads pass such a lock, but writes wait for it, and the download has to write
        // TavlonId into two of these rows.
        QVERIFY(FederationServer::sharedRootStart(
            holder, QStringLiteral("START TRANSACTION; SELECT COUNT(*) FROM v4_Tavlon WHERE GameNumber=1234 FOR "
                                   "UPDATE; DO SLEEP(5); COMMIT")));
        // Exactly one transaction with locked rows is expected; a second one anywhere on the
        // server would make this false.
        auto lockHeld = [] {
            QString out;
            FederationServer::sharedRootExec(
                QStringLiteral("SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_rows_locked > 0"), &out);
            return out.trimmed() == QLatin1String("1");
        };
        QElapsedTimer waited;
        waited.start();
        // The other process needs a moment to start. Without this wait the download could slip
        // through before the lock exists, and the test would show nothing.
        while (!lockHeld() && waited.elapsed() < 4000)
            QThread::msleep(20);
        // Only noted here and checked further down: a failing QVERIFY returns at once, which would
        // skip the wait for the holder.
        const bool held = lockHeld();
        QElapsedTimer t;
        t.start();
        QString problems;
        int raised = -1;
        try {
            problems = f.download();
        } catch (const Exceptions& e) {
            raised = e.code;
            problems = e.message;
        }
        // Taken before waiting for the holder, whose remaining time would otherwise count as the
        // download's.
        const qint64 ms = t.elapsed();
        // The lock must be gone before the next init(), which deletes and inserts these same rows.
        holder.waitForFinished(10000);
        QVERIFY(held);
        QCOMPARE(raised, -1);
        QCOMPARE(problems, QString());
        // Proves that the connect timeout does not cut off a running statement. The five seconds
        // of the lock have to stay clearly above connectTimeoutSeconds; if that constant grows,
        // the SLEEP must grow with it.
        QVERIFY2(ms > RemoteDatabase::connectTimeoutSeconds * 1000, qPrintable(QString::number(ms)));
        QCOMPARE(f.local("SELECT COUNT(*) FROM v4_Tavlon").value(0), QStringList{"3"});
    }

    // A select that the server refuses is not "no connection": the code is
    // 0 and the message says what the server said.
    void refusedSelectSaysWhy()
    {
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral("RENAME TABLE v2_rinks TO v2_rinks_away")));
        int raised = -1;
        QString message;
        {
            // The inner block ends the fixture before the table is renamed back, as RENAME TABLE
            // waits for any transaction still using the table.
            DownloadFixture f(game);
            try {
                f.download();
            } catch (const Exceptions& e) {
                raised = e.code;
                message = e.message;
            }
        }
        // Comes before the checks, because a failed one returns early and would leave the later
        // tests without v2_rinks.
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral("RENAME TABLE v2_rinks_away TO v2_rinks")));
        QCOMPARE(raised, 0);
        QVERIFY2(message.contains(QStringLiteral("v2_rinks")), qPrintable(message));
    }

    // The program killed late in a download, with every row of the game
    // copied but the persons: what a restart finds on disk (the file and
    // its journal as they are at that moment) holds no game that passes for
    // downloaded.
    void killedDownloadLeavesNoGame()
    {
        DownloadFixture f(game);
        const QString path = f.file->getDatabaseName();
        // SQLite finds a journal by the database's name plus "-journal", so the copied journal has
        // to take the copy's name.
        const QString copy = QFileInfo(path).absolutePath() + QStringLiteral("/killed.sqlite");
        bool copied = false;
        auto* bar = f.progress->findChild<QProgressBar*>();
        QVERIFY(bar);
        // The slot runs directly inside the bar's value change, so the download stands still while
        // the files are copied and both show the same moment.
        QObject::connect(bar, &QProgressBar::valueChanged, [&](int value) {
            // 90 is the last step but one. If the download no longer reported it, copied would
            // stay false and the test would fail rather than pass unnoticed.
            if (value != 90 || copied)
                return;
            copied = QFile::copy(path, copy);
            if (QFile::exists(path + QStringLiteral("-journal")))
                copied = copied && QFile::copy(path + QStringLiteral("-journal"), copy + QStringLiteral("-journal"));
        });
        QCOMPARE(f.download(), QString());
        QVERIFY(copied);
        const QString name = QStringLiteral("killed");
        {
            // The inner block destroys the query and the handle before removeDatabase(), which
            // needs the connection to be out of use.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(copy);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM v2_cal), (SELECT COUNT(*) FROM "
                                              "v3_memberships), (SELECT COUNT(*) FROM timer)")));
            QVERIFY(query.next());
            // Reading the copy makes SQLite roll back what the journal marks as unfinished, so the
            // calendar row vanishes along with the rest. The timer row remains, which shows that
            // the copy is a readable game file and not an empty one.
            QCOMPARE(query.value(0).toInt(), 0);
            QCOMPARE(query.value(1).toInt(), 0);
            QCOMPARE(query.value(2).toInt(), 1);
        }
        QSqlDatabase::removeDatabase(name);
        // The download itself came through whole.
        QCOMPARE(f.local("SELECT downloaded FROM v2_cal").value(0).value(0), QStringLiteral("1"));
        QCOMPARE(f.local("SELECT COUNT(*) FROM people").value(0).value(0), QStringLiteral("15"));
    }

    // Without an access code there is nothing to download.
    void emptyAccessCode()
    {
        DownloadFixture f(game);
        // The file made with an access code gives way to one without; the old object goes first,
        // while the pointer still leads to it.
        DownloadFixture::drop(f.file);
        f.file = new GameDatabase(game, QString());
        QCOMPARE(f.download(), QString());
        // No progress value and no opened connection: the download returned before its first step,
        // without an exception.
        QVERIFY(f.values.isEmpty());
        QVERIFY(!f.remote->isOpen());
        QCOMPARE(f.local("SELECT COUNT(*) FROM v2_cal").value(0).value(0), QStringLiteral("0"));
    }

    // A venue without rink and clubs: no venue row, no venue club's
    // licences, and the download completes.
    void venueWithoutRink()
    {
        DownloadFixture f(1241);
        QCOMPARE(f.download(), QString());
        QCOMPARE(f.local("SELECT COUNT(*) FROM v2_rinks").value(0).value(0), QStringLiteral("0"));
        const QStringList licences = column(f.local("SELECT Lic FROM v3_memberships ORDER BY Lic"));
        // Shows that members were copied at all; otherwise the absence of 900010, which game 1234
        // does bring along, would prove nothing.
        QVERIFY(licences.contains("900001"));
        QVERIFY(!licences.contains("900010"));
    }

    // A row that no game file inserted, whose federation id another row
    // claims as its local id: both arrive, the first under an id of its own
    // that is stamped at the federation, and a second download finds the
    // same ids. Its edit and its delete reach that row, once, and leave the
    // other alone.
    void collidingRowGetsItsOwnId()
    {
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral(
            "INSERT INTO v4_Tavlon (SheetId,Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,Licence_A,TavlonId) "
            "VALUES (800040,1,2425,1234,'NLA',1,1,'EQ','00:40:00',1,NULL), "
            "(800041,1,2425,1234,'NLA',1,1,'PP1','00:41:00',1,800040)")));
        // The ids end up crossed. Federation row 800041 (PP1) claims local id 800040, so row
        // 800040 (EQ) has to move and becomes local 800041. Anything that mixes up SheetId and
        // TavlonId now hits the wrong goal.
        const QVector<QStringList> copied{{"800040", "PP1", "00:41:00"}, {"800041", "EQ", "00:40:00"}};
        const QVector<QStringList> stamped{{"1", "7"}, {"2", "2"}, {"3", "3"}, {"800040", "800041"},
                                           {"800041", "800040"}};
        const QString stamps = QStringLiteral("SELECT SheetId, IFNULL(TavlonId, '-') FROM v4_Tavlon WHERE "
                                              "GameNumber=1234 ORDER BY SheetId");
        // Leaves out the seeded goal at 00:05:10; comparing times as text works because they all
        // have the form hh:mm:ss.
        const QString copiedRows = QStringLiteral("SELECT SheetId, CodeId, Time FROM v4_Tavlon WHERE Tab=1 AND "
                                                  "Time>='00:40:00' ORDER BY SheetId");
        {
            DownloadFixture first(game);
            QCOMPARE(first.download(), QString());
            QCOMPARE(first.local(copiedRows), copied);
            QCOMPARE(first.federation(stamps), stamped);
        }
        // This time both rows start out stamped, and the ids must come out the same as when one of
        // them had none.
        DownloadFixture f(game);
        QCOMPARE(f.download(), QString());
        QCOMPARE(f.local(copiedRows), copied);
        QCOMPARE(f.federation(stamps), stamped);

        Game* loaded = f.load();
        Goal* goal = nullptr;
        for (Goal* g : loaded->teamA->goals) {
            // sheetId is the local id, so this picks the EQ goal that the federation keeps as row
            // 800040.
            if (g->sheetId == 800041)
                goal = g;
        }
        QVERIFY(goal);
        // 40 minutes are 2400 seconds; the other goal, at 00:41:00, would give 2460.
        QCOMPARE(int(goal->time), 2400);
        goal->situation = QStringLiteral("SH1");
        f.handler->editGoal(goal, false);
        // Edits travel through a queue, so the federation may be read only once it has emptied.
        QVERIFY(f.drained());
        const QString theTwo = QStringLiteral("SELECT SheetId, CodeId FROM v4_Tavlon WHERE SheetId IN (800040, "
                                              "800041) ORDER BY SheetId");
        // The edit names local id 800041 and has to land in the row with that TavlonId, which is
        // SheetId 800040. Matched by SheetId, it would have changed the PP1 goal.
        QCOMPARE(f.federation(theTwo), (QVector<QStringList>{{"800040", "SH1"}, {"800041", "PP1"}}));

        f.handler->deleteGoal(goal, false);
        loaded->teamA->removeGoal(goal);
        QVERIFY(f.drained());
        QCOMPARE(f.federation(theTwo), (QVector<QStringList>{{"800041", "PP1"}}));
        // Three seeded rows and the untouched PP1 goal make four.
        QCOMPARE(f.federation("SELECT COUNT(*) FROM v4_Tavlon WHERE GameNumber=1234").value(0).value(0),
                 QStringLiteral("4"));
    }

    // Changes of copied rows reach the federation's rows, whether a game
    // file inserted them or not.
    void changesOfCopiedRowsArrive()
    {
        DownloadFixture f(game);
        QCOMPARE(f.download(), QString());
        Game* loaded = f.load();
        // value(0) gives a null pointer for an empty list, so a missing event fails the check
        // below instead of crashing. The three events are federation rows 1, 3 and 2, of which
        // only row 1 came from a game file.
        Goal* goal = loaded->teamA->goals.value(0);
        Penalty* penalty = loaded->teamB->penalties.value(0);
        TimeOut* timeOut = loaded->teamB->timeOuts.value(0);
        QVERIFY(goal && penalty && timeOut);
        goal->situation = QStringLiteral("PP1");
        // The second argument tells the team: false for teamA, true for teamB, as in the calls
        // below.
        f.handler->editGoal(goal, false);
        // 900 seconds arrive at the federation as 00:15:00, in place of the seeded 00:14:00.
        penalty->timeOut = 900;
        f.handler->editPenalty(penalty, true);
        f.handler->deleteTimeOut(timeOut, true);
        loaded->teamB->removeTimeOut(timeOut);
        QVERIFY(f.drained());
        // Row 1 is reached through its TavlonId 7, row 3 through the stamp the download gave it,
        // and row 2, the time-out, is gone.
        QCOMPARE(f.federation("SELECT SheetId, CodeId, IFNULL(Time_Out, '-') FROM v4_Tavlon WHERE GameNumber=1234 "
                              "ORDER BY SheetId"),
                 (QVector<QStringList>{{"1", "PP1", "-"}, {"3", "HOOK", "00:15:00"}}));
    }
};

// The class is declared in a source file, so its moc output has to be included here, after the
// class.
QTEST_MAIN(RemoteDownloadTest)
#include "tst_remote_download.moc"
