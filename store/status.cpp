/*
 * Runs a polling loop that turns the state of the network and of the queue into a number and a
 * text for two indicators. The loop touches no widget itself: show() posts each update to the
 * indicator's own thread. It runs until stop is set, and the destructor calls finish() while the
 * members that run() uses still exist.
 */
#include "status.h"

#include "internetnotifier.h"
#include "onlinestate.h"
#include "remotedatabase.h"
#include "synchronizenotifier.h"
#include "waiting.h"

#include <QMetaObject>
#include <QPointer>

namespace {
// The tip tells why the queue waits, if it does.
void show(Notifier* notifier, int state, const QString& text, const QString& tip = QString())
{
    // The posted call runs later, when the caller's strings may be gone, so they are captured by
    // value.
    QPointer<Notifier> target(notifier);
    QMetaObject::invokeMethod(
        notifier,
        [target, state, text, tip] {
            if (target) {
                target->setStatus(state, text);
                target->setToolTip(tip);
            }
        },
        Qt::QueuedConnection);
}
}

Status::Status(QNetworkConfigurationManager* network, InternetNotifier* internet, Waiting* waiting,
               SynchronizeNotifier* synchronize, QObject* parent)
    : Thread(parent), network(network), waiting(waiting), internet(internet), synchronize(synchronize)
{
}

Status::~Status()
{
    finish();
}

void Status::run()
{
    // Read once, before the loop; without a queue or a remote database the host is empty.
    const QString host = waiting && waiting->getRemote() ? waiting->getRemote()->getHost() : QString();
    while (!stop) {
        if (OnlineState::isOnline(network, host))
            show(internet, 0, QStringLiteral("Connection established"));
        else
            show(internet, 1, QStringLiteral("No connection"));

        if (!waiting) {
            show(synchronize, 2, QStringLiteral("Waiting thread doesn't exist!"));
        } else {
            // Synchronized only when nothing waits, in the queue or as a
            // mark in a game file that the queue couldn't take.
            QString why;
            const int held = waiting->heldMarks.total(&why);
            // The statement being worked on counts as one more: 2 remaining while busy show as 3.
            // Held marks are added to the count and take precedence.
            const int queued = waiting->remaining() + (waiting->busy() ? 1 : 0);
            const QString count = QString::number(queued + held);
            if (held > 0)
                show(synchronize, 2,
                     QStringLiteral("Not synchronized (") + count + QStringLiteral(" remaining): ") + why,
                     waiting->problem().isEmpty() ? why : why + QLatin1Char('\n') + waiting->problem());
            else if (queued > 0)
                show(synchronize, 1, QStringLiteral("Synchronizing (") + count + QStringLiteral(" remaining)"),
                     waiting->problem());
            else
                show(synchronize, 0, QStringLiteral("Synchronized"));
        }

        pause(periodMs);
    }
}
