#include "databaselock.h"
#include "databaserows.h"
#include "downloadfixture.h"
#include "exceptions.h"
#include "federationserver.h"
#include "federationwait.h"
#include "goal.h"
#include "logger.h"
#include "player.h"

#include <QTimer>
#include <QtTest>
#include <functional>

// The window's thread beside the waits for the federation: changes recorded
// while a worker waits for a frozen federation, a quit in the middle of a
// wait, and the replay keeping pace with a game being recorded. Against a
// private server, which the tests freeze.

namespace {
const int openGame = 1234;
const int otherGame = 1235;

int sheetRows(DownloadFixture& f, int gameNr)
{
    return f.federation(QStringLiteral("SELECT COUNT(*) FROM v4_Tavlon WHERE GameNumber=%1").arg(gameNr))
        .value(0)
        .value(0)
        .toInt();
}
}

class RemoteWaitsTest : public QObject
{
    Q_OBJECT

    FederationServer server;

    // The statements stored in the queue of the settings file.
    static int queued(DownloadFixture& f)
    {
        QMutexLocker lock(&DatabaseLock::mutex());
        return DatabaseRows::of(f.settingsFile, QStringLiteral("SELECT COUNT(*) FROM waiting_query"))
            .value(0)
            .value(0)
            .toInt();
    }

    // A goal of the open game through its handler, as the goal tab records
    // it; what happened, for the order of events.
    static QString recordGoal(DownloadFixture& f, Player* scorer, float time)
    {
        Goal goal(QStringLiteral("EQ"), time, scorer, nullptr, nullptr);
        try {
            f.handler->addGoal(&goal, false);
        } catch (const Exceptions& e) {
            return QStringLiteral("refused: ") + e.message;
        }
        return QStringLiteral("recorded, %1 queued").arg(queued(f));
    }

private slots:
    void initTestCase()
    {
        Logger::instance();
        QVERIFY2(server.start(), qPrintable(server.lastError()));
        server.use();
        // A second game of the same evening, for a download while the first
        // is open.
        QVERIFY(server.rootExec(QStringLiteral(
            "INSERT INTO v2_cal (sport,datum,season,nr,cat,home,visit,venue) VALUES "
            "(1,'2024-10-05 19:30:00',2425,%1,'NLA',11,12,5)")
                                    .arg(otherGame)));
    }

    void init() { ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0))); }

    void cleanup()
    {
        server.thaw();
        ClockSource::setFixedNow(QDateTime());
        QDir(QStringLiteral("games")).removeRecursively();
    }

    void cleanupTestCase()
    {
        server.stop();
        FederationServer::useShared();
    }

    void recordedWhileAWorkerWaits_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::newRow("update check") << QStringLiteral("update check");
        QTest::newRow("download of another game") << QStringLiteral("download");
        QTest::newRow("league synchronisation") << QStringLiteral("synchronisation");
        QTest::newRow("licence refresh") << QStringLiteral("refresh");
    }

    // A worker waits for a frozen federation on a connection of its own
    // while goals are recorded on the window's thread: each returns, queued,
    // while the federation is still frozen; only then is it thawed, and the
    // worker's wait ends with the federation's answer, not its timeout.
    void recordedWhileAWorkerWaits()
    {
        QFETCH(QString, wait);
        DownloadFixture f(openGame);
        QCOMPARE(f.download(), QString());
        QVERIFY(f.load());
        const int before = queued(f);
        const int rowsBefore = sheetRows(f, openGame);
        std::unique_ptr<GameDatabase> other;
        std::function<void()> work;
        if (wait == QLatin1String("update check")) {
            work = [&] {
                FederationWait::run(f.remote, [&](RemoteDatabase* own) { f.settingsHandler->checkForUpdate(own, nullptr); });
            };
        } else if (wait == QLatin1String("download")) {
            other.reset(new GameDatabase(otherGame, accessCodeFromTime(otherGame, DownloadFixture::gameTime())));
            work = [&] { other->download(f.remote, f.settingsHandler, f.progress); };
        } else if (wait == QLatin1String("synchronisation")) {
            work = [&] { f.settingsFile->synchronizeInBackground(f.remote); };
        } else {
            work = [&] { f.handler->refreshLicenses(f.game, f.progress); };
        }

        Player scorer(2, 10, 10, true, QStringLiteral("Alpha"), QStringLiteral("Anna"));
        QStringList events;
        QTimer record;
        QObject::connect(&record, &QTimer::timeout, [&] {
            events << recordGoal(f, &scorer, 60.0f + events.size());
            if (events.size() == 3) {
                record.stop();
                events << (server.thaw() ? QStringLiteral("thawed") : QStringLiteral("not thawed"));
            }
        });
        QVERIFY(server.freeze());
        record.start(50);
        try {
            work();
            events << QStringLiteral("answered");
        } catch (const Exceptions& e) {
            events << QStringLiteral("failed: ") + e.message;
        }
        record.stop();
        server.thaw();
        QCOMPARE(events.join(QStringLiteral(" | ")),
                 QStringList({QStringLiteral("recorded, %1 queued").arg(before + 1),
                              QStringLiteral("recorded, %1 queued").arg(before + 2),
                              QStringLiteral("recorded, %1 queued").arg(before + 3), QStringLiteral("thawed"),
                              QStringLiteral("answered")})
                     .join(QStringLiteral(" | ")));
        if (other) {
            other->removeFile();
            DownloadFixture::drop(other.release());
        }
        QVERIFY(f.drained());
        QCOMPARE(sheetRows(f, openGame), rowsBefore + 3);
    }

    // A quit while a download waits for the federation ends every event
    // loop; the download, once answered, still has its part on the window's
    // thread (the team-member codes of the settings file) run, and the wait
    // ends.
    void quitDuringADownload()
    {
        DownloadFixture f(otherGame);
        QVERIFY(server.freeze());
        QStringList events;
        QTimer::singleShot(0, [&] {
            // Fires inside the download's wait.
            QTimer::singleShot(0, [&] {
                QCoreApplication::quit();
                events << QStringLiteral("quit");
                events << (server.thaw() ? QStringLiteral("thawed") : QStringLiteral("not thawed"));
            });
            try {
                events << QStringLiteral("downloaded") + f.download();
            } catch (const Exceptions& e) {
                events << QStringLiteral("failed: ") + e.message;
            }
        });
        QCoreApplication::exec();
        QCOMPARE(events.join(QStringLiteral(" | ")), QStringLiteral("quit | thawed | downloaded"));
        QCOMPARE(f.local(QStringLiteral("SELECT nr, downloaded FROM v2_cal")),
                 (QVector<QStringList>{{QString::number(otherGame), QStringLiteral("1")}}));
    }

    // Goals recorded one after another through the handler, each with its
    // mark in the game file: the replay keeps pace, so most have reached the
    // federation when the recording stops; in the end each arrives once and
    // every mark is cleared.
    void replayKeepsPaceWithRecording()
    {
        DownloadFixture f(openGame);
        QCOMPARE(f.download(), QString());
        QVERIFY(f.load());
        const int before = sheetRows(f, openGame);
        Player scorer(2, 10, 10, true, QStringLiteral("Alpha"), QStringLiteral("Anna"));
        constexpr int goals = 200;
        for (int i = 0; i < goals; ++i) {
            const QString recorded = recordGoal(f, &scorer, float(i));
            QVERIFY2(recorded.startsWith(QStringLiteral("recorded")), qPrintable(recorded));
            // The window's thread goes on with its events between changes.
            QTest::qWait(5);
        }
        const int arrivedWhileRecording = sheetRows(f, openGame) - before;
        QVERIFY(f.drained());
        QCOMPARE(sheetRows(f, openGame) - before, goals);
        QCOMPARE(f.local(QStringLiteral("SELECT COUNT(*) FROM outbox")), (QVector<QStringList>{{QStringLiteral("0")}}));
        QVERIFY2(arrivedWhileRecording > goals / 2, qPrintable(QString::number(arrivedWhileRecording)));
    }
};

QTEST_MAIN(RemoteWaitsTest)
#include "tst_remote_waits.moc"
