#ifndef WINDOWGAME_H
#define WINDOWGAME_H

// What the opening and closing benchmarks share: the main window shown on a
// private loopback federation, the large game file beside it, and that file
// handed to the window the way File > Open hands a local game over.

#include "benchstats.h"
#include "clocksource.h"
#include "federationserver.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "largegame.h"
#include "preferences.h"
#include "settingswindow.h"
#include "tavlon.h"
#include "team.h"
#include "testfolder.h"
#include "waiting.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QMessageBox>
#include <QTest>
#include <QTextStream>
#include <QTimer>

#include <memory>

namespace WindowGame {

inline double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// The working folder, the federation and the shown main window of a run.
struct Run {
    TestFolder folder;
    FederationServer server;
    std::unique_ptr<Tavlon> window;
    // Message boxes and dialogs that came up: a benchmark has nobody to
    // answer them, so they are closed and counted.
    QTimer modalGuard;
    int dialogs = 0;

    // False (with the reason on out) when the federation or the window did
    // not come up.
    bool start(QTextStream& out)
    {
        // The leagues of the file's season come from the federation.
        ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
        QApplication::setApplicationVersion(QStringLiteral("1.3.0.2"));
        if (!server.start()) {
            out << "error: " << server.lastError() << "\n";
            return false;
        }
        server.use();
        modalGuard.setInterval(100);
        QObject::connect(&modalGuard, &QTimer::timeout, [this] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            ++dialogs;
            if (auto* box = qobject_cast<QMessageBox*>(dialog))
                qWarning("dialog: %s", qPrintable(box->text().left(300)));
            dialog->done(QDialog::Rejected);
        });
        modalGuard.start();
        window.reset(new Tavlon(nullptr));
        if (!window->runAllowed) {
            out << "error: the main window did not start\n";
            return false;
        }
        window->resize(1280, 800);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get())) {
            out << "error: the main window was not shown\n";
            return false;
        }
        writeFile(LargeGame::gameNumber);
        return true;
    }

    ~Run()
    {
        window.reset();
        server.stop();
    }

    // Writes the large game into the local file of that number.
    void writeFile(int number, int rows = 300)
    {
        auto* file = new GameDatabase(number, QString());
        {
            GameHandler handler(window->waiting, file, false);
            LargeGame::fill(&handler, rows);
        }
        BenchStats::dropDatabase(file);
    }

    // The large game's file again, with that many sheet rows.
    void rewriteFile(int rows)
    {
        auto* file = new GameDatabase(LargeGame::gameNumber, QString());
        const QString path = file->getDatabaseName();
        BenchStats::dropDatabase(file);
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")})
            QFile::remove(path + suffix);
        writeFile(LargeGame::gameNumber, rows);
    }

    // What the opening has made before it calls loadGame: the file, its
    // handler and the settings window filled from the file. Times the
    // handler and the settings window into the given samples.
    void prepare(bool sync, QVector<double>* handlerMs = nullptr, QVector<double>* settingsMs = nullptr)
    {
        QElapsedTimer timer;
        timer.start();
        window->gameDatabase = new GameDatabase(LargeGame::gameNumber, QString());
        window->gameHandler = new GameHandler(window->waiting, window->gameDatabase, sync);
        if (handlerMs)
            *handlerMs << elapsedMs(timer);
        timer.restart();
        window->settingsWindow = new SettingsWindow(window->settingsHandler, window.get());
        if (window->preferences)
            window->settingsWindow->setFontSize(window->preferences->fontSize);
        window->settingsWindow->loadGame(window->gameHandler);
        // The file's league allows one time-out a team, the file holds more.
        window->settingsWindow->timeOutCount = LargeGame::timeOuts;
        if (settingsMs)
            *settingsMs << elapsedMs(timer);
    }

    // Until the queue thread has replayed what it holds and stopped.
    bool queueDrained(int timeoutMs = 10000)
    {
        Waiting* waiting = window->waiting;
        return !waiting
            || QTest::qWaitFor([waiting] { return waiting->remaining() == 0 && !waiting->isRunning(); },
                               timeoutMs);
    }
};

// The large game on a file and handler of its own, outside the window, for
// the raw baselines.
struct BareGame {
    GameDatabase* file = nullptr;
    GameHandler* handler = nullptr;

    BareGame(Run& run, int number, bool sync = false)
    {
        run.writeFile(number);
        file = new GameDatabase(number, QString());
        handler = new GameHandler(run.window->waiting, file, sync);
    }
    ~BareGame()
    {
        delete handler;
        BenchStats::dropDatabase(file);
    }
    BareGame(const BareGame&) = delete;
    BareGame& operator=(const BareGame&) = delete;

    Game* make() const
    {
        return new Game(handler, LargeGame::leagueSettings(), new Team("Home", 101, false),
                        new Team("Visitors", 102, true), LargeGame::gameNumber);
    }
};

// The median and the p90 of a phase as two lines.
inline void print(QTextStream& out, const QString& name, const QVector<double>& samples)
{
    out << name << "_ms: " << QString::number(BenchStats::median(samples), 'f', 3) << "\n";
    out << name << "_p90_ms: " << QString::number(BenchStats::percentile(samples, 0.9), 'f', 3) << "\n";
}

} // namespace WindowGame

#endif // WINDOWGAME_H
