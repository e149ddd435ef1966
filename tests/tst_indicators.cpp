/*
 * Checks the text and picture that the internet and synchronization indicators show, first with
 * states set by hand and then with a Status thread driving them. The thread tests go from no queue
 * at all, through a queue at rest and one holding two statements, to a loopback federation that
 * counts as online. The forced-offline switch of OnlineState is shared by the whole process. Texts
 * set by the thread arrive at an unknown moment, so they are awaited with the QTRY macros.
 */
#include "internetnotifier.h"
#include "logger.h"
#include "onlinestate.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "status.h"
#include "synchronizenotifier.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QDir>
#include <QFontInfo>
#include <QtTest>
#include <memory>

namespace {
QString img(const QString& picture)
{
    return QStringLiteral("<img src=\"") + picture + QStringLiteral("\"/>");
}
}

class IndicatorsTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Logger::instance(); }
    // Qt Test calls this after a failed test too, so a forced offline state can't leak into the
    // next one.
    void cleanup() { OnlineState::setForcedOffline(false); }

    void initialStates()
    {
        InternetNotifier internet(nullptr);
        SynchronizeNotifier synchronize(nullptr);
        QCOMPARE(internet.text(), QStringLiteral("Can't check the internet connection!"));
        QCOMPARE(internet.picture(), img(":/Images/error.png"));
        QCOMPARE(synchronize.text(), QStringLiteral("Can't check the synchronization state!"));
        QCOMPARE(synchronize.picture(), img(":/Images/error.png"));
        // The numbers mean different things to the two: 0 gives the internet picture here but the
        // not-syncing one below, and 7, which has no picture of its own, falls back to the error
        // picture.
        internet.setStatus(0, "x");
        QCOMPARE(internet.picture(), img(":/Images/internet.png"));
        internet.setStatus(1, "x");
        QCOMPARE(internet.picture(), img(":/Images/no-internet.png"));
        synchronize.setStatus(0, "x");
        QCOMPARE(synchronize.picture(), img(":/Images/not-syncing.png"));
        synchronize.setStatus(1, "x");
        QCOMPARE(synchronize.picture(), img(":/Images/syncing.png"));
        synchronize.setStatus(7, "x");
        QCOMPARE(synchronize.picture(), img(":/Images/error.png"));
        internet.setFontSize(12.25f);
        QCOMPARE(internet.findChild<QLabel*>() != nullptr, true);
        // A resource path that is misspelt or not built in gives a null pixmap, which the
        // comparisons of the picture text can't notice.
        for (const char* picture : {":/Images/error.png", ":/Images/internet.png", ":/Images/no-internet.png",
                                       ":/Images/syncing.png", ":/Images/not-syncing.png"})
            QVERIFY2(!QPixmap(picture).isNull(), qPrintable(picture));
    }

    void withoutTheQueue()
    {
        InternetNotifier internet(nullptr);
        SynchronizeNotifier synchronize(nullptr);
        OnlineState::setForcedOffline(true);
        Status status(nullptr, &internet, nullptr, &synchronize, nullptr);
        status.launch();
        QTRY_COMPARE(synchronize.text(), QStringLiteral("Waiting thread doesn't exist!"));
        QCOMPARE(synchronize.picture(), img(":/Images/error.png"));
        QTRY_COMPARE(internet.text(), QStringLiteral("No connection"));
        QCOMPARE(internet.picture(), img(":/Images/no-internet.png"));
    }

    // Offline with one statement in hand, then the queue at rest.
    void queueStates()
    {
        QDir(QStringLiteral("games")).removeRecursively();
        auto* file = new SettingsDatabase();
        auto* handler = new SettingsHandler(file);
        auto* remote = new RemoteDatabase(nullptr, "127.0.0.1", "federation", "tavlon", QString(), 1);
        InternetNotifier internet(nullptr);
        SynchronizeNotifier synchronize(nullptr);
        {
            // Locals go in reverse order, so the Status objects are destroyed before the queue
            // they look at, and the block ends all three before the handler, file and remote
            // database are deleted below.
            Waiting waiting(remote, handler, nullptr);
            Status status(nullptr, &internet, &waiting, &synchronize, nullptr);
            status.launch();
            // The queue at rest reads synchronized, offline too.
            OnlineState::setForcedOffline(true);
            QTRY_COMPARE(synchronize.text(), QStringLiteral("Synchronized"));
            QCOMPARE(synchronize.picture(), img(":/Images/not-syncing.png"));
            // Forced offline, neither statement can be sent, so both stay in the queue and the
            // text counts 2 remaining.
            waiting.addQuery(new WaitingQuery("SELECT 1", {}), true);
            waiting.addQuery(new WaitingQuery("SELECT 2", {}), false);
            QTRY_COMPARE(synchronize.text(), QStringLiteral("Synchronizing (2 remaining)"));
            QCOMPARE(synchronize.picture(), img(":/Images/syncing.png"));
            // Why it waits, on the indicator too.
            QTRY_VERIFY2(synchronize.toolTip().startsWith(QStringLiteral("No connection to the federation: ")),
                         qPrintable(synchronize.toolTip()));
            // A loopback federation counts as online whatever the network says.
            OnlineState::setForcedOffline(false);
            Status loopback(nullptr, &internet, &waiting, &synchronize, nullptr);
            // The first thread is stopped and waited for before the second is launched, so only
            // one of them at a time sets the indicators.
            status.stop = true;
            status.wait();
            loopback.launch();
            QTRY_COMPARE(internet.text(), QStringLiteral("Connection established"));
            QCOMPARE(internet.picture(), img(":/Images/internet.png"));
        }
        // The names are fetched while the objects still exist, because removeDatabase() may only
        // follow once nothing uses the connections.
        const QStringList names{file->getConnectionName(), remote->getConnectionName()};
        delete handler;
        delete file;
        delete remote;
        for (const QString& name : names)
            QSqlDatabase::removeDatabase(name);
    }
};

QTEST_MAIN(IndicatorsTest)
#include "tst_indicators.moc"
