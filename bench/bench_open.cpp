// Opening the large game file in the shown main window on a private loopback
// federation: Tavlon::loadGame whole, and its phases one by one (Game::load,
// the control panel's setGame, createTabs with the tabs' fill and the font
// size inside it), beside Game::load of the same file alone.

#include "controlpanel.h"
#include "exceptions.h"
#include "logger.h"
#include "settingsteamnames.h"
#include "windowgame.h"

#include <QAbstractItemModel>
#include <QTableWidgetItem>

namespace {

using WindowGame::elapsedMs;

// When the log took the given messages, on a timer of the caller: the tabs
// log one before and one after filling the team tabs.
class LogMarks
{
public:
    // Listens to the log's model and notes, for each given message, the caller's timer at the
    // moment the entry is written. The timer is kept by reference, so it has to outlive this
    // object, and each restart moves the zero point of later marks.
    LogMarks(const QElapsedTimer& timer, const QStringList& messages) : timer(timer), messages(messages)
    {
        Logger* logger = Logger::instance();
        // The message cell of a new entry is set while it is the top row.
        connection = QObject::connect(logger->model(), &QAbstractItemModel::dataChanged, logger,
                                      [this, logger](const QModelIndex& from, const QModelIndex& to) {
                                          // Passes only changes that touch column 2, the message:
                                          // a change of columns 0 to 1 is skipped, one of 0 to 3
                                          // is looked at.
                                          if (from.column() > 2 || to.column() < 2)
                                              return;
                                          const QTableWidgetItem* cell = logger->item(from.row(), 2);
                                          const int index = cell ? this->messages.indexOf(cell->text()) : -1;
                                          // A message that comes again overwrites its earlier
                                          // time, so the last one counts.
                                          if (index >= 0)
                                              at[index] = elapsedMs(this->timer);
                                      });
        // Sets the size as well as the values, which makes at[index] valid in the handler above;
        // reset() later keeps that size.
        at.fill(-1, messages.size());
    }
    // The handler has captured this object, so it must not stay connected to the logger, which
    // lives on.
    ~LogMarks() { QObject::disconnect(connection); }
    // A copy would share the connection, yet the handler would go on writing into the original.
    LogMarks(const LogMarks&) = delete;
    LogMarks& operator=(const LogMarks&) = delete;

    void reset() { at.fill(-1); }
    // -1 stands for a message not seen since the last reset, and also for an index out of range.
    double operator[](int index) const { return at.value(index, -1); }

private:
    const QElapsedTimer& timer;
    const QStringList messages;
    QVector<double> at;
    QMetaObject::Connection connection;
};

// Times in milliseconds, one per round. buildTabs, fillTabs and fontSize can be shorter than the
// rest, since a round without both log marks adds to missingMarks instead.
struct Samples {
    QVector<double> handler, settingsWindow, load, panel, createTabs, buildTabs, fillTabs, fontSize, teamNames,
        events, phases, total, totalEvents, baseline;
    int missingMarks = 0;
    int problems = 0;
    int rows = 0;
};

// The phases one by one, in the order loadGame runs them.
void openByPhases(WindowGame::Run& run, Samples& samples, LogMarks& marks, QElapsedTimer& timer)
{
    // Works on the window's own members instead of local objects, because createTabs(),
    // updateTeamNames() and closeGame() are called on the same window afterwards.
    Tavlon& window = *run.window;
    run.prepare(false, &samples.handler, &samples.settingsWindow);
    SettingsWindow* settingsWindow = window.settingsWindow;

    // This phase includes the settings, the teams and the Game constructor, whereas the baseline
    // in main() times load() alone.
    timer.restart();
    window.settings = settingsWindow->getSettings();
    window.teamA = new Team(settingsWindow->teamNameA, settingsWindow->logoFileA, settingsWindow->clubNumberA, false);
    window.teamB = new Team(settingsWindow->teamNameB, settingsWindow->logoFileB, settingsWindow->clubNumberB, true);
    window.game = new Game(window.gameHandler, window.settings, window.teamA, window.teamB, LargeGame::gameNumber);
    try {
        window.game->load(window.settingsHandler);
    } catch (const Exceptions&) {
        ++samples.problems;
    }
    const double load = elapsedMs(timer);

    // Built before the restart, so it does not count towards the panel.
    SettingsTeamNames names(settingsWindow);
    timer.restart();
    if (window.controlpanel)
        window.controlpanel->setGame(window.game, &names);
    const double panel = elapsedMs(timer);

    // Needed on each call: openWhole() runs in between and its log entries set marks too. The
    // timer has to be the one given to LogMarks and must not restart until createTabs() is done.
    marks.reset();
    timer.restart();
    window.createTabs();
    const double tabs = elapsedMs(timer);
    // Marks at 12 and 40 ms with 45 ms in total give 12 for building, 28 for filling and 5 for the
    // rest. A missing mark would put -1 into these differences, so such a round is left out.
    if (marks[0] < 0 || marks[1] < 0) {
        ++samples.missingMarks;
    } else {
        samples.buildTabs << marks[0];
        samples.fillTabs << marks[1] - marks[0];
        samples.fontSize << tabs - marks[1];
    }

    timer.restart();
    window.updateTeamNames();
    const double teamNames = elapsedMs(timer);

    timer.restart();
    // Handles what the phases left in the event queue, which is reported separately and is not
    // part of the sum.
    QCoreApplication::processEvents();
    samples.events << elapsedMs(timer);

    samples.load << load;
    samples.panel << panel;
    samples.createTabs << tabs;
    samples.teamNames << teamNames;
    // Summed per round, so the printed figure is taken from real totals and not added up from the
    // medians of the phases.
    samples.phases << load + panel + tabs + teamNames;

    window.closeGame();
}

// loadGame whole, as File > Open calls it for a stored local game.
void openWhole(WindowGame::Run& run, QVector<double>& total, QVector<double>* totalEvents)
{
    // Preparation stays outside the timer. The timer is a local one, so the caller's is left
    // alone.
    run.prepare(false);
    QElapsedTimer timer;
    timer.start();
    run.window->loadGame(LargeGame::gameNumber, false);
    total << elapsedMs(timer);
    timer.restart();
    QCoreApplication::processEvents();
    // Null for openings whose event time nobody needs; the events are handled all the same, so
    // none spill into the next measurement.
    if (totalEvents)
        *totalEvents << elapsedMs(timer);
    run.window->closeGame();
}

int rowsOf(const Game* game)
{
    return int(game->teamA->goals.size() + game->teamB->goals.size() + game->teamA->penalties.size()
               + game->teamB->penalties.size() + game->teamA->goalieChanges.size()
               + game->teamB->goalieChanges.size() + game->teamA->timeOuts.size() + game->teamB->timeOuts.size()
               + game->signatures.size());
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    // Text that is no number turns into 0 and is raised to 1, as are negative values; without an
    // argument there are 20 rounds.
    const int rounds = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 20;

    WindowGame::Run run;
    if (!run.start(out))
        return 1;
    Tavlon& window = *run.window;
    WindowGame::BareGame bare(run, LargeGame::gameNumber + 1);

    // Declared before marks, which refers to it and so has to be destroyed first.
    QElapsedTimer timer;
    LogMarks marks(timer, {QStringLiteral("Game information window initialised!"),
                           QStringLiteral("Team information window initialised!")});
    // Without and with the built-in scoreboard: with it the panel runs its
    // timer and the penalty tabs hand every penalty to the penalty timers.
    const bool preference = window.preferences->scoreboard;
    Samples without, with;
    // Each round takes the baseline, the opening by phases and the whole opening in turn, so the
    // three face much the same state of the log and the machine.
    for (Samples* samples : {&without, &with}) {
        window.preferences->scoreboard = samples == &with;
        // One opening first: the first pays for fonts, styles and caches.
        openWhole(run, samples->total, nullptr);
        samples->total.clear();
        for (int round = 0; round < rounds; ++round) {
            {
                Game* game = bare.make();
                timer.restart();
                try {
                    game->load(window.settingsHandler);
                } catch (const Exceptions&) {
                    ++samples->problems;
                }
                samples->baseline << elapsedMs(timer);
                if (round == 0)
                    samples->rows = rowsOf(game);
                // Gone before the window opens its own game, and outside the timed part.
                delete game;
            }
            openByPhases(run, *samples, marks, timer);
            openWhole(run, samples->total, &samples->totalEvents);
        }
    }
    window.preferences->scoreboard = preference;

    // What one log entry costs once the log holds every line of the run:
    // the opening with the scoreboard logs one for each penalty timer.
    QVector<double> logEntry;
    for (int i = 0; i < 50; ++i) {
        timer.restart();
        Logger::instance()->log(QStringLiteral("Log entry %1").arg(i), QStringLiteral("Bench"));
        logEntry << elapsedMs(timer);
    }

    // Openings of 300 and 4,800 rows once the log holds 20,000 rows, with and
    // without the scoreboard.
    for (int i = Logger::instance()->rowCount(); i < 20000; ++i)
        Logger::instance()->log(QStringLiteral("Earlier entry %1").arg(i), QStringLiteral("Bench"));
    // A quarter of the rounds, but at least 3: 20 rounds give 5, 4 rounds give 3.
    const int sizedRounds = std::max(3, rounds / 4);
    // The first opening after a change of file or preference is thrown away, then the median of
    // the others is returned. The preference stays changed, so it is restored after the last call.
    auto openSized = [&](bool scoreboard) {
        window.preferences->scoreboard = scoreboard;
        QVector<double> total;
        openWhole(run, total, nullptr);
        total.clear();
        for (int round = 0; round < sizedRounds; ++round)
            openWhole(run, total, nullptr);
        return BenchStats::median(total);
    };
    // The order matters: this figure needs the file with its 300 rows, the next two share the
    // 4,800 rows, and the rewrite after them brings the small file back.
    const double rows300Scoreboard = openSized(true);
    run.rewriteFile(4800);
    const double rows4800Scoreboard = openSized(true);
    const double rows4800Plain = openSized(false);
    run.rewriteFile(300);
    window.preferences->scoreboard = preference;

    out << "open.rounds: " << rounds << "\n";
    out << "open.rows300.scoreboard_ms: " << rows300Scoreboard << "\n";
    out << "open.rows4800.scoreboard_ms: " << rows4800Scoreboard << "\n";
    out << "open.rows4800.plain_ms: " << rows4800Plain << "\n";
    out << "open.sized_log_rows: " << Logger::instance()->rowCount() << "\n";
    out << "open.font_size_pt: " << window.preferences->fontSize << "\n";
    out << "open.dialogs_closed: " << run.dialogs << "\n";
    out << "open.log_rows: " << Logger::instance()->rowCount() << "\n";
    WindowGame::print(out, "open.log_entry", logEntry);
    for (const Samples* samples : {&without, &with}) {
        const QString prefix = samples == &with ? QStringLiteral("open.scoreboard.") : QStringLiteral("open.");
        auto print = [&](const QString& name, const QVector<double>& values) {
            WindowGame::print(out, prefix + name, values);
        };
        out << prefix << "rows_loaded: " << samples->rows << "\n";
        out << prefix << "load_problems: " << samples->problems << "\n";
        out << prefix << "missing_log_marks: " << samples->missingMarks << "\n";
        print("baseline_game_load", samples->baseline);
        print("handler", samples->handler);
        print("settings_window", samples->settingsWindow);
        print("load", samples->load);
        print("panel", samples->panel);
        print("create_tabs", samples->createTabs);
        print("build_tabs", samples->buildTabs);
        print("fill_tabs", samples->fillTabs);
        print("apply_preferences", samples->fontSize);
        print("team_names", samples->teamNames);
        print("phases_sum", samples->phases);
        print("events_after", samples->events);
        print("total", samples->total);
        print("total_events_after", samples->totalEvents);
        // The floor keeps both ratios below from dividing by zero.
        const double baseline = std::max(0.001, BenchStats::median(samples->baseline));
        out << prefix << "total_to_baseline_ratio: "
            << QString::number(BenchStats::median(samples->total) / baseline, 'f', 2) << "\n";
        out << prefix << "load_to_baseline_ratio: "
            << QString::number(BenchStats::median(samples->load) / baseline, 'f', 2) << "\n";
        const double goal = 150;
        out << prefix << "goal_ms: " << goal << "\n";
        // Judged by the median of the whole opening without the events after it; exactly 150 ms
        // does not meet the goal.
        out << prefix << "goal_met: " << (BenchStats::median(samples->total) < goal ? "yes" : "no") << "\n";
    }
    return 0;
}
