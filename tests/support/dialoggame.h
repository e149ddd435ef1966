#ifndef DIALOGGAME_H
#define DIALOGGAME_H

#include "game.h"
#include "fontsubstitutes.h"
#include "gamefixture.h"
#include "logger.h"
#include "modalanswerer.h"
#include "player.h"
#include "preferences.h"
#include "settings.h"
#include "team.h"
#include "teammember.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QtTest>
#include <memory>

// The caller of an entry dialog in a test: a game in memory on a fresh game
// file, league settings to taste, both teams, the team-member codes of a
// loaded game and the user's preferences. Nothing outlives the object.
class DialogGame
{
public:
    DialogGame(int periods = 3, float periodLength = 1200, bool overtime = false, float overtimeLength = 300)
        : fixture(57, false)
    {
        settings = new Settings(Settings::Ice);
        settings->setSport(Settings::Ice);
        settings->periods = periods;
        settings->periodLength = periodLength;
        settings->overtime = overtime;
        settings->overtimeLength = overtimeLength;
        teamA = new Team(QStringLiteral("Home"), 101, false);
        teamB = new Team(QStringLiteral("Visitors"), 102, true);
        game = new Game(fixture.handler, settings, teamA, teamB, 57);
        game->teamCodes = {{3, QStringLiteral("CO")}, {4, QStringLiteral("AC")}, {5, QStringLiteral("TM")},
                           {6, QStringLiteral("MA")}, {7, QStringLiteral("DR")}};
        teamA->teamCodes = &game->teamCodes;
        teamB->teamCodes = &game->teamCodes;
    }

    ~DialogGame() { delete game; }

    // Once per test program, before the first widget: the forms' fonts and
    // the log that every raised error writes to.
    static void setUpWindows()
    {
        FontSubstitutes::install();
        Logger::instance();
    }

    Player* player(Team* team, int type, int license, int number, const QString& last = QStringLiteral("Baker"),
                   const QString& first = QStringLiteral("Ann"))
    {
        auto* p = new Player(type, license, number, true, last, first);
        game->addPlayer(p, team->visiting);
        return p;
    }

    TeamMember* official(Team* team, int type, int license, const QString& last = QStringLiteral("Coach"),
                         const QString& first = QStringLiteral("Carl"))
    {
        auto* member = new TeamMember(type, license, last, first);
        game->addTeamOfficial(member, team->visiting);
        return member;
    }

    // Clicks the dialog's Ok as a user would. With a message the error box
    // must come and is answered; its text comes back ("" when none came).
    // Without one, any box fails the test.
    static QString pressOk(QDialog& dialog, const QString& expected = QString(),
                           const QString& button = QStringLiteral("okButton"))
    {
        ModalAnswerer answer;
        QString shown;
        if (!expected.isEmpty())
            answer.expect(QStringLiteral("ErrorBox"))
                .titled(QStringLiteral("Error"))
                .run([&shown](QWidget* box) { shown = ModalAnswerer::textOf(box); })
                .press(QMessageBox::Ok);
        dialog.findChild<QPushButton*>(button)->click();
        if (!answer.verify(0))
            QTest::qFail(qPrintable(answer.report()), __FILE__, __LINE__);
        return shown;
    }

    static QComboBox* combo(QWidget& dialog, const QString& name) { return dialog.findChild<QComboBox*>(name); }

    // Chooses "period minute second" by the combos' texts; suffix names the
    // row of a dialog with several (the penalty's "T", "S", "E").
    static void chooseTime(QWidget& dialog, const QString& time, const QString& suffix = QString())
    {
        const QStringList parts = time.split(QLatin1Char(' '));
        const QStringList names{QStringLiteral("per"), QStringLiteral("min"), QStringLiteral("sec")};
        for (int i = 0; i < 3; ++i) {
            QComboBox* box = combo(dialog, names.at(i) + suffix);
            box->setCurrentIndex(box->findText(parts.value(i)));
        }
    }

    // Times read against the chosen period: three periods of periodLength
    // seconds and 300 s of overtime (period 4), counting up or down; the
    // message shown ("" when the time is taken) and the game time taken.
    // The lengths go to the settings before the dialog is built.
    void useLengths(float periodLength)
    {
        settings->periods = 3;
        settings->periodLength = periodLength;
        settings->overtime = true;
        settings->overtimeLength = 300;
    }
    static void periodRows()
    {
        QTest::addColumn<float>("periodLength");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("message");
        QTest::addColumn<float>("taken");
        const QString outside = QStringLiteral(
            "The time lies outside its period!\nPlease select a minute and second within the period's length.");
        QTest::newRow("1:30 in one-minute periods") << 60.f << false << "1 1 30" << outside << 0.f;
        QTest::newRow("20:45 in twenty-minute periods") << 1200.f << false << "1 20 45" << outside << 0.f;
        QTest::newRow("1:30 left in a one-minute period") << 60.f << true << "2 1 30" << outside << 0.f;
        QTest::newRow("5:30 left in the overtime") << 1200.f << true << "4 5 30" << outside << 0.f;
        QTest::newRow("the end of period 1") << 1200.f << false << "1 20 0" << QString() << 1200.f;
        QTest::newRow("the end of period 2, down") << 1200.f << true << "2 0 0" << QString() << 2400.f;
        QTest::newRow("the end of a one-minute period") << 60.f << false << "2 1 0" << QString() << 120.f;
        QTest::newRow("the end of the overtime") << 1200.f << false << "4 5 0" << QString() << 3900.f;
    }
    // The shirt number of a record's player, 0 for none.
    static int number(const Player* p) { return p ? p->number : 0; }

    // The object names of the widgets that Tab visits, from first on, once
    // round the dialog.
    static QStringList tabOrder(QWidget* first)
    {
        QStringList names;
        QWidget* w = first;
        do {
            if (w->focusPolicy() & Qt::TabFocus)
                names << w->objectName();
            w = w->nextInFocusChain();
        } while (w && w != first);
        return names;
    }

    GameFixture fixture;
    Preferences preferences;
    Settings* settings = nullptr;
    Team* teamA = nullptr;
    Team* teamB = nullptr;
    Game* game = nullptr;
};

#endif // DIALOGGAME_H
