/*
 * Fills in the PenaltyInfo dialog through its combos and checks the refusal text or the recorded
 * Penalty. One DialogGame and one dialog serve nearly all the tests, so each use also shows
 * whether something of the previous one is left over. A test prepares the dialog with newPenalty
 * or editPenalty, sets the fields, presses Ok through pressOk and reads the penalty member. A new
 * penalty belongs to the test, while an edited one is changed in place. Times are seconds from the
 * start of the game: with periods of 1200 s, "2 5 0" is 1200 + 300 = 1500.
 */
#include "dialoggame.h"
#include "expect.h"
#include "loadexception.h"
#include "nrtablewidget.h"
#include "penalty.h"
#include "penaltyexception.h"
#include "penaltyinfo.h"
#include "scratchdatabase.h"
#include "screenshot.h"
#include "teamexception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QtTest>
#include <memory>

namespace {
// A short name for the lookup, called as combo(dialog, name). The result is used without a null
// check throughout, so a wrong object name crashes.
const auto combo = &DialogGame::combo;
const QString noPlayer = QStringLiteral("Please select a player!");
const QString invalidTime = QStringLiteral("Please select a valid time!");
const QString invalidLength = QStringLiteral("Please select a valid length!");
const QString invalidPenalty = QStringLiteral("Please select a valid penalty!");
const QString invalidStart = QStringLiteral("Please select a valid start time!");
const QString invalidEnd = QStringLiteral("Please select a valid end time!");
// Differs from the three messages for invalid times: this one is for a time that lies within the
// game but beyond the length of the period chosen with it.
const QString outsidePeriod = QStringLiteral(
    "The time lies outside its period!\nPlease select a minute and second within the period's length.");


// "p m s" as the combo texts, "-" for the placeholder.
void setRow(QWidget& dialog, const QString& suffix, const QString& row)
{
    // Needs three parts separated by single blanks. An empty string splits into one part and at(1)
    // would be out of range, so rows with a preset time skip this call for "T".
    const QStringList parts = row.split(' ');
    const QStringList names{"per", "min", "sec"};
    for (int i = 0; i < 3; ++i) {
        QComboBox* box = combo(dialog, names.at(i) + suffix);
        // findText gives -1 for a text that isn't in the list, and index -1 clears the combo. The
        // text has to match exactly, so a second of zero is "0".
        box->setCurrentIndex(box->findText(parts.at(i)));
    }
}

// The counterpart of setRow with the same format, which lets a test compare the fields before and
// after Ok as plain strings.
QString row(QWidget& dialog, const QString& suffix)
{
    return combo(dialog, "per" + suffix)->currentText() + ' ' + combo(dialog, "min" + suffix)->currentText() + ' '
           + combo(dialog, "sec" + suffix)->currentText();
}
}

// The penalty dialog, played by the penalties tab: players 7 and 12, the
// coach ("CO"), an official ("AC") and one whose function has no code;
// codes Hooking and Tripping; 3 x 1200 s.
class PenaltyDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<DialogGame> caller;
    // Declared after caller, so it's destroyed first. The dialog was given pointers to the
    // caller's settings, team and preferences and mustn't outlive them.
    std::unique_ptr<PenaltyInfo> dialog;

    // Builds the data that the whole class counts on: licences 507 and 512 carry the numbers 7 and
    // 12, and the combos list them by number.
    static std::unique_ptr<DialogGame> makeCaller()
    {
        auto game = std::make_unique<DialogGame>();
        game->player(game->teamA, 2, 507, 7, "Seven", "Sam");
        game->player(game->teamA, 1, 512, 12, "Twelve", "Tim");
        game->official(game->teamA, 3, 600, "Coach", "Carl");
        game->official(game->teamA, 4, 601, "Helper", "Hank");
        // Function 8 has no code, so this official appears as an empty text at the end of the
        // player combo. Two tests depend on that.
        game->official(game->teamA, 8, 602, "Nameless", "Nina");
        // The codes have to be in the database before the dialog is built, because its constructor
        // reads them. They are inserted out of alphabetical order to show that the combo sorts
        // them.
        ScratchDatabase::run(game->fixture.settingsFile,
                             "INSERT INTO penaltyCodes (code, description) VALUES ('TRIP', 'Tripping'), "
                             "('HOOK', 'Hooking'), ('MAPN', 'Match penalty')");
        return game;
    }

    void build()
    {
        // Passes pointers into caller, so caller has to exist already and must not be replaced
        // while this dialog is alive.
        dialog = std::make_unique<PenaltyInfo>(caller->settings, caller->teamA, caller->fixture.settingsHandler,
                                               &caller->preferences, nullptr);
    }

private slots:
    void initTestCase()
    {
        DialogGame::setUpWindows();
        caller = makeCaller();
        build();
    }

    void cleanupTestCase()
    {
        // The dialog goes first, because it still points into the caller.
        dialog.reset();
        caller.reset();
    }

    void init()
    {
        // Tests below switch these preferences on the shared caller. Resetting them before each
        // row keeps a row from inheriting the setting of the one before.
        caller->preferences.countsDown = false;
        caller->preferences.scoreboard = false;
        caller->settings->setSport(Settings::Ice);
    }

    void combosOfTheTeam()
    {
        dialog->newPenalty();
        QStringList nr;
        for (int i = 0; i < combo(*dialog, "nr")->count(); ++i)
            nr << combo(*dialog, "nr")->itemText(i);
        // The placeholder comes first, then the players by number, then the officials by their
        // code. The empty last entry is the official whose function has none.
        QCOMPARE(nr, QStringList({"-", "7", "12", "CO", "AC", ""}));
        QStringList codes;
        for (int i = 0; i < combo(*dialog, "code")->count(); ++i)
            codes << combo(*dialog, "code")->itemText(i);
        // Three codes are in the table but two are offered: the match penalty isn't available as a
        // reason here.
        QCOMPARE(codes, QStringList({"-", "Hooking", "Tripping"}));
        // The combo shows descriptions, and this map leads back to the code that is stored in the
        // penalty.
        QCOMPARE(dialog->penaltyCodes.value("Tripping"), QStringLiteral("TRIP"));
    }

    void preparesRefuseTheCallersErrors()
    {
        // A dialog without a team can be constructed; the missing team is reported when it's
        // prepared.
        PenaltyInfo teamless(caller->settings, nullptr, caller->fixture.settingsHandler, &caller->preferences,
                             nullptr);
        QCOMPARE(expectThrow<TeamException>([&] { teamless.newPenalty(); }).message,
                 QStringLiteral("You have to set a team before you can create a penalty!"));
        QCOMPARE(expectThrow<TeamException>([&] { teamless.newPenalty(10); }).message,
                 QStringLiteral("You have to set a team before you can create a penalty!"));
        // Both the team and the penalty are missing, and the team's exception wins. The next check
        // uses the dialog that has a team to reach the other one.
        QCOMPARE(expectThrow<TeamException>([&] { teamless.editPenalty(nullptr); }).message,
                 QStringLiteral("You have to set a team before you can edit a penalty!"));
        QCOMPARE(expectThrow<PenaltyException>([&] { dialog->editPenalty(nullptr); }).message,
                 QStringLiteral("The given penalty doesn't exist!"));
    }

    // A code table that can't be read leaves no dialog, and nothing of it.
    void unreadableCodes()
    {
        // Uses a game of its own, since dropping the table in the shared one would affect the
        // other tests.
        DialogGame own;
        QVERIFY(ScratchDatabase::run(own.fixture.settingsFile, "DROP TABLE penaltyCodes"));
        const LoadException e = expectThrow<LoadException>([&] {
            PenaltyInfo unbuilt(own.settings, own.teamA, own.fixture.settingsHandler, &own.preferences, nullptr);
        });
        // Compares just the beginning, because the database's own error text follows.
        QVERIFY(e.message.startsWith(QStringLiteral("Unable to load the penaties from the database! Error:\n")));
    }

    // The type column is the combo index, and the same number is later stored as the penalty's
    // type. The length is written as minutes and seconds.
    void typePresets_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("length");
        QTest::addColumn<bool>("endEnabled");
        QTest::addColumn<bool>("coincidentChecked");
        QTest::addColumn<bool>("coincidentEnabled");
        QTest::addColumn<bool>("codeEnabled");
        QTest::newRow("Minor") << 0 << "2 0" << true << false << true << true;
        QTest::newRow("Major") << 1 << "5 0" << true << false << true << true;
        // From here on the end can't be chosen and the coincident box is locked: ticked for the
        // misconducts and the match penalty, unticked for the penalty shot.
        QTest::newRow("Misconduct") << 2 << "10 0" << false << true << false << true;
        QTest::newRow("Game Misconduct") << 3 << "20 0" << false << true << false << true;
        QTest::newRow("Match Penalty") << 4 << "25 0" << false << true << false << true;
        // A penalty shot has no length, start, end or code; both length combos show the
        // placeholder.
        QTest::newRow("Penalty Shot") << 5 << "- -" << false << false << false << false;
    }

    void typePresets()
    {
        QFETCH(int, type);
        QFETCH(QString, length);
        QFETCH(bool, endEnabled);
        QFETCH(bool, coincidentChecked);
        QFETCH(bool, coincidentEnabled);
        QFETCH(bool, codeEnabled);
        dialog->newPenalty();
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "type"));
        // Changing the type is what fills the length and locks or frees the other fields. Nothing
        // else is touched before the checks.
        combo(*dialog, "type")->setCurrentIndex(type);
        QCOMPARE(combo(*dialog, "minL")->currentText() + ' ' + combo(*dialog, "secL")->currentText(), length);
        QVERIFY(!combo(*dialog, "minL")->isEnabled());
        QCOMPARE(combo(*dialog, "perE")->isEnabled(), endEnabled);
        QCOMPARE(combo(*dialog, "perS")->isEnabled(), type != 5);
        QCOMPARE(dialog->findChild<QCheckBox*>("coincident")->isChecked(), coincidentChecked);
        QCOMPARE(dialog->findChild<QCheckBox*>("coincident")->isEnabled(), coincidentEnabled);
        QCOMPARE(combo(*dialog, "code")->isEnabled(), codeEnabled);
    }

    // A preset below 0 stands for newPenalty without a time, where the row is entered by hand. Any
    // other preset is passed as the clock time, and then the time column stays empty.
    void validation_data()
    {
        QTest::addColumn<float>("preset");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nr");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("coincident");
        QTest::addColumn<bool>("scoreboard");
        QTest::addColumn<float>("minorLength");
        QTest::addColumn<QString>("message");
        // What was recorded: time, start, end, duration, start-now, code, licence.
        QTest::addColumn<QVector<float>>("times");
        QTest::addColumn<bool>("startNow");
        QTest::addColumn<QString>("codeId");
        QTest::addColumn<int>("license");

        const QString none = QStringLiteral("- - -");
        const QVector<float> refused;
        // The defaults keep refused rows short: they end with the message, and the expected record
        // isn't read for them. Licence 507 and a Minor of 120 s are assumed unless a row says
        // otherwise.
        auto add = [&](const char* name, float preset, int type, const char* code, const char* nr, const char* time,
                       const QString& start, const QString& end, bool coincident, bool scoreboard,
                       const QString& message, const QVector<float>& times = {}, bool startNow = false,
                       const char* codeId = "", int license = 507, float minorLength = 120) {
            QTest::newRow(name) << preset << type << QString(code) << QString(nr) << QString(time) << start << end
                                << coincident << scoreboard << minorLength << message << times << startNow
                                << QString(codeId) << license;
        };
        // Player, time and code are missing at once, and the player's message is the one shown.
        // The order of the checks is part of what is tested.
        add("no player wins", -1, 0, "-", "-", "- - -", none, none, false, false, noPlayer);
        add("no time", -1, 0, "Hooking", "7", "- 0 0", none, none, false, false, invalidTime);
        // "3 20 1" is 2400 + 1201 = 3601, one second after the end of the game at 3600.
        add("time after the end", -1, 0, "Hooking", "7", "3 20 1", none, none, false, false, invalidTime);
        add("penalty shot without a time", -1, 5, "-", "7", "- - -", none, none, false, false, invalidTime);
        add("no code", -1, 0, "-", "7", "1 5 0", none, none, false, false, invalidPenalty);
        // "1 4 59" is 299, one second before the penalty's own time of 300.
        add("start before the time", -1, 0, "Hooking", "7", "1 5 0", "1 4 59", none, false, false, invalidStart);
        add("start after the game", -1, 0, "Hooking", "7", "1 5 0", "3 20 1", none, false, false, invalidStart);
        // The start is 360 and the end 359, so the end is measured against the start and not just
        // against the time.
        add("end before the start", -1, 0, "Hooking", "7", "1 5 0", "1 6 0", "1 5 59", false, false, invalidEnd);
        add("end after the game", -1, 0, "Hooking", "7", "1 5 0", none, "3 20 1", false, false, invalidEnd);
        // "1 20 45" gives 1245, which is inside the game but 45 s beyond period 1. It's refused
        // rather than taken as a time in period 2.
        add("time past its period", -1, 0, "Hooking", "7", "1 20 45", none, none, false, false, outsidePeriod);
        add("start past its period", -1, 0, "Hooking", "7", "1 5 0", "1 20 30", none, false, false, outsidePeriod);
        add("end past its period", -1, 1, "Hooking", "7", "1 5 0", none, "1 20 30", false, false, outsidePeriod);
        // The last second of a period still counts: "1 20 0" is 1200. The end "2 5 0" is 1500, and
        // the start left open becomes the time.
        add("at the end of period 1", -1, 1, "Hooking", "7", "1 20 0", none, "2 5 0", false, false, QString(),
            {1200, 1200, 1500, 300}, false, "HOOK");
        // The clock time 1500 is "2 5 0", and the end "2 3 20" is 1400, so it lies before it. The
        // next row's "2 6 40" is 1600 and passes.
        add("locked, end before its time", 1500, 0, "Hooking", "7", "", none, "2 3 20", false, false, invalidEnd);
        add("locked, end after its time", 1500, 0, "Hooking", "7", "", none, "2 6 40", false, false, QString(),
            {1500, -1, 1600, 120}, false, "HOOK");
        // Entered by hand without a start, a Minor starts at its own time, 300. The end stays open
        // as -1.
        add("Minor by hand", -1, 0, "Tripping", "12", "1 5 0", none, none, false, false, QString(),
            {300, 300, -1, 120}, false, "TRIP", 512);
        // With the time taken from the clock the start stays open as well. The next row ticks
        // coincident, and the start is set to 300 with startNow true.
        add("Minor from the clock", 300, 0, "Tripping", "12", "", none, none, false, false, QString(),
            {300, -1, -1, 120}, false, "TRIP", 512);
        add("coincident Minor from the clock", 300, 0, "Tripping", "12", "", none, none, true, false, QString(),
            {300, 300, -1, 120}, true, "TRIP", 512);
        add("Major with start and end", -1, 1, "Hooking", "7", "1 5 0", "1 6 0", "1 11 0", false, false, QString(),
            {300, 360, 660, 300}, false, "HOOK");
        // "3 18 20" is 2400 + 1100 = 3500. Adding 600 would give 4100, past the end, and the
        // recorded end is 3600. The duration keeps its full 600.
        add("Misconduct", -1, 2, "Hooking", "7", "3 18 20", none, none, false, false, QString(),
            {3500, 3500, 3600, 600}, true, "HOOK");
        // The same penalty with the scoreboard preference on: the end stays open as -1 instead of
        // 3600.
        add("Misconduct with the scoreboard", -1, 2, "Hooking", "7", "3 18 20", none, none, false, true, QString(),
            {3500, 3500, -1, 600}, true, "HOOK");
        // "2 0 0" is 1200, the same second as "1 20 0". The end is the end of the game, 3600, and
        // not 1200 + 1200 = 2400.
        add("Game Misconduct", -1, 3, "Hooking", "7", "2 0 0", none, none, false, false, QString(),
            {1200, 1200, 3600, 1200}, true, "HOOK");
        // Start and end are filled in although the time comes from the clock, unlike the Minor
        // from the clock above.
        add("Match Penalty from the clock", 1200, 4, "Hooking", "7", "", none, none, false, false, QString(),
            {1200, 1200, 3600, 1500}, true, "HOOK");
        // Time, start and end coincide at 1200 + 600 = 1800, and neither a duration nor a code is
        // recorded.
        add("Penalty Shot", -1, 5, "-", "7", "2 10 0", none, none, false, false, QString(), {1800, 1800, 1800, 0},
            false, "");
        // 3600 itself is still a valid time; the refused 3601 above is the other side of this
        // boundary.
        add("at the end of the game", -1, 0, "Hooking", "7", "3 20 0", none, none, false, false, QString(),
            {3600, 3600, -1, 120}, false, "HOOK");
        add("the coach by his code", -1, 0, "Hooking", "CO", "1 0 0", none, none, false, false, QString(),
            {0, 0, -1, 120}, false, "HOOK", 600);
        add("an official by his code", -1, 1, "Hooking", "AC", "1 0 0", none, none, false, false, QString(),
            {0, 0, -1, 300}, false, "HOOK", 601);
        // The empty text selects the last entry of the combo, so a person is chosen and the
        // dialog's own player check passes. The refusal is that of the record for a member it
        // can't name.
        add("an official without a code", -1, 0, "Hooking", "", "1 0 0", none, none, false, false,
            QStringLiteral("The given teammember doesn't exist!"));
        // The length can't be typed, so the only way to an invalid one is a setting of 0 for the
        // Minor.
        add("no length", -1, 0, "Hooking", "7", "1 5 0", none, none, false, false, invalidLength, {}, false, "", 507,
            0);
    }

    void validation()
    {
        QFETCH(float, preset);
        QFETCH(int, type);
        QFETCH(QString, code);
        QFETCH(QString, nr);
        QFETCH(QString, time);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, coincident);
        QFETCH(bool, scoreboard);
        QFETCH(float, minorLength);
        QFETCH(QString, message);
        QFETCH(QVector<float>, times);
        QFETCH(bool, startNow);
        QFETCH(QString, codeId);
        QFETCH(int, license);
        caller->preferences.scoreboard = scoreboard;
        // Set before newPenalty, so that the preset length is taken from this row's value and not
        // from the one before.
        caller->settings->penaltyLengths[0] = minorLength;
        // The dialog is reused, and an Accepted from an earlier row would otherwise still be there
        // when a refused row checks for Rejected.
        dialog->setResult(QDialog::Rejected);
        if (preset < 0)
            dialog->newPenalty();
        else
            dialog->newPenalty(preset);
        // The type goes first because it presets the length, the locks and the coincident box. Set
        // later, it would overwrite what the row has entered.
        combo(*dialog, "type")->setCurrentIndex(type);
        combo(*dialog, "code")->setCurrentIndex(combo(*dialog, "code")->findText(code));
        combo(*dialog, "nr")->setCurrentIndex(combo(*dialog, "nr")->findText(nr));
        if (preset < 0)
            setRow(*dialog, "T", time);
        setRow(*dialog, "S", start);
        setRow(*dialog, "E", end);
        // Works on a locked box too, so the misconduct rows untick it here. They still expect
        // startNow to be true, which means that the type decides for them.
        dialog->findChild<QCheckBox*>("coincident")->setChecked(coincident);
        // Taken once the row is complete, to show that a refusal leaves the times as entered.
        const QString before = row(*dialog, "T") + row(*dialog, "S") + row(*dialog, "E");

        // Gets the expected message as well as returning the one shown, so a missing or different
        // message fails the comparison.
        QCOMPARE(DialogGame::pressOk(*dialog, message), message);
        if (!message.isEmpty()) {
            QVERIFY(!dialog->penalty);
            QCOMPARE(dialog->result(), int(QDialog::Rejected));
            QCOMPARE(row(*dialog, "T") + row(*dialog, "S") + row(*dialog, "E"), before);
            QCOMPARE(combo(*dialog, "nr")->currentText(), nr);
            return;
        }
        // A new penalty is handed over to the caller; the pointer frees it even if a comparison
        // below returns early.
        std::unique_ptr<Penalty> penalty(dialog->penalty);
        QVERIFY(penalty);
        QCOMPARE(penalty->type, type);
        // Exact comparison of floats is fine here, since whole seconds of this size have an exact
        // float representation.
        QCOMPARE(QVector<float>({penalty->time, penalty->timeIn, penalty->timeOut, penalty->duration}), times);
        QCOMPARE(penalty->startNow, startNow);
        QCOMPARE(penalty->codeId, codeId);
        QCOMPARE(penalty->description, type == 5 ? QStringLiteral("Penalty Shot") : code);
        QCOMPARE(penalty->player->licenseNumber, license);
    }

    // Ok without a change leaves every field as it was, for a penalty at
    // the end of the game and in the overtime too; the coincident box shows
    // the record's flag.
    void editRoundTrip_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QVector<float>>("times");
        QTest::addColumn<bool>("startNow");
        QTest::addColumn<int>("license");
        QTest::addColumn<bool>("down");
        QTest::newRow("Minor") << 0 << QVector<float>{1234, 1234, 1354, 120} << false << 512 << false;
        // 1200 is both the end of period 1 and the start of period 2. Whichever the fields show
        // while counting down, Ok has to give 1200 back.
        QTest::newRow("Minor counting down") << 0 << QVector<float>{1200, 1260, 1380, 120} << false << 512 << true;
        QTest::newRow("coincident Minor") << 0 << QVector<float>{300, 300, -1, 120} << true << 507 << false;
        QTest::newRow("Misconduct at the end") << 2 << QVector<float>{3600, 3600, 3600, 600} << true << 507
                                               << false;
        QTest::newRow("Misconduct at the end, down") << 2 << QVector<float>{3600, 3600, 3600, 600} << true << 507
                                                     << true;
        QTest::newRow("Game Misconduct of the coach") << 3 << QVector<float>{100, 100, 3600, 1200} << true << 600
                                                      << false;
        QTest::newRow("Penalty Shot") << 5 << QVector<float>{1800, 1800, 1800, 0} << false << 601 << false;
    }

    void editRoundTrip()
    {
        QFETCH(int, type);
        QFETCH(QVector<float>, times);
        QFETCH(bool, startNow);
        QFETCH(int, license);
        QFETCH(bool, down);
        // Set before editPenalty, which translates the stored seconds into the fields.
        caller->preferences.countsDown = down;
        TeamMember* member = caller->teamA->persons.value(license);
        const QString description = type == 5 ? QStringLiteral("Penalty Shot") : QStringLiteral("Tripping");
        Penalty penalty(type, times[0], member, times[3], type == 5 ? "" : "TRIP", description, startNow);
        penalty.timeIn = times[1];
        penalty.timeOut = times[2];
        penalty.sheetId = 31;
        // A copy from before the dialog touches the penalty; the edit works on the original
        // object, so nothing else would keep the old values.
        const Penalty before(penalty);

        // Leaves a code selected and cancels, so that editPenalty has something old to overwrite.
        // Without it a leftover selection could go unnoticed.
        dialog->newPenalty();
        combo(*dialog, "code")->setCurrentIndex(1);
        dialog->reject();

        dialog->editPenalty(&penalty);
        QCOMPARE(dialog->findChild<QCheckBox*>("coincident")->isChecked(), startNow);
        QVERIFY(!dialog->findChild<QCheckBox*>("coincident")->isEnabled());
        QVERIFY(!combo(*dialog, "type")->isEnabled());
        QVERIFY(!combo(*dialog, "perT")->isEnabled());
        QCOMPARE(DialogGame::pressOk(*dialog), QString());
        QCOMPARE(dialog->penalty, &penalty);
        QVERIFY(penalty == before);
        // Checked one by one as well, so the result doesn't depend on which members the == above
        // takes into account.
        QCOMPARE(penalty.description, before.description);
        QCOMPARE(penalty.duration, before.duration);

        // A refused change, then Cancel: nothing changed.
        dialog->editPenalty(&penalty);
        // Index 0 is the placeholder, so Ok refuses for want of a player, and the penalty has to
        // be unchanged after that too.
        combo(*dialog, "nr")->setCurrentIndex(0);
        QCOMPARE(DialogGame::pressOk(*dialog, noPlayer), noPlayer);
        dialog->reject();
        QVERIFY(penalty == before);
    }

    // A penalty whose code has left the code table asks for a code instead
    // of taking the one of the dialog's previous use.
    void codeNoLongerInTheTable()
    {
        Player* seven = caller->teamA->getPlayer(507);
        Penalty known(0, 100, seven, 120, "HOOK", "Hooking", false);
        // Puts Hooking into the combo first. If the next edit failed to reset it, Ok would
        // silently store that code in the old penalty.
        dialog->editPenalty(&known);
        QCOMPARE(combo(*dialog, "code")->currentText(), QStringLiteral("Hooking"));
        dialog->reject();

        Penalty old(0, 200, seven, 120, "OLD", "", false);
        dialog->editPenalty(&old);
        QCOMPARE(combo(*dialog, "code")->currentIndex(), 0);
        // The focus goes to the field that needs an answer, although an edit otherwise finds its
        // code already chosen.
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "code"));
        QCOMPARE(DialogGame::pressOk(*dialog, invalidPenalty), invalidPenalty);
        dialog->reject();
        // Cancel keeps the unknown code; it's replaced once the user has picked another and
        // pressed Ok, as the last step shows.
        QCOMPARE(old.codeId, QStringLiteral("OLD"));
        QCOMPARE(old.description, QString());

        dialog->editPenalty(&old);
        // Index 2 is Tripping, after the placeholder and Hooking.
        combo(*dialog, "code")->setCurrentIndex(2);
        QCOMPARE(DialogGame::pressOk(*dialog), QString());
        QCOMPARE(old.codeId, QStringLiteral("TRIP"));
    }

    // The record's own refusal keeps the edited penalty as it was.
    void editToAnOfficialWithoutCode()
    {
        Player* seven = caller->teamA->getPlayer(507);
        Penalty penalty(0, 100, seven, 120, "HOOK", "Hooking", false);
        dialog->editPenalty(&penalty);
        // The last entry is the official with the empty text. He can be picked, but the record
        // refuses him.
        combo(*dialog, "nr")->setCurrentIndex(combo(*dialog, "nr")->count() - 1);
        // The code is changed along with the player, so the checks at the end also catch an edit
        // that was stored halfway.
        combo(*dialog, "code")->setCurrentIndex(2);
        // Not the same text as for a new penalty, which speaks of a team member.
        const QString message = QStringLiteral("The given player doesn't exist!");
        QCOMPARE(DialogGame::pressOk(*dialog, message), message);
        QCOMPARE(penalty.player, seven);
        QCOMPARE(penalty.codeId, QStringLiteral("HOOK"));
    }

    void keyboard()
    {
        // Walks the focus chain from the type combo, so the order of the fields and of the help
        // table after the buttons is fixed here.
        QCOMPARE(DialogGame::tabOrder(combo(*dialog, "type")),
                 QStringList({"type", "code", "nr", "perT", "minT", "secT", "minL", "secL", "perS", "minS", "secS",
                              "perE", "minE", "secE", "coincident", "okButton", "cancelButton", "helpTable"}));
        // 754 s is minute 12 and second 34 of period 1. The time is given, so the keys below can
        // leave out the time fields.
        dialog->newPenalty(754);
        dialog->show();
        QCOMPARE(dialog->focusWidget(), combo(*dialog, "type"));
        // Typing in a combo selects the first entry with that beginning: "Maj" for Major, "T" for
        // Tripping and "12" for the player.
        QTest::keyClicks(combo(*dialog, "type"), "Maj");
        QTest::keyClicks(combo(*dialog, "code"), "T");
        QTest::keyClicks(combo(*dialog, "nr"), "12");
        QCOMPARE(combo(*dialog, "nr")->currentText(), QStringLiteral("12"));
        // Enter is pressed in a combo and not on the button, so it has to reach Ok as the dialog's
        // default action.
        QTest::keyClick(combo(*dialog, "nr"), Qt::Key_Enter);
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        std::unique_ptr<Penalty> penalty(dialog->penalty);
        QVERIFY(penalty);
        QCOMPARE(penalty->type, 1);
        QCOMPARE(penalty->codeId, QStringLiteral("TRIP"));
        QCOMPARE(penalty->player->licenseNumber, 512);
        QCOMPARE(penalty->time, 754.f);
    }

    void screenshot()
    {
        dialog->helpTable->fill(caller->teamA);
        // Comes after the table is filled, since the height is meant to fit its rows.
        dialog->fitHeight();
        dialog->setFontSize(caller->preferences.fontSize);
        // 1754 - 1200 = 554, so the picture shows period 2, minute 9, second 14.
        dialog->newPenalty(1754);
        combo(*dialog, "code")->setCurrentIndex(1);
        combo(*dialog, "nr")->setCurrentIndex(2);
        // An empty result means that no picture could be made, and that fails the test.
        QVERIFY(!Screenshot::grab(dialog.get(), "penaltyinfo").isEmpty());
    }
};

// Creates the QApplication and runs the private slots in the order of their declaration, with
// initTestCase first and cleanupTestCase last wherever they stand in the class.
QTEST_MAIN(PenaltyDialogTest)
#include "tst_penaltydialog.moc"
