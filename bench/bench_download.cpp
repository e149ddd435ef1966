// The download of a game whose clubs hold 2,000 licences with 20 KB passport
// pictures, from a private MariaDB, beside a raw copy of the same SELECT
// results into SQLite in one transaction.
#include "benchstats.h"
#include "clocksource.h"
#include "codes.h"
#include "databaselock.h"
#include "federationserver.h"
#include "gamedatabase.h"
#include "logger.h"
#include "progresswidget.h"
#include "query.h"
#include "remotedatabase.h"
#include "settingsdatabase.h"
#include "settingshandler.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

namespace {
// rawCopy() opens its own file under gameNr + 1, so the raw copy and the timed download never work
// on the same GameDatabase, while its selects still ask for this number.
const int gameNr = 7000;
// MOD(seq, 2) in seed() splits them evenly: licence 100001 has seq 1 and goes to club 202, licence
// 100002 to club 201, which makes 1,000 each.
const int licences = 2000;
// Members share the pictures through MOD(seq, pictures): seq 13 gets picture 3, seq 20 gets
// picture 0. The ids therefore have to run from 0 without a gap, or the join would drop members.
const int pictures = 10;
const int runs = 5;

// A photo-like JPEG of about 20 KB.
QByteArray picture(int seed)
{
    // Colour ramps with noise on top compress badly, so the size can be steered with the JPEG
    // quality alone.
    QImage image(240, 300, QImage::Format_RGB32);
    // A fixed seed makes the result repeatable: main() calls picture() again at the end and relies
    // on getting the sizes that were stored.
    QRandomGenerator random(quint32(seed + 1));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // One noise value from 0 to 59 goes into both red and green. Blue shifts by 40 per
            // picture, so picture 9 starts at 360 % 256 = 104, and the modulo keeps each channel
            // within a byte.
            const int noise = int(random.bounded(60));
            image.setPixel(x, y, qRgb((x + noise) % 256, (y + noise) % 256, (x + y + seed * 40) % 256));
        }
    QByteArray best;
    // Quality falls in steps of 5 until the bytes fit into 20,480. The result is stored before the
    // test, so if nothing fits, the one of quality 5 is returned.
    for (int quality = 95; quality >= 5; quality -= 5) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPEG", quality);
        best = bytes;
        if (bytes.size() <= 20 * 1024)
            break;
    }
    return best;
}

// Each step runs only if the one before succeeded, and false tells main() to print the server's
// last error. The ids 71, 72, 77, 201 and 202 come back as literals in rawCopy(), so both places
// have to change together.
bool seed(FederationServer& server)
{
    // Builds entries such as C01100001S for player 1, from a two-digit counter and the licence
    // number. Both teams of the game get the same list.
    QStringList players;
    for (int i = 1; i <= 22; ++i)
        players << QStringLiteral("C%1%2S").arg(i, 2, 10, QLatin1Char('0')).arg(100000 + i, 6, 10, QLatin1Char('0'));
    const QString list = players.join(',') + QStringLiteral(",D101001,Z00000,Z00000,Z00000,Z00000,Z00000,Z00000,Z00000");
    bool ok = server.rootExec(QStringLiteral(
        "INSERT INTO v2_leagues_teams VALUES (71,201,7,'Big Home'),(72,202,7,'Big Visitors'); "
        "INSERT INTO address VALUES (70,'Bigtown'); INSERT INTO v2_rinks VALUES (77,70); "
        "INSERT INTO v2_teams VALUES (201,77),(202,78); "
        "INSERT INTO v2_cal (sport,datum,season,nr,cat,home,visit,TeamHome,TeamVisit,venue,RefereeA,RefereeB) VALUES "
        "(1,'2024-10-05 19:30:00',2425,%1,'NLA',71,72,'%2','%2',77,900001,900002); "
        "CREATE TABLE pics (id INT PRIMARY KEY, bytes MEDIUMBLOB)")
                                  .arg(gameNr)
                                  .arg(list));
    // A hex literal carries the binary JPEG through the SQL text, at two characters for each byte.
    for (int i = 0; ok && i < pictures; ++i)
        ok = server.rootExec(QStringLiteral("INSERT INTO pics VALUES (%1, X'%2')")
                                 .arg(i)
                                 .arg(QString::fromLatin1(picture(i).toHex())));
    // Licences 100001 to 102000, half in either club.
    return ok
           && server.rootExec(QStringLiteral(
               "INSERT INTO Members SELECT 100000+seq, '2000-01-01', 1, CONCAT('Läst', seq), CONCAT('Fïrst', seq), "
               "p.bytes, 201+MOD(seq, 2), NULL, NULL, NULL FROM seq_1_to_%1 JOIN pics AS p ON p.id=MOD(seq, %2); "
               "INSERT INTO v3_memberships (Lic,`Function`,ClubId,season,MembershipDate3) SELECT 100000+seq, 'PLR', "
               "201+MOD(seq, 2), 2425, '2024-08-01' FROM seq_1_to_%1; "
               "INSERT INTO v4_Tavlon (Sport,Season,GameNumber,Comp,Team,Tab,CodeId,Time,Licence_A,TavlonId) SELECT "
               "1, 2425, %3, 'NLA', 1, 1, 'EQ', '00:10:00', 100001, seq FROM seq_1_to_40")
                                  .arg(licences)
                                  .arg(pictures)
                                  .arg(gameNr));
}

// The same selects, their rows inserted with one prepared insert per table
// into a file with the game schema, all in one transaction.
int rawCopy(RemoteDatabase* remote, const QString& season)
{
    // Creating, opening and removing this file all happen inside the function, so they count in
    // the raw time that main() takes around the call.
    auto* file = new GameDatabase(gameNr + 1, QStringLiteral("X"));
    file->open();
    // Held until the function returns, so the remote reads, the commit and the removal of the file
    // all happen under the lock.
    QMutexLocker lock(&DatabaseLock::mutex());
    remote->open();
    int rows = 0;
    {
        // The block ends the life of this connection copy and of both queries before the file is
        // dropped, because Qt wants none of them alive when a connection is removed.
        QSqlDatabase db = file->connection();
        // Without an open transaction SQLite would commit after every single insert, and the
        // commits would dominate the time.
        db.transaction();
        Query source(remote);
        Query target(file);
        // Columns travel by position: column 0 of the select goes to :var0, column 1 to :var1 and
        // so on. The select, the insert and the column count have to agree, and rows adds up over
        // all calls.
        auto copy = [&](const QString& select, const QMap<QString, QVariant>& values, const QString& insert,
                        int columns) {
            source.prepareAndBind(select, values);
            source.exec();
            target.prepare(insert);
            while (source.next()) {
                for (int i = 0; i < columns; ++i)
                    target.bindValue(QStringLiteral(":var") + QString::number(i), source.value(i));
                target.exec();
                ++rows;
            }
        };
        const QMap<QString, QVariant> game{{QStringLiteral(":gameNr"), gameNr}, {QStringLiteral(":season"), season}};
        copy(QStringLiteral("SELECT sport, datum, nr, season, cat, home, visit, TeamHome, TeamVisit, venue FROM v2_cal "
                            "WHERE nr=:gameNr AND season=:season"),
             game,
             QStringLiteral("INSERT INTO v2_cal (sport, datum, nr, season, cat, home, visit, TeamHome, TeamVisit, "
                            "venue) VALUES (:var0, :var1, :var2, :var3, :var4, :var5, :var6, :var7, :var8, :var9)"),
             10);
        copy(QStringLiteral("SELECT id, team_id, league_id, name FROM v2_leagues_teams WHERE id=71 OR id=72"), {},
             QStringLiteral("INSERT INTO v2_leagues_teams (id, team_id, league_id, name) VALUES (:var0, :var1, "
                            ":var2, :var3)"),
             4);
        // The join flattens two remote tables into one local row: rink 77 points to address 70, so
        // Bigtown ends up in address_city.
        copy(QStringLiteral("SELECT `r`.`id`, `a`.`city` FROM `v2_rinks` AS `r` INNER JOIN `address` AS `a` ON "
                            "`r`.aid=`a`.aid WHERE `r`.`id`=77"),
             {}, QStringLiteral("INSERT INTO v2_rinks (id, address_city) VALUES (:var0, :var1)"), 2);
        // The keys have to fit the placeholders of GameDatabase::licenceSelect(), and the values
        // are the clubs and teams that seed() inserted.
        QMap<QString, QVariant> values{{QStringLiteral(":seasonShort"), season}, {QStringLiteral(":homeClub"), 201},
                                       {QStringLiteral(":homeClub2"), 201},      {QStringLiteral(":homeClub3"), 201},
                                       {QStringLiteral(":visitingClub"), 202},   {QStringLiteral(":visitingClub2"), 202},
                                       {QStringLiteral(":visitingClub3"), 202},  {QStringLiteral(":homeTeam"), 71},
                                       {QStringLiteral(":homeTeamB"), 71},       {QStringLiteral(":visitingTeam"), 72},
                                       {QStringLiteral(":visitingTeamB"), 72},   {QStringLiteral(":var0"), 201}};
        copy(GameDatabase::licenceSelect(1, false), values, GameDatabase::licenceInsert(), 8);
        // TavlonId lands in the local SheetId, with the remote SheetId as fallback where it is
        // NULL. The 40 seeded rows all have a TavlonId, 1 to 40.
        copy(QStringLiteral("SELECT Sport, Season, GameNumber, Comp, Team, Tab, CodeId, Time, Time_In, Time_Out, "
                            "Licence_A, Licence_B, Licence_C, Duration, IFNULL(TavlonId, SheetId) FROM v4_Tavlon WHERE "
                            "GameNumber=:gameNr AND Season=:season"),
             game,
             QStringLiteral("INSERT INTO v4_Tavlon (Sport, Season, GameNumber, Comp, Team, Tab, CodeId, Time, "
                            "Time_In, Time_Out, Licence_A, Licence_B, Licence_C, Duration, SheetId) VALUES (:var0, "
                            ":var1, :var2, :var3, :var4, :var5, :var6, :var7, :var8, :var9, :var10, :var11, :var12, "
                            ":var13, :var14)"),
             15);
        // Lets go of both statements and the remote result before the commit and the close.
        source.clear();
        target.clear();
        db.commit();
    }
    remote->close();
    file->removeFile();
    BenchStats::dropDatabase(file);
    return rows;
}
} // namespace

int main(int argc, char* argv[])
{
    // Has to be set before QApplication is constructed, which picks its platform plugin then.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir work;
    // Relative paths land in the temporary directory from here on, and it is deleted when main()
    // returns.
    QDir::setCurrent(work.path());
    Logger::instance();
    ClockSource::setFixedNow(QDateTime(QDate(2024, 10, 5), QTime(18, 0)));
    QTextStream out(stdout);

    FederationServer server;
    if (!server.start() || !seed(server)) {
        out << "error: " << server.lastError() << Qt::endl;
        return 1;
    }
    server.use();

    auto* settingsFile = new SettingsDatabase();
    auto* settingsHandler = new SettingsHandler(settingsFile);
    RemoteDatabase* remote = FederationServer::connect();
    settingsFile->synchronize(remote);
    auto* progress = new ProgressWidget();
    // Number and time are those of the v2_cal row from seed(), so a change of the seeded start
    // time has to be made here too.
    const QString code = accessCodeFromTime(gameNr, QDateTime(QDate(2024, 10, 5), QTime(19, 30)));

    QVector<double> download;
    QVector<double> raw;
    int copied = 0;
    int rawRows = 0;
    // Raw copy and download take turns, so a slow spell of the machine tends to touch both series.
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        rawRows = rawCopy(remote, settingsFile->getSeason());
        raw << timer.nsecsElapsed() / 1e6;

        auto* file = new GameDatabase(gameNr, code);
        // Restarted after the file object exists, so its construction stays out of the download
        // time.
        timer.restart();
        file->download(remote, settingsHandler, progress);
        download << timer.nsecsElapsed() / 1e6;
        file->open();
        Query count(file);
        // Checks outside the timed part that the pictures arrived: 10,000 bytes lies well below
        // the usual 20 KB, yet rules out empty images. The count of the last run is the one
        // printed.
        count.execText(QStringLiteral("SELECT COUNT(*) FROM v3_memberships WHERE length(image) > 10000"));
        count.next();
        copied = count.value(0).toInt();
        count.clear();
        file->removeFile();
        BenchStats::dropDatabase(file);
    }

    qint64 pictureBytes = 0;
    for (int i = 0; i < pictures; ++i)
        pictureBytes += picture(i).size();
    out << "picture_bytes_mean: " << pictureBytes / pictures << Qt::endl;
    out << "download_licences_with_pictures: " << copied << Qt::endl;
    out << "raw_rows: " << rawRows << Qt::endl;
    out << "download_median_ms: " << BenchStats::percentile(download, 0.5) << Qt::endl;
    out << "download_p90_ms: " << BenchStats::percentile(download, 0.9) << Qt::endl;
    out << "raw_median_ms: " << BenchStats::percentile(raw, 0.5) << Qt::endl;
    out << "raw_p90_ms: " << BenchStats::percentile(raw, 0.9) << Qt::endl;
    // The floor of 0.001 ms keeps the division from hitting zero.
    out << "download_to_raw_ratio: " << BenchStats::percentile(download, 0.5) / qMax(BenchStats::percentile(raw, 0.5), 0.001) << Qt::endl;

    // Users go before what they use: the handler before its settings file, and the connections
    // before the server stops.
    delete progress;
    delete settingsHandler;
    BenchStats::dropDatabase(settingsFile);
    BenchStats::dropDatabase(remote);
    server.stop();
    return 0;
}
