/*
 * Checks the dialog that stops a game early: which signers it names, which PINs it accepts and how
 * it turns period, minute and second into a game time. A new sheet is made for each row, and crew
 * enters the signers before the dialog is built, since the dialog takes its labels and enabled
 * fields from them. Most tests then fill in time and PINs with setTime and typePins, press the
 * button through SheetGame::click and compare the message, the result and the dialog's time. An
 * empty message means that the stop was accepted.
 */
#include "codes.h"
#include "logger.h"
#include "pinthrottle.h"
#include "preferences.h"
#include "screenshot.h"
#include "sheetgame.h"
#include "signature.h"
#include "unfinishedgame.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {
// Builds the expected refusal, for example: The entered pin for "Baker Ann" (501) isn't valid.
// That ending is for a PIN of the wrong length, such as "12" or an empty one; a PIN of the right
// length that doesn't match, such as "w1x2", gets "isn't correct."
QString pinMessage(const QString& name, int license, bool rightLength)
{
    return QStringLiteral("The entered pin for \"%1\" (%2) %3").arg(name).arg(license).arg(rightLength ? "isn't correct." : "isn't valid.");
}
}

class UnfinishedGameTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SheetGame> sheet;
    // Borrowed from the sheet, which owns the game; valid only between init and cleanup.
    Game* game = nullptr;

    // "<slot>" and "<own>" stand for the signer's slot PIN and own PIN.
    QString pinFor(const QString& token, int slot, int license) const
    {
        if (token == QLatin1String("<slot>"))
            return sheet->slotPinOf(slot);
        if (token == QLatin1String("<own>"))
            return sheet->personalPinOf(license);
        return token;
    }

    // Takes list indexes, not values. Each list starts with a heading, so index 0 means nothing
    // chosen, period n is at index n, and minute or second n is at index n + 1: 2, 6, 31 is 5:30
    // in the second period.
    static void setTime(UnfinishedGame& dialog, int period, int minute, int second)
    {
        dialog.findChild<QComboBox*>("per")->setCurrentIndex(period);
        dialog.findChild<QComboBox*>("min")->setCurrentIndex(minute);
        dialog.findChild<QComboBox*>("sec")->setCurrentIndex(second);
    }

    // Sets the text directly, which also fills a field that is disabled. That is how a row can put
    // a PIN where nobody signs and show that it is ignored.
    static void typePins(UnfinishedGame& dialog, const QString& a, const QString& b, const QString& c)
    {
        dialog.findChild<QLineEdit*>("pinA")->setText(a);
        dialog.findChild<QLineEdit*>("pinB")->setText(b);
        dialog.findChild<QLineEdit*>("pinC")->setText(c);
    }

    // Enters the first referee from one up, the second from two, and the supervisor on his own
    // switch, so a sheet can have a supervisor and no referee.
    void crew(int referees, bool supervisor)
    {
        if (referees >= 1)
            sheet->referee(17, 501, QStringLiteral("Baker"), QStringLiteral("Ann"));
        if (referees >= 2)
            sheet->referee(17, 502, QStringLiteral("Cole"), QStringLiteral("Ben"));
        if (supervisor)
            sheet->referee(14, 801, QStringLiteral("Dunn"), QStringLiteral("Cy"));
        // All three licences get their membership, whether or not the person was entered above. A
        // failed check returns only from crew, not from the calling test.
        for (int license : {501, 502, 801})
            QVERIFY(sheet->membership(license, SheetGame::unlockClub));
    }

private slots:
    void initTestCase() { Logger::instance(); }

    void init()
    {
        // This object is reached statically and outlives the sheets, so anything it kept from the
        // wrong PINs of one row would otherwise reach the next.
        PinThrottle::pins().clear();
        sheet = std::make_unique<SheetGame>();
        game = sheet->game;
    }

    void cleanup()
    {
        // Deletes the game too; the pointer is cleared so that nothing can use it between two
        // rows.
        sheet.reset();
        game = nullptr;
    }

    void setup_data()
    {
        QTest::addColumn<int>("periodLength");
        QTest::addColumn<bool>("overtime");
        QTest::addColumn<int>("overtimeLength");
        QTest::addColumn<int>("periodEntries");
        QTest::addColumn<int>("lastMinute");
        QTest::addColumn<float>("limit");
        QTest::newRow("3 x 1200") << 1200 << false << 300 << 3 << 20 << 3600.f;
        // The limit is all periods plus the overtime, 3 * 1200 + 300 = 3900, and the overtime adds
        // a fourth entry to the period list.
        QTest::newRow("3 x 1200 + 300") << 1200 << true << 300 << 4 << 20 << 3900.f;
        // 3 * 600 + 900 = 2700. The minutes must reach 900 / 60 = 15 although a normal period ends
        // at 10, so the longer of the two lengths decides.
        QTest::newRow("overtime longer than a period") << 600 << true << 900 << 4 << 15 << 2700.f;
    }

    void setup()
    {
        QFETCH(int, periodLength);
        QFETCH(bool, overtime);
        QFETCH(int, overtimeLength);
        QFETCH(int, periodEntries);
        QFETCH(int, lastMinute);
        QFETCH(float, limit);
        // The lengths must be set before the dialog is built, because its lists and its limit are
        // checked without any further call.
        game->settings->periodLength = periodLength;
        game->settings->overtime = overtime;
        game->settings->overtimeLength = overtimeLength;
        UnfinishedGame dialog(game, nullptr, nullptr);
        QCOMPARE(dialog.limit, limit);
        // -1 means that no time has been taken yet; 0 couldn't say so, as it is the start of the
        // game.
        QCOMPARE(dialog.time, -1.f);
        auto* per = dialog.findChild<QComboBox*>("per");
        // One more than the periods because of the heading at index 0. The seconds follow the same
        // pattern: 60 values and a heading make 61.
        QCOMPARE(per->count(), periodEntries + 1);
        QCOMPARE(per->itemText(0), QStringLiteral("Period"));
        QCOMPARE(per->itemText(periodEntries), QString::number(periodEntries));
        auto* min = dialog.findChild<QComboBox*>("min");
        QCOMPARE(min->itemText(1), QStringLiteral("0"));
        QCOMPARE(min->itemText(min->count() - 1), QString::number(lastMinute));
        QCOMPARE(dialog.findChild<QComboBox*>("sec")->count(), 61);
    }

    void signers_data()
    {
        QTest::addColumn<int>("referees");
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<QString>("labelA");
        QTest::addColumn<QString>("labelB");
        QTest::addColumn<QString>("labelC");
        QTest::addColumn<bool>("pinB");
        QTest::addColumn<bool>("pinC");
        QTest::newRow("two referees and a supervisor")
            << 2 << true << "Baker A.(501)" << "Cole B.(502)" << "Dunn C.(801)" << true << true;
        QTest::newRow("one referee") << 1 << false << "Baker A.(501)" << "Referee" << "Supervisor" << false << false;
        // Without a first referee the label falls back to the plain role, yet the first PIN field
        // stays enabled; only the second and third fields depend on their signer.
        QTest::newRow("supervisor only") << 0 << true << "Referee" << "Referee" << "Dunn C.(801)" << false << true;
    }

    void signers()
    {
        QFETCH(int, referees);
        QFETCH(bool, supervisor);
        QFETCH(QString, labelA);
        QFETCH(QString, labelB);
        QFETCH(QString, labelC);
        QFETCH(bool, pinB);
        QFETCH(bool, pinC);
        crew(referees, supervisor);
        UnfinishedGame dialog(game, nullptr, nullptr);
        QCOMPARE(dialog.findChild<QLabel*>("refA")->text(), labelA);
        QCOMPARE(dialog.findChild<QLabel*>("refB")->text(), labelB);
        QCOMPARE(dialog.findChild<QLabel*>("sup")->text(), labelC);
        QVERIFY(dialog.findChild<QLineEdit*>("pinA")->isEnabled());
        QCOMPARE(dialog.findChild<QLineEdit*>("pinB")->isEnabled(), pinB);
        QCOMPARE(dialog.findChild<QLineEdit*>("pinC")->isEnabled(), pinC);
    }

    // One row per message; the first refusal wins, and the time is read only
    // once every PIN has passed.
    void submit_data()
    {
        QTest::addColumn<int>("referees");
        QTest::addColumn<bool>("supervisor");
        QTest::addColumn<QString>("pinA");
        QTest::addColumn<QString>("pinB");
        QTest::addColumn<QString>("pinC");
        QTest::addColumn<bool>("started");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<QString>("message");
        QTest::addColumn<float>("time");
        const QString badTime = QStringLiteral("The given time isn't valid!");
        // A PIN alone doesn't help when no one is entered who could sign, and the time stays at -1
        // because it isn't read.
        QTest::newRow("nobody to confirm") << 0 << false << "<slot>" << "" << "" << true << 2 << 6 << 31
                                           << "You need to have at least one referee to stop the game!" << -1.f;
        // Both PINs are wrong and no time is chosen, so three refusals are possible; the one for
        // the first referee must come out.
        QTest::newRow("first referee wrong before the supervisor")
            << 2 << true << "w1x2" << "<slot>" << "w1x2" << true << 0 << 0 << 0
            << pinMessage("Baker Ann", 501, true) << -1.f;
        QTest::newRow("first referee too short") << 2 << true << "12" << "<slot>" << "<slot>" << true << 2 << 6 << 31
                                                 << pinMessage("Baker Ann", 501, false) << -1.f;
        QTest::newRow("second referee wrong") << 2 << true << "<own>" << "w1x2" << "<slot>" << true << 2 << 6 << 31
                                              << pinMessage("Cole Ben", 502, true) << -1.f;
        // The second referee's own PIN passes here, so the check gets as far as the supervisor,
        // whose empty PIN has the wrong length.
        QTest::newRow("supervisor wrong") << 2 << true << "<slot>" << "<own>" << "" << true << 2 << 6 << 31
                                          << pinMessage("Dunn Cy", 801, false) << -1.f;
        // 2, 6, 31 is 5:30 in the second period: 1200 + 330 = 1530. With no second referee the
        // wrong text in that field doesn't matter.
        QTest::newRow("one referee, second PIN ignored")
            << 1 << true << "<slot>" << "w1x2" << "<own>" << true << 2 << 6 << 31 << "" << 1530.f;
        QTest::newRow("supervisor only, first PIN ignored")
            << 0 << true << "w1x2" << "" << "<slot>" << true << 2 << 6 << 31 << "" << 1530.f;
        // 2 * 1200 + 20 * 60 = 3600 equals the limit and is still accepted; one second more is
        // refused.
        QTest::newRow("end of regulation time") << 2 << false << "<slot>" << "<slot>" << "" << true << 3 << 21 << 1
                                                << "" << 3600.f;
        // The dialog's time holds the refused 3601, so a caller has to go by the result and not by
        // the time alone.
        QTest::newRow("a second past the end") << 2 << false << "<slot>" << "<slot>" << "" << true << 3 << 21 << 2
                                               << badTime << 3601.f;
        // 1200 + 20 * 60 + 30 = 2430 is below the limit of 3600 but falls into the third period,
        // so the check against the limit wouldn't catch it.
        QTest::newRow("a stop past its period's length")
            << 2 << false << "<slot>" << "<slot>" << "" << true << 2 << 21 << 31
            << QStringLiteral("The time lies outside its period!\nPlease select a minute and second within the "
                              "period's length.")
            << 2430.f;
        // The full 20:00 still belongs to the second period: 1200 + 1200 = 2400.
        QTest::newRow("the end of a period") << 2 << false << "<slot>" << "<slot>" << "" << true << 2 << 21 << 1
                                             << "" << 2400.f;
        QTest::newRow("no period after the start") << 1 << false << "<slot>" << "" << "" << true << 0 << 6 << 31
                                                   << badTime << -1.f;
        QTest::newRow("no minute after the start") << 1 << false << "<slot>" << "" << "" << true << 2 << 0 << 31
                                                   << badTime << -1.f;
        // A game that hasn't started has no time to enter, so the same empty choice that is
        // refused after the start is accepted and the time stays at -1.
        QTest::newRow("nothing chosen before the start") << 1 << false << "<own>" << "" << "" << false << 0 << 0 << 0
                                                         << "" << -1.f;
    }

    void submit()
    {
        QFETCH(int, referees);
        QFETCH(bool, supervisor);
        QFETCH(QString, pinA);
        QFETCH(QString, pinB);
        QFETCH(QString, pinC);
        QFETCH(bool, started);
        QFETCH(int, period);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(QString, message);
        QFETCH(float, time);
        crew(referees, supervisor);
        // Set before the dialog is built and before the button is pressed, since it decides
        // whether a missing time is an error.
        game->started = started;
        UnfinishedGame dialog(game, nullptr, nullptr);
        setTime(dialog, period, minute, second);
        typePins(dialog, pinFor(pinA, Signature::FirstReferee, 501), pinFor(pinB, Signature::SecondReferee, 502),
                 pinFor(pinC, Signature::FirstSupervisor, 801));
        QCOMPARE(SheetGame::click(&dialog), message);
        // A refused dialog stays at Rejected, the value it also has before it is finished.
        QCOMPARE(dialog.result(), int(message.isEmpty() ? QDialog::Accepted : QDialog::Rejected));
        QCOMPARE(dialog.time, time);
    }

    void counting_data()
    {
        QTest::addColumn<bool>("down");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("second");
        QTest::addColumn<float>("time");
        QTest::newRow("2 - 5:30 up") << false << 2 << 5 << 30 << 1530.f;
        // Counting down, the entry is the time left: the second period ends at 2400, and 2400 -
        // 330 = 2070.
        QTest::newRow("2 - 5:30 down") << true << 2 << 5 << 30 << 2070.f;
        QTest::newRow("3 - 20:00 up") << false << 3 << 20 << 0 << 3600.f;
        // Nothing left of the third period is the same moment as 20:00 played, so both rows give
        // 3600.
        QTest::newRow("3 - 0:00 down") << true << 3 << 0 << 0 << 3600.f;
        // The overtime runs from 3600 to 3900, and 240 s before its end is 3660.
        QTest::newRow("overtime 4:00 left") << true << 4 << 4 << 0 << 3660.f;
    }

    void counting()
    {
        QFETCH(bool, down);
        QFETCH(int, period);
        QFETCH(int, minute);
        QFETCH(int, second);
        QFETCH(float, time);
        game->settings->overtime = true;
        crew(1, false);
        Preferences preferences;
        // Declared before the dialog, which gets a pointer to it, so it outlives the dialog. The
        // tests that pass null instead get times that count up.
        preferences.countsDown = down;
        UnfinishedGame dialog(game, &preferences, nullptr);
        // The rows hold real minutes and seconds; adding 1 skips the heading in each list.
        setTime(dialog, period, minute + 1, second + 1);
        typePins(dialog, sheet->slotPinOf(Signature::FirstReferee), QString(), QString());
        QCOMPARE(SheetGame::click(&dialog), QString());
        QCOMPARE(dialog.time, time);
    }

    // Nothing escapes Confirm when a look-up or the code settings fail.
    void failuresAreShown_data()
    {
        QTest::addColumn<bool>("brokenFile");
        QTest::addColumn<QString>("message");
        QTest::newRow("game file can't be opened") << true << QStringLiteral(" database: ");
        QTest::newRow("no code settings") << false
                                          << QStringLiteral("The code settings of this installation are missing or invalid (");
    }

    void failuresAreShown()
    {
        QFETCH(bool, brokenFile);
        QFETCH(QString, message);
        crew(1, false);
        // The crew is entered first, and the fault is in place before the dialog is built. Each
        // row breaks only one thing, so the message can be traced to it.
        if (brokenFile)
            sheet->breakFile();
        else
            sheet->reinstall(QStringLiteral("[unlock]\nclubs=99\n"));
        UnfinishedGame dialog(game, nullptr, nullptr);
        // Period 1 at 0:00 is a valid choice, so the time can't be the reason for the refusal.
        setTime(dialog, 1, 1, 1);
        typePins(dialog, QStringLiteral("w1x2"), QString(), QString());
        const QString shown = SheetGame::click(&dialog);
        // Only a part of the text is compared, as the rest carries details of the failure. The PIN
        // typed is wrong as well, but the message must name the failure and not the PIN.
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    void keyboard()
    {
        crew(2, false);
        UnfinishedGame dialog(game, nullptr, nullptr);
        // The third PIN field keeps its place in the order even though no supervisor has been
        // entered.
        QCOMPARE(SheetGame::tabOrder(&dialog, QStringLiteral("per")),
                 QStringList({"per", "min", "sec", "pinA", "pinB", "pinC", "okButton", "cancelButton"}));
        const QString pinA = sheet->slotPinOf(Signature::FirstReferee);
        const QString pinB = sheet->slotPinOf(Signature::SecondReferee);
        ModalAnswerer answer;
        // Prepared before exec, which doesn't return until the dialog is closed; the keys are sent
        // from inside it. After each Tab they go to whichever widget has the focus, so a wrong tab
        // order would put a value into the wrong field.
        answer.expect(QStringLiteral("UnfinishedGame")).run([&](QWidget* shown) {
            auto* per = shown->findChild<QComboBox*>("per");
            per->setFocus();
            QTest::keyClicks(per, QStringLiteral("2"));
            QTest::keyClick(per, Qt::Key_Tab);
            QTest::keyClicks(shown->focusWidget(), QStringLiteral("12"));
            QTest::keyClick(shown->focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(shown->focusWidget(), QStringLiteral("30"));
            QTest::keyClick(shown->focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(shown->focusWidget(), pinA);
            QTest::keyClick(shown->focusWidget(), Qt::Key_Tab);
            QTest::keyClicks(shown->focusWidget(), pinB);
            // Return in a PIN field has to confirm the dialog without moving to the button first.
            QTest::keyClick(shown->focusWidget(), Qt::Key_Return);
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        QVERIFY2(answer.verify(), qPrintable(answer.report()));
        // The typed texts are values, not indexes: 1200 + 12 * 60 + 30 = 1950.
        QCOMPARE(dialog.time, 1950.f);
    }

    void screenshot()
    {
        crew(2, true);
        UnfinishedGame dialog(game, nullptr, nullptr);
        setTime(dialog, 2, 6, 31);
        // The PINs only fill the fields for the picture; nothing is submitted, so they needn't
        // match, and the third field is shown empty.
        typePins(dialog, QStringLiteral("1234"), QStringLiteral("1234"), QString());
        QVERIFY(!Screenshot::grab(&dialog, QStringLiteral("unfinishedgame")).isEmpty());
    }
};

QTEST_MAIN(UnfinishedGameTest)
#include "tst_unfinishedgame.moc"
