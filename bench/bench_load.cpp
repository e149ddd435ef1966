// Game::load of a large game file beside the raw SELECTs of the same rows,
// once without photos and once with a 20 KB picture for every person in the
// licence table, as downloaded files have.
#include "benchstats.h"
#include "clocksource.h"
#include "exceptions.h"
#include "game.h"
#include "gamedatabase.h"
#include "gamehandler.h"
#include "goal.h"
#include "largegame.h"
#include "logger.h"
#include "onlinestate.h"
#include "query.h"
#include "remotedatabase.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "team.h"
#include "teammember.h"
#include "waiting.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

namespace {
using LargeGame::fill;
using LargeGame::leagueSettings;

// A JPEG of about 20 KB: noise keeps the encoder from squeezing it.
QByteArray photoBytes()
{
    // Red carries noise of 0 to 63 on a ramp and blue is noise over the full range, while green
    // stays smooth. The fixed seed spares the benchmark a new photo on each start.
    QImage image(200, 240, QImage::Format_RGB32);
    QRandomGenerator random(57);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 3 + int(random.bounded(64))) % 256, (y * 2) % 256, int(random.bounded(256))));
    QByteArray best;
    // The first quality whose result fits into 20,480 bytes wins. If none does, the bytes of
    // quality 10 are returned, as best is set before the test.
    for (int quality = 90; quality >= 10; quality -= 5) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        // The buffer needs no open() here, because QImage::save opens a closed device for writing
        // itself.
        image.save(&buffer, "JPG", quality);
        best = bytes;
        if (bytes.size() <= 20 * 1024)
            break;
    }
    return best;
}

// A licence row with the photo for every person of the file.
void addPhotos(GameDatabase* file, const QByteArray& photo)
{
    // One transaction around all inserts, so SQLite does not commit each photo row on its own.
    QSqlDatabase db = file->connection();
    db.transaction();
    QVector<int> licences;
    {
        // The licences are collected first and the reading query ends with this block, so no
        // select is still running while the inserts write. DISTINCT gives a person listed more
        // than once a single photo row.
        Query people(file);
        people.execText("SELECT DISTINCT license FROM people");
        while (people.next())
            licences.append(people.value(0).toInt());
    }
    Query insert(file);
    // Prepared once and run for each licence with new values. Club and names are the same for
    // everybody, visitors included, as only the picture matters here.
    insert.prepare("INSERT INTO v3_memberships (Lic, Function, ClubId, lastName, firstName, image) VALUES (:lic, "
                   "'PLAYER', 101, 'Last', 'First', :image)");
    for (int licence : licences) {
        insert.bindValue(":lic", licence);
        insert.bindValue(":image", photo);
        insert.exec();
    }
    db.commit();
}

// The statements of the loaders, every column of every row read.
void rawSelects(GameDatabase* file)
{
    // The list has to follow the loaders: if one of them changes its select, the ratio would
    // compare different work. The three PeopleInfo selects read the image column, so the raw time
    // of the pictured file includes fetching the photos.
    const QStringList statements{
        "SELECT license, type, team, nr, rank, lastName, firstName, DOB, Sex, image FROM PeopleInfo WHERE type>='0' "
        "AND type<='10' ORDER BY type ASC",
        "SELECT license, type, lastName, firstName, image FROM PeopleInfo WHERE type>='14' AND type<='17' ORDER BY "
        "type ASC",
        "SELECT license, type, lastName, firstName, image FROM PeopleInfo WHERE type>='11' AND type<='13' ORDER BY "
        "type ASC",
        "SELECT `Team`, `CodeId`, `Scorer`, `Assist`, `Assist2`, `Time`, `SheetId` FROM Goals ORDER BY `Time` ASC",
        "SELECT `Team`, `CodeId`, `Lic`, `Time`, `Time_In`, `Time_Out`, `Duration`, `Type`, `StartNow`, `NoSync`, "
        "`SheetId` FROM Penalties ORDER BY `SheetId` ASC",
        "SELECT `Team`, `In`, `Out`, `Time`, `SheetId` FROM GoalieChanges ORDER BY `Time` ASC",
        "SELECT `Team`, `Time`, `SheetId` FROM TimeOuts ORDER BY `Time` ASC",
        "SELECT `CodeId`, `Time`, `Lic`, `SheetId` FROM Signatures WHERE `CodeId`<>'LOCK' AND `CodeId`<>'UNLCK' "
        "ORDER BY `Time` ASC"};
    for (const QString& sql : statements) {
        Query query(file);
        query.execText(sql);
        while (query.next()) {
            // The column count comes from the record, since the statements return between 3 and 11
            // columns. The values are thrown away; only reading them counts.
            const int columns = query.record().count();
            for (int c = 0; c < columns; ++c)
                query.value(c);
        }
    }
}

// load and raw get one value in milliseconds per run, in step with each other. problems adds up
// over all runs, while rows and photos come from the first run alone.
struct Timings {
    QVector<double> load;
    QVector<double> raw;
    int problems = 0;
    int rows = 0;
    int photos = 0;
};

// Each run reads the raw rows first and then loads a fresh Game from the same file, so both series
// have the same length.
Timings measure(GameHandler* handler, GameDatabase* file, SettingsHandler* settingsHandler, int runs)
{
    Timings timings;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        rawSelects(file);
        timings.raw.append(timer.nsecsElapsed() / 1e6);

        // A new Game with new teams for each run, so that load() starts from empty lists. They are
        // built before the timer restarts and stay out of the load time.
        auto* game = new Game(handler, leagueSettings(), new Team("Home", 101, false), new Team("Visitors", 102, true),
                              57);
        timer.restart();
        try {
            game->load(settingsHandler);
        } catch (const Exceptions&) {
            // A load that throws is counted here and its time is still recorded below, so the
            // number of samples remains equal to runs.
            ++timings.problems;
        }
        timings.load.append(timer.nsecsElapsed() / 1e6);
        // Counting once is enough, as each run loads the same file, and it happens after the time
        // was taken. The sum covers goals, penalties, goalie changes and time-outs of both teams
        // plus the signatures, but no persons.
        if (i == 0) {
            timings.rows = int(game->teamA->goals.size() + game->teamB->goals.size() + game->teamA->penalties.size()
                               + game->teamB->penalties.size() + game->teamA->goalieChanges.size()
                               + game->teamB->goalieChanges.size() + game->teamA->timeOuts.size()
                               + game->teamB->timeOuts.size() + game->signatures.size());
            // Counts the persons whose photo reports isPending() once load() is through; main()
            // prints this as photos_loaded.
            for (const Team* team : {game->teamA, game->teamB})
                for (const TeamMember* person : team->persons)
                    timings.photos += person->photo.isPending() ? 1 : 0;
        }
        delete game;
    }
    return timings;
}
}

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Line buffering shows each result as soon as it is printed, even into a pipe. It has to be
    // set before the first output.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    Logger::instance();
    // Set before the remote database and its users are created. No server is started here; the
    // RemoteDatabase on the loopback address exists because Waiting takes one.
    OnlineState::setForcedOffline(true);

    auto* settingsFile = new SettingsDatabase();
    auto* settingsHandler = new SettingsHandler(settingsFile);
    auto* remote = new RemoteDatabase(nullptr, "127.0.0.1", "federation", "tavlon", QString(), 1);
    auto* waiting = new Waiting(remote, settingsHandler, nullptr);
    auto* file = new GameDatabase(57, QString());
    auto* handler = new GameHandler(waiting, file, false);
    fill(handler);
    // The second file gets the same fill as the first, so the photo rows added below are what sets
    // the two measurements apart.
    auto* pictured = new GameDatabase(58, QString());
    auto* picturedHandler = new GameHandler(waiting, pictured, false);
    fill(picturedHandler);
    const QByteArray photo = photoBytes();
    addPhotos(pictured, photo);

    const int runs = 40;
    const Timings plain = measure(handler, file, settingsHandler, runs);
    const Timings photos = measure(picturedHandler, pictured, settingsHandler, runs);
    std::printf("rows_loaded: %d\n", plain.rows);
    std::printf("load_runs: %d\n", runs);
    // The sum over both files, so it can reach 80 with 40 runs each.
    std::printf("load_with_problems: %d\n", plain.problems + photos.problems);
    std::printf("load_median_ms: %.3f\n", BenchStats::median(plain.load));
    std::printf("load_p90_ms: %.3f\n", BenchStats::percentile(plain.load, 0.9));
    std::printf("raw_select_median_ms: %.3f\n", BenchStats::median(plain.raw));
    std::printf("raw_select_p90_ms: %.3f\n", BenchStats::percentile(plain.raw, 0.9));
    std::printf("load_to_raw_ratio: %.2f\n", BenchStats::median(plain.load) / BenchStats::median(plain.raw));
    std::printf("photo_bytes: %d\n", int(photo.size()));
    std::printf("photos_loaded: %d\n", photos.photos);
    std::printf("photos_load_median_ms: %.3f\n", BenchStats::median(photos.load));
    std::printf("photos_load_p90_ms: %.3f\n", BenchStats::percentile(photos.load, 0.9));
    std::printf("photos_raw_select_median_ms: %.3f\n", BenchStats::median(photos.raw));
    std::printf("photos_raw_select_p90_ms: %.3f\n", BenchStats::percentile(photos.raw, 0.9));
    std::printf("photos_load_to_raw_ratio: %.2f\n", BenchStats::median(photos.load) / BenchStats::median(photos.raw));

    // Taken down from the users to the used: the game handlers, then waiting, which they were
    // given, then the files, and the settings handler before its settings file.
    delete handler;
    delete picturedHandler;
    delete waiting;
    BenchStats::dropDatabase(file);
    BenchStats::dropDatabase(pictured);
    delete settingsHandler;
    BenchStats::dropDatabase(settingsFile);
    BenchStats::dropDatabase(remote);
    return 0;
}
