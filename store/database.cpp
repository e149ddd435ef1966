#include "database.h"

#include "clocksource.h"
#include "databaseexception.h"
#include "errorcodes.h"
#include "owneronly.h"

#include <QMutex>
#include <QSqlError>

namespace {
// The name carries the time of construction; two objects of one role built in
// the same millisecond (or under a fixed test clock) get a counter behind it,
// so neither replaces the other's registration. The replay thread registers
// its own connections while the GUI thread may register others, so choosing
// a name and registering it is one step under this lock.
QMutex registration;

QString uniqueConnectionName(const QString& base)
{
    if (!QSqlDatabase::contains(base))
        return base;
    for (int n = 1;; ++n) {
        const QString candidate = base + QLatin1Char('_') + QString::number(n);
        if (!QSqlDatabase::contains(candidate))
            return candidate;
    }
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}
}

Database::Database(const QString& driver, const QString& name)
    : name(name)
{
    const QString base = name + ClockSource::timeOfDay().toString(QStringLiteral("hhmmsszzz"));
    {
        QMutexLocker lock(&registration);
        connectionName = uniqueConnectionName(base);
        db = QSqlDatabase::addDatabase(driver, connectionName);
    }
    season = seasonCode(ClockSource::today());
}

Database::~Database()
{
    close();
}

bool Database::isOpen() const
{
    return db.isOpen();
}

void Database::open()
{
    if (db.isOpen())
        return;
    // SQLite makes a new file readable by everyone, and its journals take the
    // file's mode: the file is made first, the owner's alone.
    const QString file = db.databaseName();
    if (db.driverName() == QLatin1String("QSQLITE") && !file.isEmpty() && file != QLatin1String(":memory:"))
        OwnerOnly::createFile(file);
    if (!db.open())
        throw DatabaseException(name + QStringLiteral(" database: ") + db.lastError().text(), ErrorCode::CannotOpen);
    try {
        afterOpen();
    } catch (...) {
        db.close();
        throw;
    }
}

void Database::close()
{
    if (db.isOpen())
        db.close();
}

int Database::shiftYear(int year, int delta)
{
    return (((year + delta) % 100) + 100) % 100;
}

QString Database::seasonCode(const QDate& date)
{
    const int y = date.year() % 100;
    if (date < QDate(date.year(), 7, 1))
        return twoDigits(shiftYear(y, -1)) + twoDigits(y);
    return twoDigits(y) + twoDigits(shiftYear(y, +1));
}
