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
