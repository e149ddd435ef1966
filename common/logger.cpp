#include "logger.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMetaObject>
#include <QTextStream>
#include <QThread>

Logger* Logger::single = nullptr;

Logger* Logger::instance()
{
    if (!single)
        single = new Logger();
    return single;
}

Logger::Logger()
{
    setFixedHeight(180);
    setSortingEnabled(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setColumnCount(3);
    setHorizontalHeaderLabels({QStringLiteral("Time"), QStringLiteral("Code"), QStringLiteral("Message")});
    setColumnWidth(0, 200);
    setColumnWidth(1, 190);
    setColumnWidth(2, 601);
    for (int c = 0; c < 3; ++c)
        horizontalHeaderItem(c)->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    sortByColumn(0, Qt::DescendingOrder);

    const QString folder = QDir::current().absolutePath() + QStringLiteral("/logs/");
    QDir().mkpath(folder);
    file = new QFile(folder + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QStringLiteral(".log"));
    // A log that cannot be opened only loses the file lines; the table goes on.
    file->open(QIODevice::WriteOnly | QIODevice::Text);
    stream = new QTextStream(file);

    single = this;
}

Logger::~Logger()
{
    {
        QMutexLocker lock(&mutex);
        stream->flush();
        delete stream;
        stream = nullptr;
        file->close();
        delete file;
        file = nullptr;
    }
    single = nullptr;
}

void Logger::log(const QString& message, const QString& code)
{
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    bool post = false;
    {
        QMutexLocker lock(&mutex);
        if (stream) {
            *stream << time << " | " << code << " | " << message << Qt::endl;
        }
        pending.append({time, code, message});
        if (QThread::currentThread() != thread() && !showQueued) {
            showQueued = true;
            post = true;
        }
    }
    if (QThread::currentThread() == thread())
        showPending();
    else if (post)
        QMetaObject::invokeMethod(this, [this] { showPending(); }, Qt::QueuedConnection);
}

// Adds the waiting entries as rows, oldest first, so the newest ends on top.
void Logger::showPending()
{
    QVector<Entry> entries;
    {
        QMutexLocker lock(&mutex);
        entries.swap(pending);
        showQueued = false;
    }
    if (entries.isEmpty())
        return;
    // Sorting is paused so that the three cells of a row are filled before the
    // row moves to its place in the current order.
    setSortingEnabled(false);
    for (const Entry& e : entries) {
        insertRow(0);
        setText(0, 0, e.time, Centred);
        setText(0, 1, e.code, Left);
        setText(0, 2, e.message, Left);
    }
    setSortingEnabled(true);
}

bool Logger::lessThan(int, int)
{
    return false;
}

QString Logger::fileName() const
{
    QMutexLocker lock(&mutex);
    return file ? file->fileName() : QString();
}
