#include "federationwait.h"

#include "remotedatabase.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QThread>

#include <exception>
#include <memory>

namespace {
// The object on the waiting thread that a worker of run() hands its parts
// to; set on the worker's thread while it works.
thread_local QObject* waitingReceiver = nullptr;
constexpr unsigned long stepMs = 10;
}

void FederationWait::run(const std::function<void()>& work)
{
    std::exception_ptr failure;
    QObject receiver;
    QObject* const parts = &receiver;
    std::unique_ptr<QThread> thread(QThread::create([&failure, &work, parts] {
        waitingReceiver = parts;
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        waitingReceiver = nullptr;
    }));
    // Without an application (a tool, a plain test) nothing is painted.
    if (!QCoreApplication::instance()) {
        thread->start();
        thread->wait();
    } else {
        QEventLoop loop;
        QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
        thread->start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        // A quit of the application ends every event loop at once, and none
        // runs again before the main loop is entered anew: the worker is
        // waited for here (one timeout at most), and the parts it hands this
        // thread still run, or it would wait for this thread in turn.
        while (!thread->wait(stepMs))
            QCoreApplication::sendPostedEvents(&receiver, QEvent::MetaCall);
    }
    if (failure)
        std::rethrow_exception(failure);
}

void FederationWait::run(RemoteDatabase* remote, const std::function<void(RemoteDatabase* own)>& work)
{
    run([remote, &work] {
        std::unique_ptr<RemoteDatabase> own(remote ? remote->sibling() : nullptr);
        const QString name = own ? own->getConnectionName() : QString();
        std::exception_ptr failure;
        try {
            work(own.get());
        } catch (...) {
            failure = std::current_exception();
        }
        own.reset();
        if (!name.isEmpty())
            QSqlDatabase::removeDatabase(name);
        if (failure)
            std::rethrow_exception(failure);
    });
}

void FederationWait::onWaitingThread(const std::function<void()>& part)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || app->thread() == QThread::currentThread()) {
        part();
        return;
    }
    std::exception_ptr failure;
    QMetaObject::invokeMethod(
        waitingReceiver ? waitingReceiver : app,
        [&] {
            try {
                part();
            } catch (...) {
                failure = std::current_exception();
            }
        },
        Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}
