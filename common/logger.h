#ifndef LOGGER_H
#define LOGGER_H

#include "tablewidget.h"

#include <QMutex>
#include <QStringList>
#include <QVector>

class QFile;
class QTextStream;

// The single log of a run: the table shown in the main window and the log file.
// Entries come from any thread; file lines are written whole in call order and
// the rows are added on the GUI thread in the same order.
class Logger : public TableWidget
{
public:
    static Logger* instance();
    ~Logger() override;

    void log(const QString& message, const QString& code);
    bool lessThan(int rowA, int rowB) override;

    // The file of this run, for tests and the About box.
    QString fileName() const;

private:
    struct Entry {
        QString time;
        QString code;
        QString message;
    };

    Logger();
    void showPending();
    int sortedRow(int column, Qt::SortOrder order, const QString& text) const;

    QFile* file = nullptr;
    QTextStream* stream = nullptr;

    mutable QMutex mutex;
    QVector<Entry> pending;
    bool showQueued = false;

    static Logger* single;
};

#endif // LOGGER_H
