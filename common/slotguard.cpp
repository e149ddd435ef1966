/*
 * Runs a slot's body and turns an Exceptions error into a log line, a box and a false result. The
 * three run overloads differ in the box, the place named in the log and the shown text; guard does
 * the work for all of them. It copies text and code out of the exception first, then logs, then
 * shows the box.
 */
#include "slotguard.h"

#include "errorbox.h"
#include "exceptions.h"
#include "logger.h"

#include <QWidget>

bool SlotGuard::run(QWidget* window, const std::function<void()>& body)
{
    const QString where = window ? QString::fromLatin1(window->metaObject()->className()) : QString();
    return guard(nullptr, where, body, nullptr);
}

bool SlotGuard::run(ErrorBox* box, const std::function<void()>& body)
{
    return guard(box, QString(), body, nullptr);
}

bool SlotGuard::run(ErrorBox* box, const std::function<void()>& body,
                    const std::function<QString(const Exceptions&)>& text)
{
    return guard(box, QString(), body, text);
}

bool SlotGuard::guard(ErrorBox* box, const QString& where, const std::function<void()>& body,
                      const std::function<QString(const Exceptions&)>& text)
{
    QString shown;
    int code = 0;
    try {
        body();
        return true;
    } catch (const Exceptions& e) {
        // The text builder runs here because the exception is gone once the handler ends.
        shown = text ? text(e) : e.message;
        code = e.code;
    }
    // The box runs its own event loop: show it outside the handler.
    QString line = QStringLiteral("Action stopped by an error (%1), shown to the user").arg(code);
    if (!where.isEmpty())
        line += QStringLiteral(" in ") + where;
    // Logged before the box opens, so the line doesn't wait for the user to close it.
    Logger::instance()->log(line, QStringLiteral("GUI"));
    if (box) {
        box->exec(shown);
    } else {
        ErrorBox fresh;
        fresh.exec(shown);
    }
    return false;
}
