#ifndef SETTINGSDATABASE_H
#define SETTINGSDATABASE_H

#include "localdatabase.h"

#include <QSqlRecord>
#include <QVector>

class RemoteDatabase;

// games/settings.sqlite: the league settings of the current season, the
// penalty codes, the team-member codes and the queue of statements for the
// federation. A new file gets its tables when the object is built.
//
// A file found damaged (its pages fail the check, or the queue tables can't
// be read) is kept aside under a dated name, never written over, and a new
// file is made; damageNotice() then tells the user where it is.
class SettingsDatabase : public LocalDatabase
{
public:
    SettingsDatabase();
    ~SettingsDatabase() override;

    // Empty unless the file was found damaged at construction: then the
    // message for the user, with the path of the file kept aside.
    QString damageNotice() const { return notice; }
    QString getDamagedCopy() const { return damagedCopy; }

    void createTables() override;

    // Like the base, but the target table is emptied first, once the
    // federation's SELECT has succeeded; the caller's map stays as it is.
    // The rows are read whole first; the database lock is taken only to
    // write them.
    void importTable(Query& source, QMap<QString, QVariant>& values, Query& target, const QString& select) override;
    void importRows(Query& source, QMap<QString, QVariant>& values, Query& target, const QString& select,
                    const QString& statement, int columns) override;

    // Replaces leagues, penalty codes and team-member codes with the
    // federation's. Takes the database lock only to write each table, once
    // its rows have been read. A federation
    // that can't be reached, or whose connection is lost or times out,
    // raises code 66 at once; the tables not yet replaced stay as they were.
    void synchronize(RemoteDatabase* remote);
    // The same, waited for off the GUI thread on connections of its own to
    // the federation and to this file, while the windows stay painted.
    void synchronizeInBackground(RemoteDatabase* remote);

protected:
    // Write-ahead log with a sync at every commit: a statement reported as
    // queued survives a kill, and the replay thread's own connection reads
    // while this one writes.
    void afterOpen() override;

private:
    // Another connection to the file, already checked, for another thread.
    explicit SettingsDatabase(const QString& path);

    QString damage();
    void keepAside(const QString& problem);
    static bool fetch(Query& source, const QMap<QString, QVariant>& values, const QString& select,
                      QVector<QSqlRecord>& rows);

    QString notice;
    QString damagedCopy;
};

#endif // SETTINGSDATABASE_H
