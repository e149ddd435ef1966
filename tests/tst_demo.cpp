/*
 * Drives the demo script as a child process and judges it by its exit code, its printed text, the
 * settings file it writes and the database server it starts. Each test works in a TestFolder of
 * its own, which the script gets as its argument and in which the server's folder "federation"
 * appears. Tests call demo() for the script's commands, then reach the running server by
 * rootExec() over its socket or tcpLogin() over its port. The order matters: "start" comes before
 * the commands that read the rows, and a server that was started is stopped before cleanup() drops
 * the folder.
 */
#include "federationserver.h"
#include "fontsubstitutes.h"
#include "gamedatabase.h"
#include "installsettings.h"
#include "logger.h"
#include "modalanswerer.h"
#include "progresswidget.h"
#include "query.h"
#include "screenshot.h"
#include "tavlon.h"
#include "testfolder.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The demo of scripts/demo as scripts/run uses it: server, rows, settings,
// the program up to its main window, and the printed access code at work.
class TestDemo : public QObject
{
    Q_OBJECT

private:
    // Replaced in init() and dropped in cleanup(), which Qt Test calls around each test function
    // and each data row, so no settings or server files pass from one row to the next.
    std::unique_ptr<TestFolder> folder;

    // Beside the tests' data folder, which need not exist itself.
    static QString script()
    {
        // cleanPath() resolves the ".." in the text alone, without looking at the disk:
        // /src/tests/data gives /src/scripts/demo.
        return QDir::cleanPath(qEnvironmentVariable("TAVLON_TEST_DATA") + QStringLiteral("/../../scripts/demo"));
    }

    // Runs one command of the script on dir and waits for it. The output is filled even when the
    // script fails, so that a test can print it, but stays as it was when the script does not
    // finish in time.
    static bool demo(const QString& command, const QString& dir, QString* output = nullptr)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The helper's path is worked out from the test's own binary, so the script gets the one
        // from the same build tree.
        environment.insert(QStringLiteral("TAVLON_DEMOINFO"),
                           QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/demoinfo/demoinfo"));
        process.setProcessEnvironment(environment);
        process.start(script(), {command, dir});
        // Two minutes at most. A script that cannot be started also ends here, and the destructor
        // of QProcess kills one that still runs.
        if (!process.waitForFinished(120000))
            return false;
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        if (output)
            *output = text;
        // The error text goes to the test log and not into the output, which tests compare as a
        // whole. It is passed as an argument of "%s", so a percent sign in it is not read as a
        // format.
        if (process.exitCode() != 0)
            qWarning("%s", process.readAllStandardError().constData());
        // Both are needed, since the exit code means nothing after a crash.
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

    // Runs SQL as the server's root through its socket: whether it ran.
    static bool rootExec(const QString& serverDir, const QString& sql)
    {
        QProcess root;
        // --no-defaults has to be the first option. It keeps the option files of the machine from
        // changing the user or the server reached.
        root.start(QStringLiteral("mariadb"),
                   {QStringLiteral("--no-defaults"), QStringLiteral("--user=") + FederationServer::rootUser(),
                    QStringLiteral("--socket=") + serverDir + QStringLiteral("/sock"), QStringLiteral("-e"), sql});
        return root.waitForFinished(30000) && root.exitStatus() == QProcess::NormalExit && root.exitCode() == 0;
    }

    // A client's connection over TCP to the server on the loopback port as
    // the user with the password given (none when empty): whether it got in.
    static bool tcpLogin(int port, const QString& user, const QString& password)
    {
        QProcess client;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Handed over in the environment, the password is neither in the argument list nor asked
        // for at a prompt, where the client would wait for input.
        environment.insert(QStringLiteral("MYSQL_PWD"), password);
        client.setProcessEnvironment(environment);
        // TCP is forced so that the login cannot slip through the socket, where other rules hold.
        // The connect timeout of 10 s lies below the wait of 30 s, so a port that stays silent
        // normally ends as a failed client.
        client.start(QStringLiteral("mariadb"),
                     {QStringLiteral("--no-defaults"), QStringLiteral("--protocol=TCP"), QStringLiteral("--host=127.0.0.1"),
                      QStringLiteral("--port=") + QString::number(port), QStringLiteral("--user=") + user,
                      QStringLiteral("--connect-timeout=10"), QStringLiteral("-e"), QStringLiteral("SELECT 1")});
        if (!client.waitForFinished(30000)) {
            // A client that hangs counts as not let in. The second wait collects the killed
            // process before the QProcess goes.
            client.kill();
            client.waitForFinished();
            return false;
        }
        return client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    }

    // Whether the path exists and gives group and others no right at all: 0700 passes, 0750 does
    // not. Existence is asked first because a missing file has no permission bits either and would
    // pass.
    static bool ownerOnly(const QString& path)
    {
        const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                          | QFile::WriteOther | QFile::ExeOther;
        return QFileInfo::exists(path) && !(QFile::permissions(path) & others);
    }

private slots:
    void initTestCase()
    {
        FontSubstitutes::install();
        // The second search covers a PATH without /usr/sbin, where the server is often installed.
        // A skip in initTestCase() skips all the tests of the class.
        if (QStandardPaths::findExecutable(QStringLiteral("mariadbd")).isEmpty()
            && QStandardPaths::findExecutable(QStringLiteral("mariadbd"), {QStringLiteral("/usr/sbin")}).isEmpty())
            QSKIP("no MariaDB server on this machine");
    }
    void init() { folder.reset(new TestFolder); }
    void cleanup() { folder.reset(); }

    void firstStartOnTheDemo()
    {
        const QString dir = folder->path();
        QString shown;
        QVERIFY(demo(QStringLiteral("start"), dir, &shown));
        QVERIFY2(shown.contains(QStringLiteral("demo: federation on 127.0.0.1:")), qPrintable(shown));
        // The mask drops the owner's bits, so a mode of 0600 leaves nothing and equals the empty
        // flags.
        const QFile::Permissions mode = QFile::permissions(folder->filePath("tavlon.ini"));
        QCOMPARE(mode & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        QString info;
        QVERIFY(demo(QStringLiteral("info"), dir, &info));
        // The third group is the access code, used below for the download; the first two are the
        // names around the dash. The six PINs must have four digits each and come in this order.
        const QRegularExpression game1(QStringLiteral("game 1001: (.+) - (.+), \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d, "
                                                      "league DEMO\\n    access code: (\\w+)\\n    signature PINs: "
                                                      "COCA \\d{4} COCB \\d{4} SCOF \\d{4} REFA \\d{4} REFB \\d{4} "
                                                      "SUPA \\d{4}"));
        const QRegularExpressionMatch match = game1.match(info);
        QVERIFY2(match.hasMatch(), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("game 1002: ")));
        QVERIFY(info.contains(QStringLiteral("league LIGA, already started")));
        // An ended game is shown as ended, not as started.
        QVERIFY(rootExec(folder->filePath("federation"),
                         QStringLiteral("UPDATE federation.v2_cal SET GameEnd='21:10:00', `end`='N' WHERE nr=1003")));
        // The same server still runs, so this shows that the rows are read anew at each call. The
        // text kept in info from here on is also what the restarted demo has to print.
        QVERIFY(demo(QStringLiteral("info"), dir, &info));
        QVERIFY2(info.contains(QStringLiteral("league LIGA, ended\n")), qPrintable(info));
        QVERIFY(!info.contains(QStringLiteral("already started")));
        QString unlock;
        QVERIFY(demo(QStringLiteral("unlock"), dir, &unlock));
        QVERIFY2(QRegularExpression(QStringLiteral("^licence 990009, unlock code \\d{8}\\n$")).match(unlock).hasMatch(),
                 qPrintable(unlock));

        // Set before the window is made, so that the program starts on the settings the demo has
        // just written.
        InstallSettings::setPath(folder->filePath("tavlon.ini"));
        {
            // In place before the window's constructor runs, as a dialog opened there would
            // otherwise wait for a user. The block around it ends the window before the demo is
            // stopped.
            ModalAnswerer answer;
            auto window = std::make_unique<Tavlon>(nullptr);
            QVERIFY2(answer.verify(0), qPrintable(answer.report()));
            QVERIFY(window->runAllowed);
            window->show();
            // A window must be on the screen before a picture of it is worth taking.
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            window->resize(1280, 720);
            Screenshot::grab(window.get(), QStringLiteral("mainwindow-demo"));

            // The printed code opens the first game's download.
            ProgressWidget progress;
            // Held by a plain pointer because the order at the end matters: read the connection's
            // name, delete the object, then remove the connection.
            auto* file = new GameDatabase(1001, match.captured(3));
            const QString problems = file->download(window->remoteDatabase, window->settingsHandler, &progress);
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
            {
                // The inner block ends the query before its database is deleted; removeDatabase()
                // must not find a query still using the connection.
                file->open();
                Query query(file);
                QVERIFY(query.execText(QStringLiteral("SELECT COUNT(*) FROM people")) && query.next());
                QVERIFY2(query.value(0).toInt() >= 28, qPrintable(query.value(0).toString()));
            }
            // Copied now, since the object that knows the name is gone when removeDatabase() needs
            // it.
            const QString connection = file->getConnectionName();
            delete file;
            QSqlDatabase::removeDatabase(connection);
        }
        QVERIFY(demo(QStringLiteral("stop"), dir));

        // Started again, the demo reuses its rows and writes its settings anew.
        QVERIFY(demo(QStringLiteral("start"), dir, &shown));
        QString again;
        QVERIFY(demo(QStringLiteral("info"), dir, &again));
        // Equal to the text taken after the UPDATE: the ended game, the access codes and the PINs
        // outlived the stop, so a second start neither loads the rows again nor draws new codes.
        QCOMPARE(again, info);
        QVERIFY(demo(QStringLiteral("stop"), dir));
    }

    // On a shared computer every local user reaches the loopback port: only
    // the program's account, with its password, gets in over it. Root is
    // the invoking user's through the socket, in a folder nobody else enters.
    void serverOpenOnlyToTheProgramsAccount_data()
    {
        // True takes the server the script starts, false the FederationServer the tests use
        // themselves; both have to pass the same checks.
        QTest::addColumn<bool>("demoServer");
        QTest::newRow("demo") << true;
        QTest::newRow("tests' own") << false;
    }

    void serverOpenOnlyToTheProgramsAccount()
    {
        QFETCH(bool, demoServer);
        // Stays null for the demo row. Declared out here so that the server lives through the
        // checks below.
        std::unique_ptr<FederationServer> own;
        QString serverDir;
        if (demoServer) {
            QVERIFY(demo(QStringLiteral("start"), folder->path()));
            serverDir = folder->filePath("federation");
        } else {
            own.reset(new FederationServer);
            QVERIFY2(own->start(), qPrintable(own->lastError()));
            serverDir = own->directory();
        }
        QSettings env(serverDir + QStringLiteral("/env.ini"), QSettings::IniFormat);
        // A missing file or key reads as 0, so the check on the port also catches a server that
        // wrote no env.ini.
        const int port = env.value(QStringLiteral("federation/port")).toInt();
        QVERIFY(port > 0);

        // The login that must work comes first: it proves that port and client are in order, so
        // the failures after it are refusals and not a dead server.
        QVERIFY(tcpLogin(port, env.value(QStringLiteral("federation/user")).toString(),
                         env.value(QStringLiteral("federation/password")).toString()));
        // Three tries without a password: root, a name without an account, which an anonymous
        // account would let in, and the server's own root user.
        QVERIFY(!tcpLogin(port, QStringLiteral("root"), QString()));
        QVERIFY(!tcpLogin(port, QStringLiteral("anyone"), QString()));
        QVERIFY(!tcpLogin(port, FederationServer::rootUser(), QString()));

        QProcess root;
        // The two options leave bare numbers, one line for each query. The first counts anonymous
        // accounts and root accounts reachable from elsewhere than localhost, the second databases
        // whose names begin with "test"; both must be 0.
        root.start(QStringLiteral("mariadb"),
                   {QStringLiteral("--no-defaults"), QStringLiteral("--user=") + FederationServer::rootUser(),
                    QStringLiteral("--socket=") + serverDir + QStringLiteral("/sock"), QStringLiteral("--batch"),
                    QStringLiteral("--skip-column-names"), QStringLiteral("-e"),
                    QStringLiteral("SELECT COUNT(*) FROM mysql.global_priv WHERE User='' OR (User IN ('root', '%1') "
                                   "AND Host<>'localhost'); SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE "
                                   "SCHEMA_NAME LIKE 'test%';")
                        .arg(FederationServer::rootUser())});
        QVERIFY(root.waitForFinished(30000));
        QCOMPARE(root.exitCode(), 0);
        QCOMPARE(root.readAllStandardOutput(), QByteArray("0\n0\n"));

        // The empty string stands for the server's folder itself.
        for (const QString& inside : {QString(), QStringLiteral("/data"), QStringLiteral("/tmp")})
            QVERIFY2(ownerOnly(serverDir + inside), qPrintable(serverDir + inside));
        if (demoServer)
            QVERIFY(demo(QStringLiteral("stop"), folder->path()));
    }

    // A real installation's settings are never touched and no codes are shown.
    void realInstallationIsLeftAlone()
    {
        const QString dir = folder->path();
        const QByteArray real = "[federation]\nhost=127.0.0.1\nport=1\ndatabase=federation\nuser=tavlon\npassword=x\n";
        QFile file(folder->filePath("tavlon.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(real);
        // Closed before the script runs, so that the bytes are on disk when it reads them.
        file.close();
        QString shown;
        // The script declines by its text and not by its exit code: the call succeeds, yet no
        // server folder appears.
        QVERIFY(demo(QStringLiteral("start"), dir, &shown));
        QVERIFY2(shown.contains(QStringLiteral("belongs to this installation")), qPrintable(shown));
        QVERIFY(!QFile::exists(folder->filePath("federation")));
        QString info;
        QVERIFY(demo(QStringLiteral("info"), dir, &info));
        // A null QString equals an empty one, so this asks for no output at all.
        QCOMPARE(info, QString());
        QVERIFY(demo(QStringLiteral("unlock"), dir, &info));
        QCOMPARE(info, QString());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compared byte by byte, so even the same settings written in another order would fail.
        QCOMPARE(file.readAll(), real);
    }
};

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
