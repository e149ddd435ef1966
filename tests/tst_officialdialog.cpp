/*
 * Drives the OfficialInfo dialog through its own widgets and checks what it hands back: the
 * refusal text, the person, the club number and the replacing flag. A test builds the dialog on
 * the game, prepares it with newOfficial or editOfficial, enters data and presses Ok, then
 * compares the dialog's members with the game's lists. init makes a fresh sheet before each test
 * function and data row, and a test that needs a synchronised one replaces it before it constructs
 * a dialog. Ownership of a new person depends on its type: some are already filed in the game when
 * Ok returns, others still belong to the caller.
 */
#include "gameexception.h"
#include "logger.h"
#include "officialinfo.h"
#include "personexception.h"
#include "playerexception.h"
#include "screenshot.h"
#include "sheetgame.h"
#include "teamexception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {
// The position in these lists is the index in the dialog's type combo, and the typeIndex columns
// below rely on it. Entry 1 of the team list stands for a whole range of places: it gives type 5
// when 4 is taken, and an official of type 6 selects it too.
const QVector<int> teamTypes{3, 4};
// This order gives the entries Referee (17), Linesman (15), Goal Judge (16) and Supervisor (14),
// so reordering the numbers shifts the meaning of each crew row's typeIndex.
const QVector<int> crewTypes{17, 15, 16, 14};
// Index 0 is the official scorer, 1 the timekeeper and 2 the penalty timekeeper, as the table rows
// of gameSide_data use them.
const QVector<int> tableTypes{12, 11, 13};
// Compared in full with the text the dialog shows, so a change of wording there has to be repeated
// here.
const QString onSheet = QStringLiteral("This license is already on the sheet!");
const QString badLicence = QStringLiteral("Please enter a valid license!");
}

// QtTest calls init before and cleanup after each data row, so no row sees persons or settings
// left by the row before it.
class OfficialDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SheetGame> sheet;
    // Points into sheet and doesn't own the game. It dangles as soon as sheet is reset, which is
    // why newSheet and cleanup set both together.
    Game* game = nullptr;

    // Looks the field up by object name. An unknown name gives null, and the callers dereference
    // the result unchecked, so renaming a widget crashes the tests instead of failing a
    // comparison.
    static QLineEdit* field(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }

    // Chooses the entry, types the fields and clicks Ok: the refusal shown.
    static QString enter(OfficialInfo& dialog, int typeIndex, const QString& license, const QString& last,
                         const QString& first, bool federation = true, const QString& club = QString())
    {
        // Picks by position in the type list handed to the constructor, not by the type number.
        dialog.findChild<QComboBox*>("type")->setCurrentIndex(typeIndex);
        field(&dialog, "license")->setText(license);
        field(&dialog, "lastName")->setText(last);
        field(&dialog, "firstName")->setText(first);
        dialog.findChild<QCheckBox*>("fed")->setChecked(federation);
        // A null string leaves the club field as it is, while an empty one that isn't null is
        // written into it. The "referee, empty club" row passes "" and so does enter an empty
        // club.
        if (!club.isNull())
            field(&dialog, "club")->setText(club);
        // An empty result means that Ok went through without a refusal, so callers compare with an
        // empty string for success.
        return SheetGame::click(&dialog);
    }

    void newSheet(bool sync)
    {
        // Destroys the old sheet before the new one is built. A plain assignment would construct
        // the second while the first still exists.
        sheet.reset();
        sheet = std::make_unique<SheetGame>(sync);
        game = sheet->game;
        // Home: captain 10 and player 11. Visitors: player 31.
        auto* captain = new Player(2, 10, 10, true, QStringLiteral("Cap"), QStringLiteral("Tain"));
        // The flag is what the "coach who is the captain" row depends on: licence 10 is refused as
        // coach, while licence 11 in the same team is accepted.
        captain->captain = true;
        game->teamA->addPlayer(captain);
        sheet->player(game->teamA, 1, 11, 11);
        sheet->player(game->teamB, 2, 31, 31);
    }

private slots:
    // Creates the logger before the first test runs. clubOfAnEditedPersonFails later reads the
    // file it writes.
    void initTestCase() { Logger::instance(); }
    void init() { newSheet(false); }

    void cleanup()
    {
        // Runs after a failed row as well. The dialog is a local of the test function and is gone
        // by now, so the game outlives the dialogs that point to it.
        sheet.reset();
        game = nullptr;
    }

    void constructionAndEditRefusals()
    {
        // Without a game the constructor itself throws, so there is no half-built dialog to clean
        // up.
        QVERIFY_EXCEPTION_THROWN(OfficialInfo(nullptr, teamTypes, nullptr, nullptr), GameException);
        OfficialInfo dialog(game, teamTypes, game->teamA, nullptr);
        QCOMPARE(dialog.findChild<QComboBox*>("type")->itemText(0), QStringLiteral("Coach"));
        QVERIFY_EXCEPTION_THROWN(dialog.editOfficial(nullptr), PlayerException);
        // Licence 31 plays for the visitors while the dialog was opened for the home team. A
        // person of another team is refused with a different exception type than a missing person.
        QVERIFY_EXCEPTION_THROWN(dialog.editOfficial(game->teamB->getPlayer(31)), TeamException);
        OfficialInfo crew(game, crewTypes, nullptr, nullptr);
        QStringList entries;
        // Four is the length of crewTypes. itemText gives an empty string for an index beyond the
        // end, so a missing entry shows up as a difference in the comparison.
        for (int i = 0; i < 4; ++i)
            entries << crew.findChild<QComboBox*>("type")->itemText(i);
        QCOMPARE(entries, QStringList({"Referee", "Linesman", "Goal Judge", "Supervisor"}));
    }

    // The before column names a state that teamOfficials sets up first; an empty one leaves the
    // sheet of newSheet. Refused rows carry type 0, which isn't compared because the test returns
    // before it gets there.
    void teamOfficials_data()
    {
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("license");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("replacing");
        // These four rows cover zero, a negative number, digits followed by a letter, and no
        // input. They share one refusal text.
        QTest::newRow("licence 0") << 0 << "0" << "" << badLicence << 0 << false;
        QTest::newRow("licence -3") << 0 << "-3" << "" << badLicence << 0 << false;
        QTest::newRow("licence 12a") << 0 << "12a" << "" << badLicence << 0 << false;
        QTest::newRow("licence empty") << 0 << "" << "" << badLicence << 0 << false;
        QTest::newRow("coach of the other team's player") << 0 << "31" << "" << onSheet << 0 << false;
        QTest::newRow("coach who is a referee") << 0 << "501" << "referee" << onSheet << 0 << false;
        // Licence 11 is a player of the same team: refused here as an ordinary official, but
        // accepted further down as coach.
        QTest::newRow("official who is an own player") << 1 << "11" << "" << onSheet << 0 << false;
        // Places 4 to 10 make seven officials. With all of them taken, a free licence such as 600
        // is still refused.
        QTest::newRow("official, seven places taken") << 1 << "600" << "officials" << 
            QStringLiteral("The team already has the maximum number of team officials!") << 0 << false;
        QTest::newRow("coach who is the captain") << 0 << "10" << "" << QStringLiteral(
            "This person is already the captain of the team!\nThis isn't allowed. Please enter another coach.") << 0 << false;
        QTest::newRow("coach who is an own player") << 0 << "11" << "" << "" << 3 << false;
        // An existing coach doesn't block the entry. The dialog accepts the new one and sets
        // replacing, which leaves the exchange to its caller.
        QTest::newRow("second coach") << 0 << "600" << "coach" << "" << 3 << true;
        // Place 4 is occupied beforehand, so the new official gets the next type, 5, although the
        // combo entry stands for 4.
        QTest::newRow("official") << 1 << "600" << "official" << "" << 5 << false;
    }

    void teamOfficials()
    {
        QFETCH(int, typeIndex);
        QFETCH(QString, license);
        QFETCH(QString, before);
        QFETCH(QString, message);
        QFETCH(int, type);
        QFETCH(bool, replacing);
        if (before == QLatin1String("referee"))
            sheet->referee(17, 501);
        if (before == QLatin1String("coach"))
            sheet->coach(game->teamA, 20);
        if (before == QLatin1String("official"))
            game->teamA->addOfficial(new TeamMember(4, 700, QStringLiteral("First"), QStringLiteral("Place")));
        // Gives the licences 704 to 710, none of which is 600, so the refusal can come from the
        // number of officials and not from a duplicate licence.
        if (before == QLatin1String("officials"))
            for (int t = 4; t <= 10; ++t)
                game->teamA->addOfficial(new TeamMember(t, 700 + t, QStringLiteral("Of"), QStringLiteral("Ficial")));
        OfficialInfo dialog(game, teamTypes, game->teamA, nullptr);
        QCOMPARE(dialog.height(), 160);
        dialog.newOfficial();
        // The odd spacing and case are deliberate: the name is trimmed, runs of blanks shrink to
        // one and each word is capitalised, which gives "Van Der Berg" below.
        QCOMPARE(enter(dialog, typeIndex, license, QStringLiteral("  van   der BERG "), QStringLiteral("jan")), message);
        // The dialog isn't shown here. A refusal has to leave the result at Rejected, which is
        // also what a new QDialog starts with.
        QCOMPARE(dialog.QDialog::result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dialog.replacing, replacing);
        if (!message.isEmpty()) {
            QVERIFY(!dialog.person);
            // A refusal keeps what was typed, so the user can correct it instead of starting over.
            QCOMPARE(field(&dialog, "license")->text(), license);
            return;
        }
        // The tab files a team official.
        std::unique_ptr<Person> made(dialog.person);
        // made owns the person by now, so a comparison that fails and returns early doesn't leak
        // it.
        QCOMPARE(made->type, type);
        QCOMPARE(made->licenseNumber, license.toInt());
        QCOMPARE(made->lastName, QStringLiteral("Van Der Berg"));
        QCOMPARE(made->firstName, QStringLiteral("Jan"));
        // No club was entered: for a team official the number is that of the team the dialog was
        // opened for.
        QCOMPARE(dialog.clubNr, SheetGame::homeClub);
        QVERIFY(dynamic_cast<TeamMember*>(made.get()));
    }

    // In clubNr, -1 means that no club number was settled. Refused rows expect it together with a
    // null person.
    void gameSide_data()
    {
        QTest::addColumn<bool>("crew");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("federation");
        QTest::addColumn<QString>("club");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("clubNr");
        QTest::addColumn<bool>("replacing");
        const QString badClub = QStringLiteral("The entered club number isn't valid!");
        QTest::newRow("referee, empty club") << true << 0 << "" << false << "" << badClub << -1 << false;
        // Together with the next row this marks the boundary: -4 is refused and 0 is accepted as a
        // club number.
        QTest::newRow("referee, club -4") << true << 0 << "" << false << "-4" << badClub << -1 << false;
        QTest::newRow("referee, club 0") << true << 0 << "" << false << "0" << "" << 0 << false;
        // With the federation box ticked, the number comes from the installation and depends on
        // the sport: 99 here, and 98 in the next row, where sport is set to 2.
        QTest::newRow("referee of the federation") << true << 0 << "" << true << "" << "" << 99 << false;
        QTest::newRow("referee of the federation, inline") << true << 0 << "inline" << true << "" << "" << 98 << false;
        QTest::newRow("federation's club not set") << true << 0 << "no clubs" << true << ""
            << QStringLiteral("The federation's club number of this installation is missing (federationClubs/ice)! "
                              "Please contact the system administrator.") << -1 << false;
        // The "crew" state fills each function to its limit: two referees, two linesmen, two goal
        // judges and one supervisor. One more of any of them is refused.
        QTest::newRow("third referee") << true << 0 << "crew" << true << ""
                                       << QStringLiteral("There are already 2 referees!") << -1 << false;
        QTest::newRow("third linesman") << true << 1 << "crew" << true << ""
                                        << QStringLiteral("There are already 2 linesmen!") << -1 << false;
        QTest::newRow("third goal judge") << true << 2 << "crew" << true << ""
                                          << QStringLiteral("There are already 2 goal judges!") << -1 << false;
        QTest::newRow("second supervisor") << true << 3 << "crew" << true << ""
                                           << QStringLiteral("There is already a supervisor!") << -1 << false;
        // At the table, this function has a limit of two and refuses the third, while the two
        // functions in the next rows take a second person and report it through replacing.
        QTest::newRow("third penalty timekeeper") << false << 2 << "table" << true << ""
                                                  << QStringLiteral("There are already 2 penalty officials!") << -1 << false;
        QTest::newRow("second official scorer") << false << 0 << "table" << false << "7" << "" << 7 << true;
        QTest::newRow("second timekeeper") << false << 1 << "table" << true << "" << "" << 99 << true;
        QTest::newRow("first timekeeper") << false << 1 << "" << true << "" << "" << 99 << false;
    }

    void gameSide()
    {
        QFETCH(bool, crew);
        QFETCH(int, typeIndex);
        QFETCH(QString, before);
        QFETCH(bool, federation);
        QFETCH(QString, club);
        QFETCH(QString, message);
        QFETCH(int, clubNr);
        QFETCH(bool, replacing);
        // Licences are built from the type, for example 1701 and 1702 for the referees and 1501
        // and 1502 for the linesmen. They are distinct and none equals 4242, so a refusal is about
        // the count.
        if (before == QLatin1String("crew")) {
            for (int type : {17, 15, 16})
                for (int i = 1; i <= 2; ++i)
                    sheet->referee(type, type * 100 + i);
            sheet->referee(14, 1401);
        }
        if (before == QLatin1String("table")) {
            sheet->official(11, 1101);
            sheet->official(12, 1201);
            sheet->official(13, 1301);
            sheet->official(13, 1302);
        }
        // The sport and the installation are changed before the dialog is constructed, so it meets
        // them from the start.
        if (before == QLatin1String("inline"))
            game->settings->sport = 2;
        if (before == QLatin1String("no clubs"))
            sheet->reinstall(QStringLiteral("[unlock]\nclubs=99\n"));
        // Taken after the setup, so that a refusal can be shown to add nobody to the persons
        // already there.
        const int persons = game->persons.size();
        OfficialInfo dialog(game, crew ? crewTypes : tableTypes, nullptr, nullptr);
        dialog.newOfficial();
        // The dialog is 220 high where the federation box and the club field are in use, and 160
        // for a team, for an edit and in a synchronised game.
        QCOMPARE(dialog.height(), 220);
        // newOfficial starts with the box ticked, and a ticked box locks the club field.
        QVERIFY(dialog.findChild<QCheckBox*>("fed")->isChecked());
        QVERIFY(!field(&dialog, "club")->isEnabled());
        QCOMPARE(enter(dialog, typeIndex, QStringLiteral("4242"), QStringLiteral("Smith"), QStringLiteral("Jo"),
                       federation, club),
                 message);
        QCOMPARE(dialog.clubNr, clubNr);
        QCOMPARE(dialog.replacing, replacing);
        QCOMPARE(dialog.QDialog::result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        if (!message.isEmpty()) {
            QVERIFY(!dialog.person);
            QCOMPARE(game->persons.size(), persons);
            QVERIFY(!game->isOnSheet(4242));
            return;
        }
        // Uses the same index as the combo, so the expected type follows from the list that was
        // given to the dialog.
        const int type = (crew ? crewTypes : tableTypes).at(typeIndex);
        QCOMPARE(dialog.person->type, type);
        // Crew and penalty timekeepers are filed by the dialog; the rest by the tab.
        const bool filed = crew || type == 13;
        // value gives null for a missing key, so one comparison covers both cases: the dialog's
        // own person when it was filed, nobody when it wasn't. Deleting a filed person would leave
        // a dangling pointer in the game, hence the condition on the delete.
        QCOMPARE(game->persons.value(4242), filed ? dialog.person : nullptr);
        if (!filed)
            delete dialog.person;
    }

    // A refused try leaves no club number behind for the next one.
    void clubNumberAfterARefusal()
    {
        // Two referees reach the limit, so the first try is refused although its federation box is
        // ticked and would give 99.
        sheet->referee(17, 501);
        sheet->referee(17, 502);
        OfficialInfo dialog(game, crewTypes, nullptr, nullptr);
        dialog.newOfficial();
        QCOMPARE(enter(dialog, 0, QStringLiteral("4242"), QStringLiteral("Smith"), QString(), true),
                 QStringLiteral("There are already 2 referees!"));
        // Uses the same dialog without another newOfficial, as a user would who corrects the entry
        // after the message. The empty first name is accepted.
        QCOMPARE(enter(dialog, 1, QStringLiteral("4242"), QStringLiteral("Smith"), QString(), false,
                       QStringLiteral("123")),
                 QString());
        // The typed club wins; neither 99 nor -1 from the refused try may show here.
        QCOMPARE(dialog.clubNr, 123);
        QCOMPARE(game->linesmen.value(4242), dialog.person);
    }

    // A membership of -1 means that no membership row is stored; any other value is the club
    // number of that row.
    void synchronisedGame_data()
    {
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<int>("membership");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("clubNr");
        const QString noLicence = QStringLiteral("This person doesn't have a valid license for this function in this game!");
        QTest::newRow("official scorer without membership") << 0 << -1 << noLicence << -1;
        // The timekeeper is accepted without a membership, unlike the official scorer, and then
        // has neither a club number nor a name.
        QTest::newRow("timekeeper without membership") << 1 << -1 << "" << -1;
        QTest::newRow("official scorer with membership") << 0 << 99 << "" << 99;
    }

    void synchronisedGame()
    {
        QFETCH(int, typeIndex);
        QFETCH(int, membership);
        QFETCH(QString, message);
        QFETCH(int, clubNr);
        // Replaces the sheet that init built. It has to come before the dialog, which receives the
        // game pointer of the new sheet.
        newSheet(true);
        if (membership >= 0)
            QVERIFY(sheet->membership(4242, membership, QStringLiteral("Smith"), QStringLiteral("Jo")));
        OfficialInfo dialog(game, tableTypes, nullptr, nullptr);
        dialog.newOfficial();
        QCOMPARE(dialog.height(), 160);
        // Asks whether the box would be visible if the dialog were. isVisible would be false for
        // any child of a dialog that isn't shown, and so prove nothing.
        QVERIFY(!dialog.findChild<QCheckBox*>("fed")->isVisibleTo(&dialog));
        // Both names are left empty, so "Smith" below can only have come from the membership row.
        QCOMPARE(enter(dialog, typeIndex, QStringLiteral("4242"), QString(), QString()), message);
        QCOMPARE(dialog.clubNr, clubNr);
        if (message.isEmpty()) {
            QCOMPARE(dialog.person->lastName, membership >= 0 ? QStringLiteral("Smith") : QString());
            // Scorer and timekeeper aren't filed by the dialog, so the person is still the test's
            // to delete.
            delete dialog.person;
        }
    }

    // The game file fails: nothing is filed, nothing leaks, nothing escapes.
    void fileFailures_data()
    {
        // The broken column chooses between breakFile and closeFile, two ways of failing that lead
        // to different messages.
        QTest::addColumn<bool>("sync");
        QTest::addColumn<bool>("crew");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<bool>("broken");
        QTest::addColumn<QString>("message");
        // Just a fragment of the message. The test looks for it with contains, so the wording
        // around it may differ between the rows.
        const QString noConnection = QStringLiteral("There is no connection to the ");
        QTest::newRow("referee, names can't be read") << false << true << 0 << false << noConnection;
        QTest::newRow("penalty timekeeper, names can't be read") << false << false << 2 << false << noConnection;
        QTest::newRow("synchronised referee, memberships can't be read") << true << true << 0 << true
                                                                          << QStringLiteral(" database: ");
    }

    void fileFailures()
    {
        QFETCH(bool, sync);
        QFETCH(bool, crew);
        QFETCH(int, typeIndex);
        QFETCH(bool, broken);
        QFETCH(QString, message);
        newSheet(sync);
        OfficialInfo dialog(game, crew ? crewTypes : tableTypes, nullptr, nullptr);
        // The dialog is prepared while the file still works, so the failure strikes at Ok and not
        // while the dialog is being built.
        dialog.newOfficial();
        if (broken)
            sheet->breakFile();
        else
            sheet->closeFile();
        const QString shown = enter(dialog, typeIndex, QStringLiteral("4242"), QStringLiteral("Smith"), QString());
        QVERIFY2(shown.contains(message), qPrintable(shown));
        // The types in these rows are ones the dialog files itself, so a failure halfway could
        // leave a person behind in two places: here and in the game.
        QVERIFY(!dialog.person);
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Rejected));
        QVERIFY(!game->isOnSheet(4242));
        // The players that newSheet adds belong to their teams and aren't counted in
        // game->persons, so an empty list is the right expectation.
        QVERIFY(game->persons.isEmpty());
    }

    // Type 6 maps to combo index 1 like the other places of an official; the later check of
    // person->type proves that Ok doesn't turn it back into 4.
    void editRoundTrip_data()
    {
        QTest::addColumn<bool>("teamDialog");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("typeIndex");
        QTest::newRow("coach") << true << 3 << 0;
        QTest::newRow("official in the third place") << true << 6 << 1;
        QTest::newRow("referee") << false << 17 << 0;
        QTest::newRow("supervisor") << false << 14 << 3;
    }

    void editRoundTrip()
    {
        QFETCH(bool, teamDialog);
        QFETCH(int, type);
        QFETCH(int, typeIndex);
        Person* person = nullptr;
        if (teamDialog) {
            auto* member = new TeamMember(type, 600, QStringLiteral("Van Berg"), QStringLiteral("Jan"));
            game->teamA->addOfficial(member);
            person = member;
        } else {
            person = sheet->referee(type, 600, QStringLiteral("Van Berg"), QStringLiteral("Jan"));
            // The stored name differs from the one on the sheet on purpose. It shows that opening
            // an edit keeps the sheet's name and that the stored one is used just for an emptied
            // field.
            QVERIFY(sheet->membership(600, 99, QStringLiteral("Stored"), QStringLiteral("Name")));
        }
        OfficialInfo dialog(game, teamDialog ? teamTypes : crewTypes, teamDialog ? game->teamA : nullptr, nullptr);
        dialog.editOfficial(person);
        QCOMPARE(dialog.height(), 160);
        QCOMPARE(dialog.clubNr, teamDialog ? SheetGame::homeClub : 99);
        // Function and licence are locked in an edit, so the last name is where the input starts.
        QCOMPARE(dialog.focusWidget(), field(&dialog, "lastName"));
        auto* combo = dialog.findChild<QComboBox*>("type");
        QCOMPARE(combo->currentIndex(), typeIndex);
        QVERIFY(!combo->isEnabled());
        QVERIFY(!field(&dialog, "license")->isEnabled());
        QCOMPARE(SheetGame::click(&dialog), QString());
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
        // An edit changes the given person in place and hands back the same pointer, so there is
        // nothing new to delete.
        QCOMPARE(dialog.person, person);
        QCOMPARE(person->type, type);
        QCOMPARE(person->licenseNumber, 600);
        QCOMPARE(person->lastName, QStringLiteral("Van Berg"));
        QCOMPARE(person->firstName, QStringLiteral("Jan"));

        // An emptied name comes back from the membership row, when there is one.
        dialog.editOfficial(person);
        field(&dialog, "lastName")->clear();
        field(&dialog, "firstName")->setText(QStringLiteral("  jAN  "));
        QCOMPARE(SheetGame::click(&dialog), QString());
        // The coach has no membership row and his last name stays empty. The referee gets
        // "Stored", but his first name stays the typed "Jan" and isn't replaced by "Name".
        QCOMPARE(person->lastName, teamDialog ? QString() : QStringLiteral("Stored"));
        QCOMPARE(person->firstName, QStringLiteral("Jan"));
    }

    // A failed edit leaves the names as they were, and Cancel keeps them.
    void failedEditKeepsTheNames()
    {
        Person* person = sheet->referee(17, 600, QStringLiteral("Baker"), QStringLiteral("Ann"));
        OfficialInfo dialog(game, crewTypes, nullptr, nullptr);
        dialog.editOfficial(person);
        // Closed after editOfficial has loaded the person, so the failure falls into the click on
        // Ok.
        sheet->closeFile();
        field(&dialog, "lastName")->setText(QStringLiteral("Other"));
        QVERIFY(SheetGame::click(&dialog).startsWith(QStringLiteral("There is no connection to the ")));
        // The new last name was already in the field when Ok failed; it must not have reached the
        // person.
        QCOMPARE(person->lastName, QStringLiteral("Baker"));
        QCOMPARE(person->firstName, QStringLiteral("Ann"));
        SheetGame::click(&dialog, QStringLiteral("cancelButton"));
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Rejected));
        QCOMPARE(person->lastName, QStringLiteral("Baker"));
    }

    void clubOfAnEditedPersonFails()
    {
        Person* person = sheet->referee(17, 600);
        OfficialInfo dialog(game, crewTypes, nullptr, nullptr);
        // Broken before editOfficial, because the club number is looked up there and not at Ok.
        sheet->breakFile();
        // The error box is modal and blocks inside editOfficial, so the answer has to be arranged
        // before the call.
        ModalAnswerer answer;
        answer.expect(QStringLiteral("ErrorBox"))
            .titled(QStringLiteral("Error"))
            .containing(QStringLiteral("An error occurred while loading the person's club number!"))
            .press(QMessageBox::Ok);
        dialog.editOfficial(person);
        // Confirms that the expected box really appeared; without it the test would also pass when
        // no error was shown.
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The edit still opens, but with no club number.
        QCOMPARE(dialog.clubNr, -1);
        QFile log(Logger::instance()->fileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("Error 100"));
    }

    // Goes through the event loop and the real focus chain, unlike the other tests, which set the
    // widgets directly.
    void keyboard()
    {
        OfficialInfo dialog(game, crewTypes, nullptr, nullptr);
        QCOMPARE(SheetGame::tabOrder(&dialog, QStringLiteral("type")),
                 QStringList({"type", "license", "fed", "club", "lastName", "firstName", "okButton", "cancelButton"}));
        dialog.newOfficial();
        QCOMPARE(dialog.focusWidget(), dialog.findChild<QComboBox*>("type"));
        ModalAnswerer answer;
        // The steps run while exec below is blocking. focusWidget is asked for again at each one,
        // because Tab moves the focus in between.
        answer.expect(QStringLiteral("OfficialInfo")).run([](QWidget* shown) {
            // Typing a letter in the combo selects the entry that starts with it, here Linesman,
            // which is type 15.
            QTest::keyClicks(shown->focusWidget(), QStringLiteral("L"));
            QTest::keyClick(shown->focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(shown->focusWidget(), QStringLiteral("4242"));
            QTest::keyClick(shown->focusWidget(), Qt::Key_Tab);
            // The federation box; the club field is skipped while it is ticked.
            QTest::keyClick(shown->focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(shown->focusWidget(), QStringLiteral("smith"));
            QTest::keyClick(shown->focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(shown->focusWidget(), QStringLiteral("jo"));
            // Return in the last field has to trigger Ok and end exec with Accepted.
            QTest::keyClick(shown->focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(dialog.person->type, 15);
        QCOMPARE(dialog.person->licenseNumber, 4242);
        QCOMPARE(dialog.person->lastName, QStringLiteral("Smith"));
        QCOMPARE(dialog.person->firstName, QStringLiteral("Jo"));
        // The federation box was passed by without a change, so the club number is the
        // federation's 99.
        QCOMPARE(dialog.clubNr, 99);
    }

    void screenshots()
    {
        OfficialInfo crew(game, crewTypes, nullptr, nullptr);
        crew.newOfficial();
        field(&crew, "license")->setText(QStringLiteral("4242"));
        field(&crew, "lastName")->setText(QStringLiteral("Smith"));
        QVERIFY(!Screenshot::grab(&crew, QStringLiteral("officialinfo-referee")).isEmpty());
        OfficialInfo team(game, teamTypes, game->teamA, nullptr);
        // Set before newOfficial, so the width of 260 is checked with this font size in effect.
        team.setFontSize(9.25f);
        team.newOfficial();
        QCOMPARE(team.width(), 260);
        QVERIFY(!Screenshot::grab(&team, QStringLiteral("officialinfo-team")).isEmpty());
    }
};

// Supplies main with a QApplication, which the widgets need. The moc file is included after it
// because a class with Q_OBJECT defined in a .cpp file needs its generated code in the same
// translation unit.
QTEST_MAIN(OfficialDialogTest)
#include "tst_officialdialog.moc"
