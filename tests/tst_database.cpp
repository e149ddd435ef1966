/*
 * Runs Qt Test cases against the database classes: season codes and file paths, opening and
 * closing, binding and error text, remote connection settings, row copying, the settings and game
 * tables, and the online check. Before each test, init() makes a fresh temporary folder the
 * current directory and fixes the clock, so that file names, seasons and connection names can be
 * compared as literals; cleanup() undoes both. Tests build their objects mostly through make(),
 * run plain statements with ScratchDatabase::run and read results back through column(), which
 * turns rows into strings. Clock, current directory, forced-offline flag and install settings are
 * process-wide state, so a test that changes one must leave it as the next test expects it.
 */
#include "clocksource.h"
#include "databaseexception.h"
#include "gameschema.h"
#include "installsettings.h"
#include "onlinestate.h"
#include "query.h"
#include "queuefile.h"
#include "remotedatabase.h"
#include "scratchdatabase.h"
#include "settingsdatabase.h"

#include <QNetworkConfigurationManager>
#include <QSqlError>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The bearer class QNetworkConfigurationManager, used in onlineAsksManager(), is marked deprecated
// in late Qt 5; without this line its uses would fill the build with warnings.
QT_WARNING_DISABLE_DEPRECATED

namespace {
using DbPtr = std::unique_ptr<Database, void (*)(Database*)>;

// Builds a T on the heap and ties it to ScratchDatabase::drop in place of plain delete. The Qt
// Test macros leave a test by returning when a check fails, so the smart pointer is what gets the
// object dropped on that path too. If the constructor throws, no pointer exists yet and drop does
// not run; remoteChecks() has to tidy up after that case itself.
template <class T, class... Args>
std::unique_ptr<T, void (*)(Database*)> make(Args&&... args)
{
    // The deleter takes a Database*, so the same function pointer serves every T derived from
    // Database, and a T* converts to it on the call.
    return std::unique_ptr<T, void (*)(Database*)>(new T(std::forward<Args>(args)...), &ScratchDatabase::drop);
}

// Runs a statement and gives one string per row, its fields joined with '|'. A row holding 2 and a
// null comes out as "2|NULL", while an empty string leaves nothing between the bars, so the two
// can be told apart. No rows gives an empty list.
QStringList column(Database* db, const QString& sql)
{
    Query q(db);
    QStringList out;
    // A failed statement becomes a one-item list with the error text. It can't pass for an empty
    // result, and the reason shows up in the output of the failing QCOMPARE.
    if (!q.execText(sql))
        return {QStringLiteral("error: ") + q.errorText()};
    while (q.next()) {
        QStringList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

}

// Qt Test runs the private slots of this class as tests, in the order they are declared. init()
// and cleanup() are special names that run around each test and each data row, and a slot ending
// in _data fills the table for the test of the same name, so renaming one of a pair breaks the
// link.
class DatabaseTest : public QObject
{
    Q_OBJECT

    QTemporaryDir* work = nullptr;
    // The directory the program was started in, kept so that cleanup() can go back to it.
    QString previous;

private slots:
    void init()
    {
        // Must be read before setCurrent() below, or cleanup() would return to the temporary
        // folder instead of the original one.
        previous = QDir::currentPath();
        work = new QTemporaryDir();
        QVERIFY(work->isValid());
        // The databases place their files in a games folder under the current directory. Moving
        // into the temporary folder keeps the tests away from real game files and gives each test
        // an empty start.
        QDir::setCurrent(work->path());
        // This moment is built into expected values elsewhere: October 2024 gives season "2425",
        // and 10:15:30.123 gives the digits 101530123 in connection names. Changing it means
        // changing those literals as well.
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 1), QTime(10, 15, 30, 123)));
    }

    void cleanup()
    {
        // The directory is left before it is deleted, because some platforms refuse to remove the
        // current directory of a running process.
        QDir::setCurrent(previous);
        delete work;
        work = nullptr;
        // The clock and the offline flag are static, so a value set inside a test would otherwise
        // reach the next one. Qt Test calls cleanup() after a failed test as well, which is why
        // they are reset here and not at the end of the tests.
        ClockSource::setFixedNow(QDateTime());
        OnlineState::setForcedOffline(false);
    }

    // Rows around the turn of the season on 1 July: the code is the last two digits of the
    // starting year followed by those of the next. 30 June 2024 still belongs to 2023/24, "2324",
    // and a day later it is "2425". The rows near 2000 and 2100 check that both halves wrap on
    // their own and keep a leading zero, as in "9900", "0001" and "0910".
    void seasonCode_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("code");
        QTest::newRow("30 June") << QDate(2024, 6, 30) << "2324";
        QTest::newRow("1 July") << QDate(2024, 7, 1) << "2425";
        QTest::newRow("31 December") << QDate(2024, 12, 31) << "2425";
        QTest::newRow("March") << QDate(2030, 3, 15) << "2930";
        QTest::newRow("1 July 2099") << QDate(2099, 7, 1) << "9900";
        QTest::newRow("1 January 2100") << QDate(2100, 1, 1) << "9900";
        QTest::newRow("1 July 2100") << QDate(2100, 7, 1) << "0001";
        QTest::newRow("1 January 2000") << QDate(2000, 1, 1) << "9900";
        QTest::newRow("1 July 2009") << QDate(2009, 7, 1) << "0910";
    }

    // Checks the rule twice per row: directly through the static function, and through an object
    // built while the clock stands at noon of that date. The second check shows that the
    // constructor takes its season from ClockSource and not from the system clock.
    void seasonCode()
    {
        QFETCH(QDate, date);
        QFETCH(QString, code);
        QCOMPARE(Database::seasonCode(date), code);
        ClockSource::setFixedNow(QDateTime(date, QTime(12, 0)));
        auto db = make<ScratchDatabase>(QStringLiteral("x"));
        QCOMPARE(db->getSeason(), code);
    }

    // An object keeps the season it was built in, even when the clock passes into July while it
    // lives. Built one second before midnight on 30 June 2024, it still reports 2324 two seconds
    // later, and its folder agrees. A game running over the change thus stays in one file.
    void seasonFixedAtConstruction()
    {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 6, 30), QTime(23, 59, 59)));
        auto db = make<ScratchDatabase>(QStringLiteral("x"));
        ClockSource::setFixedNow(QDateTime(QDate(2024, 7, 1), QTime(0, 0, 1)));
        QCOMPARE(db->getSeason(), QStringLiteral("2324"));
        QVERIFY(db->getFolder().endsWith(QStringLiteral("/games/2324/")));
    }

    // Two-digit years wrap at both ends. The row 5-10 matters most: the sum is -5, and the %
    // operator in C++ would leave it at -5, where 95 is expected.
    void shiftYear_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("result");
        QTest::newRow("99+1") << 99 << 1 << 0;
        QTest::newRow("0-1") << 0 << -1 << 99;
        QTest::newRow("50+0") << 50 << 0 << 50;
        QTest::newRow("5-10") << 5 << -10 << 95;
        QTest::newRow("98+1") << 98 << 1 << 99;
    }

    void shiftYear()
    {
        QFETCH(int, year);
        QFETCH(int, delta);
        QFETCH(int, result);
        QCOMPARE(Database::shiftYear(year, delta), result);
    }

    // A connection name starts with the role, here scratch, followed by hour, minute, second and
    // millisecond of the clock. The file name given to the constructor plays no part in it, so two
    // objects made at the same fixed time need something more to differ.
    void connectionNames()
    {
        auto a = make<ScratchDatabase>(QStringLiteral("a"));
        auto b = make<ScratchDatabase>(QStringLiteral("b"));
        QCOMPARE(a->getConnectionName(), QStringLiteral("scratch101530123"));
        // Same role, same (fixed) millisecond: still two connections.
        QVERIFY(a->getConnectionName() != b->getConnectionName());
        QVERIFY(QSqlDatabase::contains(a->getConnectionName()));
        QVERIFY(QSqlDatabase::contains(b->getConnectionName()));
        // The names also have to stand for separate files. A table made through a must not show up
        // in b; an empty list proves that, since an error would give a list with one item.
        a->open();
        b->open();
        QVERIFY(ScratchDatabase::run(a.get(), QStringLiteral("CREATE TABLE t (x)")));
        QCOMPARE(column(b.get(), QStringLiteral("SELECT name FROM sqlite_master")), QStringList());
    }

    // The replay thread makes its connections while the GUI thread may make
    // others of the same role in the same millisecond: no name twice.
    void connectionNamesFromTwoThreads()
    {
        // With the clock fixed, all 300 names share the same time part, so their uniqueness rests
        // wholly on what the constructor adds to it, and that has to hold across threads.
        constexpr int each = 150;
        QVector<Database*> made[2];
        // Each thread appends to its own vector, chosen by side, so the containers need no lock.
        // What the two threads do share is the naming and registration done in the constructor,
        // which is the thing under test.
        auto build = [&made](int side) {
            for (int i = 0; i < each; ++i)
                made[side].append(new QueueFile(QStringLiteral("unused.sqlite")));
        };
        QThread* other = QThread::create(build, 1);
        other->start();
        build(0);
        // The wait must come before made[1] is read and before the thread object is deleted;
        // deleting a running QThread aborts the program.
        other->wait();
        delete other;
        QSet<QString> names;
        for (const QVector<Database*>& side : made) {
            for (Database* db : side) {
                names.insert(db->getConnectionName());
                QVERIFY(QSqlDatabase::contains(db->getConnectionName()));
            }
        }
        // A set drops duplicates, so one repeated name would bring the size below 300.
        QCOMPARE(names.size(), 2 * each);
        // The vectors hold raw pointers, so nothing drops these objects by itself as make() would.
        for (const QVector<Database*>& side : made) {
            for (Database* db : side)
                ScratchDatabase::drop(db);
        }
    }

    // The name settings goes straight into games, because settings outlive a season; other names
    // go into a subfolder for the season. The season folder is there as soon as the object is
    // built, before open() is called.
    void paths()
    {
        auto settings = make<ScratchDatabase>(QStringLiteral("settings"));
        auto game = make<ScratchDatabase>(QStringLiteral("57L"));
        const QString base = QDir::current().absolutePath();
        QCOMPARE(settings->getDatabaseName(), base + QStringLiteral("/games/settings.sqlite"));
        QCOMPARE(settings->getFolder(), base + QStringLiteral("/games/"));
        QCOMPARE(game->getDatabaseName(), base + QStringLiteral("/games/2425/57L.sqlite"));
        QVERIFY(QDir(base + QStringLiteral("/games/2425")).exists());
        QVERIFY(!game->getExisted());
        // getExisted() tells whether the file was there when the object was built. Opening and
        // closing once puts the file on disk, so a second object of the same name reports true
        // where the first reported false.
        game->open();
        game->close();
        auto again = make<ScratchDatabase>(QStringLiteral("57L"));
        QVERIFY(again->getExisted());

        // A new season looks only in its own folder.
        ClockSource::setFixedNow(QDateTime(QDate(2025, 7, 1), QTime(8, 0)));
        auto next = make<ScratchDatabase>(QStringLiteral("57L"));
        QVERIFY(!next->getExisted());
        QCOMPARE(next->getDatabaseName(), base + QStringLiteral("/games/2526/57L.sqlite"));
    }

    // Running a statement on a connection that isn't open throws with code 66 instead of returning
    // false. Round 0 goes through execText() and round 1 through exec(), as both need the check.
    // The message names the role, scratch, and not the file.
    void closedConnection()
    {
        auto db = make<ScratchDatabase>(QStringLiteral("x"));
        for (int round = 0; round < 2; ++round) {
            Query q(db.get());
            try {
                if (round == 0)
                    q.execText(QStringLiteral("CREATE TABLE t (x)"));
                else
                    q.exec();
                QFAIL("no error on a closed connection");
            } catch (const DatabaseException& e) {
                QCOMPARE(e.code, 66);
                QCOMPARE(e.message, QStringLiteral("There is no connection to the scratch database!"));
            }
        }
        db->open();
        // A count of 0 shows that the CREATE TABLE refused in round 0 left nothing behind, and
        // that the same object works normally once opened.
        QCOMPARE(column(db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master")), QStringList{"0"});
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("CREATE TABLE t (x)")));
    }

    // open() and close() may be called repeatedly and in any state: close() before the first
    // open(), open() twice, close() twice. None of these may throw or change anything.
    void openCloseRepeat()
    {
        auto db = make<ScratchDatabase>(QStringLiteral("x"));
        db->close();
        QVERIFY(!db->isOpen());
        db->open();
        // A temporary table lives as long as its SQLite connection. If the second open() closed
        // and reopened the file, the table would be gone and the count below would turn into an
        // error text.
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("CREATE TEMP TABLE t (x)")));
        db->open(); // no reopening: the temporary table is still there
        QCOMPARE(column(db.get(), QStringLiteral("SELECT count(*) FROM t")), QStringList{"0"});
        db->close();
        db->close();
        QVERIFY(!db->isOpen());
    }

    // The two classes fail at different points. A ScratchDatabase can be built although its folder
    // can't be made, and throws from open(); a SettingsDatabase throws from its constructor. Both
    // use code 100, and the settings message puts its own sentence in front of the one from
    // opening.
    void openFailure()
    {
        // A file named games where the folder should be: nothing can be made.
        QFile blocker(QStringLiteral("games"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto db = make<ScratchDatabase>(QStringLiteral("x"));
        try {
            db->open();
            QFAIL("opened");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 100);
            QVERIFY(e.message.startsWith(QStringLiteral("scratch database: ")));
        }
        try {
            SettingsDatabase settings;
            QFAIL("built");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 100);
            QVERIFY(e.message.startsWith(
                QStringLiteral("Couldn't initialise the settings database!\nError: settings database: ")));
        }
    }

    // Error text has two parts: the driver's message squeezed onto one line, then a line break,
    // "In: " and the statement exactly as it was written, with its own line breaks and spaces.
    void errorText()
    {
        auto db = make<ScratchDatabase>(QStringLiteral("x"));
        db->open();
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("CREATE TABLE t (x NOT NULL)")));
        Query q(db.get());
        const QString sql = QStringLiteral("INSERT INTO t (x)\n   VALUES (:a)");
        // A null QVariant binds as SQL NULL, which breaks the NOT NULL rule on column x. SQLite
        // names the column as t.x in its message, which the last check looks for.
        q.prepareAndBind(sql, {{QStringLiteral(":a"), QVariant()}});
        QVERIFY(!q.exec());
        const QString text = q.errorText();
        QVERIFY(text.endsWith(QStringLiteral("\nIn: ") + sql));
        const QString driver = text.left(text.indexOf(QStringLiteral("\nIn: ")));
        QVERIFY(!driver.isEmpty());
        QCOMPARE(driver, driver.simplified());
        QVERIFY2(driver.contains(QStringLiteral("t.x")), qPrintable(driver));
    }

    // Values are bound by placeholder name, and the name can decide the type: the same string
    // "abc" is stored as a blob under :tavlonPdf but as text under :tavlonpdf. The match is
    // case-sensitive, so a change of spelling in a caller silently changes what is stored.
    void binding()
    {
        auto db = make<ScratchDatabase>(QStringLiteral("x"));
        db->open();
        // A column declared BLOB makes SQLite store a value in the type it was bound with, so
        // typeof() reports the binding and not a conversion by the column.
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("CREATE TABLE v (k TEXT, value BLOB)")));
        const QMap<QString, QVariant> values{{QStringLiteral(":tavlonPdf"), QStringLiteral("abc")},
                                             {QStringLiteral(":tavlonpdf"), QStringLiteral("abc")},
                                             {QStringLiteral(":other"), 5}};
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            Query q(db.get());
            // The key appears twice, in quotes as the text for k and bare as the placeholder, for
            // example VALUES (':other', :other).
            q.prepareAndBind(QStringLiteral("INSERT INTO v (k, value) VALUES ('") + it.key() + QStringLiteral("', ")
                                 + it.key() + QStringLiteral(")"),
                             {{it.key(), it.value()}});
            QVERIFY2(q.exec(), qPrintable(q.errorText()));
        }
        QCOMPARE(column(db.get(), QStringLiteral("SELECT k, typeof(value) FROM v ORDER BY k")),
                 (QStringList{":other|integer", ":tavlonPdf|blob", ":tavlonpdf|text"}));
        Query read(db.get());
        QVERIFY(read.execText(QStringLiteral("SELECT value FROM v WHERE k=':tavlonPdf'")) && read.next());
        QCOMPARE(read.value(0).toByteArray(), QByteArray("abc"));

        // An empty map binds nothing: the statement runs as prepared.
        Query plain(db.get());
        plain.prepareAndBind(QStringLiteral("DELETE FROM v"), {});
        QVERIFY(plain.exec());
        QCOMPARE(column(db.get(), QStringLiteral("SELECT count(*) FROM v")), QStringList{"0"});
    }

    // The constructor's checks on its arguments, with an empty message meaning that it must accept
    // them. The row with both host and user empty fixes the order: the host is reported first. An
    // empty password is allowed, and 1 is the lowest port accepted.
    void remoteChecks_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty host") << "" << "fed" << "u" << 3306 << "The host can't be empty!";
        QTest::newRow("host before user") << "" << "fed" << "" << 3306 << "The host can't be empty!";
        QTest::newRow("empty database") << "127.0.0.1" << "" << "u" << 3306 << "The database name can't be empty!";
        QTest::newRow("empty user") << "127.0.0.1" << "fed" << "" << 3306 << "The user can't be empty!";
        QTest::newRow("port 0") << "127.0.0.1" << "fed" << "u" << 0 << "The port has to be more than zero!";
        QTest::newRow("fine, no password") << "127.0.0.1" << "fed" << "u" << 1 << "";
    }

    void remoteChecks()
    {
        QFETCH(QString, host);
        QFETCH(QString, database);
        QFETCH(QString, user);
        QFETCH(int, port);
        QFETCH(QString, message);
        // Taken before the constructor runs, so that the names it adds can be told from those that
        // were already there.
        const QStringList before = QSqlDatabase::connectionNames();
        try {
            auto remote = make<RemoteDatabase>(nullptr, host, database, user, QString(), port);
            // Reached when nothing was thrown, so it fails for a row that expected a refusal. The
            // reverse case is caught below, where an unexpected exception is compared with an
            // empty message.
            QVERIFY(message.isEmpty());
            QVERIFY(!remote->isOpen());
            QCOMPARE(remote->getName(), QStringLiteral("remote"));
            QCOMPARE(remote->getDatabaseName(), database);
        } catch (const DatabaseException& e) {
            QCOMPARE(e.message, message);
            QCOMPARE(e.code, 0);
            // The refused object's registration is left behind; remove it.
            for (const QString& name : QSqlDatabase::connectionNames())
                if (!before.contains(name))
                    QSqlDatabase::removeDatabase(name);
        }
    }

    // Follows the values of an ini file into a RemoteDatabase: defaults for what is left out, TLS
    // from cafile, the timeouts, and the copy made for the replay. The second half rewrites the
    // file with an explicit port and timeout and without a cafile.
    void remoteFromInstallSettings()
    {
        const QString ini = work->filePath(QStringLiteral("install.ini"));
        QFile file(ini);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Port and read timeout are left out on purpose, to see 3306 and 30 filled in. The
        // password contains a semicolon, the character that separates connect options in Qt; it
        // has to arrive whole in the connection's password field and stay out of the options.
        file.write("[federation]\nhost=127.0.0.1\ndatabase=fed\nuser=tavlon\npassword=\"s3cret;x\"\n"
                   "cafile=/etc/ca.pem\n");
        file.close();
        InstallSettings::setPath(ini);
        auto remote = std::unique_ptr<RemoteDatabase, void (*)(Database*)>(
            RemoteDatabase::fromInstallSettings(nullptr), &ScratchDatabase::drop);
        QCOMPARE(remote->getHost(), QStringLiteral("127.0.0.1"));
        QCOMPARE(remote->getPort(), 3306);
        QCOMPARE(remote->getUser(), QStringLiteral("tavlon"));
        QCOMPARE(remote->getDatabaseName(), QStringLiteral("fed"));
        QVERIFY(remote->usesTls());
        const QString options = remote->connectOptions();
        // Compares the options the class computes with those set on the QSqlDatabase itself, since
        // computing them has no effect until they are handed over.
        QCOMPARE(remote->connection().connectOptions(), options);
        QCOMPARE(remote->connection().password(), QStringLiteral("s3cret;x"));
        for (const char* option : {"MYSQL_OPT_RECONNECT=1", "MYSQL_OPT_CONNECT_TIMEOUT=", "MYSQL_OPT_READ_TIMEOUT=",
                                   "MYSQL_OPT_WRITE_TIMEOUT=", "SSL_CA=/etc/ca.pem"})
            QVERIFY2(options.contains(QLatin1String(option)), option);
        QVERIFY(!options.contains(QStringLiteral("s3cret")));
        // The windows' statements wait for a busy federation; the replay
        // thread's give up as soon as opening does.
        QCOMPARE(remote->getReadTimeout(), 30);
        // The closing semicolon belongs to the check: without it, TIMEOUT=3 would also match
        // TIMEOUT=30.
        QVERIFY2(options.contains(QLatin1String("MYSQL_OPT_CONNECT_TIMEOUT=3;")), qPrintable(options));
        QVERIFY2(options.contains(QLatin1String("MYSQL_OPT_READ_TIMEOUT=30;")), qPrintable(options));
        // copy() keeps server and TLS settings but shortens the read and write timeouts from 30 to
        // 3 seconds, the value of replayTimeoutSeconds, and leaves out the reconnect option.
        auto replay = std::unique_ptr<RemoteDatabase, void (*)(Database*)>(remote->copy(), &ScratchDatabase::drop);
        QCOMPARE(replay->getReadTimeout(), RemoteDatabase::replayTimeoutSeconds);
        QCOMPARE(replay->connection().connectOptions(), replay->connectOptions());
        for (const char* option : {"MYSQL_OPT_CONNECT_TIMEOUT=3;", "MYSQL_OPT_READ_TIMEOUT=3;",
                                   "MYSQL_OPT_WRITE_TIMEOUT=3;", "SSL_CA=/etc/ca.pem"})
            QVERIFY2(replay->connectOptions().contains(QLatin1String(option)), option);
        QVERIFY(!replay->connectOptions().contains(QLatin1String("RECONNECT")));

        // Truncate discards the first version, including its cafile line. The close() that follows
        // writes the buffered text to disk before the settings are read again.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("[federation]\nhost=127.0.0.1\nport=3400\ndatabase=fed\nuser=tavlon\nreadtimeout=45\n");
        file.close();
        // The path stays the same, so reload() is what makes the new contents count.
        InstallSettings::reload();
        auto plain = std::unique_ptr<RemoteDatabase, void (*)(Database*)>(RemoteDatabase::fromInstallSettings(nullptr),
                                                                          &ScratchDatabase::drop);
        QCOMPARE(plain->getPort(), 3400);
        QVERIFY(!plain->usesTls());
        QVERIFY(!plain->connectOptions().contains(QStringLiteral("SSL")));
        // One readtimeout entry sets both limits: 45 shows up as the read timeout and in the write
        // option.
        QCOMPARE(plain->getReadTimeout(), 45);
        QVERIFY(plain->connectOptions().contains(QLatin1String("MYSQL_OPT_WRITE_TIMEOUT=45")));
        // The path points into the folder that cleanup() deletes, and cleanup() doesn't reset it,
        // so this test lets go of it itself.
        InstallSettings::setPath(QString());
    }

    // What the replay and the windows make of a failed statement, by the
    // error number of the server or the client.
    void failureKinds_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("code");
        // The enum values travel as int because a type used in a test data column has to be known
        // to Qt's meta-type system.
        const int connection = int(RemoteDatabase::Failure::Connection);
        const int rights = int(RemoteDatabase::Failure::Rights);
        const int data = int(RemoteDatabase::Failure::Data);
        const int other = int(RemoteDatabase::Failure::Other);
        for (const char* n : {"2002", "2003", "2006", "2013"})
            QTest::newRow(n) << n << connection << 66;
        for (const char* n : {"1044", "1045", "1142"})
            QTest::newRow(n) << n << rights << 0;
        for (const char* n : {"1048", "1264", "1292", "1366", "1406"})
            QTest::newRow(n) << n << data << 0;
        QTest::newRow("syntax") << "1064" << other << 0;
        QTest::newRow("no number") << "" << other << 0;
    }

    void failureKinds()
    {
        QFETCH(QString, number);
        QFETCH(int, kind);
        QFETCH(int, code);
        // The number goes in as the native error code, the last argument of QSqlError; the two
        // texts are arbitrary, as the decision has to rest on the number.
        const QSqlError error(QStringLiteral("driver"), QStringLiteral("server"), QSqlError::StatementError, number);
        QCOMPARE(int(RemoteDatabase::failureOf(error)), kind);
        QCOMPARE(RemoteDatabase::failureCode(error), code);
    }

    // The insert is derived from the text of a select: its column list is reused, its table
    // becomes the target, and placeholders are numbered from :var0. DISTINCT, a table alias and
    // the WHERE clause drop out, keywords match in any case, and spaces around columns are
    // trimmed. "select distinct  a ,  b  FROM t" becomes "INSERT INTO t (a, b) VALUES (:var0,
    // :var1)" with 2 columns. Without FROM the table name is simply empty, and no error is raised.
    void insertFromSelect_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("insert");
        QTest::addColumn<int>("columns");
        QTest::newRow("plain") << "SELECT id, Sport, name_short FROM v2_leagues WHERE season=:season"
                               << "INSERT INTO v2_leagues (id, Sport, name_short) VALUES (:var0, :var1, :var2)" << 3;
        QTest::newRow("distinct") << "SELECT DISTINCT a, b FROM t" << "INSERT INTO t (a, b) VALUES (:var0, :var1)"
                                  << 2;
        QTest::newRow("one column") << "SELECT DISTINCT x FROM t WHERE y=:y" << "INSERT INTO t (x) VALUES (:var0)"
                                    << 1;
        QTest::newRow("alias") << "SELECT a,b  from v2_leagues l" << "INSERT INTO v2_leagues (a, b) VALUES (:var0, :var1)"
                               << 2;
        QTest::newRow("lower case distinct") << "select distinct  a ,  b  FROM t"
                                             << "INSERT INTO t (a, b) VALUES (:var0, :var1)" << 2;
        QTest::newRow("no from") << "SELECT a, b" << "INSERT INTO  (a, b) VALUES (:var0, :var1)" << 2;
    }

    void insertFromSelect()
    {
        QFETCH(QString, select);
        QFETCH(QString, insert);
        QFETCH(int, columns);
        // Starts at -1, which no row expects, so a count the function forgot to set would be
        // noticed.
        int count = -1;
        QCOMPARE(LocalDatabase::insertFromSelect(select, count), insert);
        QCOMPARE(count, columns);
    }

    // Copying from one file to another. importTable() derives the insert from the select, while
    // importRows() takes the caller's statement and its number of values. Both add to the target
    // without clearing it, and leave the value map empty and the target query cleared, ready for
    // the next copy.
    void importTable()
    {
        auto source = make<ScratchDatabase>(QStringLiteral("source"));
        auto target = make<ScratchDatabase>(QStringLiteral("target"));
        source->open();
        target->open();
        QVERIFY(ScratchDatabase::run(source.get(), QStringLiteral("CREATE TABLE t (id INTEGER, name TEXT, season TEXT)")));
        // The source table has no key, so it can hold id 2 twice. The row with id 9 belongs to
        // another season and must be filtered out by the bound :season.
        QVERIFY(ScratchDatabase::run(source.get(), QStringLiteral("INSERT INTO t VALUES (1, 'a', '2425'), (2, NULL, '2425'), "
                                                 "(2, 'dup', '2425'), (3, 'c', '2425'), (9, 'old', '2324')")));
        QVERIFY(ScratchDatabase::run(target.get(), QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT)")));
        QVERIFY(ScratchDatabase::run(target.get(), QStringLiteral("INSERT INTO t VALUES (7, 'kept')")));

        Query from(source.get());
        Query to(target.get());
        QMap<QString, QVariant> values{{QStringLiteral(":season"), QStringLiteral("2425")}};
        // ORDER BY rowid settles which duplicate wins: the row with the null name comes first and
        // is kept, and 'dup' then hits the primary key. The copy goes on after that refusal, as
        // 3|c shows.
        target->importTable(from, values, to, QStringLiteral("SELECT id, name FROM t WHERE season=:season ORDER BY rowid"));
        QVERIFY(values.isEmpty());
        // The duplicate id is refused and skipped; the base never empties.
        QCOMPARE(column(target.get(), QStringLiteral("SELECT id, name FROM t ORDER BY id")),
                 (QStringList{"1|a", "2|NULL", "3|c", "7|kept"}));
        QVERIFY(!to.isActive());
        QVERIFY(to.lastQuery().isEmpty());

        // A failing select writes nothing and still empties the map.
        values.insert(QStringLiteral(":season"), QStringLiteral("2425"));
        target->importTable(from, values, to, QStringLiteral("SELECT id, name FROM missing WHERE season=:season"));
        QVERIFY(values.isEmpty());
        // Still the four rows from the copy above.
        QCOMPARE(column(target.get(), QStringLiteral("SELECT count(*) FROM t")), QStringList{"4"});

        // No source row: nothing written, the target's statement cleared.
        target->importRows(from, values, to, QStringLiteral("SELECT id, name FROM t WHERE id > 100"),
                           QStringLiteral("UPDATE t SET name=:var1 WHERE id=:var0"), 2);
        QVERIFY(to.lastQuery().isEmpty());

        // A caller's statement, bound by position.
        values.insert(QStringLiteral(":id"), 3);
        // The numbers follow the order of the select, not the names: the first column, name,
        // becomes :var0 and the second, id, becomes :var1. Row 3 therefore changes from 'c' to
        // 'c!'. Swapping the columns in the select alone would bind the id as the name.
        target->importRows(from, values, to, QStringLiteral("SELECT name, id FROM t WHERE id=:id"),
                           QStringLiteral("UPDATE t SET name=:var0 || '!' WHERE id=:var1"), 2);
        QVERIFY(values.isEmpty());
        QCOMPARE(column(target.get(), QStringLiteral("SELECT name FROM t WHERE id=3")), QStringList{"c!"});

        // A closed target stops the copy with code 66.
        target->close();
        Query closedTarget(target.get());
        try {
            target->importTable(from, values, closedTarget, QStringLiteral("SELECT id, name FROM t"));
            QFAIL("copied into a closed file");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 66);
        }
    }

    // In a SettingsDatabase, importRows() with an INSERT replaces the whole table, unlike the copy
    // into a game file, which adds. It also leaves the caller's value map as it was, so the size
    // stays 1 throughout. The table may be cleared only after the select has succeeded, or a
    // failed download would wipe the stored codes.
    void settingsImportReplaces()
    {
        auto source = make<ScratchDatabase>(QStringLiteral("source"));
        source->open();
        QVERIFY(ScratchDatabase::run(source.get(), QStringLiteral("CREATE TABLE vars (code TEXT, text TEXT)")));
        QVERIFY(ScratchDatabase::run(source.get(), QStringLiteral("INSERT INTO vars VALUES ('HOOK', 'Hooking'), ('TRIP', 'Tripping')")));

        auto owned = make<SettingsDatabase>();
        SettingsDatabase& settings = static_cast<SettingsDatabase&>(*owned);
        settings.open();
        QVERIFY(ScratchDatabase::run(&settings, QStringLiteral("INSERT INTO penaltyCodes VALUES ('OLD', 'Old code')")));
        Query from(source.get());
        Query to(&settings);
        QMap<QString, QVariant> values{{QStringLiteral(":unused"), 1}};
        const QString insert = QStringLiteral("INSERT INTO penaltyCodes (code, description) VALUES (:var0, :var1)");

        // A failing select leaves the table as it was.
        settings.importRows(from, values, to, QStringLiteral("SELECT code, text FROM nowhere"), insert, 2);
        QCOMPARE(values.size(), 1);
        QCOMPARE(column(&settings, QStringLiteral("SELECT code FROM penaltyCodes")), QStringList{"OLD"});

        // After this copy the row OLD is gone and just the two source rows remain.
        settings.importRows(from, values, to, QStringLiteral("SELECT code, text FROM vars"), insert, 2);
        QCOMPARE(values.size(), 1);
        QCOMPARE(column(&settings, QStringLiteral("SELECT code, description FROM penaltyCodes ORDER BY code")),
                 (QStringList{"HOOK|Hooking", "TRIP|Tripping"}));

        // An update changes rows in place and empties nothing.
        settings.importRows(from, values, to, QStringLiteral("SELECT text, code FROM vars WHERE code='HOOK'"),
                            QStringLiteral("UPDATE penaltyCodes SET description=:var0 || '?' WHERE code=:var1"), 2);
        QCOMPARE(column(&settings, QStringLiteral("SELECT code, description FROM penaltyCodes ORDER BY code")),
                 (QStringList{"HOOK|Hooking?", "TRIP|Tripping"}));

        // A select without rows empties the table.
        settings.importRows(from, values, to, QStringLiteral("SELECT code, text FROM vars WHERE 0"), insert, 2);
        QCOMPARE(column(&settings, QStringLiteral("SELECT count(*) FROM penaltyCodes")), QStringList{"0"});
    }

    // Checks what the constructor leaves on disk: the file with its five tables, closed again
    // until open() is called. After that it tests defaults and keys, and that a second object
    // finds the data instead of creating the tables anew.
    void settingsFile()
    {
        const QString name = QDir::current().absoluteFilePath(QStringLiteral("games/settings.sqlite"));
        // Kept outside the block because the object must be destroyed before removeDatabase() is
        // called; Qt warns and breaks the connection's queries if it is still in use.
        QString connection;
        {
            SettingsDatabase settings;
            connection = settings.getConnectionName();
            QVERIFY(!settings.getExisted());
            QCOMPARE(settings.getDatabaseName(), name);
            QVERIFY(QFile::exists(name));
            QVERIFY(!settings.isOpen());
            settings.open();
            // sqlite_sequence is left out of the list because SQLite adds that table by itself for
            // AUTOINCREMENT columns.
            QCOMPARE(column(&settings, QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name "
                                                      "<> 'sqlite_sequence' ORDER BY rowid")),
                     (QStringList{"v2_leagues", "penaltyCodes", "teamCodes", "waiting_query", "waiting_values"}));
            QCOMPARE(column(&settings, QStringLiteral("SELECT group_concat(name, ',') FROM pragma_table_info('v2_leagues')")),
                     QStringList{"id,Sport,name_short,description,PeriodsPlayed,MinPerPeriod,overtime_rule,duration,"
                                 "GoalLimit,TimeOuts,TimeOut,PenaltyShots,TimeInterval,PeriodRestTime,ClubCostRefA,"
                                 "ClubCostLinA,Template"});
            // Defaults of a league with only the columns that have none.
            QVERIFY(ScratchDatabase::run(&settings, QStringLiteral("INSERT INTO v2_leagues (id, TimeOuts, TimeOut, TimeInterval, "
                                                  "PeriodRestTime) VALUES (1, 1, '00:00:30', '00:00:00', '15;15')")));
            // Read in the order of the select, the result means Sport 1, two empty strings, 3
            // periods of 20 minutes, overtime rule 0, duration 120, four zeros and Template 1. The
            // strings are empty and not null, or NULL would stand between the bars.
            QCOMPARE(column(&settings, QStringLiteral("SELECT Sport, name_short, description, PeriodsPlayed, "
                                                      "MinPerPeriod, overtime_rule, duration, GoalLimit, "
                                                      "PenaltyShots, ClubCostRefA, ClubCostLinA, Template FROM v2_leagues")),
                     QStringList{"1|||3|20|0|120|0|0|0|0|1"});
            // Refused because the time-out, interval and rest-time columns given in the insert
            // above have no defaults to fall back on.
            QVERIFY(!ScratchDatabase::run(&settings, QStringLiteral("INSERT INTO v2_leagues (id) VALUES (2)")));

            // Queue ids are never reused; a key stands once per statement.
            QVERIFY(ScratchDatabase::run(&settings, QStringLiteral("INSERT INTO waiting_query (query) VALUES ('a'), ('b')")));
            QVERIFY(ScratchDatabase::run(&settings, QStringLiteral("DELETE FROM waiting_query")));
            // The ids 1 and 2 were used by the deleted rows, so the new one has to be 3. Reusing 1
            // could attach leftover rows in waiting_values to the wrong statement.
            QVERIFY(ScratchDatabase::run(&settings, QStringLiteral("INSERT INTO waiting_query (query) VALUES ('c')")));
            QCOMPARE(column(&settings, QStringLiteral("SELECT id FROM waiting_query")), QStringList{"3"});
            // A null is a legitimate stored value, so :b is accepted without one. The next line
            // repeats the key :a for statement 3 and must be refused.
            QVERIFY(ScratchDatabase::run(&settings, QStringLiteral("INSERT INTO waiting_values VALUES (3, ':a', 'x'), (3, ':b', NULL)")));
            QVERIFY(!ScratchDatabase::run(&settings, QStringLiteral("INSERT INTO waiting_values VALUES (3, ':a', 'y')")));
            QVERIFY(!ScratchDatabase::run(&settings, QStringLiteral("INSERT INTO waiting_query (query) VALUES (NULL)")));
            QVERIFY(!ScratchDatabase::run(&settings, QStringLiteral("INSERT INTO teamCodes (prefix) VALUES ('A')")));
        }
        QSqlDatabase::removeDatabase(connection);
        {
            SettingsDatabase again;
            connection = again.getConnectionName();
            QVERIFY(again.getExisted());
            again.open();
            // The two values for statement 3 are still there: building the object on an existing
            // file keeps its contents.
            QCOMPARE(column(&again, QStringLiteral("SELECT count(*) FROM waiting_values")), QStringList{"2"});
        }
        QSqlDatabase::removeDatabase(connection);
    }

    // Creates a full game file and checks it from the outside: the objects and their order, the
    // column lists, the defaults, the keys, and what each view shows. The inserts build on one
    // another, so adding a row early on changes the counts and ids expected further down.
    void gameSchema()
    {
        auto db = make<ScratchDatabase>(QStringLiteral("game"));
        db->open();
        GameSchema::create(db.get());

        QCOMPARE(column(db.get(), QStringLiteral("SELECT type, name FROM sqlite_master WHERE name NOT LIKE 'sqlite_%' "
                                                 "ORDER BY rowid")),
                 (QStringList{"table|v2_cal", "table|v2_leagues_teams", "table|v2_rinks", "table|v3_memberships",
                              "table|v4_Tavlon", "table|people", "table|timer", "view|GameSheet", "view|PeopleInfo",
                              "view|Player", "view|Referee", "view|Penalties", "view|Goals", "view|GoalieChanges",
                              "view|TimeOuts", "view|Signatures"}));
        QCOMPARE(column(db.get(), QStringLiteral("SELECT period, time FROM timer")), QStringList{"1|00:00:00"});
        for (const char* table : {"v2_cal", "v2_leagues_teams", "v2_rinks", "v3_memberships", "v4_Tavlon", "people"})
            QCOMPARE(column(db.get(), QStringLiteral("SELECT count(*) FROM ") + QLatin1String(table)), QStringList{"0"});

        QCOMPARE(column(db.get(), QStringLiteral("SELECT group_concat(name, ',') FROM pragma_table_info('v4_Tavlon')")),
                 QStringList{"SheetId,Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,Time_In,Time_Out,Licence_A,"
                             "Licence_B,Licence_C,Duration,Type,StartNow,NoSync"});
        QCOMPARE(column(db.get(), QStringLiteral("SELECT group_concat(name, ',') FROM pragma_table_info('v2_cal')")),
                 QStringList{"id,downloaded,sport,datum,season,nr,cat,home,visit,TeamHome,TeamVisit,venue,ScoreH_P1,"
                             "ScoreH_P2,ScoreH_P3,ScoreH_P4,score_home,ScoreV_P1,ScoreV_P2,ScoreV_P3,ScoreV_P4,"
                             "score_visit,end,spectators,GameStart,GameEnd,RefereeA,RefereeB,LinesmanA,LinesmanB,"
                             "GoalJudgeA,GoalJudgeB,SupervisorA,SupervisorB,OfficialScorer,TimeKeeper,"
                             "PenaltyOfficialA,PenaltyOfficialB"});

        // Defaults: the file's season, the membership defaults.
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v2_cal (nr) VALUES (1234)")));
        // The season default isn't fixed text: 2425 is the season of the file, which comes from
        // the clock in init(). The empty fields are cat and end, which default to empty strings.
        QCOMPARE(column(db.get(), QStringLiteral("SELECT season, downloaded, sport, datum, cat, home, visit, venue, end, "
                                                 "spectators FROM v2_cal")),
                 QStringList{"2425|0|1|0000-00-00 00:00:00.000||0|0|0||0"});
        // This row takes SheetId 1. Its tab, 6, belongs to none of the five sheet views, so it
        // also serves as the row they must leave out.
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v4_Tavlon (Tab) VALUES (6)")));
        QCOMPARE(column(db.get(), QStringLiteral("SELECT Season, Sport FROM v4_Tavlon")), QStringList{"2425|1"});
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v3_memberships (Lic, Function) VALUES (5, 'PLR')")));
        QCOMPARE(column(db.get(), QStringLiteral("SELECT ClubId, DOB, Sex FROM v3_memberships")),
                 QStringList{"-1|2112-07-01|1"});

        // Keys.
        QVERIFY(!ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v3_memberships (Lic, Function) VALUES (5, 'PLR')")));
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v3_memberships (Lic) VALUES (8)")));
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v3_memberships (Lic) VALUES (8)")));
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO people (license, type, lastName) VALUES (77, 3, 'Coach')")));
        // People are keyed by licence and type, so person 77 may appear once as type 3 and once as
        // type 4.
        QVERIFY(!ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO people (license, type) VALUES (77, 3)")));
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO people (license, type) VALUES (77, 4)")));

        // PeopleInfo lists a person without any licence row with the defaults.
        QCOMPARE(column(db.get(), QStringLiteral("SELECT license, type, DOB, Sex, image FROM PeopleInfo WHERE license=77 "
                                                 "ORDER BY type")),
                 (QStringList{"77|3|2112-07-01|1|NULL", "77|4|2112-07-01|1|NULL"}));

        // GameSheet needs both team rows and the venue.
        QCOMPARE(column(db.get(), QStringLiteral("SELECT count(*) FROM GameSheet")), QStringList{"0"});
        // The calendar's home number and the team_id are different values: home holds 1, while the
        // sheet below prints 101 for that team.
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("UPDATE v2_cal SET home='1', visit='2', venue='5', cat='NLA'")));
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v2_leagues_teams (team_id, name) VALUES (101, 'Home')")));
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v2_rinks VALUES (5, 'Testtown')")));
        // With the venue and just one of the two teams present, the view still gives no row at all
        // instead of a row with gaps.
        QCOMPARE(column(db.get(), QStringLiteral("SELECT count(*) FROM GameSheet")), QStringList{"0"});
        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v2_leagues_teams (team_id, name) VALUES (102, 'Visit')")));
        QCOMPARE(column(db.get(), QStringLiteral("SELECT * FROM GameSheet")),
                 QStringList{"1|NLA|1234|0000-00-00 00:00:00.000|Testtown|Home|101|Visit|102|NULL|NULL|0"});

        // Sheet views: one kind of row each, none for other tabs.
        for (int tab = 1; tab <= 5; ++tab)
            QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v4_Tavlon (Tab, Time, Licence_A) VALUES (%1, '00:0%1:00', %1)")
                                      .arg(tab)));
        // The order matters: the position plus one is the Tab value the view shows, from 1 for
        // Goals to 5 for Signatures.
        const QStringList views{"Goals", "Penalties", "GoalieChanges", "TimeOuts", "Signatures"};
        // Tab n was stored with SheetId n + 1, because the row with Tab 6 had already taken 1.
        // Goals must therefore give 2 and Signatures 6, and a single item in the list shows that
        // no other tab slips in.
        for (int tab = 1; tab <= 5; ++tab)
            QCOMPARE(column(db.get(), QStringLiteral("SELECT SheetId FROM ") + views.at(tab - 1)),
                     QStringList{QString::number(tab + 1)});
        // Licence_A was set to the tab number, so the views have to show it under their own names:
        // Scorer 1 for Goals and Lic 5 for Signatures.
        QCOMPARE(column(db.get(), QStringLiteral("SELECT Scorer FROM Goals")), QStringList{"1"});
        QCOMPARE(column(db.get(), QStringLiteral("SELECT Lic FROM Signatures")), QStringList{"5"});

        QVERIFY(ScratchDatabase::run(db.get(), QStringLiteral("INSERT INTO v3_memberships (Lic, Function) VALUES (11, 'XPT'), (12, 'CRF'), "
                                             "(13, 'COA')")));
        // PLR and XPT count as players and CRF as a referee. COA appears in neither view, nor do
        // the two rows for licence 8 that have no function.
        QCOMPARE(column(db.get(), QStringLiteral("SELECT Lic FROM Player")), (QStringList{"5", "11"}));
        QCOMPARE(column(db.get(), QStringLiteral("SELECT Lic FROM Referee")), QStringList{"12"});
    }

    // Each blocker takes a name the schema needs, so creation stops at that step. The number is
    // how many steps succeed before it: none before the calendar, five before people, twelve
    // before the Goals view.
    void gameSchemaFailure_data()
    {
        QTest::addColumn<QString>("blocker");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("made");
        QTest::newRow("calendar") << "CREATE TABLE v2_cal (x)" << "Calendar: " << 0;
        QTest::newRow("people") << "CREATE TABLE people (x)" << "People: " << 5;
        QTest::newRow("goals view") << "CREATE TABLE Goals (x)" << "Goals: " << 12;
    }

    // Creation isn't undone when a step fails. The exception carries the label of the step and the
    // failed statement, while the objects already made stay in the file.
    void gameSchemaFailure()
    {
        QFETCH(QString, blocker);
        QFETCH(QString, label);
        QFETCH(int, made);
        auto db = make<ScratchDatabase>(QStringLiteral("game"));
        db->open();
        QVERIFY(ScratchDatabase::run(db.get(), blocker));
        try {
            GameSchema::create(db.get());
            QFAIL("created over an existing object");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 0);
            QVERIFY2(e.message.startsWith(label), qPrintable(e.message));
            QVERIFY(e.message.contains(QStringLiteral("\nIn: CREATE")));
        }
        const QVector<QPair<QString, QString>> steps = GameSchema::statements(db->getSeason());
        // The objects before the failing step stay, plus the blocker.
        QCOMPARE(column(db.get(), QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'")),
                 QStringList{QString::number(made + 1)});
        QCOMPARE(steps.size(), 17);
        // The count of objects made also works as the index of the failing step, because each step
        // up to Goals creates exactly one object. A step without an object of its own, put in
        // before that, would shift the two apart.
        QCOMPARE(steps.at(made).first, label);
    }

    // The whole 127 range counts as loopback, as does ::1 with or without brackets, and localhost
    // in any case and with blanks around it. The row localhost.invalid guards against comparing
    // just the start of the name; .invalid is a reserved ending that belongs to no real host.
    void onlineLoopback_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("loopback");
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("127.5.6.7") << "127.5.6.7" << true;
        QTest::newRow("::1") << "::1" << true;
        QTest::newRow("[::1]") << "[::1]" << true;
        QTest::newRow("localhost") << "localhost" << true;
        QTest::newRow("LocalHost") << " LocalHost " << true;
        QTest::newRow("128.0.0.1") << "128.0.0.1" << false;
        QTest::newRow("name") << "fed.invalid" << false;
        QTest::newRow("localhost.invalid") << "localhost.invalid" << false;
        QTest::newRow("empty") << "" << false;
    }

    void onlineLoopback()
    {
        QFETCH(QString, host);
        QFETCH(bool, loopback);
        QCOMPARE(OnlineState::isLoopback(host), loopback);
        // The null manager shows which hosts need one: a loopback address is online without
        // asking, and others can't be confirmed.
        if (loopback)
            QVERIFY(OnlineState::isOnline(nullptr, host));
        else
            QVERIFY(!OnlineState::isOnline(nullptr, host)); // nobody to ask: offline
        // The forced flag is checked with loopback hosts as well, where it has to win over the
        // shortcut.
        OnlineState::setForcedOffline(true);
        QVERIFY(!OnlineState::isOnline(nullptr, host));
    }

    // With a manager present, its answer is passed on for ordinary hosts. The machine running the
    // tests may or may not have a network, so the result is compared with the manager's own answer
    // and not with a fixed value.
    void onlineAsksManager()
    {
        QNetworkConfigurationManager manager;
        QCOMPARE(OnlineState::isOnline(&manager, QStringLiteral("fed.invalid")), manager.isOnline());
        // The object gets a pointer to the local manager. Locals are destroyed in reverse order,
        // so the manager, declared first, outlives it.
        auto remote = make<RemoteDatabase>(&manager, QStringLiteral("127.0.0.1"), QStringLiteral("fed"),
                                           QStringLiteral("u"), QString(), 3306);
        // This holds on a machine without a network too, as the host is a loopback address.
        QVERIFY(OnlineState::isOnline(static_cast<RemoteDatabase*>(remote.get())));
        OnlineState::setForcedOffline(true);
        QVERIFY(!OnlineState::isOnline(static_cast<RemoteDatabase*>(remote.get())));
    }
};

// Supplies main(), which creates the application object and runs the tests. The .moc file has to
// be included after it because a class with Q_OBJECT defined in a .cpp file has its generated code
// compiled as part of that same file.
QTEST_MAIN(DatabaseTest)
#include "tst_database.moc"
