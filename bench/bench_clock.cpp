// The control panel's 250 ms tick and the drift between the game clock and
// the penalty timers.
//
// tick: one tick (clock, both teams' penalty timers, scoreboard) with four
// penalties running per side and the scoreboard shown, beside a bare slot
// that makes the same label and cell updates; the tick that writes the clock
// beside a raw UPDATE of the timer row on the same file.
// drift: a simulated 60-minute game (fake clock, ticks 237-250 ms apart as
// the default timer fires, 300 start/stop pairs), and the same 300 pairs on
// the real clock: the tabs' game time against the panel's, and each penalty
// timer's served time against the game clock's.
#include "benchstats.h"
#include "clockgame.h"
#include "controlpanel.h"
#include "countdown.h"
#include "fakehost.h"
#include "horn.h"
#include "logger.h"
#include "penaltytimer.h"
#include "penaltytimertab.h"
#include "penatlytimertablewidget.h"
#include "preferences.h"
#include "query.h"
#include "scoreboard.h"
#include "timer.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <cmath>
#include <cstdio>

namespace {
QTimer* refreshTimer(Controlpanel* panel)
{
    for (QTimer* t : panel->findChildren<QTimer*>())
        if (t->interval() == 250)
            return t;
    return nullptr;
}

void fire(Controlpanel* panel)
{
    QMetaObject::invokeMethod(refreshTimer(panel), "timeout", Qt::DirectConnection);
}

void print(const char* name, double value, const char* unit)
{
    std::printf("%s: %.3f %s\n", name, value, unit);
}

struct Game {
    ClockGame clock;
    FakeHost host{&clock};
    Preferences prefs;
    Controlpanel* panel = nullptr;

    Game()
    {
        prefs.setScoreboard(true);
        panel = new Controlpanel(clock.fixture.settingsHandler, &prefs, &host);
        host.panel = panel;
        panel->setGame(clock.game, &host);
        panel->updateButtons();
    }
    ~Game() { delete panel; }

    // The game set again on the program's own clock.
    void realClock()
    {
        ClockSource::setElapsedSource(nullptr);
        panel->setGame(clock.game, &host);
        panel->updateButtons();
    }

    void start() { QTest::mouseClick(panel->findChild<QPushButton*>("StartStop"), Qt::LeftButton); }
};

// Four penalties per side: two counted minors and two start-now misconducts.
void fillPenalties(Game& game)
{
    for (bool b : {false, true}) {
        PenaltyTimerTab* tab = b ? game.panel->penaltyTimersB : game.panel->penaltyTimersA;
        const int base = b ? 30 : 10;
        for (int i = 0; i < 4; ++i) {
            const int type = i < 2 ? 0 : 2;
            Penalty* p = game.clock.penalty(b, type, base + i, 0, type == 2);
            p->duration = 3000; // none runs out while measuring
            tab->createTimer(p);
        }
    }
}

void tickCost()
{
    Game game;
    game.realClock();
    fillPenalties(game);
    game.panel->scoreboard->show();
    game.panel->show();
    game.start();

    const int samples = 4000;
    QVector<double> tick, saving;
    for (int i = 0; i < samples; ++i) {
        // Every tenth tick writes the clock, as a tick does once a second.
        if (i % 10 == 0)
            game.panel->lastClockText.clear();
        const bool saves = game.panel->clock->toString() != game.panel->lastClockText;
        QElapsedTimer t;
        t.start();
        fire(game.panel);
        (saves ? saving : tick).append(double(t.nsecsElapsed()) / 1000.0);
        if (i % 50 == 0)
            QCoreApplication::processEvents();
    }

    // The same label and cell updates with nothing decided and nothing stored.
    QLabel* main = game.panel->findChild<QLabel*>("mainTimer");
    QLabel* board = game.panel->scoreboard->findChild<QLabel*>("mainTimer");
    QVector<QLabel*> boardLabels;
    for (const char* n : {"penLabelA1", "penNrLabelA1", "penLabelA2", "penNrLabelA2", "penLabelB1", "penNrLabelB1",
                          "penLabelB2", "penNrLabelB2"})
        boardLabels.append(game.panel->scoreboard->findChild<QLabel*>(n));
    QVector<PenatlyTimerTableWidget*> tables{game.panel->penaltyTimersA->pageTables.at(0),
                                             game.panel->penaltyTimersB->pageTables.at(0)};
    Timer bare;
    bare.start();
    QTimer raw;
    raw.setInterval(250);
    QObject::connect(&raw, &QTimer::timeout, [&] {
        const QString text = bare.toString();
        main->setText(text);
        board->setText(text);
        for (PenatlyTimerTableWidget* table : tables)
            for (int r = 0; r < table->rowCount(); ++r) {
                table->setText(r, 0, QString::number(r), TableWidget::Centred);
                table->setText(r, 1, bare.toString(), TableWidget::Centred);
            }
        for (QLabel* l : boardLabels)
            l->setText(bare.toString());
    });
    QVector<double> baseline;
    for (int i = 0; i < samples; ++i) {
        QElapsedTimer t;
        t.start();
        QMetaObject::invokeMethod(&raw, "timeout", Qt::DirectConnection);
        baseline.append(double(t.nsecsElapsed()) / 1000.0);
    }

    // A raw write of the timer row on the same file.
    QVector<double> rawSave;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer t;
        t.start();
        Query q(game.clock.fixture.file);
        q.prepare(QStringLiteral("UPDATE `timer` SET `period`=:var0, `time`=:var1"));
        q.bindValue(QStringLiteral(":var0"), 1);
        q.bindValue(QStringLiteral(":var1"), QStringLiteral("00:00:01"));
        q.exec();
        rawSave.append(double(t.nsecsElapsed()) / 1000.0);
    }

    print("tick_median", BenchStats::median(tick), "us");
    print("tick_p99", BenchStats::percentile(tick, 0.99), "us");
    print("bare_label_updates_median", BenchStats::median(baseline), "us");
    print("bare_label_updates_p99", BenchStats::percentile(baseline, 0.99), "us");
    print("tick_with_clock_write_median", BenchStats::median(saving), "us");
    print("raw_timer_update_median", BenchStats::median(rawSave), "us");
    std::printf("ticks_measured: %d (of which writing the clock: %d)\n", int(tick.size() + saving.size()),
                int(saving.size()));
}

// Game clock against penalty timers: each running penalty's served seconds
// (length - remaining) against the clock's seconds since the penalty began,
// in ms; 0 means they never drift apart.
double servedDrift(Game& game, const QVector<QPair<PenaltyTimer*, float>>& started)
{
    double worst = 0;
    const float gameTime = game.panel->getGameTime();
    for (const auto& s : started) {
        const double served = double(s.first->penalty->duration) - double(s.first->getTime());
        const double clockServed = double(gameTime) - double(s.second);
        worst = std::max(worst, std::fabs(served - clockServed) * 1000.0);
    }
    return worst;
}

void simulatedDrift()
{
    Game game;
    QRandomGenerator random(60);
    game.clock.settings->periodBreaks = {30, 30};
    // Penalties long enough to run through the whole game.
    PenaltyTimerTab* tab = game.panel->penaltyTimersA;
    QVector<QPair<PenaltyTimer*, float>> started;
    for (int i = 0; i < 2; ++i) {
        Penalty* p = game.clock.penalty(false, 1, 10 + i, 0);
        p->duration = 4000;
        tab->createTimer(p);
        started.append({tab->running.last(), 0.0f});
    }
    game.start();
    int pairs = 0;
    double tabDrift = 0;
    double overshoot = 0;
    // One start/stop pair every 12 s of play on average: 300 in 60 minutes.
    while (game.panel->currentPeriod < 3 || game.panel->getGameTime() < 3600) {
        ClockGame::pass(237 + qint64(random.bounded(14)));
        fire(game.panel);
        tabDrift = std::max(tabDrift, std::fabs(double(tab->gameTime()) - double(game.panel->getGameTime())) * 1000.0);
        if (!game.panel->clock->running && !game.panel->countDown->running) {
            const float t = game.panel->clock->getTime();
            if (t >= game.clock.settings->periodLength)
                overshoot = std::max(overshoot, double(t - game.clock.settings->periodLength) * 1000.0);
            if (game.panel->currentPeriod == 3 && t >= game.clock.settings->periodLength)
                break;
            game.start();
        } else if (game.panel->clock->running && random.bounded(48) == 0 && pairs < 300) {
            game.start();
            ClockGame::pass(1000 + qint64(random.bounded(5000)));
            game.start();
            ++pairs;
        }
    }
    print("simulated_game_seconds", double(game.panel->getGameTime()), "s");
    std::printf("simulated_start_stop_pairs: %d\n", pairs);
    print("simulated_tab_vs_panel_game_time_max", tabDrift, "ms");
    print("simulated_clock_vs_penalty_timers_max", servedDrift(game, started), "ms");
    print("simulated_clock_past_period_length_max", overshoot, "ms");
}

void realClockDrift()
{
    Game game;
    game.realClock();
    PenaltyTimerTab* tab = game.panel->penaltyTimersB;
    QVector<QPair<PenaltyTimer*, float>> started;
    for (int i = 0; i < 4; ++i) {
        Penalty* p = game.clock.penalty(true, i < 2 ? 0 : 2, 30 + i, 0, i >= 2);
        p->duration = 4000;
        tab->createTimer(p);
        started.append({tab->running.last(), float(p->timeIn)});
    }
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < 300; ++i) {
        game.start();
        QElapsedTimer t;
        t.start();
        while (t.nsecsElapsed() < 2000000) {
        }
        fire(game.panel);
        game.start();
    }
    print("real_clock_300_pairs_wall", double(wall.elapsed()), "ms");
    print("real_clock_vs_penalty_timers_max", servedDrift(game, started), "ms");
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    qputenv("XDG_CONFIG_HOME", dir.filePath("config").toLocal8Bit());
    Logger::instance();
    Horn::setPlayer([](const QString&) {});
    tickCost();
    simulatedDrift();
    realClockDrift();
    return 0;
}
