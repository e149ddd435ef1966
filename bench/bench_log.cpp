// The cost of one log entry on the GUI thread with 1,000 and with 50,000
// rows already in the log, sorted as it starts (newest first); and the log
// taken down.

#include "benchstats.h"
#include "logger.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QTextStream out(stdout);
    Logger* logger = Logger::instance();
    logger->show();

    auto fillTo = [&](int rows) {
        for (int i = logger->rowCount(); i < rows; ++i)
            logger->log(QStringLiteral("Filler entry number ") + QString::number(i), QStringLiteral("GUI"));
    };
    auto measure = [&](int rows) {
        QVector<double> samples;
        for (int i = 0; i < 200; ++i) {
            fillTo(rows);
            QElapsedTimer t;
            t.start();
            logger->log(QStringLiteral("Penalty timer of #17 has been started!"), QStringLiteral("Penalty Timer"));
            samples.append(t.nsecsElapsed() / 1e6);
            // The row goes again, so every sample sees the same size.
            logger->deleteRow(0);
        }
        return BenchStats::median(samples);
    };
    const double small = measure(1000);
    const double large = measure(50000);
    out << "log.entry_1000_ms: " << small << "\n";
    out << "log.entry_50000_ms: " << large << "\n";
    out << "log.ratio: " << large / std::max(0.000001, small) << "\n";
    // The log taken down at shut-down, with its 50,000 rows.
    QElapsedTimer t;
    t.start();
    delete logger;
    out << "log.delete_50000_ms: " << t.nsecsElapsed() / 1e6 << "\n";
    return 0;
}
