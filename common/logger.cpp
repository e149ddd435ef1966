#include "logger.h"

#include "owneronly.h"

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
    OwnerOnly::makePath(folder);
    file = new QFile(folder + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmsszzz")) + QStringLiteral(".log"));
    OwnerOnly::createFile(file->fileName());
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
    // The cell of the column the view is sorted by goes in last, so the whole
    // row moves once to its place in the current order. Pausing the sorting
    // instead re-sorted the whole log for every entry.
    const int sortColumn = isSortingEnabled() ? horizontalHeader()->sortIndicatorSection() : -1;
    for (const Entry& e : entries) {
        insertRow(0);
        const QString texts[] = {e.time, e.code, e.message};
        const int alignments[] = {Centred, Left, Left};
        for (int column = 0; column < 3; ++column)
            if (column != sortColumn)
                setText(0, column, texts[column], alignments[column]);
        if (sortColumn >= 0 && sortColumn < 3)
            setText(0, sortColumn, texts[sortColumn], alignments[sortColumn]);
    }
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
