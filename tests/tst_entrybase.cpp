/*
 * Checks how the entry dialogs turn a game time into period, minute and second and back, and how
 * they fill their number combos and help table. A DialogGame supplies the settings, team and
 * preferences; a dialog is built on them, given a time, and confirmed through
 * DialogGame::pressOk(), whose message tells whether the entry was accepted. Dialogs keep pointers
 * to the preferences, so the DialogGame has to outlive them. What an accepted dialog creates is
 * deleted by the test. roundTrip() shares one DialogGame among its rows and resets the league each
 * time, while the other tests build their own.
 */
#include "dialoggame.h"
#include "goalinfo.h"
#include "nrtablewidget.h"
#include "penalty.h"
#include "penaltyinfo.h"
#include "scratchdatabase.h"
#include "screenshot.h"
#include "timeout.h"
#include "timeoutinfo.h"

#include <QComboBox>
#include <QHeaderView>
#include <QtTest>
#include <memory>

namespace {
// Compared with the dialog's message as a whole, so the wording must stay the same in both places.
const QString invalidTime = QStringLiteral("Please select a valid time!");

// Lengths are in seconds. overtimeLength counts only with overtime set: 3 periods of 1200 and an
// overtime of 300 last 3900 s, or 3600 s without it.
struct League {
    int periods;
    float length;
    bool overtime;
    float overtimeLength;
};

// Finds the combo by its object name, which must exist in the dialog.
QString comboText(const QDialog& dialog, const char* name)
{
    return dialog.findChild<QComboBox*>(QLatin1String(name))->currentText();
}
}

// Lets a League travel through QVariant as a test column. The macro specializes a template of Qt
// and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(League)

// The entry dialogs' base: the one conversion between game times and the
// period, minute and second combos, and the help pane.
class EntryBaseTest : public QObject
{
    Q_OBJECT

    // One game file for the table rows; each row sets its league.
    std::unique_ptr<DialogGame> shared;

private slots:
    void initTestCase()
    {
        // Comes before the first dialog is made.
        DialogGame::setUpWindows();
        shared = std::make_unique<DialogGame>();
        // This player and the penalty code after it give the combos "nr" and "code" an entry at
        // index 1, behind the "-", which roundTrip() selects.
        shared->player(shared->teamA, 2, 501, 7);
        QVERIFY(ScratchDatabase::run(shared->fixture.settingsFile,
                                     "INSERT INTO penaltyCodes (code, description) VALUES ('HOOK', 'Hooking')"));
    }

    void cleanupTestCase() { shared.reset(); }

    void positionsAndLengths()
    {
        DialogGame caller(3, 1200, true, 300);
        TimeOutInfo dialog(caller.settings, caller.teamA, &caller.preferences, nullptr);
        // 3 x 1200 + 300. The overtime is a fourth period in the combo, and the minutes run from 0
        // to 20, hence 21 entries.
        QCOMPARE(dialog.gameLength, 3900);
        QCOMPARE(dialog.findChild<QComboBox*>("per")->count(), 4);
        QCOMPARE(dialog.findChild<QComboBox*>("min")->count(), 21);
        // The indexes count a leading "-": period index 2 is the second period, and index 1 is
        // minute 0 or second 0. Counting up, 0:00 in that period is its start, 1200. Only the sum
        // of the two calls is checked, not how they share the work.
        QCOMPARE(dialog.lengthFromIndex(2) + dialog.timeFromCombos(1, 1, 2), 1200.f);
        // Changed after the dialog was built, and it follows at once. Counting down, 0:00 is the
        // end of the second period, 2400, and minute index 21, which is 20:00, is its start, 1200.
        caller.preferences.countsDown = true;
        QCOMPARE(dialog.lengthFromIndex(2) + dialog.timeFromCombos(1, 1, 2), 2400.f);
        QCOMPARE(dialog.lengthFromIndex(2) + dialog.timeFromCombos(21, 1, 2), 1200.f);

        DialogGame regular(3, 1200, false, 300);
        TimeOutInfo noOvertime(regular.settings, regular.teamA, &regular.preferences, nullptr);
        // The 300 s of overtime are set but switched off, so they add neither time nor a period.
        QCOMPARE(noOvertime.gameLength, 3600);
        QCOMPARE(noOvertime.findChild<QComboBox*>("per")->count(), 3);
        QCOMPARE(noOvertime.findChild<QComboBox*>("min")->count(), 21);

        DialogGame longOvertime(3, 600, true, 900);
        TimeOutInfo longer(longOvertime.settings, longOvertime.teamA, &longOvertime.preferences, nullptr);
        QCOMPARE(longer.gameLength, 2700);
        // The minutes must reach the longer of period and overtime: 900 s are 15 minutes, so 0 to
        // 15 makes 16 entries, although a period has only 10.
        QCOMPARE(longer.findChild<QComboBox*>("min")->count(), 16);
    }

    void numberCombos()
    {
        DialogGame caller;
        // QMap sorts by key whatever the order given here, so the combo lists 1, 12 and 30 as
        // numbers.
        QMap<int, int> numbers{{30, 3}, {1, 1}, {12, 2}};
        QComboBox combo;
        combo.addItems({"-", "old", "older"});
        // The first item stays and the rest is replaced: "-" and three numbers make 4.
        Info::fillNrCombo(&combo, &numbers);
        QCOMPARE(combo.count(), 4);
        QCOMPARE(combo.itemText(0), QStringLiteral("-"));
        QCOMPARE(combo.itemText(1), QStringLiteral("1"));
        QCOMPARE(combo.itemText(3), QStringLiteral("30"));
        // An index is the place in the sorted map plus one for the "-". A number that is not there
        // gives 0 and so selects the placeholder.
        QCOMPARE(Info::indexOfNr(12, &numbers), 2);
        QCOMPARE(Info::indexOfNr(13, &numbers), 0);
        TimeOutInfo dialog(caller.settings, caller.teamA, &caller.preferences, nullptr);
        // The team of this DialogGame has no players, so only the placeholder is left.
        dialog.fillNrCombo(&combo);
        QCOMPARE(combo.count(), 1);
    }

    // Every time a dialog shows is read back as that time, the ends of the
    // periods, of regular time and of the overtime included; a time after
    // the game has no period and is refused.
    void roundTrip_data()
    {
        QTest::addColumn<League>("league");
        QTest::addColumn<bool>("down");
        QTest::addColumn<float>("time");
        QTest::addColumn<float>("readBack");

        const QVector<QPair<QString, League>> leagues{
            {QStringLiteral("3x1200"), {3, 1200, false, 300}},
            {QStringLiteral("3x1200+300"), {3, 1200, true, 300}},
            {QStringLiteral("3x600+900"), {3, 600, true, 900}},
        };
        for (const auto& league : leagues) {
            const League& l = league.second;
            const int regular = l.periods * int(l.length);
            // The last second that still belongs to the game: 3900 for 3x1200+300, 2700 for
            // 3x600+900.
            const int end = regular + (l.overtime ? int(l.overtimeLength) : 0);
            // Both sides of the seams, where a time could fall into the wrong period or out of the
            // game. Without overtime, regular + 1 is already too late.
            QVector<float> times{0, 75, l.length - 1, l.length, 2 * l.length, float(regular - 1), float(regular),
                                 float(regular + 1)};
            // One period length into the overtime lies inside a long one, 2400 of 2700 s, but
            // beyond a short one, 4800 of 3900 s, where it has to be refused.
            if (l.overtime)
                times << float(regular + l.length) << float(end - 1) << float(end) << float(end + 1);
            for (bool down : {false, true}) {
                for (float t : times) {
                    // -1 marks a time that the dialog must refuse; roundTrip() derives the
                    // expected message from it.
                    const float expected = t <= end ? t : -1;
                    QTest::addRow("%s %s %g", qPrintable(league.first), down ? "down" : "up", double(t))
                        << l << down << t << expected;
                }
                // The fraction is cut, not rounded, and before the clock is turned round: 1200 -
                // 75.75 is 1124.25, which cut to 1124 would read back as 76 and not 75.
                QTest::addRow("%s %s fraction", qPrintable(league.first), down ? "down" : "up")
                    << l << down << 75.75f << 75.f;
            }
        }
    }

    void roundTrip()
    {
        QFETCH(League, league);
        QFETCH(bool, down);
        QFETCH(float, time);
        QFETCH(float, readBack);
        DialogGame& caller = *shared;
        // Every field of the league is written, as the shared game still holds the values of the
        // row before, and this happens before the dialogs size their combos by them.
        caller.settings->periods = league.periods;
        caller.settings->periodLength = league.length;
        caller.settings->overtime = league.overtime;
        caller.settings->overtimeLength = league.overtimeLength;
        caller.preferences.countsDown = down;
        // pressOk() returns the message that came up, or an empty string when the entry was
        // accepted.
        const QString message = readBack < 0 ? invalidTime : QString();

        // Combos without a placeholder.
        TimeOutInfo timeOutDialog(caller.settings, caller.teamA, &caller.preferences, nullptr);
        timeOutDialog.newTimeOut(time, true);
        QCOMPARE(DialogGame::pressOk(timeOutDialog, message), message);
        // A refused time creates nothing, and having no period it leaves the period combo without
        // a selection.
        if (readBack < 0) {
            QVERIFY(!timeOutDialog.timeOut);
            QCOMPARE(timeOutDialog.findChild<QComboBox*>("per")->currentIndex(), -1);
        } else {
            QVERIFY(timeOutDialog.timeOut);
            QCOMPARE(timeOutDialog.timeOut->time, readBack);
            // The result belongs to the caller, not to the dialog.
            delete timeOutDialog.timeOut;
        }

        // Combos that begin with "-".
        PenaltyInfo penaltyDialog(caller.settings, caller.teamA, caller.fixture.settingsHandler,
                                  &caller.preferences, nullptr);
        penaltyDialog.newPenalty(time);
        // Player and code are chosen so that the time is the one thing left to refuse.
        penaltyDialog.findChild<QComboBox*>("nr")->setCurrentIndex(1);
        penaltyDialog.findChild<QComboBox*>("code")->setCurrentIndex(1);
        QCOMPARE(DialogGame::pressOk(penaltyDialog, message), message);
        if (readBack < 0) {
            QVERIFY(!penaltyDialog.penalty);
        } else {
            QVERIFY(penaltyDialog.penalty);
            QCOMPARE(penaltyDialog.penalty->time, readBack);
            delete penaltyDialog.penalty;
        }
    }

    // What the secretary sees at the ends: the clock as it stood.
    void shownAtTheEnds_data()
    {
        QTest::addColumn<bool>("overtime");
        QTest::addColumn<bool>("down");
        QTest::addColumn<float>("time");
        QTest::addColumn<QString>("shown");

        // Columns of shown are period, minute and second. The end of the last period stays in it,
        // as no other follows.
        QTest::newRow("end of regular time, up") << false << false << 3600.f << "3 20 0";
        QTest::newRow("end of regular time, down") << false << true << 3600.f << "3 0 0";
        // A time on the seam belongs to the period that begins: 1200 is the start of period 2,
        // 0:00 counting up and 20:00 counting down.
        QTest::newRow("end of a period, up") << false << false << 1200.f << "2 0 0";
        QTest::newRow("end of a period, down") << false << true << 1200.f << "2 20 0";
        // 1200 - 75 leaves 1125 s, which is 18 minutes and 45 seconds.
        QTest::newRow("75 s, down") << false << true << 75.f << "1 18 45";
        QTest::newRow("75 s, up") << false << false << 75.f << "1 1 15";
        // With overtime, 3600 is no longer the end of period 3 but the start of period 4, with the
        // full 5 minutes to go.
        QTest::newRow("start of overtime, down") << true << true << 3600.f << "4 5 0";
        QTest::newRow("end of overtime, up") << true << false << 3900.f << "4 5 0";
        QTest::newRow("end of overtime, down") << true << true << 3900.f << "4 0 0";
    }

    void shownAtTheEnds()
    {
        QFETCH(bool, overtime);
        QFETCH(bool, down);
        QFETCH(float, time);
        QFETCH(QString, shown);
        DialogGame caller(3, 1200, overtime, 300);
        caller.preferences.countsDown = down;
        TimeOutInfo dialog(caller.settings, caller.teamA, &caller.preferences, nullptr);
        dialog.newTimeOut(time, false);
        QCOMPARE(comboText(dialog, "per") + ' ' + comboText(dialog, "min") + ' ' + comboText(dialog, "sec"), shown);
    }

    // A league without a period length: nothing divides by it; only the
    // time 0 lies inside such a game.
    void zeroLengths_data()
    {
        QTest::addColumn<bool>("overtime");
        QTest::addColumn<bool>("down");
        for (bool overtime : {false, true})
            for (bool down : {false, true})
                QTest::addRow("%s %s", overtime ? "overtime" : "regular", down ? "down" : "up") << overtime << down;
    }

    void zeroLengths()
    {
        QFETCH(bool, overtime);
        QFETCH(bool, down);
        // Three periods of 0 s, and with overtime a fourth of 0 s, so the game's length is 0 in
        // all four rows.
        DialogGame caller(3, 0, overtime, 0);
        caller.preferences.countsDown = down;
        TimeOutInfo dialog(caller.settings, caller.teamA, &caller.preferences, nullptr);
        QCOMPARE(dialog.gameLength, 0);
        dialog.newTimeOut(75, false);
        QCOMPARE(DialogGame::pressOk(dialog, invalidTime), invalidTime);
        // The same dialog is used again after its refusal: a new time replaces the old one, and 0
        // is accepted.
        dialog.newTimeOut(0, false);
        QCOMPARE(DialogGame::pressOk(dialog), QString());
        QVERIFY(dialog.timeOut);
        QCOMPARE(dialog.timeOut->time, 0.f);
        delete dialog.timeOut;

        // Added before the dialog is made, so that a scorer can be chosen and the goal is refused
        // for its time alone.
        caller.player(caller.teamA, 2, 501, 7);
        GoalInfo goal(caller.settings, caller.teamA, &caller.preferences, caller.game, nullptr);
        goal.newGoal(0, 75);
        goal.findChild<QComboBox*>("scorer")->setCurrentIndex(1);
        QCOMPARE(DialogGame::pressOk(goal, invalidTime), invalidTime);
        QVERIFY(!goal.goal);
    }

    // The help table: each row belongs to one person whatever the sorting,
    // opened ascending by "Nr" (compared as text).
    void helpTable()
    {
        DialogGame caller;
        caller.player(caller.teamA, 2, 504, 4, "Four", "Fay");
        caller.player(caller.teamA, 1, 510, 10, "Ten", "Tom");
        Player* captain = caller.player(caller.teamA, 2, 522, 22, "Twenty", "Tess");
        // A captain is marked twice, by the player's flag and by the team's pointer; both are set
        // to keep the two in step.
        captain->captain = true;
        caller.teamA->captain = captain;
        caller.official(caller.teamA, 3, 600, "Coach", "Carl");
        caller.official(caller.teamA, 4, 601, "Helper", "Hank");
        caller.official(caller.teamA, 8, 602, "Nameless", "Nina");

        NrTableWidget table;
        table.fill(caller.teamA);
        QCOMPARE(table.rowCount(), 6);
        QCOMPARE(table.horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
        QCOMPARE(table.horizontalHeader()->sortIndicatorSection(), 0);
        // Read from the top as the table shows it. As text "10" and "22" come before "4", and
        // digits before letters. The id in the third column shows that the cells of a person
        // stayed together while sorting.
        QStringList rows;
        for (int row = 0; row < table.rowCount(); ++row)
            rows << table.item(row, 0)->text() + '|' + table.item(row, 1)->text() + '|' + table.item(row, 2)->text();
        // Type 8 has no code in the game's map: an empty "Nr" sorts first.
        QCOMPARE(rows, QStringList({"|Nina Nameless|602", "10|Tom Ten|510", "22|Tess Twenty (C)|522",
                                    "4|Fay Four|504", "AC|Hank Helper|601", "CO|Carl Coach|600"}));
        // Exactly these two flags, so a cell can be selected but not edited.
        QCOMPARE(table.item(0, 1)->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);

        // A table that is already filled is left as it is: the team now has seven people, but the
        // rows stay at 6.
        caller.player(caller.teamA, 2, 530, 30);
        table.fill(caller.teamA);
        QCOMPARE(table.rowCount(), 6);
    }

    void fitHeight_data()
    {
        QTest::addColumn<int>("players");
        QTest::addColumn<int>("height");
        QTest::addColumn<float>("extra");
        // 197 is the height the dialog opens with. Three rows fit into it, while twenty need 300
        // more, which makes 497.
        QTest::newRow("3 rows") << 3 << 197 << 0.f;
        QTest::newRow("20 rows") << 20 << 497 << 300.f;
    }

    void fitHeight()
    {
        QFETCH(int, players);
        QFETCH(int, height);
        QFETCH(float, extra);
        DialogGame caller;
        for (int i = 1; i <= players; ++i)
            caller.player(caller.teamA, i <= 2 ? 0 : 2, 500 + i, i);
        GoalInfo dialog(caller.settings, caller.teamA, &caller.preferences, caller.game, nullptr);
        // The same for 3 and for 20 players, since the help table has not been filled yet.
        QCOMPARE(dialog.height(), 197);
        dialog.helpTable->fill(caller.teamA);
        // Called after fill(), because the height follows from the rows in the table. Minimum and
        // maximum come out equal, which fixes the dialog's height.
        dialog.fitHeight();
        QCOMPARE(dialog.extraHeight, extra);
        QCOMPARE(dialog.minimumHeight(), height);
        QCOMPARE(dialog.maximumHeight(), height);
    }
};

QTEST_MAIN(EntryBaseTest)
#include "tst_entrybase.moc"
