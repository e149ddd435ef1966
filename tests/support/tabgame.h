#ifndef TABGAME_H
#define TABGAME_H

#include "clocksource.h"
#include "game.h"
#include "gamefixture.h"
#include "gametimesource.h"
#include "logger.h"
#include "modalanswerer.h"
#include "player.h"
#include "preferences.h"
#include "scratchdatabase.h"
#include "screenshot.h"
#include "settings.h"
#include "team.h"
#include "teammember.h"
#include "testfolder.h"
#include "timer.h"

#include <QComboBox>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The game time as the control panel gives it: a real Timer on ClockSource,
// which the test moves on by hand.
class ClockTime : public GameTimeSource
{
public:
    ClockTime() { ClockSource::setElapsedSource([this] { return nowMs; }); }
    ~ClockTime() override { ClockSource::setElapsedSource(nullptr); }

    // The clock at that time of the period.
    void set(int inPeriod, float seconds)
    {
        period = inPeriod;
        clock.reset();
        clock.start();
        nowMs += qint64(seconds * 1000);
    }

    float getGameTime() const override { return (period - 1) * periodLength + clock.getTime(); }

    qint64 nowMs = 1000;
    int period = 1;
    float periodLength = 1200;
    mutable Timer clock;
};

// The game behind a team's event tab in a test: a fresh working folder, a
// real game file and the queue tables (the federation out of reach), a local
// or synchronised game of 3 x 20 minutes with the penalty codes of the
// settings file. Team A: #10 Alpha Anna (10, forward), #4 Beta Ben (11,
// defence), goalies #1 Gamma Gil (12) and #30 Delta Dan (13), coach Coach
// Carl (20). Nothing outlives the object.
class TabGame
{
public:
    explicit TabGame(bool sync) : folder(std::make_unique<TestFolder>()), fixture(57, sync)
    {
        Logger::instance();
        QVERIFY(ScratchDatabase::run(fixture.settingsFile,
                                     QStringLiteral("INSERT INTO penaltyCodes (code, description) VALUES ('HOOK', "
                                                    "'Hooking'), ('TRIP', 'Tripping'), ('SLAS', 'Slashing')")));
        fixture.createGame(QStringLiteral("NLA"), 1);
        settings = new Settings(Settings::Ice);
        settings->setSport(Settings::Ice);
        settings->periods = 3;
        settings->periodLength = 1200;
        settings->timeOuts = 1;
        settings->timeOutLength = 30;
        teamA = new Team(QStringLiteral("Eagles"), 101, false);
        teamB = new Team(QStringLiteral("Visitors"), 102, true);
        game = new Game(fixture.handler, settings, teamA, teamB, 57);
        game->teamCodes = {{3, QStringLiteral("CO")}, {4, QStringLiteral("AC")}};
        teamA->teamCodes = &game->teamCodes;
        teamB->teamCodes = &game->teamCodes;
        anna = player(2, 10, 10, QStringLiteral("Alpha"), QStringLiteral("Anna"));
        ben = player(1, 11, 4, QStringLiteral("Beta"), QStringLiteral("Ben"));
        gil = player(0, 12, 1, QStringLiteral("Gamma"), QStringLiteral("Gil"));
        dan = player(0, 13, 30, QStringLiteral("Delta"), QStringLiteral("Dan"));
        coach = new TeamMember(3, 20, QStringLiteral("Coach"), QStringLiteral("Carl"));
        game->addTeamOfficial(coach, false);
    }

    ~TabGame()
    {
        delete game;
        ClockSource::setElapsedSource(nullptr);
    }

    Player* player(int type, int license, int number, const QString& last, const QString& first)
    {
        auto* p = new Player(type, license, number, true, last, first);
        game->addPlayer(p, false);
        return p;
    }

    // The game as the next opening builds it from its file; the tabs' game
    // stays the handler's.
    std::unique_ptr<Game> reopen() const
    {
        auto again = std::make_unique<Game>(fixture.handler, new Settings(Settings::Ice),
                                            new Team(QStringLiteral("Eagles"), 101, false),
                                            new Team(QStringLiteral("Visitors"), 102, true), 57);
        fixture.handler->game = game;
        again->load(fixture.settingsHandler);
        return again;
    }

    // Every later statement of that kind on that table of the game file
    // fails ("DELETE ON people").
    bool refuse(const QString& statement) const
    {
        return fixture.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                .arg(statement));
    }

    // A second connection that reads the game file (true) or lets it go
    // (false): while it reads, every commit of the game's own connection
    // fails once its wait for the file has passed.
    static bool holdReading(const QString& file, bool hold)
    {
        const QString name = QStringLiteral("reader");
        if (!hold) {
            {
                QSqlDatabase db = QSqlDatabase::database(name);
                db.rollback();
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            return true;
        }
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        if (!db.open() || !db.transaction())
            return false;
        QSqlQuery read(db);
        return read.exec(QStringLiteral("SELECT COUNT(*) FROM `people`")) && read.next();
    }

    // The sheet rows of a tab in the game file, oldest first.
    QVector<QMap<QString, QString>> sheetRows(int tab) const
    {
        return fixture.rows(QStringLiteral("SELECT * FROM v4_Tavlon WHERE Tab=") + QString::number(tab)
                            + QStringLiteral(" ORDER BY SheetId"));
    }

    // The first word of every queued statement (INSERT, UPDATE, DELETE).
    QStringList queuedKinds() const
    {
        QStringList kinds;
        for (const auto& statement : fixture.queued())
            kinds << statement.first.section(QLatin1Char(' '), 0, 0);
        return kinds;
    }

    // Every later write to the game file's sheet table fails.
    void refuseSheetWrites() const
    {
        for (const char* event : {"INSERT", "UPDATE", "DELETE"})
            QVERIFY(fixture.exec(QStringLiteral("CREATE TRIGGER refuse%1 BEFORE %1 ON v4_Tavlon BEGIN SELECT "
                                                "RAISE(ABORT, 'refused'); END")
                                     .arg(QLatin1String(event))));
    }

    // The newest log entry of a code (the queue thread logs too), as
    // "code | message".
    static QString lastLog(const QString& code)
    {
        const QStringList entries = logged(code);
        return entries.isEmpty() ? QString() : entries.first();
    }

    // Every log entry of a code, newest first.
    static QStringList logged(const QString& code)
    {
        Logger* log = Logger::instance();
        QCoreApplication::processEvents();
        QStringList entries;
        for (int r = 0; r < log->rowCount(); ++r)
            if (log->item(r, 1)->text() == code)
                entries << code + QStringLiteral(" | ") + log->item(r, 2)->text();
        return entries;
    }

    // Presses a dialog's button by object name.
    static void click(QWidget* dialog, const char* button)
    {
        auto* b = dialog->findChild<QPushButton*>(QLatin1String(button));
        QVERIFY2(b, button);
        b->click();
    }

    // Puts the tab on a page at the forms' designed font, as the main window
    // shows it, and writes its picture; the page deletes the tab.
    static bool screenshot(QLayout* tab, const QString& name, const QSize& size)
    {
        QWidget page;
        QFont designed = page.font();
        designed.setPointSizeF(8.25);
        page.setFont(designed);
        page.setLayout(tab);
        page.resize(size);
        return !Screenshot::grab(&page, name).isEmpty();
    }

    static QComboBox* combo(QWidget* dialog, const char* name)
    {
        return dialog->findChild<QComboBox*>(QLatin1String(name));
    }

    std::unique_ptr<TestFolder> folder;
    GameFixture fixture;
    Preferences preferences;
    Settings* settings = nullptr;
    Team* teamA = nullptr;
    Team* teamB = nullptr;
    Game* game = nullptr;
    Player* anna = nullptr;
    Player* ben = nullptr;
    Player* gil = nullptr;
    Player* dan = nullptr;
    TeamMember* coach = nullptr;
};

#endif // TABGAME_H
