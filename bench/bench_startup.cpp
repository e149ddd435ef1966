// From constructing the main window to its being shown, against a private
// loopback federation, beside a bare main window with a tab widget shown in
// the same process; then the phases of the start-up one by one.

#include "benchstats.h"
#include "clocksource.h"
#include "controlpanel.h"
#include "downloadfixture.h"
#include "exceptions.h"
#include "federationserver.h"
#include "federationwait.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "goal.h"
#include "logger.h"
#include "player.h"
#include "preferences.h"
#include "progresswidget.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "sheetprinter.h"
#include "statusdialog.h"
#include "tavlon.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <functional>

namespace {

double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The longest gap between two events that the GUI thread handles, a timer
// asking for one every few milliseconds.
class Gaps : public QObject
{
public:
    // The clock starts at zero together with `last`, so the time before the first event already
    // counts as a gap. Installed on the application, the filter sees the events of the GUI
    // thread's objects, whichever object they are for.
    Gaps()
    {
        // The slot has nothing to do: the timer's own event passing through the filter is what
        // marks the GUI thread as alive.
        connect(&tick, &QTimer::timeout, [] {});
        tick.start(5);
        clock.start();
        qApp->installEventFilter(this);
    }
    // Taken off before the members are destroyed, so no event reaches a filter whose clock is
    // gone.
    ~Gaps() override { qApp->removeEventFilter(this); }
    // Up to now: a wait that let no event through is one gap.
    double longest() const { return std::max(longestNs, clock.nsecsElapsed() - last) / 1e6; }

protected:
    bool eventFilter(QObject*, QEvent*) override
    {
        const qint64 now = clock.nsecsElapsed();
        longestNs = std::max(longestNs, now - last);
        last = now;
        // False lets the event go on to its receiver; the filter only watches.
        return false;
    }

private:
    QTimer tick;
    QElapsedTimer clock;
    // Clock reading in nanoseconds at the latest event, not a duration.
    qint64 last = 0;
    qint64 longestNs = 0;
};

// A host for the control panel that does nothing.
class QuietHost : public ControlpanelHost
{
public:
    // The control panel needs a host to be constructed; whatever it reports ends in these empty
    // bodies.
    void addGoal(int, float, bool) override {}
    void addPenalty(float, bool) override {}
    void overtimeStarted() override {}
    void penaltyShotsStarted() override {}
    void hideScoreboard() override {}
};

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("1.3.0.2"));
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QTextStream out(stdout);

    FederationServer server;
    if (!server.start()) {
        out << "error: " << server.lastError() << "\n";
        return 1;
    }
    server.use();
    constexpr int rounds = 10;

    QVector<double> bare;
    QVector<double> window;
    // Bare and real window take turns within each round, so that load from elsewhere falls on both
    // alike.
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            QMainWindow plain;
            plain.resize(1024, 588);
            plain.setCentralWidget(new QTabWidget());
            plain.show();
            // show() alone doesn't mean that the window is on screen, so the sample runs until it
            // is exposed. The main window below is timed the same way.
            QTest::qWaitForWindowExposed(&plain);
            // Read inside the block, so the destruction of the window isn't counted; the restart
            // below then leaves it out of the next sample too.
            bare << elapsedMs(timer);
        }
        timer.restart();
        {
            Tavlon main(nullptr);
            // A window that refuses to run would give a meaningless time, so the whole benchmark
            // ends with an error instead.
            if (!main.runAllowed) {
                out << "error: the main window did not start\n";
                return 1;
            }
            main.show();
            QTest::qWaitForWindowExposed(&main);
            window << elapsedMs(timer);
            main.close();
        }
    }

    // The phases, each on its own.
    QVector<double> sync, update, panel, printer;
    // Every round builds its own settings, handler and remote database before the timer starts, so
    // the first phase covers the synchronisation and not their constructors.
    for (int round = 0; round < rounds; ++round) {
        auto* settings = new SettingsDatabase();
        auto* handler = new SettingsHandler(settings);
        RemoteDatabase* remote = RemoteDatabase::fromInstallSettings(nullptr);
        QElapsedTimer timer;
        timer.start();
        settings->synchronize(remote);
        sync << elapsedMs(timer);
        {
            StatusDialog dialog(QStringLiteral("Checking for updates"));
            // Restarted once the dialog exists, so that building it isn't charged to the update
            // check.
            timer.restart();
            handler->checkForUpdate(remote, &dialog);
            update << elapsedMs(timer);
        }
        {
            Preferences preferences;
            QuietHost host;
            timer.restart();
            // Declared last, so it is destroyed before the preferences and the host it was given
            // pointers to. The time is read before any of that.
            Controlpanel controlpanel(handler, &preferences, &host);
            panel << elapsedMs(timer);
        }
        {
            timer.restart();
            SheetPrinter sheet;
            printer << elapsedMs(timer);
        }
        // The handler goes before the settings database it was built on.
        delete handler;
        FederationServer::drop(remote);
        BenchStats::dropDatabase(settings);
    }

    // The start's wait for a federation that takes connections and never
    // answers, the status dialog on screen: off the GUI thread as the start
    // does it, beside the same wait on the GUI thread.
    constexpr int frozenTimeout = 5;
    // These stay 0 when the federation can't be given the short timeout or can't be frozen, so a 0
    // in the output means that nothing was measured.
    double frozenGap = 0, frozenWait = 0, blockingGap = 0, updateGap = 0, updateWait = 0, updateBlockingGap = 0;
    double downloadGap = 0, downloadWait = 0;
    if (server.useWithReadTimeout(frozenTimeout) && server.freeze()) {
        auto* settings = new SettingsDatabase();
        auto* handler = new SettingsHandler(settings);
        RemoteDatabase* remote = RemoteDatabase::fromInstallSettings(nullptr);
        StatusDialog starting(QStringLiteral("Starting Tavlon"));
        starting.show();
        QTest::qWaitForWindowExposed(&starting);
        // Returns the whole wait in milliseconds and hands the longest gap back through the
        // reference. The two differ only if events were handled meanwhile: a wait that blocks the
        // GUI thread shows up as one gap of about its full length.
        auto wait = [&](bool offThread, double& gap) {
            QElapsedTimer timer;
            Gaps gaps;
            timer.start();
            // The call may well end in an exception here, as the federation never answers. It is
            // swallowed because the time until then is the result.
            try {
                if (offThread)
                    settings->synchronizeInBackground(remote);
                else
                    settings->synchronize(remote);
            } catch (const Exceptions&) {
            }
            // Taken straight after the call, before anything else can let events through and close
            // the open gap.
            gap = gaps.longest();
            return elapsedMs(timer);
        };
        frozenWait = wait(true, frozenGap);
        // Only the gap matters for the blocking variant, so the returned wait is dropped.
        wait(false, blockingGap);
        starting.hide();
        // The update check from the menu, its progress on screen.
        StatusDialog checking(QStringLiteral("Checking for updates"));
        checking.show();
        QTest::qWaitForWindowExposed(&checking);
        // Same pattern as for the synchronisation. Off the thread, the check works on the
        // connection that FederationWait::run passes in; on the GUI thread it uses `remote`
        // itself.
        auto check = [&](bool offThread, double& gap) {
            QElapsedTimer timer;
            Gaps gaps;
            timer.start();
            try {
                if (offThread)
                    FederationWait::run(remote, [&](RemoteDatabase* own) { handler->checkForUpdate(own, &checking); });
                else
                    handler->checkForUpdate(remote, &checking);
            } catch (const Exceptions&) {
            }
            gap = gaps.longest();
            return elapsedMs(timer);
        };
        updateWait = check(true, updateGap);
        check(false, updateBlockingGap);
        checking.hide();
        // The download of a new game, its progress on screen.
        {
            ProgressWidget shown;
            shown.show();
            QTest::qWaitForWindowExposed(&shown);
            // The game file exists before the timer starts, so the figures cover the download
            // alone.
            auto* file = new GameDatabase(1234, QStringLiteral("X"));
            QElapsedTimer timer;
            Gaps gaps;
            timer.start();
            try {
                file->download(remote, handler, &shown);
            } catch (const Exceptions&) {
            }
            // Both figures are read before the file is removed, which keeps the clean-up out of
            // them.
            downloadGap = gaps.longest();
            downloadWait = elapsedMs(timer);
            file->removeFile();
            BenchStats::dropDatabase(file);
        }
        // Thawed before the teardown, so that dropping the remote connection doesn't have to deal
        // with a frozen federation.
        server.thaw();
        delete handler;
        FederationServer::drop(remote);
        BenchStats::dropDatabase(settings);
        server.use();
    }

    // A refresh of a downloaded game's licences and referees, its progress
    // on screen, while the federation takes connections and never answers.
    double refreshGap = 0, refreshWait = 0, refreshListWait = 0;
    {
        // A fixed clock keeps the fixture's game at the same date on every run. The null date at
        // the end of the block lifts it again.
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        DownloadFixture game(1234);
        // The order matters: download and load need an answering federation, so the freeze comes
        // last and only if both succeeded. An empty string from download() means that it worked.
        if (game.download().isEmpty() && game.load() && server.freeze()) {
            ProgressWidget shown;
            shown.show();
            QTest::qWaitForWindowExposed(&shown);
            auto wait = [&](const std::function<void()>& refresh) {
                QElapsedTimer timer;
                Gaps gaps;
                timer.start();
                try {
                    refresh();
                } catch (const Exceptions&) {
                }
                // Both refreshes share one figure, the worse of the two gaps, while their waits
                // are reported separately.
                refreshGap = std::max(refreshGap, gaps.longest());
                return elapsedMs(timer);
            };
            refreshWait = wait([&] { game.handler->refreshLicenses(game.game, &shown); });
            refreshListWait = wait([&] { game.handler->refreshReferees(game.game, &shown); });
            server.thaw();
        } else {
            out << "error: the game for the refresh was not downloaded\n";
        }
        ClockSource::setFixedNow(QDateTime());
    }

    // A goal recorded on the GUI thread while a worker waits for a frozen
    // federation: during the update check, the download of another game and
    // the league synchronisation, each on connections of its own.
    double recordGap = 0;
    if (server.useWithReadTimeout(frozenTimeout)) {
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        {
            DownloadFixture game(1234);
            if (game.download().isEmpty() && game.load() && server.freeze()) {
                Player scorer(2, 10, 10, true, QStringLiteral("Alpha"), QStringLiteral("Anna"));
                // Runs a wait and records a goal in the middle of it. The shot is due after 100 ms
                // and is delivered only if the wait keeps handling events on the GUI thread.
                // Recording happens between two events, so a goal held up by the worker lengthens
                // the gap.
                auto during = [&](const std::function<void()>& wait) {
                    Gaps gaps;
                    QTimer::singleShot(100, [&] {
                        Goal goal(QStringLiteral("EQ"), 61, &scorer, nullptr, nullptr);
                        // Nothing may be thrown out of here: Qt doesn't support exceptions that
                        // pass through its event loop.
                        try {
                            game.handler->addGoal(&goal, false);
                        } catch (const Exceptions&) {
                        }
                    });
                    try {
                        wait();
                    } catch (const Exceptions&) {
                    }
                    // Keeps the worst of the three waits, as only one figure is printed for them.
                    recordGap = std::max(recordGap, gaps.longest());
                };
                StatusDialog checking(QStringLiteral("Checking for updates"));
                checking.show();
                QTest::qWaitForWindowExposed(&checking);
                during([&] {
                    FederationWait::run(game.remote, [&](RemoteDatabase* own) {
                        game.settingsHandler->checkForUpdate(own, &checking);
                    });
                });
                checking.hide();
                ProgressWidget shown;
                shown.show();
                QTest::qWaitForWindowExposed(&shown);
                during([&] {
                    // A second game with a number of its own, so the download doesn't write to the
                    // file of the game that is being recorded.
                    auto* other = new GameDatabase(4321, QStringLiteral("X"));
                    try {
                        other->download(game.remote, game.settingsHandler, &shown);
                    } catch (const Exceptions&) {
                    }
                    // Still inside the measured wait, so a slow removal would count towards the
                    // gap.
                    other->removeFile();
                    BenchStats::dropDatabase(other);
                });
                during([&] { game.settingsFile->synchronizeInBackground(game.remote); });
                // Has to come before the fixture is destroyed at the end of the block, so that its
                // teardown meets an answering federation.
                server.thaw();
            } else {
                out << "error: the game for the recording was not downloaded\n";
            }
        }
        ClockSource::setFixedNow(QDateTime());
        server.use();
    }

    out << "startup.rounds: " << rounds << "\n";
    out << "startup.bare_window_ms (median): " << BenchStats::median(bare) << "\n";
    out << "startup.main_window_ms (median): " << BenchStats::median(window) << "\n";
    out << "startup.main_window_ms (p90): " << BenchStats::percentile(window, 0.9) << "\n";
    // The lower bound of 0.001 ms keeps the division defined even if the bare window took no
    // measurable time.
    out << "startup.ratio: " << BenchStats::median(window) / std::max(0.001, BenchStats::median(bare)) << "\n";
    out << "startup.sync_ms (median): " << BenchStats::median(sync) << "\n";
    out << "startup.update_check_ms (median): " << BenchStats::median(update) << "\n";
    out << "startup.controlpanel_ms (median): " << BenchStats::median(panel) << "\n";
    out << "startup.printer_ms (median): " << BenchStats::median(printer) << "\n";
    out << "startup.frozen_read_timeout_s: " << frozenTimeout << "\n";
    out << "startup.frozen_longest_gap_ms: " << frozenGap << "\n";
    out << "startup.frozen_wait_ms: " << frozenWait << "\n";
    out << "startup.frozen_gui_thread_gap_ms: " << blockingGap << "\n";
    out << "startup.frozen_update_check_longest_gap_ms: " << updateGap << "\n";
    out << "startup.frozen_update_check_wait_ms: " << updateWait << "\n";
    out << "startup.frozen_update_check_gui_thread_gap_ms: " << updateBlockingGap << "\n";
    out << "download.frozen_longest_gap_ms: " << downloadGap << "\n";
    out << "download.frozen_wait_ms: " << downloadWait << "\n";
    out << "refresh.frozen_longest_gap_ms: " << refreshGap << "\n";
    out << "refresh.frozen_wait_ms: " << refreshWait << "\n";
    out << "refresh.frozen_list_wait_ms: " << refreshListWait << "\n";
    out << "lock.frozen_read_record_gap_ms: " << recordGap << "\n";
    server.stop();
    return 0;
}
