// Time that queueing one goal takes on the calling thread, beside a raw insert
// of the same rows into the same settings file with the same journal settings.
#include "benchstats.h"
#include "logger.h"
#include "onlinestate.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "waiting.h"
#include "waitingquery.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Builds the twelve bindings of one goal, keyed by the placeholders of goalText, so a key renamed
// here must be renamed there too. Only :sheetId changes with i, which keeps the rows of all rounds
// alike in size.
QMap<QString, QVariant> goalValues(int i)
{
    return {{QStringLiteral(":sport"), 1},          {QStringLiteral(":season"), QStringLiteral("2526")},
            {QStringLiteral(":gameNr"), 1234},      {QStringLiteral(":comp"), QStringLiteral("NLA")},
            {QStringLiteral(":team"), 1},           {QStringLiteral(":tab"), 1},
            {QStringLiteral(":code"), QStringLiteral("EQ")}, {QStringLiteral(":time"), QStringLiteral("00:12:34")},
            {QStringLiteral(":licA"), 4711},        {QStringLiteral(":licB"), 815},
            {QStringLiteral(":licC"), QVariant()},  {QStringLiteral(":sheetId"), i}};
}

const QString goalText = QStringLiteral(
    "INSERT INTO `v4_Tavlon` (`Sport`, `Season`, `GameNumber`, `Comp`, `Team`, `Tab`, `CodeId`, `Time`, "
    "`Licence_A`, `Licence_B`, `Licence_C`, `TavlonId`) VALUES (:sport, :season, :gameNr, :comp, :team, :tab, "
    ":code, :time, :licA, :licB, :licC, :sheetId)");

}

int main(int argc, char* argv[])
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first
    // for the run to need no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    // Files opened by a relative path from here on land in the temporary folder, which is removed
    // when dir goes out of scope.
    QDir::setCurrent(dir.path());
    Logger::instance();
    OnlineState::setForcedOffline(true);
    constexpr int rounds = 400;

    auto* file = new SettingsDatabase();
    auto* handler = new SettingsHandler(file);
    auto* remote = new RemoteDatabase(nullptr, "127.0.0.1", "federation", "tavlon", QString(), 1);
    auto* waiting = new Waiting(remote, handler, nullptr);

    QVector<double> queued;
    for (int i = 0; i < rounds; ++i) {
        auto* q = new WaitingQuery(goalText, goalValues(i));
        QElapsedTimer t;
        t.start();
        // Only this call is timed: the query object is built before the timer starts, so its
        // allocation does not count.
        waiting->addQuery(q, false);
        queued.append(t.nsecsElapsed() / 1e6);
    }

    // The same rows, written straight into the same file.
    QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
    raw.setDatabaseName(file->getDatabaseName());
    raw.open();
    QSqlQuery pragma(raw);
    pragma.exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    // Unlike WAL mode, which the file itself remembers, the synchronous level belongs to the
    // connection, so this one has to set its own.
    pragma.exec(QStringLiteral("PRAGMA synchronous=FULL"));
    QVector<double> plain;
    const QString encodedText = Waiting::encodeText({}, goalText);
    for (int i = 0; i < rounds; ++i) {
        const QMap<QString, QVariant> values = goalValues(i);
        QElapsedTimer t;
        t.start();
        // One transaction holds a query row and its twelve value rows, so a round pays for one
        // commit; without it each of the thirteen inserts would commit on its own.
        raw.transaction();
        QSqlQuery insert(raw);
        insert.prepare(QStringLiteral("INSERT INTO waiting_query(`query`) VALUES (:query)"));
        insert.bindValue(QStringLiteral(":query"), encodedText);
        insert.exec();
        // The generated id links the value rows to their query row, so it is read before they are
        // written.
        const qint64 id = insert.lastInsertId().toLongLong();
        QSqlQuery value(raw);
        value.prepare(QStringLiteral("INSERT INTO waiting_values(`qid`, `key`, `value`) VALUES (:qid, :key, :value)"));
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            value.bindValue(QStringLiteral(":qid"), id);
            value.bindValue(QStringLiteral(":key"), it.key());
            value.bindValue(QStringLiteral(":value"), it.value().toString());
            value.exec();
        }
        raw.commit();
        plain.append(t.nsecsElapsed() / 1e6);
    }
    raw.close();

    QTextStream out(stdout);
    // With 400 samples the median is the sorted sample at index int(199.5 + 0.5) = 200, and p99
    // the one at int(395.01 + 0.5) = 395, which leaves four samples above it.
    const double queuedMedian = BenchStats::percentile(queued, 0.5), plainMedian = BenchStats::percentile(plain, 0.5);
    out << "store_addquery_median_ms: " << queuedMedian << "\n";
    out << "store_addquery_p99_ms: " << BenchStats::percentile(queued, 0.99) << "\n";
    out << "store_raw_insert_median_ms: " << plainMedian << "\n";
    out << "store_raw_insert_p99_ms: " << BenchStats::percentile(plain, 0.99) << "\n";
    out << "store_ratio_median: " << queuedMedian / plainMedian << "\n";

    // waiting was handed remote and handler, and handler was handed file, so the users go before
    // what they use.
    delete waiting;
    delete handler;
    BenchStats::dropDatabase(file);
    BenchStats::dropDatabase(remote);
    return 0;
}
