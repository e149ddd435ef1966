#include "fontsubstitutes.h"
#include "logger.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("1.3.0.2"));
    QApplication::setApplicationName(QStringLiteral("Tavlon"));
    QApplication::setOrganizationName(QStringLiteral("Tavlon"));
    QApplication::setQuitOnLastWindowClosed(true);
    FontSubstitutes::install();

    Logger* log = Logger::instance();
    log->log(QStringLiteral("Logger initialised!"), QStringLiteral("GUI"));
    QTextStream(stderr) << "Tavlon " << QApplication::applicationVersion()
                        << ": the data layer and the model are built; the main window is not there yet.\n";
    delete log;
    return 0;
}
