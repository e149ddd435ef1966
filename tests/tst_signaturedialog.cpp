/*
 * Drives the signature dialog in its two modes, signing a game sheet and unlocking with a code,
 * and checks the message, the dialog's outcome and what the game holds afterwards. A test fills
 * the licence and PIN fields through sign(), which clicks Ok and hands back the refusal as text.
 * PINs come from the sheet's helpers, unlock codes from unlockCode(), which depends on the clock,
 * so a test has to set the time before it asks for a code. The wrong-entry counts and the fixed
 * clock are shared by the whole process, and init() puts both into a known state before a test or
 * data row starts.
 */
#include "clocksource.h"
#include "codes.h"
#include "logger.h"
#include "pinthrottle.h"
#include "query.h"
#include "screenshot.h"
#include "sheetgame.h"
#include "signature.h"
#include "signatureinfo.h"
#include "unfinishedgame.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QtTest>

namespace {
// Expected in both modes: the rows of refusals_data() and unlock_data() share this text.
const QString licenceMessage = QStringLiteral("The entered license isn't valid! The license has to be a positive number.");
// The text alone for the first four misses; the miss that starts a wait appends a line break and
// the waiting message.
const QString wrongPin = QStringLiteral("The entered pin isn't valid.");
// 2026-03-14 12:00:00 UTC plus 100 s: inside one step of the unlock code.
const qint64 fixedSeconds = 1773489600 + 100;
}

// QtTest calls the private slots by name: initTestCase() once, init() and cleanup() around each
// test function and each of its data rows, and a function ending in _data to fill the table for
// its namesake. Renaming one of a pair therefore separates a test from its rows.
class SignatureDialogTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SheetGame> sheet;
    // Borrowed from sheet, which owns the game; it must not be used after sheet is reset.
    Game* game = nullptr;

    // Finds a child by its object name and gives null when there is none. The callers use the
    // result unchecked, so a renamed field in the dialog ends the run with a crash and not with a
    // failed comparison.
    QLineEdit* field(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }

    // Types licence and PIN and clicks Ok: the refusal shown, empty when none.
    QString sign(SignatureInfo& dialog, const QString& license, const QString& pin)
    {
        // setText() also works on a disabled field and isn't held back by a validator. That is why
        // the same helper serves after newSignature(license), which locks this field, and can
        // bring in entries such as abc.
        field(&dialog, "license")->setText(license);
        field(&dialog, "pin")->setText(pin);
        return SheetGame::click(&dialog);
    }

    // Takes seconds since 1970 in UTC, so the moment doesn't depend on the time zone of the
    // machine.
    static void setNow(qint64 seconds) { ClockSource::setFixedNow(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)); }
    // The fixed clock moved on by so many milliseconds.
    static void advance(qint64 ms) { ClockSource::setFixedNow(ClockSource::now().addMSecs(ms)); }

    // Changes just the last digit, so the result keeps its length and is certain to differ:
    // 12345678 becomes 12345670, and 12345670 becomes 12345671.
    static QString wrongCode(const QString& right)
    {
        return right.left(7) + (right.endsWith(QLatin1Char('0')) ? QStringLiteral("1") : QStringLiteral("0"));
    }

private slots:
    // Creates the logger before init() builds the first game. Later tests read the file it names
    // to check what was logged.
    void initTestCase() { Logger::instance(); }

    // Runs before each data row too, so a row can change the game, the clock or the counts without
    // affecting the next one.
    void init()
    {
        // Both counters outlive the sheet. Without clearing them, misses of an earlier row would
        // add up and a later one could meet a wait in place of its own message.
        PinThrottle::pins().clear();
        PinThrottle::unlockCodes().clear();
        // Comes before the game is built, so any time read while building it is the fixed one as
        // well.
        setNow(fixedSeconds);
        sheet = std::make_unique<SheetGame>();
        game = sheet->game;
        // Home: captain 10, coach 20. Visitors: player 31, coach 30, no captain.
        auto* captain = new Player(2, 10, 10, true, QStringLiteral("Cap"), QStringLiteral("Tain"));
        // The flag is set before the team gets the player. A change made afterwards has to go
        // through editPlayer(), as coachSignsOnceTheTeamHasACaptain() does.
        captain->captain = true;
        game->teamA->addPlayer(captain);
        sheet->coach(game->teamA, 20);
        sheet->player(game->teamB, 2, 31, 31);
        sheet->coach(game->teamB, 30);
        // The first number is the function on the sheet: 17 for the two referees, 15 for the
        // linesman, 14 for the supervisor, 11 for the timekeeper and 12 for the scorer. The rows
        // below refer to these people by licence.
        sheet->referee(17, 501);
        sheet->referee(17, 502);
        sheet->referee(15, 601);
        sheet->referee(14, 801);
        sheet->official(11, 701);
        sheet->official(12, 702);
        // The personal PIN involves a look-up of the person's club, so whoever signs with one
        // needs a membership. 601 and 701 have none, and their rows use a slot PIN.
        for (int license : {20, 30})
            QVERIFY(sheet->membership(license, license == 20 ? SheetGame::homeClub : SheetGame::visitingClub));
        for (int license : {501, 502, 702, 801})
            QVERIFY(sheet->membership(license, SheetGame::unlockClub));
    }

    void cleanup()
    {
        // The sheet goes while the clock is still fixed, and the borrowed pointer is cleared right
        // after its owner.
        sheet.reset();
        game = nullptr;
        // A default-constructed QDateTime is invalid, so no moment is left fixed from this test.
        ClockSource::setFixedNow(QDateTime());
    }

    // ------------------------------------------------------------ sign mode

    void refusals_data()
    {
        // Names in angle brackets are placeholders that refusals() replaces by real PINs, because
        // those can only be worked out once init() has built the sheet. The column entered is the
        // number the dialog has to report even though it refuses: 0 for abc, -5 for -5.
        QTest::addColumn<QString>("license");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<int>("entered");
        QTest::addColumn<QString>("message");
        const QString early = QStringLiteral("This person can only sign the sheet once the game has ended!");
        const QString notAllowed = QStringLiteral("This person isn't allowed to sign the sheet!");
        QTest::newRow("licence 0") << "0" << "1234" << true << 0 << licenceMessage;
        QTest::newRow("licence -5") << "-5" << "1234" << true << -5 << licenceMessage;
        // Both entries are wrong here, which pins down the order: the licence is judged before the
        // length of the PIN.
        QTest::newRow("licence abc before a short PIN") << "abc" << "12" << true << 0 << licenceMessage;
        QTest::newRow("PIN of 3") << "20" << "123" << true << 20 << QStringLiteral("A valid pin has to be 4 digits long!");
        QTest::newRow("not on the sheet") << "999" << "1234" << true << 999
                                          << QStringLiteral("The entered license isn't on the sheet!");
        // The PIN is the right one for coach 30, so the missing captain is the sole reason for the
        // refusal. It also shows that a coach isn't told to wait for the end of the game.
        QTest::newRow("coach without captain") << "30" << "<personal>" << false << 30
                                               << QStringLiteral("You can't sign yet! Your team doesn't have a captain.");
        // The wrong PIN must not be mentioned: whether the person may sign now is decided before
        // the PIN is compared.
        QTest::newRow("referee before the end, wrong PIN") << "501" << "abcd" << false << 501 << early;
        QTest::newRow("scorer before the end") << "702" << "<slot>" << false << 702 << early;
        QTest::newRow("supervisor before the end") << "801" << "<slot>" << false << 801 << early;
        // The linesman gets the same answer before and after the end. Being told to wait would be
        // misleading, since his function has no signature at either time.
        QTest::newRow("linesman before the end") << "601" << "<slot>" << false << 601 << notAllowed;
        QTest::newRow("linesman after the end") << "601" << "<slot>" << true << 601 << notAllowed;
        QTest::newRow("timekeeper after the end") << "701" << "<slot>" << true << 701 << notAllowed;
        QTest::newRow("player") << "10" << "<slot>" << true << 10 << notAllowed;
        QTest::newRow("first referee signed already") << "501" << "<signed>" << true << 501
                                                      << QStringLiteral("This person has already signed the sheet!");
        QTest::newRow("four letters") << "501" << "abcd" << true << 501 << wrongPin;
        // The neighbouring slot's PIN must be refused, which catches a slot number that is shifted
        // by one on its way to the PIN.
        QTest::newRow("slot PIN of the next slot") << "501" << "<next slot>" << true << 501 << wrongPin;
    }

    void refusals()
    {
        QFETCH(QString, license);
        QFETCH(QString, pin);
        QFETCH(bool, ended);
        QFETCH(int, entered);
        QFETCH(QString, message);
        game->ended = ended;
        if (pin == QLatin1String("<signed>")) {
            // The slot is filled behind the dialog's back and the PIN is right, so the row can
            // fail on nothing but the existing signature.
            game->addSignature(new Signature(Signature::FirstReferee, game->referees.first()), false);
            pin = sheet->slotPinOf(Signature::FirstReferee);
        } else if (pin == QLatin1String("<slot>")) {
            // This is the scorer's PIN whoever the row names. The rows that use it expect a
            // refusal that comes before the PIN is compared, so its owner doesn't matter.
            pin = sheet->slotPinOf(Signature::OfficialScorer);
        } else if (pin == QLatin1String("<personal>")) {
            pin = sheet->personalPinOf(license.toInt());
        } else if (pin == QLatin1String("<next slot>")) {
            // What a caller that adds the offset itself would expect.
            pin = sheet->slotPinOf(Signature::FirstReferee + 1);
            // PINs are short enough for two of them to coincide. If the neighbour's PIN equalled
            // one that 501 may use, the dialog would rightly accept it and the row would fail for
            // a misleading reason; this line reports that case first.
            QVERIFY(pin != sheet->slotPinOf(Signature::FirstReferee) && pin != sheet->personalPinOf(501));
        }
        // Not necessarily zero: the row with the placeholder for a signed slot has already added
        // one signature.
        const int before = game->signatures.size();

        SignatureInfo dialog(game, false, nullptr);
        dialog.newSignature();
        QCOMPARE(sign(dialog, license, pin), message);
        QCOMPARE(dialog.enteredLicense, entered);
        QVERIFY(!dialog.result);
        // The dialog has a member called result that hides QDialog::result(), so the call has to
        // name the base class. The member is the signature, the function is the outcome of the
        // dialog.
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Rejected));
        QCOMPARE(game->signatures.size(), before);
        // A refusal leaves both entries in place, so the user can correct one without typing the
        // other again.
        QCOMPARE(field(&dialog, "license")->text(), license);
        QCOMPARE(field(&dialog, "pin")->text(), pin);
    }

    void accepted_data()
    {
        // The slot column holds the plain value of the signature type: 0 for the home coach, 2 for
        // the scorer, 3 and 4 for the referees and 5 for the supervisor. Each but the supervisor
        // appears with the slot's PIN and with his own, since either is accepted.
        QTest::addColumn<int>("license");
        QTest::addColumn<bool>("personal");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<bool>("oneReferee");
        QTest::addColumn<int>("slot");
        QTest::newRow("coach, slot PIN, before the start") << 20 << false << false << false << 0;
        QTest::newRow("coach, own PIN") << 20 << true << false << false << 0;
        QTest::newRow("coach after the end") << 20 << false << true << false << 0;
        QTest::newRow("scorer, slot PIN") << 702 << false << true << false << 2;
        QTest::newRow("scorer, own PIN") << 702 << true << true << false << 2;
        QTest::newRow("first referee, slot PIN") << 501 << false << true << false << 3;
        QTest::newRow("first referee, own PIN") << 501 << true << true << false << 3;
        // Slot 3 is still empty here, yet 502 gets slot 4: the slot follows from the referee's
        // place on the sheet, not from the order of signing.
        QTest::newRow("second referee signing first") << 502 << false << true << false << 4;
        QTest::newRow("second referee, own PIN") << 502 << true << true << false << 4;
        // With 501 removed, 502 is the first referee, so the same licence that had slot 4 above
        // now needs the PIN of slot 3.
        QTest::newRow("single referee with the higher licence") << 502 << false << true << true << 3;
        QTest::newRow("supervisor") << 801 << false << true << false << 5;
    }

    void accepted()
    {
        QFETCH(int, license);
        QFETCH(bool, personal);
        QFETCH(bool, ended);
        QFETCH(bool, oneReferee);
        QFETCH(int, slot);
        game->ended = ended;
        if (oneReferee)
            game->removeReferee(501);

        SignatureInfo dialog(game, false, nullptr);
        dialog.newSignature(license);
        // A licence handed to newSignature() is fixed, so the user can enter a PIN for this person
        // only.
        QVERIFY(!field(&dialog, "license")->isEnabled());
        QCOMPARE(sign(dialog, QString::number(license), personal ? sheet->personalPinOf(license) : sheet->slotPinOf(slot)),
                 QString());
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
        QVERIFY(dialog.result);
        QCOMPARE(dialog.result->type, slot);
        // The dialog gives out the very signature the game keeps under that slot, not a second one
        // with equal contents.
        QCOMPARE(game->signatures.value(slot), dialog.result);
        QCOMPARE(dialog.result->person->licenseNumber, license);
        // An exact comparison works because the fixed clock stands still between the click and
        // this line.
        QCOMPARE(dialog.result->time, ClockSource::timeOfDay());
        const auto rows =
            sheet->fixture->rows(QStringLiteral("SELECT CodeId, Time, Licence_A FROM v4_Tavlon WHERE Tab=5"));
        // Exactly one row: signing must neither miss the file nor write the signature twice.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value(QStringLiteral("Time")), ClockSource::timeOfDay().toString(QStringLiteral("hh:mm:ss")));
        QCOMPARE(rows.first().value(QStringLiteral("CodeId")), dialog.result->getCode());
        QCOMPARE(rows.first().value(QStringLiteral("Licence_A")), QString::number(license));
    }

    void secondRefereeAfterTheFirst()
    {
        // One dialog object serves three signers in turn, so newSignature() has to leave nothing
        // behind from the one before.
        game->ended = true;
        SignatureInfo dialog(game, false, nullptr);
        dialog.newSignature(501);
        QCOMPARE(sign(dialog, QStringLiteral("501"), sheet->slotPinOf(Signature::FirstReferee)), QString());
        dialog.newSignature(502);
        QCOMPARE(sign(dialog, QStringLiteral("502"), sheet->personalPinOf(502)), QString());
        QCOMPARE(dialog.result->type, int(Signature::SecondReferee));
        // The first referee's PIN is still right, but his slot is taken by now, so he is refused
        // for having signed and not for his entry.
        dialog.newSignature(501);
        QCOMPARE(sign(dialog, QStringLiteral("501"), sheet->slotPinOf(Signature::FirstReferee)),
                 QStringLiteral("This person has already signed the sheet!"));
    }

    void coachSignsOnceTheTeamHasACaptain()
    {
        SignatureInfo dialog(game, false, nullptr);
        dialog.newSignature(30);
        const QString pin = sheet->personalPinOf(30);
        QCOMPARE(sign(dialog, QStringLiteral("30"), pin),
                 QStringLiteral("You can't sign yet! Your team doesn't have a captain."));
        // The team changes while the dialog stays as it is.
        Player* player = game->teamB->getPlayer(31);
        player->captain = true;
        game->teamB->editPlayer(player, false);
        // Clicks Ok again without retyping, which works because the entries survived the refusal.
        // The captain has to be looked for at each click; an answer remembered from newSignature()
        // would still refuse.
        QCOMPARE(SheetGame::click(&dialog), QString());
        QCOMPARE(dialog.result->type, int(Signature::CoachB));
    }

    // The coach is also a player of his team: he signs as the coach.
    void playingCoachSigns()
    {
        auto* player = new Player(2, 20, 20, true, QStringLiteral("Coach"), QStringLiteral("Cody"));
        game->teamA->addPlayer(player);
        // Makes sure the situation is the intended one: a look-up by licence now finds the player
        // and no longer the coach, so the dialog can't rely on that look-up alone.
        QCOMPARE(game->teamA->persons.value(20), player);
        SignatureInfo dialog(game, false, nullptr);
        dialog.newSignature(20);
        QCOMPARE(sign(dialog, QStringLiteral("20"), sheet->personalPinOf(20)), QString());
        QCOMPARE(dialog.result->type, int(Signature::CoachA));
        // Licence 20 fits both roles, so the type of the person is what shows that the coach was
        // taken.
        QCOMPARE(game->signatures.value(Signature::CoachA)->person->type, 3);
    }

    void storingFails()
    {
        // Worked out while the file is still open, so that the failure below comes from storing
        // and not from preparing the test.
        const QString pin = sheet->slotPinOf(Signature::CoachA);
        sheet->closeFile();
        SignatureInfo dialog(game, false, nullptr);
        dialog.newSignature(20);
        QVERIFY(sign(dialog, QStringLiteral("20"), pin).startsWith(QStringLiteral("There is no connection to the ")));
        // A signature that couldn't be stored must not stay in memory either, or the sheet would
        // look signed while the file has nothing.
        QVERIFY(!dialog.result);
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Rejected));
        QVERIFY(game->signatures.isEmpty());
    }

    // Nothing escapes Ok when a look-up or the code settings fail.
    void failuresAreShown_data()
    {
        // Crosses the two modes with the two failures. The messages are fragments, because the
        // full text goes on with details that the test leaves open.
        QTest::addColumn<bool>("unlock");
        QTest::addColumn<bool>("brokenFile");
        QTest::addColumn<QString>("message");
        const QString settings = QStringLiteral("The code settings of this installation are missing or invalid (");
        QTest::newRow("sign, game file can't be opened") << false << true << QStringLiteral(" database: ");
        QTest::newRow("sign, no code settings") << false << false << settings;
        QTest::newRow("unlock, game file can't be opened") << true << true << QStringLiteral(" database: ");
        QTest::newRow("unlock, no code settings") << true << false << settings;
    }

    void failuresAreShown()
    {
        QFETCH(bool, unlock);
        QFETCH(bool, brokenFile);
        QFETCH(QString, message);
        // Has to come before the next step, which may make the game file unusable.
        QVERIFY(sheet->membership(900001, SheetGame::unlockClub));
        // The new settings keep the list of clubs that may unlock but lack what the codes are made
        // from. Unlocking therefore gets past the access list and fails where the code is worked
        // out.
        if (brokenFile)
            sheet->breakFile();
        else
            sheet->reinstall(QStringLiteral("[unlock]\nclubs=99\n"));
        SignatureInfo dialog(game, unlock, nullptr);
        dialog.newSignature();
        // A wrong PIN reaches the personal PIN and its club look-up.
        const QString shown = sign(dialog, unlock ? QStringLiteral("900001") : QStringLiteral("20"),
                                   unlock ? QStringLiteral("12345678") : QStringLiteral("w1x2"));
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Rejected));
        QVERIFY(game->signatures.isEmpty());
    }

    // ------------------------------------------------------------ unlock mode

    void unlock_data()
    {
        // A club of -1 means that no membership is entered at all. An empty message stands for
        // success.
        QTest::addColumn<QString>("license");
        QTest::addColumn<int>("club");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        const QString access = QStringLiteral("You don't have the necessary access rights to unlock Tavlon!");
        const QString invalid = QStringLiteral("The entered unlock code isn't valid.");
        QTest::newRow("right code, not on the sheet") << "900001" << 99 << "<right>" << QString();
        QTest::newRow("licence abc") << "abc" << 99 << "<right>" << licenceMessage;
        QTest::newRow("code of 4") << "900001" << 99 << "1234"
                                   << QStringLiteral("A valid unlock code has to be 8 digits long!");
        // The code is right for the licence and its club, so the refusal can only come from the
        // access list.
        QTest::newRow("club not in the list") << "900001" << 101 << "<right>" << access;
        QTest::newRow("no membership") << "900001" << -1 << "<right>" << access;
        QTest::newRow("wrong code") << "900001" << 99 << "<wrong>" << invalid;
        QTest::newRow("code of the previous step") << "900001" << 99 << "<previous>" << QString();
    }

    void unlock()
    {
        QFETCH(QString, license);
        QFETCH(int, club);
        QFETCH(QString, code);
        QFETCH(QString, message);
        if (club >= 0)
            QVERIFY(sheet->membership(900001, club));
        // A code needs a club even in the row without a membership. Using the unlock club there
        // leaves the missing membership as the one thing that is wrong.
        const int clubForCode = club >= 0 ? club : SheetGame::unlockClub;
        if (code == QLatin1String("<previous>")) {
            // The clock stands 100 s into a step of 300 s, so going back 300 s lands 100 s into
            // the step before it.
            setNow(fixedSeconds - 300);
            code = unlockCode(900001, clubForCode);
        }
        // The clock must be back in the current step before the next code is asked for, otherwise
        // both codes would belong to the same step.
        setNow(fixedSeconds);
        const QString right = unlockCode(900001, clubForCode);
        // The last branch is reached with 8 characters by the previous step's code alone. It makes
        // sure that the two steps gave different codes, as the row would prove nothing if they
        // happened to be equal.
        if (code == QLatin1String("<right>"))
            code = right;
        else if (code == QLatin1String("<wrong>"))
            code = wrongCode(right);
        else if (code.size() == 8)
            QVERIFY(code != right);

        SignatureInfo dialog(game, true, nullptr);
        QCOMPARE(field(&dialog, "pin")->maxLength(), 8);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Sign"));
        // Used straight after construction, without newSignature(): in this mode the dialog has to
        // be ready as it is.
        QCOMPARE(sign(dialog, license, code), message);
        QCOMPARE(dialog.QDialog::result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        // toInt() gives 0 for abc, the same number the dialog reports for it.
        QCOMPARE(dialog.enteredLicense, license.toInt());
        // Holds for the accepted rows too: unlocking identifies a person but signs nothing.
        QVERIFY(game->signatures.isEmpty());
    }

    // ------------------------------------------------------------ guessing

    void waitSchedule_data()
    {
        // Four misses are free, the fifth costs 30 s and each further one doubles that up to 900
        // s. Nine misses give 30 * 16 = 480 s; ten would give 960 s and are cut to 900 s. The row
        // with 30 shows that the cap still holds where plain doubling would have grown enormous.
        QTest::addColumn<int>("misses");
        QTest::addColumn<int>("waitSeconds");
        QTest::newRow("4") << 4 << 0;
        QTest::newRow("5") << 5 << 30;
        QTest::newRow("6") << 6 << 60;
        QTest::newRow("7") << 7 << 120;
        QTest::newRow("9") << 9 << 480;
        QTest::newRow("10") << 10 << 900;
        QTest::newRow("30") << 30 << 900;
    }

    void waitSchedule()
    {
        QFETCH(int, misses);
        QFETCH(int, waitSeconds);
        PinThrottle& throttle = PinThrottle::pins();
        for (int i = 0; i < misses; ++i)
            throttle.miss(7);
        // The clock doesn't move between the misses and this line, so the whole wait is left, to
        // the millisecond.
        QCOMPARE(throttle.waitLeft(7), qint64(waitSeconds) * 1000);
        // Misses are counted per key, so 8 stays free while 7 waits.
        QCOMPARE(throttle.waitLeft(8), qint64(0));
        // A hit has to clear the count and not just the wait. If the five misses of a row were
        // remembered, the four that follow would start a wait again.
        throttle.hit(7);
        QCOMPARE(throttle.waitLeft(7), qint64(0));
        for (int i = 0; i < 4; ++i)
            throttle.miss(7);
        QCOMPARE(throttle.waitLeft(7), qint64(0));
    }

    void wrongPinsMakeTheSignerWait()
    {
        game->ended = true;
        const QString right = sheet->slotPinOf(Signature::FirstReferee);
        SignatureInfo dialog(game, false, nullptr);
        dialog.newSignature(501);
        const QString wait = QStringLiteral("Too many wrong entries for license 501!\nPlease wait %1 seconds and try again.");
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sign(dialog, QStringLiteral("501"), QStringLiteral("w1x2")), wrongPin);
        // The miss that starts the wait says so.
        QCOMPARE(sign(dialog, QStringLiteral("501"), QStringLiteral("w1x2")), wrongPin + QLatin1Char('\n') + wait.arg(30));
        // Even the right PIN is refused during the wait, with the same 30 s because the clock
        // stands still. The refusal doesn't say that the PIN was right.
        QCOMPARE(sign(dialog, QStringLiteral("501"), right), wait.arg(30));
        QVERIFY(game->signatures.isEmpty());
        // Another signer is not held up.
        dialog.newSignature(502);
        QCOMPARE(sign(dialog, QStringLiteral("502"), sheet->slotPinOf(Signature::SecondReferee)), QString());

        // The same PINs are checked when a game is stopped.
        advance(10000);
        {
            // The block ends this second dialog before the first one is used again. All three PINs
            // are right, so only the wait of 501, of which 10 s have passed, can stop it.
            UnfinishedGame stop(game, nullptr, nullptr);
            stop.findChild<QLineEdit*>("pinA")->setText(right);
            stop.findChild<QLineEdit*>("pinB")->setText(sheet->slotPinOf(Signature::SecondReferee));
            stop.findChild<QLineEdit*>("pinC")->setText(sheet->slotPinOf(Signature::FirstSupervisor));
            QCOMPARE(SheetGame::click(&stop), wait.arg(20));
        }

        // Now 29.5 s have passed. The remaining 500 ms are shown as 1 second, so the time is
        // rounded up and the user is never told to wait 0 seconds.
        advance(19500);
        dialog.newSignature(501);
        QCOMPARE(sign(dialog, QStringLiteral("501"), right), wait.arg(1));
        advance(500);
        // After exactly 30 s the wait is over; the boundary itself already belongs to the free
        // time.
        QCOMPARE(sign(dialog, QStringLiteral("501"), right), QString());
        QCOMPARE(dialog.result->type, int(Signature::FirstReferee));
        QCOMPARE(PinThrottle::pins().waitLeft(501), qint64(0));

        // The log has to name the licence and the wait, but must not contain what was typed, since
        // a wrong entry can be close to a real PIN.
        QFile log(Logger::instance()->fileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(log.readAll());
        QVERIFY(text.contains(QStringLiteral("Too many wrong entries for license 501: next try in 30 seconds.")));
        QVERIFY(!text.contains(QStringLiteral("w1x2")));
    }

    // A settings file that refuses to keep the count gives no free tries:
    // the run's count holds where the file lost a miss.
    void wrongPinsCountWhenTheFileRefusesThem()
    {
        GameFixture* fixture = sheet->fixture.get();
        // From here on the counts go to the settings file as well, which the other tests of this
        // class don't ask for.
        PinThrottle::useStore(fixture->settingsHandler);
        // A failed comparison returns from the function at once, so the store is detached by a
        // guard. It has to happen before cleanup() destroys the fixture that the store belongs to.
        auto memoryOnly = qScopeGuard([fixture] { PinThrottle::stopUsing(fixture->settingsHandler); });
        {
            // The trigger aborts each insert into the table of wrong tries, so the file stays
            // readable but keeps no miss. The block closes the query before the dialog starts to
            // work with the file.
            Query refusing(fixture->settingsFile);
            QVERIFY(refusing.execText(QStringLiteral("CREATE TRIGGER keepNoCount BEFORE INSERT ON wrong_tries BEGIN "
                                                     "SELECT RAISE(ABORT, 'refused'); END")));
        }
        game->ended = true;
        const QString right = sheet->slotPinOf(Signature::FirstReferee);
        SignatureInfo dialog(game, false, nullptr);
        dialog.newSignature(501);
        const QString wait = QStringLiteral("Too many wrong entries for license 501!\nPlease wait 30 seconds and try again.");
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sign(dialog, QStringLiteral("501"), QStringLiteral("w1x2")), wrongPin);
        // The fifth miss starts the wait as usual, although none of the five reached the file.
        QCOMPARE(sign(dialog, QStringLiteral("501"), QStringLiteral("w1x2")), wrongPin + QLatin1Char('\n') + wait);
        QCOMPARE(sign(dialog, QStringLiteral("501"), right), wait);
        QVERIFY(game->signatures.isEmpty());
    }

    // Wrong codes hold back their own licence only: a stranger's can't keep
    // the federation's official waiting. The miss that starts the wait says so.
    void wrongUnlockCodesHoldBackTheirLicence()
    {
        setNow(fixedSeconds);
        for (int license = 900001; license <= 900007; ++license)
            QVERIFY(sheet->membership(license, SheetGame::unlockClub));
        // 900100 belongs to a club outside the list, so his entries are refused before a code is
        // compared.
        QVERIFY(sheet->membership(900100, SheetGame::homeClub));
        const QString invalid = QStringLiteral("The entered unlock code isn't valid.");
        const QString wait = QStringLiteral("Too many wrong entries for license 900001!\nPlease wait 30 seconds and try again.");
        SignatureInfo dialog(game, true, nullptr);
        // Refusals by the access list compare nothing and don't count.
        for (int i = 0; i < 6; ++i)
            QCOMPARE(sign(dialog, QStringLiteral("900100"), QStringLiteral("12345678")),
                     QStringLiteral("You don't have the necessary access rights to unlock Tavlon!"));
        // One wrong code each for five licences: nobody waits.
        for (int license = 900003; license <= 900007; ++license)
            QCOMPARE(sign(dialog, QString::number(license), wrongCode(unlockCode(license, SheetGame::unlockClub))),
                     invalid);
        // Two codes are compared, but a wrong entry counts once: the fifth starts the wait.
        const QString right = unlockCode(900001, SheetGame::unlockClub);
        // Had each entry counted once per compared code, the third one would already have started
        // the wait and this loop would fail.
        for (int i = 0; i < 4; ++i)
            QCOMPARE(sign(dialog, QStringLiteral("900001"), wrongCode(right)), invalid);
        QCOMPARE(sign(dialog, QStringLiteral("900001"), wrongCode(right)), invalid + QLatin1Char('\n') + wait);
        QCOMPARE(sign(dialog, QStringLiteral("900001"), right), wait);
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Rejected));

        // 900001 is waiting at this point, and 900002 still gets in through the same dialog.
        QCOMPARE(sign(dialog, QStringLiteral("900002"), unlockCode(900002, SheetGame::unlockClub)), QString());
        QCOMPARE(dialog.QDialog::result(), int(QDialog::Accepted));
        QCOMPARE(dialog.enteredLicense, 900002);

        // Exactly the length of the wait. The code is asked for again afterwards, so the test
        // doesn't depend on the step staying the same.
        advance(30000);
        SignatureInfo again(game, true, nullptr);
        QCOMPARE(sign(again, QStringLiteral("900001"), unlockCode(900001, SheetGame::unlockClub)), QString());
        QCOMPARE(again.enteredLicense, 900001);

        QFile log(Logger::instance()->fileName());
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QByteArray text = log.readAll();
        // Unlock codes have a counter of their own, and the line in the log says which of the two
        // was meant.
        QVERIFY(text.contains("Too many wrong entries for unlock codes for license 900001: next try in 30 seconds."));
        QVERIFY(!text.contains(wrongCode(right).toLatin1()));
    }

    // A code read out just before the end of its step still opens just after
    // it; older codes and codes of a step to come don't.
    void unlockCodeAcrossAStep_data()
    {
        // Both times are seconds relative to the boundary, negative ones lying before it. A code
        // is valid during its own step and the one after it.
        QTest::addColumn<int>("readAt");
        QTest::addColumn<int>("typedAt");
        QTest::addColumn<bool>("accepted");
        // Seconds from a step's boundary (12:05:00 UTC).
        QTest::newRow("read 12:04:50, typed 12:04:59") << -10 << -1 << true;
        QTest::newRow("read 12:04:50, typed 12:05:05") << -10 << 5 << true;
        QTest::newRow("read 12:04:50, typed 12:09:59") << -10 << 299 << true;
        // The code was read in the step ending at 12:05:00. At 299 s the following step is still
        // running, at 300 s the one after that begins, so a single second decides.
        QTest::newRow("read 12:04:50, typed 12:10:00") << -10 << 300 << false;
        // The clock of whoever reads out the code may run ahead, but a code from the step to come
        // isn't accepted for that.
        QTest::newRow("read 12:05:05, typed 12:04:59") << 5 << -1 << false;
    }

    void unlockCodeAcrossAStep()
    {
        QFETCH(int, readAt);
        QFETCH(int, typedAt);
        QFETCH(bool, accepted);
        const qint64 boundary = 1773489600 + 300;
        QVERIFY(sheet->membership(900001, SheetGame::unlockClub));
        // The code is made at the time of reading and typed at another; unlockCode() must be
        // called between the two changes of the clock.
        setNow(boundary + readAt);
        const QString read = unlockCode(900001, SheetGame::unlockClub);
        setNow(boundary + typedAt);
        SignatureInfo dialog(game, true, nullptr);
        QCOMPARE(sign(dialog, QStringLiteral("900001"), read),
                 accepted ? QString() : QStringLiteral("The entered unlock code isn't valid."));
        QCOMPARE(dialog.QDialog::result(), int(accepted ? QDialog::Accepted : QDialog::Rejected));
    }

    // ------------------------------------------------------------ keyboard and looks

    void keyboard()
    {
        SignatureInfo dialog(game, false, nullptr);
        QCOMPARE(SheetGame::tabOrder(&dialog, QStringLiteral("license")),
                 QStringList({"license", "pin", "okButton", "cancelButton"}));
        // The cursor starts where input is needed: in the licence when nobody is chosen, in the
        // PIN when the licence is already fixed.
        dialog.newSignature();
        QCOMPARE(dialog.focusWidget(), field(&dialog, "license"));
        dialog.newSignature(20);
        QCOMPARE(dialog.focusWidget(), field(&dialog, "pin"));
        const QString pin = sheet->slotPinOf(Signature::CoachA);
        ModalAnswerer answer;
        // exec() blocks until the dialog closes, so the keystrokes are registered beforehand and
        // carried out while it is open. Return in the PIN field has to work like a click on Ok.
        answer.expect(QStringLiteral("SignatureInfo")).run([&](QWidget* shown) {
            QCOMPARE(shown->focusWidget(), field(shown, "pin"));
            QTest::keyClicks(shown->focusWidget(), pin);
            QTest::keyClick(shown->focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // A comparison that fails inside the callback leaves only the callback, so the result of
        // the answering is checked here separately.
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        QCOMPARE(dialog.result->type, int(Signature::CoachA));

        // The coach has signed by now, but this run ends with Escape, so nothing is checked and
        // the dialog just reports the rejection.
        dialog.newSignature(20);
        answer.expect(QStringLiteral("SignatureInfo")).run([](QWidget* shown) { QTest::keyClick(shown, Qt::Key_Escape); });
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
    }

    void screenshots()
    {
        SignatureInfo sign(game, false, nullptr);
        sign.newSignature(20);
        // The entries only fill the picture. Ok isn't clicked, so they needn't be valid.
        field(&sign, "pin")->setText(QStringLiteral("1234"));
        QVERIFY(!Screenshot::grab(&sign, QStringLiteral("signatureinfo")).isEmpty());
        SignatureInfo unlock(game, true, nullptr);
        unlock.newSignature();
        field(&unlock, "license")->setText(QStringLiteral("900001"));
        field(&unlock, "pin")->setText(QStringLiteral("12345678"));
        QVERIFY(!Screenshot::grab(&unlock, QStringLiteral("signatureinfo-unlock")).isEmpty());
    }
};

// Supplies main() with an application object, which widgets need. The class with Q_OBJECT is
// defined in this source file, so the generated moc code has to be included below it.
QTEST_MAIN(SignatureDialogTest)
#include "tst_signaturedialog.moc"
