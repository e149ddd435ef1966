// From constructing the main window to its being shown, against a private
// loopback federation, beside a bare main window with a tab widget shown in
// the same process; then the phases of the start-up one by one.

#include "benchstats.h"
#include "controlpanel.h"
#include "federationserver.h"
#include "logger.h"
#include "preferences.h"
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

namespace {

double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// A host for the control panel that does nothing.
class QuietHost : public ControlpanelHost
{
public:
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
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        {
            QMainWindow plain;
            plain.resize(1024, 588);
            plain.setCentralWidget(new QTabWidget());
            plain.show();
            QTest::qWaitForWindowExposed(&plain);
            bare << elapsedMs(timer);
        }
        timer.restart();
        {
            Tavlon main(nullptr);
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
            timer.restart();
            handler->checkForUpdate(remote, &dialog);
            update << elapsedMs(timer);
        }
        {
            Preferences preferences;
            QuietHost host;
            timer.restart();
            Controlpanel controlpanel(handler, &preferences, &host);
            panel << elapsedMs(timer);
        }
        {
            timer.restart();
            SheetPrinter sheet;
            printer << elapsedMs(timer);
        }
        delete handler;
        FederationServer::drop(remote);
        BenchStats::dropDatabase(settings);
    }

    out << "startup.rounds: " << rounds << "\n";
    out << "startup.bare_window_ms (median): " << BenchStats::median(bare) << "\n";
    out << "startup.main_window_ms (median): " << BenchStats::median(window) << "\n";
    out << "startup.main_window_ms (p90): " << BenchStats::percentile(window, 0.9) << "\n";
    out << "startup.ratio: " << BenchStats::median(window) / std::max(0.001, BenchStats::median(bare)) << "\n";
    out << "startup.sync_ms (median): " << BenchStats::median(sync) << "\n";
    out << "startup.update_check_ms (median): " << BenchStats::median(update) << "\n";
    out << "startup.controlpanel_ms (median): " << BenchStats::median(panel) << "\n";
    out << "startup.printer_ms (median): " << BenchStats::median(printer) << "\n";
    server.stop();
    return 0;
}
