/*
 * Tests the program's side of the federation database against a running server: what its account
 * may do, how league tables are copied into the local settings file, how the update check judges
 * version numbers, and which errors come out when the server is unreachable, stopped or frozen.
 * Connections come from FederationServer::connect(), after a test or init() has chosen the server.
 * init() selects the shared server, a temporary working directory and a fixed clock; the tests
 * that stop or freeze a server then switch to a private one, so the shared one stays up for the
 * others.
 */
#include "clocksource.h"
#include "databaseexception.h"
#include "federationserver.h"
#include "installsettings.h"
#include "progresswidget.h"
#include "query.h"
#include "remotedatabase.h"
#include "scratchdatabase.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "statusdialog.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QLabel>
#include <QProgressBar>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {
using Owned = std::unique_ptr<Database, void (*)(Database*)>;

// Takes ownership of a raw database pointer and releases it through ScratchDatabase::drop instead
// of a plain delete. The release also happens when a failed QVERIFY or QCOMPARE returns early, and
// locals go in reverse order, so a settings file declared after its remote is dropped before it.
template <class T>
std::unique_ptr<T, void (*)(Database*)> own(T* database)
{
    return std::unique_ptr<T, void (*)(Database*)>(database, &ScratchDatabase::drop);
}

// Flattens a result into one string per record, fields joined by '|', so a whole table can be
// compared in one QCOMPARE. A failed statement gives a single "error: ..." entry, which then shows
// up in the comparison, while a query without records gives an empty list.
QStringList rows(Database* db, const QString& sql)
{
    Query q(db);
    if (!q.execText(sql))
        return {QStringLiteral("error: ") + q.errorText()};
    QStringList out;
    while (q.next()) {
        QStringList row;
        // NULL is spelled out to keep it apart from an empty text: "9|1|U20||3" has an empty
        // description, not a missing one.
        for (int i = 0; i < q.record().count(); ++i)
            row << (q.value(i).isNull() ? QStringLiteral("NULL") : q.value(i).toString());
        out << row.join(QLatin1Char('|'));
    }
    return out;
}

// Port 0 lets the system pick a free port. Once the probe is closed nobody listens there, so a
// connection is refused at once instead of running into a timeout. The number stays valid only as
// long as no other process takes the port.
int closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    const int port = probe.serverPort();
    probe.close();
    return port;
}
}

class RemoteStoreTest : public QObject
{
    Q_OBJECT

    QTemporaryDir* work = nullptr;
    QString previous;
    FederationServer* privateServer = nullptr;

    // Creates and starts the private server on first use and keeps it for later tests. A failed
    // start is only logged and the pointer still returned, so callers check isRunning() or start()
    // themselves. A later call does not restart a server that a test has stopped. The fixture
    // keeps ownership.
    FederationServer* ownServer()
    {
        if (!privateServer) {
            privateServer = new FederationServer();
            if (!privateServer->start())
                qWarning("private server: %s", qPrintable(privateServer->lastError()));
        }
        return privateServer;
    }

private slots:
    // A failure here makes Qt Test skip the test functions, so a missing server is reported once
    // rather than by each test.
    void initTestCase()
    {
        QVERIFY2(FederationServer::sharedAvailable(), "the federation fixture is not running");
    }

    void cleanupTestCase()
    {
        delete privateServer;
        privateServer = nullptr;
    }

    // Runs before each test function and each data row, so a server chosen with use(), a moved
    // clock or a filled settings file does not carry over into the next one.
    void init()
    {
        FederationServer::useShared();
        previous = QDir::currentPath();
        work = new QTemporaryDir();
        QVERIFY(work->isValid());
        QDir::setCurrent(work->path());
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 1), QTime(9, 0)));
    }

    void cleanup()
    {
        // The process has to leave the temporary directory before it is deleted, since some
        // platforms refuse to remove a current directory.
        QDir::setCurrent(previous);
        delete work;
        work = nullptr;
        // An invalid QDateTime takes back the fixed time set by init() or by the test.
        ClockSource::setFixedNow(QDateTime());
        InstallSettings::setPath(QString());
    }

    void account()
    {
        // connect() only hands out the connection; it still has to be opened, which several tests
        // leave to the code under test.
        auto remote = own(FederationServer::connect());
        remote->open();
        QCOMPARE(rows(remote.get(), QStringLiteral("SELECT nr FROM v2_cal WHERE nr=1234")), QStringList{"1234"});
        // With utf8mb4 on the connection, characters of four UTF-8 bytes can pass; fourByteNames()
        // sends some through.
        QCOMPARE(rows(remote.get(), QStringLiteral("SELECT @@character_set_connection")), QStringList{"utf8mb4"});
        Query q(remote.get());
        QVERIFY(q.execText(QStringLiteral("UPDATE v2_cal SET HeartBeat=now() WHERE nr=1234")));
        // The insert and the delete cover two rights at once and leave the shared table without
        // game 9900.
        QVERIFY(q.execText(QStringLiteral("INSERT INTO v4_Tavlon (Season, GameNumber, Tab) VALUES (2425, 9900, 1)")));
        QVERIFY(q.execText(QStringLiteral("DELETE FROM v4_Tavlon WHERE GameNumber=9900")));
        // Nothing beyond what the program needs.
        QVERIFY(!q.execText(QStringLiteral("INSERT INTO v3_vars (id) VALUES ('x')")));
        QVERIFY(!q.execText(QStringLiteral("DELETE FROM v2_cal WHERE nr=0")));
        // WHERE 0 matches no row, so the members would stay unchanged even if the server accepted
        // the statement.
        QVERIFY(!q.execText(QStringLiteral("UPDATE Members SET Sex=1 WHERE 0")));
    }

    void synchronizeFreshFile()
    {
        auto remote = own(FederationServer::connect());
        auto settings = own(new SettingsDatabase());
        QVERIFY(!settings->getExisted());
        settings->open(); // as the settings handler keeps it
        settings->synchronize(remote.get());
        // The connection was closed when it was passed in, so synchronize() opens it for its own
        // use and closes it again. synchronizeSeasons() checks the opposite case.
        QVERIFY(!remote->isOpen());

        // The description of league 7 holds a backslash followed by the letter n, two characters,
        // exactly as the server keeps it. The conversion to a line break is left to loadPresets(),
        // checked further down.
        QCOMPARE(rows(settings.get(), QStringLiteral("SELECT id, Sport, name_short, description, PeriodsPlayed, "
                                                     "MinPerPeriod, overtime_rule, duration, ClubCostRefA, "
                                                     "ClubCostLinA, Template FROM v2_leagues ORDER BY id")),
                 (QStringList{"7|1|NLA|Top league\\nice|3|20|1|5|100|50|1", "8|2|INL|Inline league|2|25|0|0|60|30|2",
                              "9|1|U20||3|15|0|0|80|40|1"}));
        QCOMPARE(rows(settings.get(), QStringLiteral("SELECT code, description FROM penaltyCodes ORDER BY code")),
                 (QStringList{"GAMI|Game Misconduct", "HOOK|Hooking", "MAPN|Match Penalty", "ROUGH|Roughing",
                              "SLASH|Slashing"}));
        // Written in the federation's id order, which gives the person types,
        // although the server would rather hand them back by code.
        QCOMPARE(rows(settings.get(), QStringLiteral("SELECT code FROM teamCodes ORDER BY rowid")),
                 (QStringList{"GK", "DF", "FW", "CO", "AC", "TM", "DR", "PT", "EM", "TO", "TL", "TK", "OS", "PK",
                              "SV", "LM", "GJ", "RF"}));

        SettingsHandler handler(settings.get());
        QMap<QString, int> prefixes;
        handler.loadTeamCodePrefixes(prefixes);
        QCOMPARE(prefixes.size(), 18);
        // The 18 codes must map the letters A to R onto the types 0 to 17, for example 'C' to 2
        // and 'R' to 17. A different row order in teamCodes would shift these numbers.
        for (int type = 0; type < 18; ++type)
            QCOMPARE(prefixes.value(QString(QLatin1Char(char('A' + type)))), type);

        Settings league;
        handler.loadSettings(&league, 7);
        QCOMPARE(league.periods, 3);
        QCOMPARE(league.timeOutLength, 30.0f);
        // Three periods have two breaks between them, hence two entries of 900 seconds.
        QCOMPARE(league.periodBreaks, (QVector<float>{900, 900}));
        QVERIFY(!league.extraBreak);
        // The same object is loaded again on purpose: extraBreak has to change from false to true,
        // so values of league 7 must not survive the second load.
        handler.loadSettings(&league, 8);
        QCOMPARE(league.extraBreakInterval, 600.0f);
        QVERIFY(league.extraBreak);
        // 40 is the ClubCostLinA field of league 9 in the rows compared above, next to its
        // ClubCostRefA of 80.
        QCOMPARE(handler.leagueSetting(QStringLiteral("ClubCostLinA"), 9, 1), 40);
        QStringList names;
        QStringList descriptions;
        handler.loadPresets(names, descriptions);
        QCOMPARE(descriptions.value(1), QStringLiteral("Top league\nice"));
    }

    void synchronizeSeasons_data()
    {
        // The date decides which leagues are copied. The file first holds leagues 7, 8 and 9 from
        // October 2024, so each row also shows that these disappear, even for 2030, when the
        // server has nothing to put in their place.
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QStringList>("leagues");
        QTest::newRow("earlier season") << QDate(2024, 3, 1) << QStringList{"3|old"};
        QTest::newRow("later season") << QDate(2025, 7, 1) << QStringList{"12|next"};
        QTest::newRow("no league") << QDate(2030, 3, 1) << QStringList{};
    }

    void synchronizeSeasons()
    {
        QFETCH(QDate, date);
        QFETCH(QStringList, leagues);
        {
            // A file of the season before, with a league in it.
            auto first = own(new SettingsDatabase());
            first->open();
            // The temporary owner lives until the end of the full expression, so the connection
            // outlasts the call and is dropped right after it. The block then drops the settings
            // database before the same file is opened a second time.
            first->synchronize(own(FederationServer::connect()).get());
        }
        // The clock has to move before the second synchronisation, which takes the season from it.
        ClockSource::setFixedNow(QDateTime(date, QTime(9, 0)));
        auto remote = own(FederationServer::connect());
        remote->open();
        auto settings = own(new SettingsDatabase());
        QVERIFY(settings->getExisted());
        settings->open();
        settings->synchronize(remote.get());
        QVERIFY(remote->isOpen()); // open before, open after
        QCOMPARE(rows(settings.get(), QStringLiteral("SELECT id, description FROM v2_leagues ORDER BY id")), leagues);
        // Still five after two synchronisations: the codes are replaced, not added to the earlier
        // ones, which would give ten.
        QCOMPARE(rows(settings.get(), QStringLiteral("SELECT count(*) FROM penaltyCodes")), QStringList{"5"});
    }

    void unreachable()
    {
        // The password is a recognisable word so that the test can check that it does not turn up
        // in the error message shown to the user.
        auto remote = own(new RemoteDatabase(nullptr, QStringLiteral("127.0.0.1"), QStringLiteral("federation"),
                                             QStringLiteral("tavlon"), QStringLiteral("wrong"), closedLoopbackPort()));
        try {
            remote->open();
            QFAIL("opened a closed port");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 100);
            QVERIFY2(e.message.startsWith(QStringLiteral("remote database: ")), qPrintable(e.message));
            QVERIFY(!e.message.contains(QStringLiteral("wrong")));
        }
        QVERIFY(!remote->isOpen());

        // A file filled before keeps its tables when the federation is away.
        auto settings = own(new SettingsDatabase());
        settings->open();
        settings->synchronize(own(FederationServer::connect()).get());
        // One row with the ids and codes of the three tables, so that a single comparison before
        // and after the failed attempt covers them together.
        const QString all = QStringLiteral("SELECT (SELECT group_concat(id) FROM v2_leagues), (SELECT group_concat(code) "
                                           "FROM penaltyCodes), (SELECT group_concat(code) FROM teamCodes)");
        const QStringList before = rows(settings.get(), all);
        try {
            settings->synchronize(remote.get());
            QFAIL("synchronised without the federation");
        } catch (const DatabaseException& e) {
            // The same unreachable server gives code 100 from open() itself but 66 from
            // synchronize(), while the "remote database: " prefix stays. Callers that tell errors
            // apart by code depend on this difference.
            QCOMPARE(e.code, 66);
            QVERIFY(e.message.startsWith(QStringLiteral("remote database: ")));
        }
        QCOMPARE(rows(settings.get(), all), before);

        StatusDialog dialog(QStringLiteral("Checking for updates"));
        SettingsHandler handler(settings.get());
        try {
            handler.checkForUpdate(remote.get(), &dialog);
            QFAIL("checked without the federation");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 100);
        }
        // The label still shows the connecting step, because the check ended there and never got
        // as far as "Done!".
        QCOMPARE(dialog.progress->findChild<QLabel*>()->text(), QStringLiteral("Connecting to federation..."));
    }

    void updateCheck_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("newer");
        QTest::newRow("equal") << "1.3.0.2" << false;
        QTest::newRow("older") << "1.3.0.1" << false;
        QTest::newRow("newer part") << "1.3.1.0" << true;
        QTest::newRow("newer major") << "2.0.0.0" << true;
        QTest::newRow("10 after 2") << "1.3.0.10" << true;
        QTest::newRow("short older") << "1.2" << false;
        QTest::newRow("short equal prefix") << "1.3" << false;
        QTest::newRow("longer") << "1.3.0.2.1" << true;
    }

    void updateCheck()
    {
        QFETCH(QString, latest);
        QFETCH(bool, newer);
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral("UPDATE v3_vars SET v1='%1' WHERE id='TAVLONVERSION'")
                                                     .arg(latest)));
        // Left closed on purpose: checkForUpdate() opens the connection itself and, unlike
        // synchronize(), does not close it afterwards.
        auto remote = own(FederationServer::connect());
        auto settings = own(new SettingsDatabase());
        // Starts as the wrong answer, so the final comparison can only pass if the check has
        // really delivered its result.
        bool answer = !newer;
        {
            SettingsHandler handler(settings.get());
            StatusDialog dialog(QStringLiteral("Checking for updates"));
            answer = handler.checkForUpdate(remote.get(), &dialog);
            QCOMPARE(dialog.progress->findChild<QProgressBar*>()->value(), 100);
            QCOMPARE(dialog.progress->findChild<QLabel*>()->text(), QStringLiteral("Done!"));
            QVERIFY(!dialog.isVisible());
        }
        // The version is shared with other tests, so it is restored before the answer is compared;
        // a failing QCOMPARE returns at once and would skip anything after it.
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("UPDATE v3_vars SET v1='1.3.0.2' WHERE id='TAVLONVERSION'")));
        QCOMPARE(answer, newer);
        QVERIFY(remote->isOpen()); // left open
    }

    void updateCheckWithoutVersion()
    {
        // Renaming the row hides it from the lookup but keeps its value, so renaming it back
        // restores the fixture completely.
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("UPDATE v3_vars SET id='TAVLONVERSION_AWAY' WHERE id='TAVLONVERSION'")));
        auto remote = own(FederationServer::connect());
        auto settings = own(new SettingsDatabase());
        QString message;
        // -1 stands for "nothing thrown". The expected 0 also differs from 66 and 100, so a
        // missing version is not mistaken for a lost connection.
        int code = -1;
        {
            SettingsHandler handler(settings.get());
            StatusDialog dialog(QStringLiteral("Checking for updates"));
            try {
                handler.checkForUpdate(remote.get(), &dialog);
            } catch (const DatabaseException& e) {
                message = e.message;
                code = e.code;
            }
        }
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("UPDATE v3_vars SET id='TAVLONVERSION' WHERE id='TAVLONVERSION_AWAY'")));
        QCOMPARE(code, 0);
        QCOMPARE(message, QStringLiteral("Can't obtain the version number of the latest version!"));
    }

    void fourByteNames()
    {
        // Both texts mix a two-byte letter with a character outside the basic plane, which takes
        // four bytes in UTF-8 and two QChars in a QString. The name is stored by root and only
        // read by the program; the other text is bound, sent and read back, so both directions are
        // covered.
        const QString comp = QStringLiteral("\u00d8\U0001F600b");
        const QString name = QStringLiteral("\u0141uk\U0001F3D2asz");
        QVERIFY(FederationServer::sharedRootExec(
            QStringLiteral("INSERT INTO Members (LicenceNumber, DOB, Lastname) VALUES (990001, '2000-01-01', '%1')")
                .arg(name)));
        auto remote = own(FederationServer::connect());
        remote->open();
        QString sent;
        QString read;
        {
            Query insert(remote.get());
            insert.prepareAndBind(QStringLiteral("INSERT INTO v4_Tavlon (Season, GameNumber, Tab, Comp) VALUES "
                                                 "(:season, :gameNr, 1, :comp)"),
                                  {{QStringLiteral(":season"), QStringLiteral("2425")},
                                   {QStringLiteral(":gameNr"), 9901},
                                   {QStringLiteral(":comp"), comp}});
            QVERIFY2(insert.exec(), qPrintable(insert.errorText()));
            Query back(remote.get());
            back.prepareAndBind(QStringLiteral("SELECT Comp FROM v4_Tavlon WHERE GameNumber=:gameNr"),
                                {{QStringLiteral(":gameNr"), 9901}});
            QVERIFY(back.exec() && back.next());
            sent = back.value(0).toString();
            Query member(remote.get());
            QVERIFY(member.execText(QStringLiteral("SELECT Lastname FROM Members WHERE LicenceNumber=990001")));
            QVERIFY(member.next());
            read = member.value(0).toString();
            QVERIFY(Query(remote.get()).execText(QStringLiteral("DELETE FROM v4_Tavlon WHERE GameNumber=9901")));
        }
        // Both test rows are gone before the texts are compared, so a mismatch does not leave them
        // in the shared tables.
        QVERIFY(FederationServer::sharedRootExec(QStringLiteral("DELETE FROM Members WHERE LicenceNumber=990001")));
        QCOMPARE(sent, comp);
        QCOMPARE(read, name);
    }

    void outage()
    {
        FederationServer* server = ownServer();
        QVERIFY2(server->isRunning(), qPrintable(server->lastError()));
        // From here on connect() leads to the private server; init() switches back to the shared
        // one before the next test.
        server->use();
        auto remote = own(FederationServer::connect());
        remote->open();
        // The whole table across the seasons: leagues 3, 7, 8, 9 and 12.
        QCOMPARE(rows(remote.get(), QStringLiteral("SELECT count(*) FROM v2_leagues")), QStringList{"5"});

        server->stop();
        {
            Query q(remote.get());
            // The failed statement is what reveals the outage. isOpen() still says true
            // afterwards, so it cannot serve as a test for a living connection.
            QVERIFY(!q.execText(QStringLiteral("SELECT 1")));
        }
        QVERIFY(remote->isOpen()); // the driver does not notice
        QVERIFY(server->start());
        // Reconnected by the client on the next statement, prepared afresh.
        Query again(remote.get());
        again.prepareAndBind(QStringLiteral("SELECT name_short FROM v2_leagues WHERE id=:id"),
                             {{QStringLiteral(":id"), 7}});
        bool ok = again.exec();
        if (!ok) { // the first attempt may meet the dropped connection
            again.prepareAndBind(QStringLiteral("SELECT name_short FROM v2_leagues WHERE id=:id"),
                                 {{QStringLiteral(":id"), 7}});
            ok = again.exec();
        }
        QVERIFY2(ok, qPrintable(again.errorText()));
        QVERIFY(again.next());
        QCOMPARE(again.value(0).toString(), QStringLiteral("NLA"));
        QCOMPARE(rows(remote.get(), QStringLiteral("SELECT @@character_set_connection")).size(), 1);
    }

    void frozenServer()
    {
        FederationServer* server = ownServer();
        QVERIFY(server->start());
        constexpr int readTimeout = 2;
        // Chosen before connect(), so that the connection under test is made with the short
        // timeout.
        QVERIFY(server->useWithReadTimeout(readTimeout));
        auto remote = own(FederationServer::connect());
        remote->open();
        QCOMPARE(rows(remote.get(), QStringLiteral("SELECT 1")), QStringList{"1"});

        QVERIFY(server->freeze());
        QElapsedTimer waited;
        waited.start();
        bool ran = true;
        {
            Query q(remote.get());
            ran = q.execText(QStringLiteral("SELECT count(*) FROM v3_vars"));
        }
        // The time is taken before thawing, so only the wait itself is measured. Thawing comes
        // before the checks, because a failed check returns and would leave the server frozen for
        // the next test.
        const qint64 ms = waited.elapsed();
        QVERIFY(server->thaw());
        QVERIFY(!ran);
        // Bounded by the client's timeouts (the read timeout, a reconnect
        // attempt included) instead of waiting for the server forever.
        QVERIFY2(ms < (readTimeout + RemoteDatabase::connectTimeoutSeconds) * 1000 + 1500, qPrintable(QString::number(ms)));

        // Opening a frozen server gives up as well.
        QVERIFY(server->freeze());
        auto fresh = own(FederationServer::connect());
        try {
            fresh->open();
            // QFAIL returns from the test, so each of the two paths has to thaw the server first.
            QVERIFY(server->thaw());
            QFAIL("opened a frozen server");
        } catch (const DatabaseException& e) {
            QVERIFY(server->thaw());
            QCOMPARE(e.code, 100);
            QVERIFY(e.message.startsWith(QStringLiteral("remote database: ")));
        }

        Query after(remote.get());
        // The first statement may still meet the connection broken by the timeout; the second try
        // has to succeed without the test reopening anything.
        bool ok = after.execText(QStringLiteral("SELECT 1"));
        if (!ok)
            ok = after.execText(QStringLiteral("SELECT 1"));
        QVERIFY2(ok, qPrintable(after.errorText()));
    }

    // A federation that has stopped answering costs the league
    // synchronisation one timeout, not one per table: code 66, every table
    // as it was. The update check says "no connection" as well.
    void synchronizeAgainstAFrozenServer()
    {
        FederationServer* server = ownServer();
        QVERIFY(server->start());
        constexpr int readTimeout = 2;
        QVERIFY(server->useWithReadTimeout(readTimeout));
        auto remote = own(FederationServer::connect());
        auto settings = own(new SettingsDatabase());
        settings->open();
        settings->synchronize(remote.get());
        const QString all = QStringLiteral("SELECT (SELECT group_concat(id || description) FROM v2_leagues), (SELECT "
                                           "group_concat(code) FROM penaltyCodes), (SELECT group_concat(code) FROM "
                                           "teamCodes)");
        const QStringList before = rows(settings.get(), all);
        // Opened before the freeze, so synchronize() starts with a connection that was good a
        // moment ago and fails at a statement, not while connecting.
        remote->open();
        QCOMPARE(rows(remote.get(), QStringLiteral("SELECT 1")), QStringList{"1"});

        QVERIFY(server->freeze());
        QElapsedTimer t;
        t.start();
        int code = -1;
        try {
            settings->synchronize(remote.get());
        } catch (const DatabaseException& e) {
            code = e.code;
        }
        const qint64 ms = t.elapsed();
        // Reads only the local file, so it works while the server is frozen and shows the state
        // right after the failure.
        const QStringList after = rows(settings.get(), all);
        int updateCode = -1;
        {
            SettingsHandler handler(settings.get());
            try {
                handler.checkForUpdate(remote.get(), nullptr);
            } catch (const DatabaseException& e) {
                // Here the check also gives 66, since its connection was already open; in
                // unreachable(), where connecting fails, it gives 100.
                updateCode = e.code;
            }
        }
        QVERIFY(server->thaw());
        QCOMPARE(code, 66);
        // The limit is 4000 ms: one read timeout of two seconds fits below it, a second one would
        // not.
        QVERIFY2(ms < 2 * readTimeout * 1000, qPrintable(QString::number(ms)));
        QCOMPARE(after, before);
        QCOMPARE(updateCode, 66);
    }
};

// The dialogs are widgets and need the application object that QTEST_MAIN creates. The moc file is
// included because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(RemoteStoreTest)
#include "tst_remote_store.moc"
