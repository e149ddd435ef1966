/*
 * Runs SettingsHandler against a settings database made in a temporary folder, and checks two
 * small widgets, ProgressWidget and StatusDialog. Before each slot and each data row, init() makes
 * a new folder the current one and builds the database and the handler; cleanup() takes them down
 * again. fill() adds leagues, penalty codes and team codes, while slots that need other rows write
 * their own. The handler's answers are compared with those rows, including which failures throw
 * and which come back as -1 or 0.
 */
#include "clocksource.h"
#include "databaseexception.h"
#include "loadexception.h"
#include "progresswidget.h"
#include "query.h"
#include "scratchdatabase.h"
#include "settings.h"
#include "settingsdatabase.h"
#include "settingshandler.h"
#include "statusdialog.h"

#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Shared by fill() and loadSettings(). Each group of values appended to it has to give 17 values
// in exactly this order.
const char* const leagueColumns =
    "INSERT INTO v2_leagues (id, Sport, name_short, description, PeriodsPlayed, MinPerPeriod, overtime_rule, "
    "duration, GoalLimit, TimeOuts, TimeOut, PenaltyShots, TimeInterval, PeriodRestTime, ClubCostRefA, "
    "ClubCostLinA, Template) VALUES ";
}

class SettingsHandlerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir* work = nullptr;
    // The directory the process was in before the slot. cleanup() goes back to it before the
    // temporary folder is deleted.
    QString previous;
    SettingsDatabase* database = nullptr;
    // Works on database and closes it when deleted, but leaves the object itself alive, so
    // cleanup() has to drop that separately.
    SettingsHandler* handler = nullptr;

    void fill()
    {
        // League 9 is written before 7 and 8 so that row order and id order differ; several slots
        // depend on that difference.
        QVERIFY(ScratchDatabase::run(database, QLatin1String(leagueColumns)
                                  + QStringLiteral("(9, 2, 'INL', 'Inline', 2, 25, '0', 0, 10, 1, '00:01:00', 0, "
                                                   "'00:10:00.000', '10', 60, 30, 2), "
                                                   "(7, 1, 'NLA', 'Top league\\nice\\nhere', 3, 20, '1', 5, 0, 1, "
                                                   "'00:00:30', 1, '00:00:00', '15;15', 100, 50, 1), "
                                                   "(8, 1, 'U20', '', 3, 15, '', 0, 0, 2, '00:00:45', 0, "
                                                   "'00:00:00', '15;15;15;15', 80, 40, 1)")));
        // Holds two codes with the same description, which collide when the map is keyed by
        // description, and two codes, MAPN and GAMI, that loadPenaltyCodes() has to leave out.
        QVERIFY(ScratchDatabase::run(database, QStringLiteral("INSERT INTO penaltyCodes VALUES ('HOOK', 'Hooking'), ('MAPN', 'Match'), "
                                             "('GAMI', 'Game Misconduct'), ('TRIP', 'Tripping'), ('HOLD', 'Hooking')")));
        // Prefix A stands in the second and in the fourth row, so the tests can tell which of two
        // equal prefixes wins.
        QVERIFY(ScratchDatabase::run(database, QStringLiteral("INSERT INTO teamCodes (description, code, prefix) VALUES "
                                             "('Goalie', 'GK', 'C'), ('Defence', 'DF', 'A'), ('Forward', 'FW', 'B'), "
                                             "('Extra', 'EX', 'A')")));
    }

private slots:
    void init()
    {
        previous = QDir::currentPath();
        work = new QTemporaryDir();
        QVERIFY(work->isValid());
        QDir::setCurrent(work->path());
        // The folder has to be current before these two are built, because neither of them is
        // given a path.
        database = new SettingsDatabase();
        handler = new SettingsHandler(database);
        QVERIFY(database->isOpen());
    }

    void cleanup()
    {
        // The order matters: the handler closes the file, the database object is dropped, the
        // process leaves the folder, and only then is the folder deleted. Windows, for one,
        // refuses to remove a directory that is still current.
        delete handler;
        handler = nullptr;
        QVERIFY(!database->isOpen());
        ScratchDatabase::drop(database);
        database = nullptr;
        QDir::setCurrent(previous);
        delete work;
        work = nullptr;
    }

    void secondsFromString_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("seconds");
        // The fraction is cut off, not rounded: 1 * 3600 + 2 * 60 + 3 = 3723.
        QTest::newRow("hh:mm:ss.zzz") << "01:02:03.750" << 3723.0f;
        QTest::newRow("m:ss") << "1:30" << 90.0f;
        QTest::newRow("ss") << "45" << 45.0f;
        QTest::newRow("empty") << "" << 0.0f;
        QTest::newRow("letters") << "abc" << 0.0f;
        // A piece that is not a number counts as 0 but keeps its place: 1 * 3600 + 0 * 60 + 5 =
        // 3605. Empty pieces in the next row do the same.
        QTest::newRow("bad piece") << "1:xx:05" << 3605.0f;
        QTest::newRow("empty pieces") << "::7" << 7.0f;
        QTest::newRow("fraction only") << ".5" << 0.0f;
    }

    void secondsFromString()
    {
        QFETCH(QString, text);
        QFETCH(float, seconds);
        QCOMPARE(Handler::secondsFromString(text), seconds);
    }

    void nullDatabase()
    {
        try {
            SettingsHandler none(nullptr);
            // Reached only if the constructor did not throw; it records the failure and leaves the
            // slot.
            QFAIL("built without a database");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 0);
            QCOMPARE(e.message, QStringLiteral("The given database doesn't exist!"));
        }
    }

    void leagueId()
    {
        fill();
        QCOMPARE(handler->leagueId(QStringLiteral("NLA")), 7);
        QCOMPARE(handler->leagueId(QStringLiteral("INL")), 9);
        QCOMPARE(handler->leagueId(QStringLiteral("XXX")), -1);
        // Names are matched with their case, and an unknown name gives -1 instead of an exception.
        QCOMPARE(handler->leagueId(QStringLiteral("nla")), -1);
        database->close();
        QCOMPARE(handler->leagueId(QString()), -1); // answers without the file
    }

    void leagueSetting_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("id");
        QTest::addColumn<int>("sport");
        QTest::addColumn<int>("value");
        QTest::newRow("referee cost") << "ClubCostRefA" << 7 << 1 << 100;
        QTest::newRow("linesman cost") << "ClubCostLinA" << 8 << 1 << 40;
        // Id 0 stands for no particular league: the first league of the sport answers, here league
        // 9 with 60.
        QTest::newRow("first of sport") << "ClubCostRefA" << 0 << 2 << 60;
        // Id and sport must both match. League 9 exists with sport 2, so asking for it with sport
        // 1 gives 0.
        QTest::newRow("other sport") << "ClubCostRefA" << 9 << 1 << 0;
        QTest::newRow("no league") << "ClubCostRefA" << 99 << 1 << 0;
        // A real column, holding 3 for league 7, but not one this method answers for, so the
        // result is 0 and not 3.
        QTest::newRow("other column") << "PeriodsPlayed" << 7 << 1 << 0;
        QTest::newRow("lower case") << "clubcostrefa" << 7 << 1 << 0;
        // Run as SQL this text would give 42. The expected 0 shows that the column name is
        // compared as a whole and not passed on.
        QTest::newRow("injection") << "(SELECT 42) AS ClubCostRefA" << 7 << 1 << 0;
        QTest::newRow("comment") << "ClubCostRefA FROM v2_leagues --" << 7 << 1 << 0;
    }

    void leagueSetting()
    {
        QFETCH(QString, column);
        QFETCH(int, id);
        QFETCH(int, sport);
        QFETCH(int, value);
        fill();
        QCOMPARE(handler->leagueSetting(column, id, sport), value);
    }

    void leagueSettingFirstInTableOrder()
    {
        // Rowid order, not id order: league 9 was written first.
        fill();
        // Now all three leagues have sport 1. The answer 60 belongs to league 9; id order would
        // give 100 from league 7.
        QVERIFY(ScratchDatabase::run(database, QStringLiteral("UPDATE v2_leagues SET Sport=1 WHERE id=9")));
        QCOMPARE(handler->leagueSetting(QStringLiteral("ClubCostRefA"), 0, 1), 60);
    }

    void loadSettings_data()
    {
        QTest::addColumn<int>("periods");
        QTest::addColumn<QString>("rest");
        QTest::addColumn<QString>("interval");
        QTest::addColumn<QVector<float>>("breaks");
        QTest::addColumn<bool>("extra");
        QTest::addColumn<float>("extraInterval");
        // The rest text lists minutes separated by semicolons, so 15 becomes 900 seconds. An
        // interval of zero leaves the extra break off.
        QTest::newRow("two breaks") << 3 << "15;15" << "00:00:00" << QVector<float>{900, 900} << false << 0.0f;
        // Four stored breaks for three periods: the list is cut to the number of periods, which
        // leaves three.
        QTest::newRow("cut to periods") << 3 << "15;15;15;15" << "00:10:00" << QVector<float>{900, 900, 900} << true
                                        << 600.0f;
        // An empty text still counts as one piece, read as 0, so the list has one entry and is not
        // empty.
        QTest::newRow("empty text") << 3 << "" << "00:00:00" << QVector<float>{0} << false << 0.0f;
        QTest::newRow("no periods") << 0 << "15;15" << "00:00:00" << QVector<float>{} << false << 0.0f;
        // A piece that is not a number becomes 0 and keeps its position, so the 7 stays the second
        // break: 7 * 60 = 420.
        QTest::newRow("not a number") << 2 << "x;7" << "00:05:00.000" << QVector<float>{0, 420} << true << 300.0f;
    }

    void loadSettings()
    {
        QFETCH(int, periods);
        QFETCH(QString, rest);
        QFETCH(QString, interval);
        QFETCH(QVector<float>, breaks);
        QFETCH(bool, extra);
        QFETCH(float, extraInterval);
        // The first arg() fills %1. The second fills the markers that are left, the interval going
        // to %2 for TimeInterval and the rest text to %3 for PeriodRestTime.
        QVERIFY(ScratchDatabase::run(database, QLatin1String(leagueColumns)
                                  + QStringLiteral("(7, 1, 'NLA', '', %1, 20, '1', 5, 3, 2, '00:00:30', 1, '%2', '%3', "
                                                   "0, 0, 4)")
                                        .arg(periods)
                                        .arg(interval, rest)));
        Settings settings;
        // Old entries that the load has to replace. If it only appended, the row without periods
        // would end with five breaks instead of none.
        settings.periodBreaks = {1, 2, 3, 4, 5};
        handler->loadSettings(&settings, 7);
        QCOMPARE(settings.sport, 1);
        // None of the inserted columns holds this length; 120 is the default that sport 1 brings.
        QCOMPARE(settings.penaltyLengths[0], 120.0f);
        QCOMPARE(settings.periods, periods);
        // Period and overtime lengths are stored in minutes, so 20 gives 1200 and 5 gives 300
        // seconds. The time-out is stored as a clock text, and 00:00:30 gives 30.
        QCOMPARE(settings.periodLength, 1200.0f);
        QVERIFY(settings.overtime);
        QCOMPARE(settings.overtimeLength, 300.0f);
        QCOMPARE(settings.timeOuts, 2);
        QCOMPARE(settings.timeOutLength, 30.0f);
        QVERIFY(settings.penaltyShots);
        QCOMPARE(settings.goalLimit, 3);
        QCOMPARE(settings.templateNumber, 4);
        QCOMPARE(settings.extraBreak, extra);
        if (extra)
            QCOMPARE(settings.extraBreakInterval, extraInterval);
        QCOMPARE(settings.periodBreaks, breaks);
    }

    void loadSettingsRefusals()
    {
        fill();
        Settings settings;
        // A null record and the id -1, which leagueId() returns for an unknown name, are passed
        // over without an exception. Id 99, which is not in the table, throws.
        handler->loadSettings(nullptr, 7);
        handler->loadSettings(&settings, -1);
        QCOMPARE(settings.sport, 0);
        handler->loadSettings(&settings, 8);
        QVERIFY(!settings.overtime); // '' reads false
        QCOMPARE(settings.timeOutLength, 45.0f);
        try {
            handler->loadSettings(&settings, 99);
            QFAIL("no such league");
        } catch (const LoadException& e) {
            QCOMPARE(e.message, QStringLiteral("Unable to load the settings from the database!"));
            QCOMPARE(e.code, 0);
        }
    }

    void loadPresetsAndCategories()
    {
        // Old entries show that loadPresets() empties both lists first. With no league in the
        // table it still adds the "-" entry with an empty description.
        QStringList names{"stale"};
        QStringList descriptions{"stale"};
        handler->loadPresets(names, descriptions);
        QCOMPARE(names, QStringList{"-"});
        QCOMPARE(descriptions, QStringList{QString()});

        fill();
        handler->loadPresets(names, descriptions);
        QCOMPARE(names, (QStringList{"-", "NLA", "U20", "INL"}));
        // The table holds a backslash and an n as two characters; loadPresets() turns each pair
        // into a real line break.
        QCOMPARE(descriptions, (QStringList{"", "Top league\nice\nhere", "", "Inline"}));

        QList<int> ids;
        handler->loadCategories(ids);
        // Unlike the presets, the ids are appended, so the caller has to empty the list itself.
        // The ids follow the same order but have no "-" entry: ids[0] belongs to names[1].
        handler->loadCategories(ids);
        QCOMPARE(ids, (QList<int>{7, 8, 9, 7, 8, 9}));
    }

    void loadPenaltyCodes()
    {
        fill();
        QMap<QString, QString> codes{{"stale", "x"}};
        // With false the map goes from code to description, with true from description to code.
        // The map is emptied first in both cases.
        handler->loadPenaltyCodes(codes, false);
        QCOMPARE(codes, (QMap<QString, QString>{{"HOOK", "Hooking"}, {"HOLD", "Hooking"}, {"TRIP", "Tripping"}}));
        handler->loadPenaltyCodes(codes, true);
        // Keyed by description, HOOK and HOLD fall on the same key, so three codes leave two
        // entries. Which of the two survives is left open.
        QCOMPARE(codes.size(), 2);
        QCOMPARE(codes.value(QStringLiteral("Tripping")), QStringLiteral("TRIP"));
        QVERIFY(codes.value(QStringLiteral("Hooking")) == QStringLiteral("HOOK")
                || codes.value(QStringLiteral("Hooking")) == QStringLiteral("HOLD"));
        QVERIFY(!codes.contains(QStringLiteral("Match")));
        QVERIFY(!codes.values().contains(QStringLiteral("GAMI")));
    }

    void teamCodes()
    {
        fill();
        // Z stays in the result, so loadTeamCodePrefixes() adds to the map without emptying it.
        QMap<QString, int> prefixes{{"Z", 9}};
        handler->loadTeamCodePrefixes(prefixes);
        // The number is the row's position, counted from 0. A is met at positions 1 and 3 and the
        // later one wins.
        QCOMPARE(prefixes, (QMap<QString, int>{{"C", 0}, {"A", 3}, {"B", 2}, {"Z", 9}}));

        QMap<QString, int> allPrefixes;
        QMap<int, QString> codes;
        QMap<int, QString> descriptions;
        handler->loadTeamCodes(allPrefixes, codes, descriptions);
        QCOMPARE(allPrefixes, (QMap<QString, int>{{"C", 0}, {"A", 3}, {"B", 2}}));
        QCOMPARE(codes, (QMap<int, QString>{{0, "GK"}, {1, "DF"}, {2, "FW"}, {3, "EX"}}));
        QCOMPARE(descriptions.value(1), QStringLiteral("Defence"));
    }

    void teamCodesInWrittenOrder()
    {
        // With a narrower index that covers the column SQLite reads the index
        // instead of the table, in prefix order; the person types must still
        // follow the order in which the rows were written.
        fill();
        // Read in prefix order, the rows would give A 1, B 2 and C 3 instead of the numbers
        // expected below.
        QVERIFY(ScratchDatabase::run(database, QStringLiteral("CREATE INDEX byprefix ON teamCodes (prefix)")));
        QMap<QString, int> prefixes;
        handler->loadTeamCodePrefixes(prefixes);
        QCOMPARE(prefixes, (QMap<QString, int>{{"C", 0}, {"A", 3}, {"B", 2}}));
        QMap<QString, int> allPrefixes;
        QMap<int, QString> codes;
        QMap<int, QString> descriptions;
        handler->loadTeamCodes(allPrefixes, codes, descriptions);
        QCOMPARE(codes, (QMap<int, QString>{{0, "GK"}, {1, "DF"}, {2, "FW"}, {3, "EX"}}));
    }

    void failures()
    {
        QVERIFY(ScratchDatabase::run(database, QStringLiteral("DROP TABLE teamCodes")));
        QVERIFY(ScratchDatabase::run(database, QStringLiteral("DROP TABLE penaltyCodes")));
        QVERIFY(ScratchDatabase::run(database, QStringLiteral("DROP TABLE v2_leagues")));
        QMap<QString, int> prefixes;
        QMap<int, QString> codes;
        QMap<int, QString> descriptions;
        QMap<QString, QString> penalties{{"stale", "x"}};
        QStringList names;
        QStringList texts;
        QList<int> ids;
        Settings settings;
        // One loader call with the error code it has to carry and the text its message has to
        // start with.
        struct Case {
            std::function<void()> call;
            int code;
            QString message;
        };
        // The lambdas capture by reference, so the checks after the loop see what the failed calls
        // left in the containers.
        const QVector<Case> cases{
            {[&] { handler->loadTeamCodePrefixes(prefixes); }, 22, "Couldn't load the team member codes! Error:\n"},
            {[&] { handler->loadTeamCodes(prefixes, codes, descriptions); }, 0,
             "Couldn't load the team member codes! Error:\n"},
            {[&] { handler->loadPenaltyCodes(penalties, true); }, 0,
             "Unable to load the penaties from the database! Error:\n"},
            {[&] { handler->loadPresets(names, texts); }, 0,
             "Unable to load the preset settings from the database! Error:\n"},
            {[&] { handler->loadCategories(ids); }, 0, "The categories couldn't be loaded!"},
            {[&] { handler->loadSettings(&settings, 1); }, 0,
             "Unable to load the settings from the database! Error:\n"},
        };
        for (const Case& c : cases) {
            try {
                c.call();
                QFAIL("no error");
            } catch (const Exceptions& e) {
                QCOMPARE(e.code, c.code);
                QVERIFY2(e.message.startsWith(c.message), qPrintable(e.message));
                // A message ending in a line break is followed by the error details and the failed
                // query. The others have to match completely.
                if (c.message.endsWith(QLatin1Char('\n')))
                    QVERIFY(e.message.contains(QStringLiteral("\nIn: SELECT")));
                else
                    QCOMPARE(e.message, c.message);
            }
        }
        // The failed loads had already begun their work: the old penalty entry is gone and the
        // presets have their "-".
        QVERIFY(penalties.isEmpty());
        QCOMPARE(names, QStringList{"-"});
        // These two do not throw on a failed query, so a caller can't tell it from an unknown
        // league.
        QCOMPARE(handler->leagueId(QStringLiteral("NLA")), -1);
        QCOMPARE(handler->leagueSetting(QStringLiteral("ClubCostRefA"), 7, 1), 0);

        // A closed file: code 66 everywhere.
        database->close();
        try {
            handler->loadCategories(ids);
            QFAIL("ran on a closed file");
        } catch (const DatabaseException& e) {
            QCOMPARE(e.code, 66);
            QCOMPARE(e.message, QStringLiteral("There is no connection to the settings database!"));
        }
        // Opened again so that cleanup() really sees the handler close it.
        database->open();
    }

    void versionComparison_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        QTest::newRow("equal") << "1.3.0.2" << "1.3.0.2" << false;
        QTest::newRow("minor") << "1.3.1.0" << "1.3.0.2" << true;
        QTest::newRow("major") << "2.0.0.0" << "1.3.0.2" << true;
        QTest::newRow("older") << "1.3.0.1" << "1.3.0.2" << false;
        // Parts are compared as numbers; compared as text, 10 would sort before 9.
        QTest::newRow("10 after 9") << "1.3.0.10" << "1.3.0.9" << true;
        QTest::newRow("9 before 10") << "1.3.0.9" << "1.3.0.10" << false;
        QTest::newRow("10 after 2") << "1.3.0.10" << "1.3.0.2" << true;
        QTest::newRow("missing parts") << "1.3" << "1.3.0.0" << false;
        QTest::newRow("missing parts older") << "1.3" << "1.3.0.2" << false;
        QTest::newRow("missing parts newer") << "1.4" << "1.3.0.2" << true;
        QTest::newRow("fifth part") << "1.3.0.2.1" << "1.3.0.2" << true;
        QTest::newRow("blanks") << " 1.3.0.3 " << "1.3.0.2" << true;
        QTest::newRow("leading zero") << "1.3.0.02" << "1.3.0.2" << false;
    }

    void versionComparison()
    {
        QFETCH(QString, latest);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QCOMPARE(SettingsHandler::isNewerVersion(latest, current), newer);
    }

    void progressWidget_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<int>("shown");
        // QProgressBar ignores values outside its range, so without limiting, 150 would leave the
        // bar where it was instead of at 100.
        QTest::newRow("above") << 150 << 100;
        QTest::newRow("below") << -5 << 0;
        QTest::newRow("inside") << 35 << 35;
        QTest::newRow("full") << 100 << 100;
    }

    void progressWidget()
    {
        QFETCH(int, percent);
        QFETCH(int, shown);
        ProgressWidget widget;
        auto* bar = widget.findChild<QProgressBar*>();
        auto* label = widget.findChild<QLabel*>();
        QVERIFY(bar && label);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 100);
        QVERIFY(label->font().bold());
        QCOMPARE(label->font().pointSize(), 10);
        widget.setProgress(percent, QStringLiteral("Working..."));
        QCOMPARE(bar->value(), shown);
        QCOMPARE(label->text(), QStringLiteral("Working..."));
        widget.reset();
        // QProgressBar's own reset() leaves the value one below the minimum, at -1, so the widget
        // has to set 0 itself.
        QCOMPARE(bar->value(), 0);
        QCOMPARE(label->text(), QString());
    }

    void statusDialogNeverShown()
    {
        StatusDialog dialog(QStringLiteral("Checking for updates"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Checking for updates"));
        QVERIFY(!dialog.windowIcon().isNull());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowContextHelpButtonHint));
        QVERIFY(dialog.progress);
        // As a child of the dialog, the progress widget is deleted together with it.
        QCOMPARE(dialog.progress->parentWidget(), &dialog);
        dialog.progress->setProgress(75, QStringLiteral("Comparing versions..."));
        // Setting progress must not bring up the window; the widget takes values while hidden.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.progress->findChild<QProgressBar*>()->value(), 75);
        QCOMPARE(dialog.progress->findChild<QLabel*>()->text(), QStringLiteral("Comparing versions..."));
    }
};

QTEST_MAIN(SettingsHandlerTest)
#include "tst_settingshandler.moc"
