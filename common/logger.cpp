#include "logger.h"

#include "owneronly.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMetaObject>
#include <QSignalBlocker>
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
    // In one step: the view's own teardown takes its rows one at a time,
    // seconds at shut-down after a long day.
    setRowCount(0);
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
    // The view's own sorted insertion walks the whole column for every cell
    // it is given: with the sort indicator lifted for the insertion (and
    // its signal held back, which would sort the whole log) each row goes
    // straight to the place a binary search finds, as the view would put it.
    QHeaderView* header = horizontalHeader();
    const int sortColumn = isSortingEnabled() ? header->sortIndicatorSection() : -1;
    const Qt::SortOrder order = header->sortIndicatorOrder();
    auto indicate = [header, order](int column) {
        const QSignalBlocker quiet(header);
        header->setSortIndicator(column, order);
    };
    const bool sorted = sortColumn >= 0 && sortColumn < 3;
    if (sorted)
        indicate(-1);
    for (const Entry& e : entries) {
        const QString texts[] = {e.time, e.code, e.message};
        const int alignments[] = {Centred, Left, Left};
        const int row = sorted ? sortedRow(sortColumn, order, texts[sortColumn]) : 0;
        insertRow(row);
        for (int column = 0; column < 3; ++column)
            setText(row, column, texts[column], alignments[column]);
    }
    if (sorted)
        indicate(sortColumn);
}

// The first row before which the text belongs in the order, equal texts
// behind it: the place the view's sorted insertion gives a new item. Cells
// are compared as the view's sort compares them, by the items' own order.
int Logger::sortedRow(int column, Qt::SortOrder order, const QString& text) const
{
    const QTableWidgetItem probe(text);
    const QTableWidgetItem empty;
    int first = 0;
    int count = rowCount();
    while (count > 0) {
        const int step = count / 2;
        const QTableWidgetItem* found = item(first + step, column);
        const QTableWidgetItem& cell = found ? *found : empty;
        if (order == Qt::AscendingOrder ? cell < probe : probe < cell) {
            first += step + 1;
            count -= step + 1;
        } else {
            count = step;
        }
    }
    return first;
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
