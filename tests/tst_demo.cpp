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
    std::unique_ptr<TestFolder> folder;

    static QString script() { return QFINDTESTDATA("../scripts/demo"); }

    static bool demo(const QString& command, const QString& dir, QString* output = nullptr)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TAVLON_DEMOINFO"),
                           QCoreApplication::applicationDirPath() + QStringLiteral("/../tools/demoinfo/demoinfo"));
        process.setProcessEnvironment(environment);
        process.start(script(), {command, dir});
        if (!process.waitForFinished(120000))
            return false;
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        if (output)
            *output = text;
        if (process.exitCode() != 0)
            qWarning("%s", process.readAllStandardError().constData());
        return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }

private slots:
    void initTestCase()
    {
        FontSubstitutes::install();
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
        const QFile::Permissions mode = QFile::permissions(folder->filePath("tavlon.ini"));
        QCOMPARE(mode & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        QString info;
        QVERIFY(demo(QStringLiteral("info"), dir, &info));
        const QRegularExpression game1(QStringLiteral("game 1001: (.+) - (.+), \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d, "
                                                      "league DEMO\\n    access code: (\\w+)\\n    signature PINs: "
                                                      "COCA \\d{4} COCB \\d{4} SCOF \\d{4} REFA \\d{4} REFB \\d{4} "
                                                      "SUPA \\d{4}"));
        const QRegularExpressionMatch match = game1.match(info);
        QVERIFY2(match.hasMatch(), qPrintable(info));
        QVERIFY(info.contains(QStringLiteral("game 1002: ")));
        QVERIFY(info.contains(QStringLiteral("league LIGA, already started")));
        QString unlock;
        QVERIFY(demo(QStringLiteral("unlock"), dir, &unlock));
        QVERIFY2(QRegularExpression(QStringLiteral("^licence 990009, unlock code \\d{8}\\n$")).match(unlock).hasMatch(),
                 qPrintable(unlock));

        InstallSettings::setPath(folder->filePath("tavlon.ini"));
        {
            ModalAnswerer answer;
            auto window = std::make_unique<Tavlon>(nullptr);
            QVERIFY2(answer.verify(0), qPrintable(answer.report()));
            QVERIFY(window->runAllowed);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            window->resize(1280, 720);
            Screenshot::grab(window.get(), QStringLiteral("mainwindow-demo"));

            // The printed code opens the first game's download.
            ProgressWidget progress;
            auto* file = new GameDatabase(1001, match.captured(3));
            const QString problems = file->download(window->remoteDatabase, window->settingsHandler, &progress);
            QVERIFY2(problems.isEmpty(), qPrintable(problems));
            {
                file->open();
                Query query(file);
                QVERIFY(query.execText(QStringLiteral("SELECT COUNT(*) FROM people")) && query.next());
                QVERIFY2(query.value(0).toInt() >= 28, qPrintable(query.value(0).toString()));
            }
            const QString connection = file->getConnectionName();
            delete file;
            QSqlDatabase::removeDatabase(connection);
        }
        QVERIFY(demo(QStringLiteral("stop"), dir));

        // Started again, the demo reuses its rows and writes its settings anew.
        QVERIFY(demo(QStringLiteral("start"), dir, &shown));
        QString again;
        QVERIFY(demo(QStringLiteral("info"), dir, &again));
        QCOMPARE(again, info);
        QVERIFY(demo(QStringLiteral("stop"), dir));
    }

    // A real installation's settings are never touched and no codes are shown.
    void realInstallationIsLeftAlone()
    {
        const QString dir = folder->path();
        const QByteArray real = "[federation]\nhost=127.0.0.1\nport=1\ndatabase=federation\nuser=tavlon\npassword=x\n";
        QFile file(folder->filePath("tavlon.ini"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(real);
        file.close();
        QString shown;
        QVERIFY(demo(QStringLiteral("start"), dir, &shown));
        QVERIFY2(shown.contains(QStringLiteral("belongs to this installation")), qPrintable(shown));
        QVERIFY(!QFile::exists(folder->filePath("federation")));
        QString info;
        QVERIFY(demo(QStringLiteral("info"), dir, &info));
        QCOMPARE(info, QString());
        QVERIFY(demo(QStringLiteral("unlock"), dir, &info));
        QCOMPARE(info, QString());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), real);
    }
};

QTEST_MAIN(TestDemo)
#include "tst_demo.moc"
