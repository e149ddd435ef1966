/*
 * Drives the dialog for adding and editing a player through its named input fields, as a user
 * would. Each test builds a fresh game sheet with two teams, opens the dialog with newPlayer or
 * editPlayer, fills it and clicks a button. The click returns the message shown, or an empty text
 * when the entry was accepted. The tests then compare the dialog's result, its player and the
 * team, above all to show that a refused entry changes nothing.
 */
#include "logger.h"
#include "playerexception.h"
#include "playerinfo.h"
#include "screenshot.h"
#include "sheetgame.h"
#include "teamexception.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {
// These texts are used by several rows. Comparing the exact message shows which check stopped an
// entry, not just that one did.
const QString badLicence = QStringLiteral("Please enter a valid license!");
const QString badNr = QStringLiteral("Please enter a valid nr!");
const QString onSheet = QStringLiteral("This license is already on the sheet!");

// Everything the dialog may change of a player.
QString fieldsOf(const Player* p)
{
    // The flags print as 1 or 0, so the home captain reads "2 10 #10 Play, Er C1 A0". Comparing
    // this text before and after an edit covers all the fields at once.
    return QStringLiteral("%1 %2 #%3 %4, %5 C%6 A%7")
        .arg(p->type)
        .arg(p->licenseNumber)
        .arg(p->number)
        .arg(p->lastName, p->firstName)
        .arg(p->captain)
        .arg(p->assistant);
}
}

class PlayerDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SheetGame> sheet;
    // Belongs to sheet and is valid only as long as that is; init() and cleanup() change both
    // together.
    Game* game = nullptr;

    // Finds an input by its object name and returns null for an unknown one, so renaming a field
    // in the dialog breaks these tests.
    static QLineEdit* field(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }

    // Fills in the whole dialog and presses OK. The default names have stray blanks and mixed
    // case, so every accepted entry also tests the tidying. Rank 0 is none, 1 assistant, 2
    // captain.
    static QString enter(PlayerInfo& dialog, int position, const QString& license, const QString& nr, int rank,
                         const QString& last = QStringLiteral("  van   der BERG "),
                         const QString& first = QStringLiteral("jan"))
    {
        dialog.findChild<QComboBox*>("position")->setCurrentIndex(position);
        // While editing, the licence is locked. setText would write into a disabled field all the
        // same, which no user could do, so it is skipped.
        if (field(&dialog, "license")->isEnabled())
            field(&dialog, "license")->setText(license);
        field(&dialog, "nr")->setText(nr);
        field(&dialog, "lastName")->setText(last);
        field(&dialog, "firstName")->setText(first);
        dialog.findChild<QComboBox*>("rank")->setCurrentIndex(rank);
        return SheetGame::click(&dialog);
    }

    // Puts a player into a team directly, past the checks of the dialog. The flags are set before
    // addPlayer so that the team receives the player complete.
    Player* ranked(Team* team, int type, int license, int number, bool captain, bool assistant)
    {
        auto* p = new Player(type, license, number, true, QStringLiteral("Play"), QStringLiteral("Er"));
        p->captain = captain;
        p->assistant = assistant;
        team->addPlayer(p);
        return p;
    }

private slots:
    void initTestCase() { Logger::instance(); }

    void init()
    {
        // A new sheet for every row: players added or edited by one row can't reach the next.
        sheet = std::make_unique<SheetGame>();
        game = sheet->game;
        // Home: captain 10, assistants 11 and 12, goalie 30, coach 20, official 21.
        // Visitors: player 40, coach 45, no captain. Referee 501.
        ranked(game->teamA, 2, 10, 10, true, false);
        // With a captain and two assistants the home team has no rank left to give. The visitors
        // have none taken, so rows about other rank rules use them.
        ranked(game->teamA, 1, 11, 11, false, true);
        ranked(game->teamA, 1, 12, 12, false, true);
        ranked(game->teamA, 0, 30, 30, false, false);
        sheet->coach(game->teamA, 20);
        game->teamA->addOfficial(new TeamMember(4, 21, QStringLiteral("Team"), QStringLiteral("Official")));
        sheet->player(game->teamB, 2, 40, 40);
        sheet->coach(game->teamB, 45);
        sheet->referee(17, 501);
    }

    void cleanup()
    {
        sheet.reset();
        // The game went with the sheet, so the pointer must not stay behind.
        game = nullptr;
    }

    // Each row is one entry with the message it must cause; an empty message means it is accepted.
    // Licence and nr are texts, because input that is no number has to be tried too. The before
    // column names a preparation of the team.
    void newPlayers_data()
    {
        QTest::addColumn<bool>("visitors");
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("license");
        QTest::addColumn<QString>("nr");
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("message");
        // Both values are wrong, and the licence message shows that the licence is checked first.
        QTest::newRow("licence 0 before nr 0") << false << "" << 1 << "0" << "0" << 0 << badLicence;
        QTest::newRow("licence -5") << false << "" << 1 << "-5" << "7" << 0 << badLicence;
        QTest::newRow("licence 12a") << false << "" << 1 << "12a" << "7" << 0 << badLicence;
        QTest::newRow("licence empty") << false << "" << 1 << "" << "7" << 0 << badLicence;
        // A licence of the player's own team has its own message; persons elsewhere on the sheet
        // get the general one.
        QTest::newRow("own player") << false << "" << 1 << "10" << "7" << 0
                                    << QStringLiteral("This license is already used in your team!");
        QTest::newRow("other team's player") << false << "" << 1 << "40" << "7" << 0 << onSheet;
        QTest::newRow("other team's coach") << false << "" << 1 << "45" << "7" << 0 << onSheet;
        QTest::newRow("own team official") << false << "" << 1 << "21" << "7" << 0 << onSheet;
        QTest::newRow("referee") << false << "" << 1 << "501" << "7" << 0 << onSheet;
        QTest::newRow("nr 0") << false << "" << 1 << "77" << "0" << 0 << badNr;
        QTest::newRow("nr 00") << false << "" << 1 << "77" << "00" << 0 << badNr;
        QTest::newRow("nr empty") << false << "" << 1 << "77" << "" << 0 << badNr;
        QTest::newRow("nr ab") << false << "" << 1 << "77" << "ab" << 0 << badNr;
        QTest::newRow("nr taken") << false << "" << 1 << "77" << "10" << 0
                                  << QStringLiteral("This nr is already used by another player!");
        // Entered for the visitors, who have no goalie and no ranks yet, so only the rule about
        // goalies can refuse it.
        QTest::newRow("goalie as assistant") << true << "" << 0 << "77" << "7" << 1
                                             << QStringLiteral("A goalie can't be a captain nor an assistant!");
        QTest::newRow("third assistant") << false << "" << 1 << "77" << "7" << 1
                                         << QStringLiteral("The team already has 2 assistants!");
        QTest::newRow("second captain") << false << "" << 1 << "77" << "7" << 2
                                        << QStringLiteral("The team already has a captain!");
        // Goalie 30 plus the prepared 31 make two, which is the limit for adding.
        QTest::newRow("third goalie") << false << "goalie" << 0 << "77" << "7" << 0
                                      << QStringLiteral("The team already has 2 goalies.");
        QTest::newRow("23rd player") << false << "full" << 1 << "77" << "7" << 0
                                     << QStringLiteral("The team already has 22 players.");
        // Licence 45 is the visitors' own coach. He may also play, as the next row shows, but not
        // as captain.
        QTest::newRow("coach as captain") << true << "" << 1 << "45" << "7" << 2
                                          << QStringLiteral("The coach can't also be the captain.");
        QTest::newRow("coach as player") << true << "" << 1 << "45" << "7" << 0 << "";
        // "07" reads as number 7, so a leading zero is accepted while "00" is refused as 0.
        QTest::newRow("nr 07, names tidied") << false << "" << 2 << "77" << "07" << 0 << "";
        QTest::newRow("captain") << true << "" << 2 << "77" << "7" << 2 << "";
    }

    void newPlayers()
    {
        QFETCH(bool, visitors);
        QFETCH(QString, before);
        QFETCH(int, position);
        QFETCH(QString, license);
        QFETCH(QString, nr);
        QFETCH(int, rank);
        QFETCH(QString, message);
        Team* team = visitors ? game->teamB : game->teamA;
        if (before == QLatin1String("goalie"))
            sheet->player(team, 0, 31, 31);
        // The home team starts with four players, so this adds 18 with licences and numbers 50 to
        // 67. That stays clear of the 77 and 7 that the row enters.
        if (before == QLatin1String("full"))
            for (int i = 50; team->players.size() < 22; ++i)
                sheet->player(team, 2, i, i);
        // Counted after the preparation, so that a refused entry can be shown to have added
        // nobody.
        const int players = team->players.size();
        PlayerInfo dialog(game, team, nullptr);
        dialog.newPlayer();
        QCOMPARE(enter(dialog, position, license, nr, rank), message);
        // Rejected is 0, which is also the result of a dialog that has not been closed yet, as
        // after a refused entry.
        QCOMPARE(dialog.QDialog::result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        if (!message.isEmpty()) {
            // After a refusal there is no player, and the typed text is still in the fields for
            // correction.
            QVERIFY(!dialog.player);
            QCOMPARE(team->players.size(), players);
            QCOMPARE(field(&dialog, "license")->text(), license);
            QCOMPARE(field(&dialog, "nr")->text(), nr);
            return;
        }
        QVERIFY(dialog.player);
        QCOMPARE(team->getPlayer(license.toInt()), dialog.player);
        // The dialog also squeezes blanks inside a name, which Person::normalizeName alone leaves:
        // "  van   der BERG " becomes "Van Der Berg".
        QCOMPARE(fieldsOf(dialog.player), QStringLiteral("%1 %2 #%3 Van Der Berg, Jan C%4 A0")
                                              .arg(position)
                                              .arg(license)
                                              .arg(nr.toInt())
                                              .arg(rank == 2));
    }

    // The dialog proposes goalie until the team has two of them, then the next position, since a
    // third could not be added.
    void startValues_data()
    {
        QTest::addColumn<int>("goalies");
        QTest::addColumn<int>("position");
        QTest::newRow("no goalie") << 0 << 0;
        QTest::newRow("one goalie") << 1 << 0;
        QTest::newRow("two goalies") << 2 << 1;
    }

    void startValues()
    {
        QFETCH(int, goalies);
        QFETCH(int, position);
        for (int i = 0; i < goalies; ++i)
            sheet->player(game->teamB, 0, 60 + i, 60 + i);
        PlayerInfo dialog(game, game->teamB, nullptr);
        // Editing first fills the fields and locks the licence. newPlayer has to undo all of that
        // when the same dialog is used again.
        dialog.editPlayer(game->teamB->getPlayer(40));
        dialog.newPlayer();
        QCOMPARE(dialog.findChild<QComboBox*>("position")->currentIndex(), position);
        QCOMPARE(dialog.findChild<QComboBox*>("rank")->currentIndex(), 0);
        QVERIFY(field(&dialog, "license")->isEnabled());
        QVERIFY(field(&dialog, "license")->text().isEmpty());
        QVERIFY(field(&dialog, "nr")->text().isEmpty());
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QComboBox*>("position"));
    }

    // Names left empty come from the membership row of the team's club.
    void membership_data()
    {
        // The club the stored row belongs to; -1 stands for no row at all.
        QTest::addColumn<int>("club");
        QTest::addColumn<QString>("lastName");
        QTest::newRow("row of the team's club") << SheetGame::homeClub << "Stored";
        QTest::newRow("row of another club") << SheetGame::visitingClub << "";
        QTest::newRow("no row") << -1 << "";
    }

    void membership()
    {
        QFETCH(int, club);
        QFETCH(QString, lastName);
        if (club >= 0)
            QVERIFY(sheet->membership(77, club, QStringLiteral("stored"), QStringLiteral("name")));
        PlayerInfo dialog(game, game->teamA, nullptr);
        dialog.newPlayer();
        // Both names are left empty. The entry is accepted even when no stored name is found, and
        // the player then has an empty name.
        QCOMPARE(enter(dialog, 1, QStringLiteral("77"), QStringLiteral("7"), 0, QString(), QString()), QString());
        // The row holds "stored" in small letters, so the expected "Stored" shows that names from
        // the database are tidied as well.
        QCOMPARE(dialog.player->lastName, lastName);
    }

    // A null pointer and a player of the other team are refused with different exception classes,
    // and in both cases the dialog must not keep a player.
    void editRefusals()
    {
        PlayerInfo dialog(game, game->teamA, nullptr);
        QVERIFY_EXCEPTION_THROWN(dialog.editPlayer(nullptr), PlayerException);
        QVERIFY_EXCEPTION_THROWN(dialog.editPlayer(game->teamB->getPlayer(40)), TeamException);
        QVERIFY(!dialog.player);
    }

    void editRoundTrip_data()
    {
        QTest::addColumn<int>("license");
        QTest::newRow("captain") << 10;
        QTest::newRow("assistant") << 11;
        QTest::newRow("goalie") << 30;
    }

    // Opening a player and pressing OK without a change must write back the same values. This also
    // shows that a player does not clash with his own nr, his own rank or his own place as goalie.
    void editRoundTrip()
    {
        QFETCH(int, license);
        Player* player = game->teamA->getPlayer(license);
        const QString before = fieldsOf(player);
        PlayerInfo dialog(game, game->teamA, nullptr);
        dialog.editPlayer(player);
        QVERIFY(!field(&dialog, "license")->isEnabled());
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QComboBox*>("position"));
        QCOMPARE(SheetGame::click(&dialog), QString());
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
        QCOMPARE(dialog.player, player);
        QCOMPARE(fieldsOf(player), before);
        // numbers maps a shirt number to the licence of its wearer, so the entry must still lead
        // to this player.
        QCOMPARE(game->teamA->numbers.value(player->number), license);
    }

    // A refused edit leaves the player as he was, and Cancel keeps him so.
    void refusedEdit_data()
    {
        // No column for the new licence is needed, because it can't be changed while editing;
        // license only selects the player.
        QTest::addColumn<int>("license");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("nr");
        QTest::addColumn<int>("rank");
        QTest::addColumn<QString>("message");
        QTest::newRow("team-mate's nr") << 11 << 1 << "10" << 1
                                        << QStringLiteral("This nr is already used by another player!");
        QTest::newRow("goalie as captain") << 30 << 0 << "30" << 2
                                           << QStringLiteral("A goalie can't be a captain nor an assistant!");
        // Editing allows one goalie more than adding: the limit is 3 here and 2 in newPlayers.
        QTest::newRow("fourth goalie") << 11 << 0 << "11" << 0 << QStringLiteral("The team already has 3 goalies.");
        // The values themselves are valid, so only the saving can fail. Just the start of the
        // message is given, and the test compares no more than that.
        QTest::newRow("game file closed") << 11 << 2 << "9" << 0 << QStringLiteral("There is no connection to the ");
    }

    void refusedEdit()
    {
        QFETCH(int, license);
        QFETCH(int, position);
        QFETCH(QString, nr);
        QFETCH(int, rank);
        QFETCH(QString, message);
        // Three goalies: the third one through an edit, which allows it.
        sheet->player(game->teamA, 0, 31, 31);
        // Added as a defender first, because adding him as a goalie would already be refused with
        // two in the team.
        Player* third = sheet->player(game->teamA, 1, 32, 32);
        third->setType(0);
        game->teamA->editPlayer(third, true);
        Player* player = game->teamA->getPlayer(license);
        const QString before = fieldsOf(player);
        PlayerInfo dialog(game, game->teamA, nullptr);
        dialog.editPlayer(player);
        if (message.startsWith(QStringLiteral("There is no")))
            sheet->closeFile();
        // The name "Other" differs from the stored one, so even a partly applied edit would show
        // in fieldsOf. The empty licence is never written, as that field is locked.
        const QString shown = enter(dialog, position, QString(), nr, rank, QStringLiteral("Other"));
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
        QCOMPARE(fieldsOf(player), before);
        // The dialog keeps its player after the refusal, so the user can correct the entry or
        // cancel.
        QCOMPARE(dialog.player, player);
        SheetGame::click(&dialog, QStringLiteral("cancelButton"));
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Rejected));
        QCOMPARE(fieldsOf(player), before);
        // The index by shirt number must be unchanged as well, not only the player's own fields.
        QCOMPARE(game->teamA->numbers.value(player->number), license);
    }

    // Only the emptied last name is taken from the membership row. The first name stays "Er"
    // although the row holds another, so stored names never replace typed ones.
    void emptiedNameComesBack()
    {
        QVERIFY(sheet->membership(11, SheetGame::homeClub, QStringLiteral("stored"), QStringLiteral("name")));
        Player* player = game->teamA->getPlayer(11);
        PlayerInfo dialog(game, game->teamA, nullptr);
        dialog.editPlayer(player);
        field(&dialog, "lastName")->clear();
        QCOMPARE(SheetGame::click(&dialog), QString());
        QCOMPARE(player->lastName, QStringLiteral("Stored"));
        QCOMPARE(player->firstName, QStringLiteral("Er"));
    }

    void keyboard()
    {
        PlayerInfo dialog(game, game->teamB, nullptr);
        // The typing below moves from field to field with Tab, so it depends on this order.
        QCOMPARE(SheetGame::tabOrder(&dialog, QStringLiteral("position")),
                 QStringList({"position", "license", "nr", "lastName", "firstName", "rank", "okButton", "cancelButton"}));
        dialog.newPlayer();
        ModalAnswerer answer;
        // exec() blocks until the dialog closes, so the key presses are prepared here and run once
        // the dialog is open.
        answer.expect(QStringLiteral("PlayerInfo")).run([](QWidget* shown) {
            // A letter typed into a combo box selects the entry that starts with it: F gives
            // position 2, and C at the end gives the captain.
            QTest::keyClicks(shown->focusWidget(), QStringLiteral("F"));
            for (const QString& text : {QStringLiteral("77"), QStringLiteral("12"), QStringLiteral("smith"),
                                        QStringLiteral("jo"), QStringLiteral("C")}) {
                QTest::keyClick(shown->focusWidget(), Qt::Key_Tab);
                QTest::keyClicks(shown->focusWidget(), text);
            }
            // Return presses OK from the last field, which ends exec() below.
            QTest::keyClick(shown->focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // Reports a dialog that did not appear as expected, which the return value of exec() alone
        // would not explain.
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(fieldsOf(dialog.player), QStringLiteral("2 77 #12 Smith, Jo C1 A0"));
    }

    void screenshot()
    {
        PlayerInfo dialog(game, game->teamA, nullptr);
        // The size is checked at the larger font, then the font goes back to 8.25 for the picture.
        dialog.setFontSize(9.25f);
        QCOMPARE(dialog.size(), QSize(240, 195));
        dialog.setFontSize(8.25f);
        dialog.editPlayer(game->teamA->getPlayer(11));
        QVERIFY(!Screenshot::grab(&dialog, QStringLiteral("playerinfo")).isEmpty());
    }
};

QTEST_MAIN(PlayerDialogTest)
#include "tst_playerdialog.moc"
