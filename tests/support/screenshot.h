#ifndef SCREENSHOT_H
#define SCREENSHOT_H

#include <QString>

class QWidget;

// Writes a picture of a window in its present state for a reviewer:
// <build>/screenshots/<name>.png (the folder that CTest passes in
// TAVLON_SCREENSHOTS; the working folder's screenshots/ otherwise). A hidden
// widget is shown for the grab and hidden again.
//
//     SettingsWindow window(handler, nullptr);
//     QVERIFY(!Screenshot::grab(&window, "settingswindow").isEmpty());
class Screenshot
{
public:
    // The file written, or empty when it could not be written.
    static QString grab(QWidget* widget, const QString& name);
};

#endif // SCREENSHOT_H
