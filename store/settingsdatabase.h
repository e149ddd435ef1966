#ifndef SETTINGSDATABASE_H
#define SETTINGSDATABASE_H

#include "localdatabase.h"

class RemoteDatabase;

// games/settings.sqlite: the league settings of the current season, the
// penalty codes, the team-member codes and the queue of statements for the
// federation. A new file gets its tables when the object is built.
class SettingsDatabase : public LocalDatabase
{
public:
    SettingsDatabase();
    ~SettingsDatabase() override;

    void createTables() override;

    // Like the base, but the target table is emptied first, once the
    // federation's SELECT has succeeded; the caller's map stays as it is.
    void importTable(Query& source, QMap<QString, QVariant>& values, Query& target, const QString& select) override;
    void importRows(Query& source, QMap<QString, QVariant>& values, Query& target, const QString& select,
                    const QString& statement, int columns) override;

    // Replaces leagues, penalty codes and team-member codes with the
    // federation's. Takes the database lock for its whole run. A federation
    // that can't be reached, or whose connection is lost or times out,
    // raises code 66 at once; the tables not yet replaced stay as they were.
    void synchronize(RemoteDatabase* remote);

protected:
    // Write-ahead log with a sync at every commit: a statement reported as
    // queued survives a kill, and the replay thread's own connection reads
    // while this one writes.
    void afterOpen() override;

private:
    static bool fetch(Query& source, const QMap<QString, QVariant>& values, const QString& select);
    void copyReplacing(Query& source, Query& target, const QString& statement, int columns);
};

#endif // SETTINGSDATABASE_H
