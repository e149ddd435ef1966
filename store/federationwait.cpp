#include "federationwait.h"

#include "remotedatabase.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QSqlDatabase>
#include <QThread>

#include <exception>
#include <memory>

void FederationWait::run(const std::function<void()>& work)
{
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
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
        thread->wait();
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
        app,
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
