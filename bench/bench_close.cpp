// Closing the large game in the shown main window on a private loopback
// federation: Tavlon::closeGame whole (tabs, lock row, handler, file, settings
// window, the Game), and once with the tabs deleted first, beside deleting a
// loaded Game alone and writing the lock row alone. A local game writes the
// lock row into its file; a synchronised one also marks it in the file and
// stores it in the queue for the federation.

#include "exceptions.h"
#include "windowgame.h"

namespace {

using WindowGame::elapsedMs;

struct Samples {
    QVector<double> total, deleteTabs, closeWithoutTabs, deleteGame, addLock, drain;
    int problems = 0;
    int undrained = 0;
};

// The game loaded as File > Open leaves it, the queue idle.
void open(WindowGame::Run& run, bool sync, Samples& samples)
{
    run.prepare(sync);
    run.window->loadGame(LargeGame::gameNumber, false);
    QCoreApplication::processEvents();
    if (!run.window->game)
        ++samples.problems;
    // The heart-beat of a synchronised game goes out first.
    if (!run.queueDrained())
        ++samples.undrained;
}

// The queue thread replays the lock row after the close: how long it takes,
// apart from the close.
void drain(WindowGame::Run& run, Samples& samples)
{
    QElapsedTimer timer;
    timer.start();
    if (run.queueDrained())
        samples.drain << elapsedMs(timer);
    else
        ++samples.undrained;
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;

    WindowGame::Run run;
    if (!run.start(out))
        return 1;
    Tavlon& window = *run.window;
    WindowGame::BareGame bare(run, LargeGame::gameNumber + 1);
    WindowGame::BareGame bareSync(run, LargeGame::gameNumber + 2, true);

    Samples local, sync;
    for (Samples* samples : {&local, &sync}) {
        const bool synchronised = samples == &sync;
        // One closing first: the first pays for caches.
        open(run, synchronised, *samples);
        window.closeGame();
        run.queueDrained();
        for (int round = 0; round < rounds; ++round) {
            QElapsedTimer timer;
            {
                Game* game = bare.make();
                try {
                    game->load(window.settingsHandler);
                } catch (const Exceptions&) {
                    ++samples->problems;
                }
                timer.start();
                delete game;
                samples->deleteGame << elapsedMs(timer);
            }
            {
                GameHandler* handler = synchronised ? bareSync.handler : bare.handler;
                timer.restart();
                try {
                    handler->addLock();
                } catch (const Exceptions&) {
                    ++samples->problems;
                }
                samples->addLock << elapsedMs(timer);
                if (synchronised)
                    drain(run, *samples);
            }

            open(run, synchronised, *samples);
            timer.restart();
            window.closeGame();
            samples->total << elapsedMs(timer);
            if (synchronised)
                drain(run, *samples);

            open(run, synchronised, *samples);
            timer.restart();
            window.deleteTabs();
            samples->deleteTabs << elapsedMs(timer);
            timer.restart();
            window.closeGame();
            samples->closeWithoutTabs << elapsedMs(timer);
            if (synchronised)
                drain(run, *samples);
        }
    }

    // Every synchronised lock row (warm-up, two closes and one bare lock a
    // round) should have reached the federation.
    QString federationLocks;
    run.server.rootExec(QStringLiteral("SELECT COUNT(*) FROM federation.v4_Tavlon WHERE GameNumber IN (%1, %2) "
                                       "AND CodeId='LOCK'")
                            .arg(LargeGame::gameNumber)
                            .arg(LargeGame::gameNumber + 2),
                        &federationLocks);

    out << "close.rounds: " << rounds << "\n";
    out << "close.sync.lock_rows_sent: " << 1 + 3 * rounds << "\n";
    out << "close.sync.lock_rows_at_federation: " << federationLocks.trimmed().split('\n').last() << "\n";
    out << "close.dialogs_closed: " << run.dialogs << "\n";
    out << "close.queue_problem: " << (window.waiting ? window.waiting->problem() : QString()) << "\n";
    for (const Samples* samples : {&local, &sync}) {
        const QString prefix = samples == &sync ? QStringLiteral("close.sync.") : QStringLiteral("close.");
        auto print = [&](const QString& name, const QVector<double>& values) {
            WindowGame::print(out, prefix + name, values);
        };
        out << prefix << "problems: " << samples->problems << "\n";
        out << prefix << "queue_not_drained: " << samples->undrained << "\n";
        print("baseline_delete_game", samples->deleteGame);
        print("baseline_add_lock", samples->addLock);
        print("delete_tabs", samples->deleteTabs);
        print("close_game_without_tabs", samples->closeWithoutTabs);
        print("total", samples->total);
        if (samples == &sync)
            print("queue_replay_after", samples->drain);
        const double baseline = std::max(0.001, BenchStats::median(samples->deleteGame));
        out << prefix << "total_to_delete_game_ratio: "
            << QString::number(BenchStats::median(samples->total) / baseline, 'f', 2) << "\n";
        const double goal = 50;
        out << prefix << "goal_ms: " << goal << "\n";
        out << prefix << "goal_met: " << (BenchStats::median(samples->total) < goal ? "yes" : "no") << "\n";
    }
    return 0;
}
