#ifndef SHEETGAME_H
#define SHEETGAME_H

#include "codes.h"
#include "game.h"
#include "gamefixture.h"
#include "official.h"
#include "player.h"
#include "referee.h"
#include "settings.h"
#include "team.h"
#include "teammember.h"
#include "modalanswerer.h"
#include "testfolder.h"

#include <QPushButton>
#include <QStringList>

#include <QDir>
#include <QFile>
#include <memory>

// A game in memory on a fresh game file, for the tests of the entry dialogs:
// home team "Home" (club 101), visitors "Visitors" (club 102), 3 periods of
// 1200 s, in a folder of its own with an installation file that holds the
// code constants, the unlock list (club 99) and the federation's clubs.
class SheetGame
{
public:
    static constexpr int homeClub = 101;
    static constexpr int visitingClub = 102;
    static constexpr int unlockClub = 99;

    static QString installation()
    {
        return QStringLiteral("[unlock]\nclubs=99\n"
                              "[federationClubs]\nice=99\nother=98\n"
                              "[codes]\nslotAddend=7\nslotFactor=7919\nslotMask=0x5A3C96E1\n"
                              "personMask=0x2F6B1D37\npersonShiftFactor=13\npersonShiftModulus=7\n"
                              "unlockStep=300\nunlockModulus=1000\nunlockReplacement=987654\n"
                              "unlockShiftRight=9\nunlockShiftLeft=3\naccessDisplacement=23\n");
    }

    explicit SheetGame(bool sync = false, int gameNr = 4711)
    {
        folder.writeInstallSettings(installation());
        fixture = std::make_unique<GameFixture>(gameNr, sync);
        fixture->createGame();
        auto* settings = new Settings(1);
        settings->periods = 3;
        settings->periodLength = 1200;
        settings->overtimeLength = 300;
        game = new Game(fixture->handler, settings, new Team(QStringLiteral("Home"), homeClub, false),
                        new Team(QStringLiteral("Visitors"), visitingClub, true), gameNr);
        game->teamCodes = {{3, QStringLiteral("CO")}, {4, QStringLiteral("AC")}};
        game->roleNames.insert(3, QStringLiteral("Coach"));
        game->roleNames.insert(4, QStringLiteral("Team Official"));
        game->teamA->teamCodes = &game->teamCodes;
        game->teamB->teamCodes = &game->teamCodes;
    }

    ~SheetGame()
    {
        delete game;
        fixture.reset();
    }

    Player* player(Team* team, int type, int license, int number, const QString& last = QStringLiteral("Player"),
                   const QString& first = QStringLiteral("Pat"))
    {
        auto* p = new Player(type, license, number, true, last, first);
        team->addPlayer(p);
        return p;
    }

    TeamMember* coach(Team* team, int license, const QString& last = QStringLiteral("Coach"),
                      const QString& first = QStringLiteral("Cody"))
    {
        auto* c = new TeamMember(3, license, last, first);
        team->addOfficial(c);
        return c;
    }

    Referee* referee(int type, int license, const QString& last = QStringLiteral("Baker"),
                     const QString& first = QStringLiteral("Ann"))
    {
        auto* r = new Referee(type, license, last, first);
        game->addReferee(r);
        return r;
    }

    Official* official(int type, int license, const QString& last = QStringLiteral("Table"),
                       const QString& first = QStringLiteral("Tom"))
    {
        auto* o = new Official(type, license, last, first);
        game->addOfficial(o);
        return o;
    }

    // The PINs the model derives for this game, as a signer would be told.
    QString slotPinOf(int slot) const
    {
        return slotPin(slot, game->gameNumber, game->handler->season.toInt(), homeClub, visitingClub);
    }

    QString personalPinOf(int license) const { return personPin(license, game->handler->clubOfLicense(license)); }

    // Another installation file (a new name: the settings reader keeps what
    // it read of a file that looks unchanged).
    void reinstall(const QString& text)
    {
        static int written = 0;
        QFile ini(folder.filePath(QStringLiteral("tavlon-%1.ini").arg(++written)));
        if (ini.open(QIODevice::WriteOnly | QIODevice::Truncate))
            ini.write(text.toUtf8());
        ini.close();
        InstallSettings::setPath(ini.fileName());
        InstallSettings::reload();
    }

    // A membership row of the game file.
    bool membership(int license, int club, const QString& last = QString(), const QString& first = QString())
    {
        return fixture->exec(QStringLiteral("INSERT INTO v3_memberships (Lic, ClubId, lastName, firstName) "
                                            "VALUES (%1, %2, '%3', '%4')")
                                 .arg(license)
                                 .arg(club)
                                 .arg(last, first));
    }

    // The game file can't be reached: writes fail with code 66.
    void closeFile() { fixture->file->close(); }

    // The game file can't even be opened again: look-ups fail with code 100.
    void breakFile()
    {
        const QString path = fixture->file->getDatabaseName();
        fixture->file->close();
        QFile::remove(path);
        QDir().mkpath(path);
    }

    // Clicks the dialog's button as a user would and answers the error box
    // that may come with Ok: its text, empty when none came. A box of
    // another kind comes back as "class | title | text".
    static QString click(QWidget* dialog, const QString& button = QStringLiteral("okButton"))
    {
        ModalAnswerer answer;
        answer.setQuiet(true);
        answer.expect(QStringLiteral("ErrorBox")).titled(QStringLiteral("Error")).press(QMessageBox::Ok);
        dialog->findChild<QPushButton*>(button)->click();
        answer.verify(0);
        const QString prefix = QStringLiteral("ErrorBox | Error | ");
        QStringList texts;
        for (const QString& seen : answer.seen())
            texts << (seen.startsWith(prefix) ? seen.mid(prefix.size()) : seen);
        return texts.join(QLatin1Char('\n'));
    }

    // The object names of the widgets that Tab visits, in order, starting at
    // the given one.
    static QStringList tabOrder(QWidget* dialog, const QString& first)
    {
        QStringList names;
        for (QWidget* w = dialog->nextInFocusChain(); w != dialog; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && !w->objectName().isEmpty()
                && !w->objectName().startsWith(QStringLiteral("qt_")))
                names << w->objectName();
        }
        const int start = names.indexOf(first);
        if (start > 0)
            names = names.mid(start) + names.mid(0, start);
        return names;
    }

    TestFolder folder;
    std::unique_ptr<GameFixture> fixture;
    Game* game = nullptr;
};

#endif // SHEETGAME_H
