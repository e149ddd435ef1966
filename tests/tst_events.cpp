/*
 * Checks the rules that a game's event records keep when they are built, changed, compared and
 * turned into text or codes. Most slots come in pairs: the one ending in _data fills a table, and
 * Qt Test runs the slot of the same base name once for each row. The events hold plain pointers to
 * people who are members of the test object and so outlive them. Refused input goes through
 * expectThrow, which hands back the exception so that its message, and often its code, can be
 * compared.
 */
#include "clocksource.h"
#include "goal.h"
#include "goalexception.h"
#include "goaliechange.h"
#include "goaliechangeexception.h"
#include "penalty.h"
#include "penaltyexception.h"
#include "personexception.h"
#include "player.h"
#include "playerexception.h"
#include "official.h"
#include "referee.h"
#include "signature.h"
#include "signatureexception.h"
#include "timeout.h"

#include "expect.h"

#include <QtTest>
#include <cmath>
#include <memory>

// Qt Test runs all slots on one object of this class, so the people below are shared. A slot may
// change its own events but must leave these members as they are, or later slots would start from
// other values.
class EventsTest : public QObject
{
    Q_OBJECT

    // Two goalies, a defender, and a second object for the first goalie's licence.
    Player goalieA{Person::Goalie, 100, 1, true, "Keeper", "Anna"};
    Player goalieB{Person::Goalie, 101, 30, true, "Second", "Bea"};
    // Type and licence (100) match goalieA, while shirt number and names differ. This tells
    // equality by licence apart from equality by address or by the other fields.
    Player goalieACopy{Person::Goalie, 100, 31, true, "Other", "Object"};
    Player defender{Person::Defense, 200, 4, true, "Back", "Carl"};
    Player forward{Person::Forward, 300, 9, true, "Front", "Dan"};
    // A plain TeamMember, not a Player, to show that a penalty can also be given to someone on the
    // bench.
    TeamMember coach{Person::Coach, 400, "Bench", "Eve"};

private slots:
    // An empty error text means that construction must succeed; otherwise it is the exact message
    // expected.
    void penaltyConstruction_data()
    {
        QTest::addColumn<float>("duration");
        QTest::addColumn<bool>("withPlayer");
        QTest::addColumn<QString>("error");
        QTest::newRow("zero length") << 0.0f << true << "";
        QTest::newRow("negative") << -120.0f << true << "The given penalty length (-120) isn't valid.";
        QTest::newRow("negative fraction") << -1.5f << true << "The given penalty length (-1.5) isn't valid.";
        // The number in the message has six significant digits, so -1234567 appears as
        // -1.23457e+06.
        QTest::newRow("six digits") << -1234567.0f << true << "The given penalty length (-1.23457e+06) isn't valid.";
        // Both arguments are bad here. Expecting the length message fixes the order of the tests:
        // length first, then member.
        QTest::newRow("length before player") << -120.0f << false << "The given penalty length (-120) isn't valid.";
        QTest::newRow("no player") << 120.0f << false << "The given teammember doesn't exist!";
        // 3600000 s / 60 is 60,000 minutes and must be refused, while the next row, 59940 / 60 =
        // 999 minutes, must pass. The upper limit lies somewhere between the two.
        QTest::newRow("60,000 minutes") << 3600000.0f << true << "The given penalty length (3.6e+06) isn't valid.";
        QTest::newRow("999 minutes") << 59940.0f << true << "";
        // Every ordered comparison with NaN is false, so a bare "less than zero" test would let
        // this value through.
        QTest::newRow("no number") << float(qQNaN()) << true << "The given penalty length (nan) isn't valid.";
    }

    void penaltyConstruction()
    {
        QFETCH(float, duration);
        QFETCH(bool, withPlayer);
        QFETCH(QString, error);
        TeamMember* member = withPlayer ? &forward : nullptr;
        // Construction is wrapped in a lambda so that it happens inside expectThrow and not while
        // its argument is being evaluated. The same lambda serves the rows that succeed.
        auto build = [&] { return Penalty(0, 10, member, duration, "HOOK", "Hooking", true); };
        if (error.isEmpty()) {
            const Penalty p = build();
            QCOMPARE(p.duration, duration);
            return;
        }
        // The word "length" in the expected text picks the exception type, so a new row's message
        // must keep to that split. Both branches are converted to Exceptions because the
        // conditional operator needs one common type; message and code are still there to compare.
        const Exceptions e = error.contains("length") ? Exceptions(expectThrow<PenaltyException>(build))
                                                      : Exceptions(expectThrow<PersonException>(build));
        QCOMPARE(e.message, error);
        QCOMPARE(e.code, 0);
    }

    void penaltyFields()
    {
        // With startNow set, timeIn takes the time of the penalty, 75.5. The end is still unknown
        // and stays at -1, as does the start of a penalty that has to wait.
        const Penalty now(1, 75.5f, &forward, 300, "X", "Desc", true);
        QCOMPARE(now.timeIn, 75.5f);
        QCOMPARE(now.timeOut, -1.0f);
        QCOMPARE(now.sheetId, qint64(0));
        QVERIFY(!now.noSync);
        Penalty waiting(0, 75.5f, &coach, 120, "X", "Desc", false);
        QCOMPARE(waiting.timeIn, -1.0f);
        QCOMPARE(waiting.player, static_cast<TeamMember*>(&coach));

        // The refused call must leave the old member in place, which the next lines check before a
        // valid change goes through.
        const PersonException e = expectThrow<PersonException>([&] { waiting.setPlayer(nullptr); });
        QCOMPARE(e.message, QString("The given player doesn't exist!"));
        QCOMPARE(waiting.player, static_cast<TeamMember*>(&coach));
        waiting.setPlayer(&forward);
        QCOMPARE(waiting.player, static_cast<TeamMember*>(&forward));

        // Both fields are given values other than their defaults, so a copy that forgot them would
        // show up as 0 and false.
        waiting.sheetId = 42;
        waiting.noSync = true;
        const Penalty copy(waiting);
        QCOMPARE(copy.sheetId, qint64(42));
        QVERIFY(copy.noSync);
        QVERIFY(copy == waiting);
    }

    // The column change names the one field that differs, and noSync is the flag that both sides
    // start with.
    void penaltyEquality_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("noSync");
        QTest::addColumn<bool>("equal");
        QTest::newRow("nothing") << "" << false << true;
        QTest::newRow("description") << "description" << false << true;
        // Members are compared by what they are, not by address, so a second object with the same
        // type and licence still counts as equal.
        QTest::newRow("other object, same licence") << "sameLicence" << false << true;
        QTest::newRow("other member") << "member" << false << false;
        QTest::newRow("type") << "type" << false << false;
        QTest::newRow("code") << "code" << false << false;
        QTest::newRow("startNow") << "startNow" << false << false;
        QTest::newRow("duration") << "duration" << false << false;
        QTest::newRow("time") << "time" << false << false;
        QTest::newRow("sheet id") << "sheetId" << false << false;
        QTest::newRow("noSync on one side") << "noSync" << false << false;
        QTest::newRow("timeIn") << "timeIn" << false << false;
        QTest::newRow("timeOut") << "timeOut" << false << false;
        // When both sides are marked noSync, differing start and end times no longer make them
        // unequal. The sheet id still does, as the last local row shows.
        QTest::newRow("timeIn, local") << "timeIn" << true << true;
        QTest::newRow("timeOut, local") << "timeOut" << true << true;
        QTest::newRow("sheet id, local") << "sheetId" << true << false;
        QTest::newRow("not a number") << "nan" << false << false;
    }

    void penaltyEquality()
    {
        QFETCH(QString, change);
        QFETCH(bool, noSync);
        QFETCH(bool, equal);
        Penalty a(0, 100, &goalieA, 120, "HOOK", "Hooking", false);
        // The flag is set before b is copied from a, so both sides carry it and only the change
        // named by the row can tell them apart.
        a.noSync = noSync;
        Penalty b(a);
        if (change == "description") b.description = "Other";
        if (change == "sameLicence") b.player = &goalieACopy;
        if (change == "member") b.player = &goalieB;
        if (change == "type") b.type = 1;
        if (change == "code") b.codeId = "hook";
        if (change == "startNow") b.startNow = true;
        if (change == "duration") b.duration = 120.5f;
        // Floats near 100 are less than 0.00001 apart, so 100.001 is a distinct value. The row
        // would fail if times were compared with a coarse tolerance.
        if (change == "time") b.time = 100.001f;
        if (change == "sheetId") b.sheetId = 7;
        if (change == "noSync") b.noSync = !noSync;
        if (change == "timeIn") b.timeIn = 100;
        if (change == "timeOut") b.timeOut = 220;
        // NaN differs even from itself, so two records holding the very same value must still
        // compare unequal.
        if (change == "nan") {
            a.time = std::nanf("");
            b.time = a.time;
        }
        // Both directions are checked because a comparison that treats its two sides differently
        // could pass one way and fail the other.
        QCOMPARE(b == a, equal);
        QCOMPARE(a == b, equal);
    }

    void goalConstruction()
    {
        // Zero is the lowest time accepted; the next case, -0.5, is refused.
        const Goal atZero("EQ", 0, &forward, nullptr, nullptr);
        QCOMPARE(atZero.time, 0.0f);
        QCOMPARE(atZero.sheetId, qint64(0));
        GoalException t = expectThrow<GoalException>([] { Goal("EQ", -0.5f, nullptr, nullptr, nullptr); });
        QCOMPARE(t.message, QString("The given time isn't valid!")); // time first, scorer absent too
        // Time 5 is valid, so the test for a missing scorer is reached this time.
        PlayerException s = expectThrow<PlayerException>([] { Goal("EQ", 5, nullptr, nullptr, nullptr); });
        QCOMPARE(s.message, QString("The given scorer doesn't exist!"));
        QCOMPARE(s.code, 0);
    }

    void goalText_data()
    {
        QTest::addColumn<bool>("assist");
        QTest::addColumn<bool>("second");
        QTest::addColumn<QString>("text");
        QTest::newRow("scorer only") << false << false << "Front Dan";
        QTest::newRow("one assist") << true << false << "Front Dan - Back Carl";
        QTest::newRow("two assists") << true << true << "Front Dan - Back Carl - Keeper Anna";
        // A second assist without a first is left out of the text: the output stops at the scorer,
        // with no dangling separator.
        QTest::newRow("second assist alone") << false << true << "Front Dan";
    }

    void goalText()
    {
        QFETCH(bool, assist);
        QFETCH(bool, second);
        QFETCH(QString, text);
        const Goal g("PP1", 30, &forward, assist ? &defender : nullptr, second ? &goalieA : nullptr);
        QCOMPARE(g.toString(), text);
    }

    void goalEquality_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("equal");
        QTest::newRow("nothing") << "" << true;
        // goalieACopy has shirt number 31 instead of 1 and other names, so this row also shows
        // that those fields don't count.
        QTest::newRow("scorer object of same licence and type") << "sameScorer" << true;
        QTest::newRow("time") << "time" << false;
        QTest::newRow("situation") << "situation" << false;
        QTest::newRow("scorer") << "scorer" << false;
        QTest::newRow("assist absent") << "noAssist" << false;
        QTest::newRow("second assist present") << "second" << false;
        QTest::newRow("assist type differs") << "assistType" << false;
        QTest::newRow("sheet id") << "sheetId" << false;
    }

    void goalEquality()
    {
        QFETCH(QString, change);
        QFETCH(bool, equal);
        // The licence is read from defender, so it can't drift apart from it. Type and shirt
        // number differ, and since the shirt number doesn't count, the type alone must make the
        // goals unequal.
        Player assistOtherType(Person::Forward, defender.licenseNumber, 77, true, "Back", "Carl");
        Goal a("EQ", 61, &goalieA, &defender, nullptr);
        Goal b("EQ", 61, &goalieA, &defender, nullptr);
        if (change == "sameScorer") b.scorer = &goalieACopy;
        if (change == "time") b.time = 62;
        if (change == "situation") b.situation = "PP1";
        if (change == "scorer") b.scorer = &forward;
        if (change == "noAssist") b.assist = nullptr;
        if (change == "second") b.secondAssist = &forward;
        if (change == "assistType") b.assist = &assistOtherType;
        if (change == "sheetId") b.sheetId = 3;
        QCOMPARE(a == b, equal);
        QCOMPARE(b == a, equal);
    }

    // The letters are keys for the pick lambda in the test slot: "a" is the second object with A's
    // licence, and an empty string means no goalie on that side.
    void goalieChangeRules_data()
    {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("sheetCode");
        QTest::newRow("replace") << "A" << "B" << "" << 0 << "GOCH";
        QTest::newRow("entering only") << "A" << "" << "" << 0 << "GOIN";
        QTest::newRow("leaving only") << "" << "B" << "" << 0 << "GOUT";
        QTest::newRow("nobody") << "" << "" << "No goalie is leaving or entering the field." << 0 << "";
        QTest::newRow("entering defender") << "D" << "B" << "One of the given players isn't a goalie!" << 0 << "";
        QTest::newRow("leaving defender") << "A" << "D" << "One of the given players isn't a goalie!" << 0 << "";
        // The side that is present must be tested even when the other is empty, so a lone defender
        // is refused as well.
        QTest::newRow("leaving defender alone") << "" << "D" << "One of the given players isn't a goalie!" << 0 << "";
        // Only this clash carries code 40; the other refusals use 0. Callers can therefore tell it
        // apart without reading the message.
        QTest::newRow("same object") << "A" << "A" << "One goalie can't leave and enter the field at the same time!" << 40 << "";
        QTest::newRow("same licence") << "A" << "a" << "One goalie can't leave and enter the field at the same time!" << 40 << "";
    }

    void goalieChangeRules()
    {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, error);
        QFETCH(int, code);
        QFETCH(QString, sheetCode);
        // An unknown key gives nullptr just as an empty one does, so a mistyped letter in a row
        // would quietly act as an absent goalie. The return type is spelled out because the
        // branches return both Player pointers and nullptr.
        auto pick = [this](const QString& key) -> Player* {
            if (key == "A") return &goalieA;
            if (key == "a") return &goalieACopy;
            if (key == "B") return &goalieB;
            if (key == "D") return &defender;
            return nullptr;
        };
        Player* goalieIn = pick(in);
        Player* goalieOut = pick(out);
        if (!error.isEmpty()) {
            const GoalieChangeException e =
                expectThrow<GoalieChangeException>([&] { GoalieChange(12, goalieIn, goalieOut); });
            QCOMPARE(e.message, error);
            QCOMPARE(e.code, code);
            return;
        }
        const GoalieChange c(12, goalieIn, goalieOut);
        QCOMPARE(c.time, 12.0f);
        QCOMPARE(c.goalieIn, goalieIn);
        QCOMPARE(c.goalieOut, goalieOut);
        // The code follows from which sides are filled: both give GOCH, only the entering goalie
        // GOIN, only the leaving one GOUT.
        QCOMPARE(c.getCode(), sheetCode);
    }

    void goalieChangeSetters()
    {
        GoalieChange c(5, &goalieA, nullptr);
        // Each refused setter leaves the change as it was.
        GoalieChangeException e = expectThrow<GoalieChangeException>([&] { c.setGoalieOut(&goalieACopy); });
        QCOMPARE(e.code, 40);
        // Nobody is leaving yet, so clearing the entering goalie would empty both sides.
        e = expectThrow<GoalieChangeException>([&] { c.setGoalieIn(nullptr); });
        QCOMPARE(e.message, QString("No goalie is leaving or entering the field."));
        e = expectThrow<GoalieChangeException>([&] { c.setGoalieIn(&forward); });
        QCOMPARE(e.message, QString("One of the given players isn't a goalie!"));
        QCOMPARE(c.goalieIn, &goalieA);
        QVERIFY(!c.goalieOut);

        c.setGoalieOut(&goalieB);
        QCOMPARE(c.getCode(), QString("GOCH"));
        // The same call that was refused above now passes, because goalieB is there as the leaving
        // goalie.
        c.setGoalieIn(nullptr);
        QCOMPARE(c.getCode(), QString("GOUT"));
        // Before the swap only goalieB is set, as leaving; afterwards he is entering and the other
        // side is empty, hence GOIN.
        c.swap();
        QCOMPARE(c.getCode(), QString("GOIN"));
        QCOMPARE(c.goalieIn, &goalieB);

        // The entry window's way out of code 40: exchange the two goalies.
        GoalieChange edit(5, &goalieA, &goalieB);
        // Setters work on one side at a time, so turning A/B into B/A would pass through B/B,
        // which is refused with code 40. Only swap() exchanges both sides in one step.
        e = expectThrow<GoalieChangeException>([&] { edit.setGoalieIn(&goalieB); });
        QCOMPARE(e.code, 40);
        edit.swap();
        QCOMPARE(edit.goalieIn, &goalieB);
        QCOMPARE(edit.goalieOut, &goalieA);
    }

    void goalieChangeEquality()
    {
        const GoalieChange a(5, &goalieA, &goalieB);
        GoalieChange b(5, &goalieACopy, &goalieB);
        QVERIFY(a == b); // same type and licence, other object
        b.sheetId = 9;
        QVERIFY(!(a == b));
        const GoalieChange c(5, &goalieA, nullptr);
        // An empty side against a filled one is tried in both orders, since either operand may be
        // the one holding the null pointer.
        QVERIFY(!(a == c));
        QVERIFY(!(c == a));
        const GoalieChange d(5.5f, &goalieA, &goalieB);
        QVERIFY(!(a == d));
    }

    void timeOuts()
    {
        TimeOut a(300);
        TimeOut b(300);
        QCOMPARE(a.getCode(), QString("TOUT"));
        QVERIFY(a == b);
        b.sheetId = 2;
        QVERIFY(!(a == b)); // same time, other rows
        const TimeOut c(300.5f);
        QVERIFY(!(a == c));
        const TimeOut nan(std::nanf(""));
        QVERIFY(!(nan == nan));
    }

    void signatureNow()
    {
        // This constructor takes no time and reads the clock, so the clock is fixed first to make
        // the expected 21:45:07 certain.
        ClockSource::setFixedNow(QDateTime(QDate(2023, 3, 1), QTime(21, 45, 7)));
        Referee referee(17, 55, "Whistle", "Walt");
        const Signature s(Signature::FirstReferee, &referee);
        // The fixed time is taken back before the first check, because a failing QCOMPARE returns
        // from the slot at once and would leave it set for later tests.
        ClockSource::setFixedNow(QDateTime());
        QCOMPARE(s.time, QTime(21, 45, 7));
        QCOMPARE(s.type, 3);
        QCOMPARE(s.sheetId, qint64(0));
        QCOMPARE(s.getCode(), QString("REFA"));
        // The signature keeps its own record of the signer.
        QVERIFY(*s.person == referee);
        QCOMPARE(s.person->type, 17);
        QCOMPARE(s.person->getShortName(), QString("Whistle W."));

        const SignatureException e = expectThrow<SignatureException>([] { Signature(0, nullptr); });
        QCOMPARE(e.message, QString("The person of the signature doesn't exist!"));
    }

    void signatureCodes_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("type");
        // The position in this array is the expected type number, so the order matters: REFA at
        // index 3 agrees with the 3 checked in signatureNow.
        const char* codes[] = {"COCA", "COCB", "SCOF", "REFA", "REFB", "SUPA", "SUPB"};
        for (int i = 0; i < 7; ++i)
            QTest::newRow(codes[i]) << QString(codes[i]) << i;
        // Codes are matched with regard to case, and -1 marks the rows in which the constructor
        // must throw.
        QTest::newRow("lower case") << "scof" << -1;
        QTest::newRow("goalie code") << "GOIN" << -1;
        QTest::newRow("empty") << "" << -1;
    }

    void signatureCodes()
    {
        QFETCH(QString, code);
        QFETCH(int, type);
        Official scorer(12, 66, "Pen", "Paul");
        if (type < 0) {
            const SignatureException e =
                expectThrow<SignatureException>([&] { Signature(code, QTime(20, 0), &scorer); });
            QCOMPARE(e.message, QString("Invalid signature code, contact federation!"));
            QCOMPARE(e.code, 0);
            return;
        }
        const Signature s(code, QTime(20, 0, 1), &scorer);
        QCOMPARE(s.type, type);
        QCOMPARE(s.time, QTime(20, 0, 1));
        // Code to type and back to code must give the same text, so the two conversions can't
        // disagree on any entry.
        QCOMPARE(s.getCode(), code);
    }

    void signatureTypeOutsideTable()
    {
        Official scorer(12, 66, "Pen", "Paul");
        // Valid types run from 0 to 6; these are the nearest values on either side. The
        // constructor accepts them, and the error comes only when getCode() needs a table entry.
        for (int type : {-1, 7}) {
            const Signature s(type, &scorer); // stored without a test
            QCOMPARE(s.type, type);
            const SignatureException e = expectThrow<SignatureException>([&] { s.getCode(); });
            QCOMPARE(e.message, QString("Unknown signature type, contact federation!"));
        }
    }
};

// The class with Q_OBJECT sits in a .cpp file, so its moc output has to be included after it, or
// the meta-object code would be missing when linking.
QTEST_MAIN(EventsTest)
#include "tst_events.moc"
