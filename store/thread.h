#ifndef THREAD_H
#define THREAD_H

#include <QThread>
#include <atomic>

// Base of the worker threads: a loop that ends when it finds `stop` set.
// The destructor stops the loop and waits for it.
class Thread : public QThread
{
public:
    explicit Thread(QObject* parent);
    ~Thread() override;

    // Clears the stop flag and starts the loop (nothing when it runs already).
    virtual void launch();

    std::atomic<bool> stop{false};

protected:
    void run() override = 0;
    // Sleeps up to ms, waking early when stop is set.
    void pause(int ms);
    void finish();
};

#endif // THREAD_H
