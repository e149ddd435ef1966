/*
 * Renders a widget to a PNG file and hands back its path, or an empty string once the folder, the
 * window's exposure or the save fails.
 */
#include "screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>
#include <QtTest>

QString Screenshot::grab(QWidget* widget, const QString& name)
{
    QString folder = qEnvironmentVariable("TAVLON_SCREENSHOTS");
    if (folder.isEmpty())
        folder = QDir::current().absoluteFilePath(QStringLiteral("screenshots"));
    if (!widget || !QDir().mkpath(folder))
        return QString();
    const bool wasHidden = !widget->isVisible();
    if (wasHidden) {
        widget->show();
        if (!QTest::qWaitForWindowExposed(widget))
            return QString();
    }
    // Pending layout and paint events run first, so that the picture shows the settled window.
    QCoreApplication::processEvents();
    const QString file = QDir(folder).absoluteFilePath(name + QStringLiteral(".png"));
    const bool written = widget->grab().save(file, "PNG");
    if (wasHidden)
        widget->hide();
    return written ? file : QString();
}
