#ifndef HELDMARKS_H
#define HELDMARKS_H

#include <QMap>
#include <QMutex>
#include <QPair>
#include <QString>

// The changes that wait as marks in game files because the queue couldn't
// take them, per game file, with the reason. Written by the game handler,
// read by the status thread.
class HeldMarks
{
public:
    // Replaces what the file holds back; a count of 0 forgets the file.
    void set(const QString& file, int count, const QString& reason);
    // The changes held back in all files; reason gets the latest reason.
    int total(QString* reason = nullptr) const;

private:
    mutable QMutex mutex;
    QMap<QString, QPair<int, QString>> files;
    QString latest;
};

#endif // HELDMARKS_H
