/*
 * Creates the application and the main window, runs the event loop and returns its exit code.
 */
#include "fontsubstitutes.h"
#include "tavlon.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    auto* app = new QApplication(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("1.3.0.2"));
    QApplication::setApplicationName(QStringLiteral("Tavlon"));
    QApplication::setOrganizationName(QStringLiteral("Tavlon"));
    QApplication::setQuitOnLastWindowClosed(true);
    FontSubstitutes::install();

    auto* window = new Tavlon(nullptr);
    // A refused run ends with code 0, before any of the window's threads start.
    if (!window->runAllowed) {
        delete window;
        delete app;
        return 0;
    }
    window->startThreads();
    window->QWidget::showMaximized();
    const int code = QApplication::exec();
    // Widgets must go before their QApplication.
    delete window;
    delete app;
    return code;
}
