#include "thread.h"

Thread::Thread(QObject* parent)
    : QThread(parent)
{
}

Thread::~Thread()
{
    finish();
}

void Thread::launch()
{
    stop = false;
    start(QThread::InheritPriority);
}

void Thread::finish()
{
    stop = true;
    wait();
}

void Thread::pause(int ms)
{
    // Short steps so that shut-down does not wait a whole retry interval.
    constexpr int step = 50;
    for (int slept = 0; slept < ms && !stop; slept += step)
        msleep(static_cast<unsigned long>(qMin(step, ms - slept)));
}
