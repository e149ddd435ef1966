#include "clocksource.h"
#include "codes.h"
#include "databaseexception.h"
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

int count(GameDatabase* file, const QString& sql)
{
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
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
    }

    void cleanupTestCase() { ClockSource::setFixedNow(QDateTime()); }

    void init() { QDir(QStringLiteral("games")).removeRecursively(); }

    void fileName_data()
    {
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
        QVERIFY(!game->getExisted());
        QCOMPARE(game->getName(), QStringLiteral("game"));
        dropFile(game);
    }

    void negativeNumberIsRefused()
    {
        try {
            GameDatabase game(-1, QString());
            QFAIL("accepted");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.message, QStringLiteral("The gameNr isn't valid"));
            QCOMPARE(e.code, 0);
        }
        QVERIFY(!QFile::exists(QStringLiteral("games/2425/-1L.sqlite")));
    }

    // A new file has the whole schema and its timer row, and is left closed;
    // an existing one is neither opened nor changed.
    void newAndExistingFiles()
    {
        auto* created = new GameDatabase(57, QString());
        QVERIFY(!created->isOpen());
        created->open();
        QCOMPARE(count(created, "SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND name<>'sqlite_sequence'"), 7);
        QCOMPARE(count(created, "SELECT COUNT(*) FROM sqlite_master WHERE type='view'"), 9);
        QCOMPARE(count(created, "SELECT COUNT(*) FROM timer WHERE period=1 AND time='00:00:00'"), 1);
        Query(created).execText(QStringLiteral("DELETE FROM timer"));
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
        QFile blocker(QStringLiteral("games/2425"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        try {
            GameDatabase game(57, QString());
            QFAIL("accepted");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 100);
            QVERIFY2(e.message.startsWith(QStringLiteral("Couldn't initialise the game database!\nError: game database: ")),
                     qPrintable(e.message));
        }
    }

    void storedGameAgainstTheAccessCode_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<int>("code");
        const QString insert = QStringLiteral("INSERT INTO v2_cal (downloaded, datum, nr) VALUES (%1, '%2', %3)");
        QTest::newRow("blank between date and time") << insert.arg("'1'", "2024-10-05 19:30:00.000", "57") << -1;
        QTest::newRow("T between date and time") << insert.arg("'1'", "2024-10-05T19:30:00.000", "57") << -1;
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
        const QString access = accessCodeFromTime(57, gameTime);
        QCOMPARE(timeFromAccessCode(57, access), gameTime);
        auto* game = new GameDatabase(57, access);
        game->open();
        if (!row.isEmpty())
            QVERIFY(Query(game).execText(row));
        game->close();
        try {
            game->checkStoredGame();
            QCOMPARE(code, -1);
            QVERIFY(!game->isOpen());
        } catch (const LoadException& e) {
            QCOMPARE(e.code, code);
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
        QTest::newRow("unknown") << "NULL" << false;
        QTest::newRow("downloaded") << "'1'" << true;
    }

    void downloadedGameNeedsSynchronisation()
    {
        QFETCH(QString, downloaded);
        QFETCH(bool, refused);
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
        QVERIFY(Query(game).execText(QStringLiteral("DROP VIEW GameSheet")));
        QVERIFY(Query(game).execText(QStringLiteral("DROP TABLE v2_cal")));
        game->close();
        try {
            game->checkDownloaded();
            QFAIL("accepted");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.message, QStringLiteral("Couldn't load game! Error in query!"));
        }
        QVERIFY_EXCEPTION_THROWN(game->checkStoredGame(), DatabaseException);
        dropFile(game);
    }
};

QTEST_MAIN(GameDatabaseTest)
#include "tst_gamedatabase.moc"
