/*
 * Tests the queue that keeps statements for a remote database until they can be sent. Waiting
 * takes a WaitingQuery, stores its text and values through SettingsHandler in the settings file,
 * and works the queue off in a thread. The remote end refuses connections and the online state is
 * forced offline, so the tests look at what remains in the file and in memory. init() builds the
 * file, its handler and the remote in that order; drop() takes them apart again, also in the
 * middle of tests that reopen the file. Direct reads and changes of the file hold the DatabaseLock
 * mutex.
 */
#include "clocksource.h"
#include "databaseexception.h"
#include "databaselock.h"
#include "installsettings.h"
#include "logger.h"
#include "onlinestate.h"
#include "query.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// A federation that refuses connections at once.
RemoteDatabase* nowhere()
{
    // The caller owns the result. The loopback address keeps connection attempts on this machine.
    return new RemoteDatabase(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("federation"),
                              QStringLiteral("tavlon"), QString(), 1);
}

QString sheetInsert()
{
    // Serves as a realistic text to queue. The tests bind just a few of its placeholders, since
    // storing the statement doesn't execute it.
    return QStringLiteral("INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, "
                          "`CodeId`, `Time`, `Licence_A`, `TavlonId`) VALUES (:sport, :season, :gameNr, :comp, "
                          ":team, :tab, :code, :time, :lic, :sheetId)");
}

int rows(SettingsDatabase* file, const QString& table)
{
    // The lock is taken in here, so the tests that lock for their own statements close that block
    // before they call rows().
    QMutexLocker lock(&DatabaseLock::mutex());
    Query count(file);
    count.execText(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    count.next();
    return count.value(0).toInt();
}

} // namespace

class QueueTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SettingsDatabase> file;
    // Works on the raw pointer of the file above. It is declared after the file and so is
    // destroyed before it.
    std::unique_ptr<SettingsHandler> handler;
    std::unique_ptr<RemoteDatabase> remote;
    // Holds the ini file for the whole run, unlike the databases, which are new for each test.
    QTemporaryDir settings;

    // Takes the databases apart so that the same file can be damaged or opened anew. The handler
    // goes first because it uses the file. Both null checks are needed: cleanup() calls this again
    // after a test that has already dropped them and may have stopped before making new ones.
    void drop()
    {
        handler.reset();
        // The names are gathered while the objects exist, but the connections are removed after
        // the objects are gone: Qt warns when a connection that is still in use is removed.
        QStringList names;
        if (file)
            names << file->getConnectionName();
        if (remote)
            names << remote->getConnectionName();
        file.reset();
        remote.reset();
        for (const QString& name : names)
            QSqlDatabase::removeDatabase(name);
    }

private slots:
    void initTestCase()
    {
        Logger::instance();
        OnlineState::setForcedOffline(true);
        // A run ends as soon as it finds the queue empty.
        QFile ini(settings.filePath(QStringLiteral("tavlon.ini")));
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[federation]\nreplayidle=0\n");
        // Closing writes out the buffered text before the path is handed on.
        ini.close();
        InstallSettings::setPath(ini.fileName());
    }

    void init()
    {
        // The folder goes before the new file is opened. The tests count on an empty queue whose
        // numbering starts at 1.
        QDir(QStringLiteral("games")).removeRecursively();
        file = std::make_unique<SettingsDatabase>();
        handler = std::make_unique<SettingsHandler>(file.get());
        remote.reset(nowhere());
    }

    void cleanup() { drop(); }

    void encodingIsLossless_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("plain") << QStringLiteral("UPDATE v2_cal SET `HeartBeat`=now() WHERE `nr`=:nr");
        QTest::newRow("accents") << QStringLiteral("Dvořák Łukasz Müller Ñúñez Øre Þór");
        // These characters lie above U+FFFF and take two UTF-16 units each: U+1F3D2 is the pair
        // D83C DFD2.
        QTest::newRow("beyond the basic plane") << QStringLiteral("Goal \U0001F3D2 \U0001F600");
        QTest::newRow("separator and digits") << QStringLiteral("$1$22$$");
    }

    void encodingIsLossless()
    {
        QFETCH(QString, text);
        const QString encoded = Waiting::encodeText(Waiting::accentMap(), text);
        QCOMPARE(Waiting::decodeText(encoded), text.isNull() ? QStringLiteral("") : text);
        // No run of the first three characters may show in the encoded text. The empty text is
        // left out because contains() is true for an empty search text.
        if (!text.isEmpty())
            QVERIFY(!encoded.contains(text.left(3)));
    }

    void everyCodeUnitComesBack()
    {
        // Goes through all 65536 values of a UTF-16 unit, including zero and lone surrogates,
        // which a detour over UTF-8 would lose. The counter is an int because a 16-bit one would
        // wrap from 0xFFFF to 0 and the loop would never end.
        QString all;
        for (int c = 0; c <= 0xFFFF; ++c)
            all.append(QChar(ushort(c)));
        QCOMPARE(Waiting::decodeText(Waiting::encodeText(Waiting::accentMap(), all)), all);
    }

    void needsBothDatabases()
    {
        QVERIFY_EXCEPTION_THROWN(Waiting(nullptr, handler.get(), nullptr), DatabaseException);
        QVERIFY_EXCEPTION_THROWN(Waiting(remote.get(), nullptr, nullptr), DatabaseException);
    }

    // What a restart brings back: texts unchanged, numbers as text, the PDF
    // byte for byte, NULL as NULL and an empty text as an empty text.
    void storedStatementsSurviveARestart()
    {
        // The step of 7 shares no factor with 256, so any 256 bytes in a row hold each byte value
        // once, zero included. The length of 70000 also lies above what a 16-bit length could
        // hold.
        QByteArray pdf;
        for (int i = 0; i < 70000; ++i)
            pdf.append(char(i * 7));
        // The map mixes the kinds that are easily confused in storage: a number, a flag, a null
        // string (:time), an empty string that isn't null (:comp) and raw bytes.
        const QMap<QString, QVariant> values{{QStringLiteral(":season"), QStringLiteral("2526")},
                                             {QStringLiteral(":gameNr"), 1234},
                                             {QStringLiteral(":name"), QStringLiteral("Dvořák, Łukasz")},
                                             {QStringLiteral(":time"), QVariant(QVariant::String)},
                                             {QStringLiteral(":comp"), QStringLiteral("")},
                                             {QStringLiteral(":flag"), true},
                                             {QStringLiteral(":tavlonPdf"), pdf}};
        {
            // The block ends this object, so what is loaded below comes from the file and not from
            // its memory.
            Waiting waiting(remote.get(), handler.get(), nullptr);
            waiting.addQuery(new WaitingQuery(QStringLiteral("UPDATE v2_cal SET a=:name"), values), false);
            waiting.addQuery(new WaitingQuery(QStringLiteral("SELECT 2"), {}), false);
            // With false as second argument both statements are still counted; a running thread
            // would have taken one in hand, and that one isn't counted.
            QCOMPARE(waiting.remaining(), 2);
        }
        QCOMPARE(rows(file.get(), "waiting_query"), 2);
        // The second statement has no values and adds no rows here, so the count is the size of
        // the first one's map.
        QCOMPARE(rows(file.get(), "waiting_values"), values.size());

        // The caller owns the loaded statements, hence qDeleteAll() at the end. They come back in
        // the order in which they were queued, numbered from 1.
        const QList<WaitingQuery*> loaded = handler->loadWaitingQueries();
        QCOMPARE(loaded.size(), 2);
        QCOMPARE(loaded[0]->sheetId, qint64(1));
        QCOMPARE(loaded[1]->sheetId, qint64(2));
        QCOMPARE(loaded[0]->query, QStringLiteral("UPDATE v2_cal SET a=:name"));
        QCOMPARE(loaded[1]->query, QStringLiteral("SELECT 2"));
        const QMap<QString, QVariant>& back = loaded[0]->values;
        QCOMPARE(back.keys(), values.keys());
        QCOMPARE(back[":gameNr"].toString(), QStringLiteral("1234"));
        QCOMPARE(back[":name"].toString(), QStringLiteral("Dvořák, Łukasz"));
        // isNull() is what separates the two cases: as texts, a null and an empty string compare
        // equal.
        QVERIFY(back[":time"].isNull());
        QVERIFY(!back[":comp"].isNull());
        QCOMPARE(back[":comp"].toString(), QStringLiteral(""));
        // A flag returns as the text "1", not as "true".
        QCOMPARE(back[":flag"].toString(), QStringLiteral("1"));
        QCOMPARE(back[":tavlonPdf"].toByteArray(), pdf);
        QVERIFY(loaded[1]->values.isEmpty());
        qDeleteAll(loaded);
    }

    // A settings file damaged while it held queued changes: kept aside as
    // it was, under a dated name, the user told where; a new file takes the
    // queue from there on.
    void damagedSettingsFileIsKeptAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("truncated") << "truncated";
        QTest::newRow("random bytes") << "random bytes";
    }

    void damagedSettingsFileIsKeptAside()
    {
        QFETCH(QString, damage);
        {
            // As many as 120 statements take the file beyond the 8192 bytes asked for below, so
            // that halving it cuts off real content. The block ends the queue before drop()
            // deletes the handler and the remote it was given.
            Waiting waiting(remote.get(), handler.get(), nullptr);
            for (int i = 1; i <= 120; ++i)
                waiting.addQuery(new WaitingQuery(sheetInsert(), {{QStringLiteral(":gameNr"), 1234},
                                                                  {QStringLiteral(":sheetId"), i},
                                                                  {QStringLiteral(":time"), QStringLiteral("00:12:34")}}),
                                 false);
        }
        const QString path = file->getDatabaseName();
        drop();
        // SQLite keeps recent changes in the -wal file until the last connection closes. Its
        // absence shows that the main file holds all the content that is about to be damaged.
        QVERIFY(!QFile::exists(path + QStringLiteral("-wal")));
        QFile damaged(path);
        QVERIFY(damaged.open(QIODevice::ReadWrite));
        const qint64 size = damaged.size();
        QVERIFY(size > 8192);
        if (damage == QLatin1String("truncated")) {
            QVERIFY(damaged.resize(size / 2));
        } else {
            // The noise covers the whole length, so the file header is lost as well; the truncated
            // file keeps its header and loses its second half.
            QByteArray noise(int(size), '\0');
            for (char& c : noise)
                c = char(QRandomGenerator::global()->bounded(256));
            damaged.seek(0);
            damaged.write(noise);
        }
        damaged.close();
        QVERIFY(damaged.open(QIODevice::ReadOnly));
        // Taken after the damage: the copy put aside has to equal these bytes, not the sound file.
        const QByteArray bytes = damaged.readAll();
        damaged.close();

        // The clock stands still while the constructor runs, since the name of the copy comes from
        // it: 14 March 2026, 18:05:09 gives 20260314-180509.
        ClockSource::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(18, 5, 9)));
        file = std::make_unique<SettingsDatabase>();
        ClockSource::setFixedNow(QDateTime());
        remote.reset(nowhere());
        const QString aside = QFileInfo(path).absolutePath() + QStringLiteral("/settings-damaged-20260314-180509.sqlite");
        QCOMPARE(file->getDamagedCopy(), aside);
        QVERIFY2(file->damageNotice().contains(aside), qPrintable(file->damageNotice()));
        QVERIFY(file->damageNotice().contains(QStringLiteral("couldn't be read")));
        // The new file counts as one that wasn't there before, although a file stood at its path.
        QVERIFY(!file->getExisted());
        QFile kept(aside);
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), bytes);

        // The new file queues and reads back as a file of its own.
        handler = std::make_unique<SettingsHandler>(file.get());
        QVERIFY(handler->loadWaitingQueries().isEmpty());
        {
            Waiting waiting(remote.get(), handler.get(), nullptr);
            auto* next = new WaitingQuery(sheetInsert(), {{QStringLiteral(":gameNr"), 1234}});
            waiting.addQuery(next, false);
            // Numbering starts again at 1 in the new file, although the damaged one held 120
            // statements.
            QCOMPARE(next->sheetId, qint64(1));
        }
        const QList<WaitingQuery*> back = handler->loadWaitingQueries();
        QCOMPARE(back.size(), 1);
        qDeleteAll(back);

        // Damaged again within the same second: a second name, the first
        // copy untouched.
        drop();
        // This QFile still names the original path, where the new settings file now lies. drop()
        // has closed that one before it is overwritten.
        QVERIFY(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(4096, 'x'));
        damaged.close();
        ClockSource::setFixedNow(QDateTime(QDate(2026, 3, 14), QTime(18, 5, 9)));
        file = std::make_unique<SettingsDatabase>();
        ClockSource::setFixedNow(QDateTime());
        // The same fixed second would give the same name, so the second copy gets "-1" added.
        QCOMPARE(file->getDamagedCopy(), QFileInfo(aside).absolutePath()
                                             + QStringLiteral("/settings-damaged-20260314-180509-1.sqlite"));
        // The earlier readAll() left the position at the end of the file; without going back to
        // the start the next one would return nothing.
        QVERIFY(kept.seek(0));
        QCOMPARE(kept.readAll(), bytes);
    }

    // A sound file says nothing.
    void soundSettingsFileIsKept()
    {
        const QString path = file->getDatabaseName();
        drop();
        // The same file is closed and opened again without a change between, which has to count as
        // an existing file and raise no notice.
        file = std::make_unique<SettingsDatabase>();
        QVERIFY(file->getExisted());
        QCOMPARE(file->damageNotice(), QString());
        QCOMPARE(file->getDatabaseName(), path);
    }

    // The texts in the file say nothing to a reader of it.
    void storedTextsAreScrambled()
    {
        Waiting waiting(remote.get(), handler.get(), nullptr);
        waiting.addQuery(new WaitingQuery(QStringLiteral("UPDATE v2_cal SET x=:name"),
                                          {{QStringLiteral(":name"), QStringLiteral("Muster")}}),
                         false);
        QMutexLocker lock(&DatabaseLock::mutex());
        Query read(file.get());
        // The join has no condition, but one statement with one value gives exactly one row, with
        // the text, the key and the value in columns 0 to 2.
        QVERIFY(read.execText(QStringLiteral("SELECT w.query, v.key, v.value FROM waiting_query w, waiting_values v")));
        QVERIFY(read.next());
        for (int c = 0; c < 3; ++c) {
            QVERIFY(!read.value(c).toString().contains(QStringLiteral("UPDATE")));
            QVERIFY(!read.value(c).toString().contains(QStringLiteral("name")));
            QVERIFY(!read.value(c).toString().contains(QStringLiteral("Muster")));
        }
    }

    // A statement that could not be stored is not queued: the caller hears of
    // it, keeps the statement, and the file holds no half of it.
    void failedStoreIsReportedAndLeavesNothing()
    {
        Waiting waiting(remote.get(), handler.get(), nullptr);
        {
            QMutexLocker lock(&DatabaseLock::mutex());
            Query broken(file.get());
            // With the table of values gone, the row of the statement itself could still be
            // written. That none is left at the end shows that both belong to one step. The block
            // releases the mutex before addQuery() is called.
            QVERIFY(broken.execText(QStringLiteral("DROP TABLE waiting_values")));
        }
        // It carries a value so that storing it needs the dropped table.
        auto* statement = new WaitingQuery(sheetInsert(), {{QStringLiteral(":sport"), 1}});
        try {
            waiting.addQuery(statement, true);
            QFAIL("reported as queued");
        } catch (const DatabaseException& e) {
            QVERIFY(e.message.startsWith(QStringLiteral("Couldn't queue the statement for the federation!")));
        }
        // After a failed addQuery() the statement still belongs to the caller. After a successful
        // one the queue has it, which is why the other tests don't delete theirs.
        delete statement;
        QCOMPARE(waiting.remaining(), 0);
        // The thread wasn't started, although true was passed to addQuery().
        QVERIFY(!waiting.isRunning());
        QCOMPARE(rows(file.get(), "waiting_query"), 0);
    }

    void closedSettingsFileRaisesNoConnection()
    {
        Waiting waiting(remote.get(), handler.get(), nullptr);
        file->close();
        auto* statement = new WaitingQuery(QStringLiteral("SELECT 1"), {});
        try {
            waiting.addQuery(statement, false);
            QFAIL("queued without a settings file");
        } catch (const DatabaseException& e) {
            // The code tells this failure from others that raise the same exception type.
            QCOMPARE(e.code, 66);
        }
        delete statement;
        QCOMPARE(waiting.remaining(), 0);
        // The queue object lives until the end of the test, so it is destroyed with the file open
        // again.
        file->open();
    }

    // Emptying the queue tables is all or nothing: a statement whose rows
    // could not be deleted keeps its values and its in-flight mark, or it
    // would come back after a restart without them.
    void emptyingTheTablesIsWhole()
    {
        {
            // Leaves one statement with two values in the file, while the queue that held it in
            // memory is gone.
            Waiting first(remote.get(), handler.get(), nullptr);
            first.addQuery(new WaitingQuery(sheetInsert(), {{QStringLiteral(":sport"), 1},
                                                            {QStringLiteral(":lic"), 4711}}),
                           false);
        }
        {
            QMutexLocker lock(&DatabaseLock::mutex());
            Query setUp(file.get());
            // The mark is set by hand for number 1, which is the first statement of a new file.
            QVERIFY(setUp.execText(QStringLiteral("INSERT INTO waiting_inflight (qid) VALUES (1)")));
            // ABORT undoes just the statement that fails. Deletes already made in the other two
            // tables would come back only if the whole step is rolled back, and that is what the
            // counts below check.
            QVERIFY(setUp.execText(QStringLiteral("CREATE TRIGGER keep BEFORE DELETE ON waiting_query "
                                                  "BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        }
        // Nothing in memory: the run finds the queue empty at once.
        Waiting second(remote.get(), handler.get(), nullptr);
        second.launch();
        // Returns false after 10 seconds, so a thread that doesn't end fails the test instead of
        // blocking it.
        QVERIFY(second.wait(10000));
        QCOMPARE(rows(file.get(), "waiting_query"), 1);
        QCOMPARE(rows(file.get(), "waiting_values"), 2);
        QCOMPARE(rows(file.get(), "waiting_inflight"), 1);

        {
            QMutexLocker lock(&DatabaseLock::mutex());
            Query drop(file.get());
            QVERIFY(drop.execText(QStringLiteral("DROP TRIGGER keep")));
        }
        // The same object is launched a second time. Without the trigger the run empties all three
        // tables, which held 1, 2 and 1 rows.
        second.launch();
        QVERIFY(second.wait(10000));
        QCOMPARE(rows(file.get(), "waiting_query"), 0);
        QCOMPARE(rows(file.get(), "waiting_values"), 0);
        QCOMPARE(rows(file.get(), "waiting_inflight"), 0);
    }

    // Offline: the thread keeps the statement and keeps trying.
    void offlineStatementStaysStored()
    {
        Waiting waiting(remote.get(), handler.get(), nullptr);
        waiting.addQuery(new WaitingQuery(QStringLiteral("SELECT 1"), {}), true);
        // The thread starts on its own time, so the check is repeated for a while instead of made
        // once.
        QTRY_VERIFY(waiting.isRunning());
        QTest::qWait(1500);
        // Still running after a second and a half: the idle time of 0 ends a run on an empty
        // queue, not one that has a statement in hand.
        QVERIFY(waiting.isRunning());
        QCOMPARE(waiting.remaining(), 0); // the one in hand is not counted
        // The statement in hand keeps its row in the file, so a restart would still find it.
        QCOMPARE(rows(file.get(), "waiting_query"), 1);
    }
};

QTEST_MAIN(QueueTest)
#include "tst_queue.moc"
