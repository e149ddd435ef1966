/*
 * Checks the PIN, unlock code and access code routines against fixed values, over extreme
 * arguments and with constants they must refuse. The routines take their constants from
 * InstallSettings, so init writes a complete good set before each test or data row, and some tests
 * write another set on top. The unlock code also depends on the present time, which setNow fixes
 * and cleanup releases. The access code carries a time that is read back as local time, so main
 * sets the time zone before the application starts.
 */
#include "clocksource.h"
#include "codes.h"
#include "installsettings.h"
#include "settingsexception.h"
#include "signatureexception.h"

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <climits>
#include <ctime>
#include <functional>

namespace {

// The expected values in the tables below were reached with exactly these numbers: change one and
// the tables that use it no longer hold. refusesUnsoundConstants replaces a single entry at a time
// and keeps the rest.
const QMap<QString, QString> goodConstants{
    {"slotAddend", "7"},
    {"slotFactor", "7919"},
    {"slotMask", "0x5A3C96E1"},
    {"personMask", "0x2F6B1D37"},
    {"personShiftFactor", "13"},
    {"personShiftModulus", "7"},
    {"unlockStep", "300"},
    {"unlockModulus", "1000"},
    {"unlockReplacement", "987654"},
    {"unlockShiftRight", "9"},
    {"unlockShiftLeft", "3"},
    {"accessDisplacement", "23"},
};

// 2026-03-14 12:00:00 UTC, a multiple of the test's time step.
const qint64 stepStart = 1773489600;

// Each routine once, with ordinary arguments.
const QVector<std::function<void()>> routines{
    [] { slotPin(1, 1234, 2526, 10, 20); },
    [] { personPin(123456, 42); },
    [] { unlockCode(123456, 42); },
    [] { accessCodeFromTime(1234, QDateTime::fromSecsSinceEpoch(stepStart)); },
    [] { timeFromAccessCode(1234, QStringLiteral("MLAHBICJ")); },
};

} // namespace

class CodesTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Writes the installation file with the given constants and reads it anew.
    void writeConstants(const QMap<QString, QString>& constants)
    {
        // A new file each time: QSettings keeps what it read of a file whose
        // size and time stamp look unchanged.
        static int written = 0;
        const QString file = dir.filePath(QStringLiteral("tavlon%1.ini").arg(++written));
        QFile ini(file);
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QByteArray text = "[unlock]\nclubs=99\n";
        // An empty map leaves the whole [codes] section out, as refusesWithoutConstants needs; the
        // file still exists and has its [unlock] section.
        if (!constants.isEmpty()) {
            text += "[codes]\n";
            for (auto it = constants.begin(); it != constants.end(); ++it)
                text += it.key().toLatin1() + '=' + it.value().toLatin1() + '\n';
        }
        ini.write(text);
        ini.close();
        InstallSettings::setPath(file);
        InstallSettings::reload();
    }

    static void setNow(qint64 seconds) { ClockSource::setFixedNow(QDateTime::fromSecsSinceEpoch(seconds, Qt::UTC)); }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void init() { writeConstants(goodConstants); }

    void cleanup() { ClockSource::setFixedNow(QDateTime()); }

    // Values worked out by hand from the algorithm with two's-complement
    // wrapping; they pin down division, masks and fill-up.
    void slotPinValues_data()
    {
        QTest::addColumn<QVector<int>>("args");
        QTest::addColumn<QString>("pin");
        // For the first slot, (1234 * 2526 + 10 * 20 * 7919) / (0 + 7) = 4700884 / 7 = 671554; XOR
        // with slotMask gives 1513531811, and the last four digits are 1811. The last coach slot
        // divides by 6 + 7 = 13, gets 361606 and ends at 9703.
        QTest::newRow("first slot") << QVector<int>{0, 1234, 2526, 10, 20} << "1811";
        QTest::newRow("last coach slot") << QVector<int>{6, 1234, 2526, 10, 20} << "9703";
        // With zeros the quotient is 0, so the mask itself, 1513920225, is left and ends in 0225.
        // INT_MIN throughout ends there too, as both products wrap to 0.
        QTest::newRow("all zero") << QVector<int>{1, 0, 0, 0, 0} << "0225";
        // -15 - 63 * 7919 = -498912, divided by 9 and cut toward zero, is -55434; rounding down to
        // -55435 would change the PIN. The sign is dropped after the XOR.
        QTest::newRow("negatives") << QVector<int>{2, -5, 3, -7, 9} << "1673";
        QTest::newRow("INT_MAX") << QVector<int>{3, INT_MAX, INT_MAX, INT_MAX, INT_MAX} << "9993";
        QTest::newRow("INT_MIN game") << QVector<int>{0, INT_MIN, 1, 0, 0} << "2945";
        QTest::newRow("INT_MIN all") << QVector<int>{7, INT_MIN, INT_MIN, INT_MIN, INT_MIN} << "0225";
    }

    void slotPinValues()
    {
        QFETCH(QVector<int>, args);
        QFETCH(QString, pin);
        QCOMPARE(slotPin(args[0], args[1], args[2], args[3], args[4]), pin);
    }

    void slotPinAlwaysFourDigits()
    {
        const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
        const QVector<int> values{INT_MIN, INT_MIN + 1, -99999, -1, 0, 1, 7, 99, 2526, 123456, INT_MAX - 1, INT_MAX};
        for (int slot = 0; slot <= 7; ++slot)
            for (int a : values)
                for (int b : values) {
                    const QString pin = slotPin(slot, a, b, b, a);
                    QVERIFY2(fourDigits.match(pin).hasMatch(),
                             qPrintable(QStringLiteral("slot %1, %2, %3").arg(slot).arg(a).arg(b)));
                    QCOMPARE(slotPin(slot, a, 2526, a, b).size(), 4);
                }
    }

    void slotPinDiffersBySlot()
    {
        QSet<QString> pins;
        for (int slot = 1; slot <= 7; ++slot)
            pins.insert(slotPin(slot, 501, 2627, 311, 4));
        QCOMPARE(pins.size(), 7);
    }

    // abs(INT_MIN) wraps to INT_MIN rather than being undefined.
    void slotPinAbsoluteOfMinimum()
    {
        // With an addend of 1 and slot 0 the divisor is 1, so the second argument reaches the XOR
        // unchanged. It is chosen to leave just 0x80000000, which is -2147483648, hence 3648.
        QMap<QString, QString> constants = goodConstants;
        constants["slotAddend"] = "1";
        writeConstants(constants);
        QCOMPARE(slotPin(0, int(0x80000000u ^ 0x5A3C96E1u), 1, 0, 0), QStringLiteral("3648"));
    }

    void slotPinRefusesNegativeSlot()
    {
        // -7 plus the slotAddend of 7 would make the divisor zero. INT_MIN is refused as well,
        // though its sum is not zero.
        QVERIFY_EXCEPTION_THROWN(slotPin(-7, 1234, 2526, 10, 20), SignatureException);
        QVERIFY_EXCEPTION_THROWN(slotPin(INT_MIN, 1234, 2526, 10, 20), SignatureException);
    }

    void personPinValues_data()
    {
        QTest::addColumn<int>("license");
        QTest::addColumn<int>("club");
        QTest::addColumn<QString>("pin");
        // 123456 XOR personMask is 795541367. The shift is 42 * 13 % 7 = 0, so the last four
        // digits stand as they are: 1367.
        QTest::newRow("ordinary") << 123456 << 42 << "1367";
        // 0 XOR the mask leaves the mask. -1 * 13 % 7 is -6, whose low five bits make a shift of
        // 26; the wrapped result -603979776 ends in 9776.
        QTest::newRow("no club") << 0 << -1 << "9776";
        // The XOR undoes the mask and leaves 5; shifted by 3 * 13 % 7 = 4 it is 80, too short, so
        // the club number 3 fills the front: 3380.
        QTest::newRow("short, filled from the club") << (0x2F6B1D37 ^ 5) << 3 << "3380";
        // Zero is a case apart: it gives 0000, not a PIN filled with fives from the club.
        QTest::newRow("zero after the mask") << 0x2F6B1D37 << 5 << "0000";
        // Only the top bit is left after the XOR, and a shift by 1 * 13 % 7 = 6 pushes it out.
        QTest::newRow("zero after the shift") << int(0x80000000u ^ 0x2F6B1D37u) << 1 << "0000";
        QTest::newRow("INT_MIN") << INT_MIN << INT_MIN << "1824";
        QTest::newRow("INT_MAX") << INT_MAX << INT_MAX << "4576";
    }

    void personPinValues()
    {
        QFETCH(int, license);
        QFETCH(int, club);
        QFETCH(QString, pin);
        QCOMPARE(personPin(license, club), pin);
    }

    void personPinAlwaysFourCharacters()
    {
        const QVector<int> values{INT_MIN, INT_MIN + 1, -100000, -1, 0, 1, 5, 31, 32, 99, 123456,
                                  0x2F6B1D37, int(0x80000000u ^ 0x2F6B1D37u), INT_MAX};
        for (int license : values)
            for (int club : values)
                QCOMPARE(personPin(license, club).size(), 4);
    }

    void unlockCodeValues_data()
    {
        QTest::addColumn<int>("license");
        QTest::addColumn<int>("club");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("nextCode");
        QTest::newRow("ordinary") << 123456 << 42 << "13368500" << "91343777";
        QTest::newRow("zero, replaced") << 0 << 0 << "10694410" << "73072358";
        QTest::newRow("multiple of the modulus") << 5000 << 7 << "10640279" << "72702494";
        QTest::newRow("negative") << -1000 << -1 << "10705240" << "73146353";
        QTest::newRow("INT_MIN") << INT_MIN << INT_MIN << "20346511" << "13902285";
        QTest::newRow("INT_MAX") << INT_MAX << INT_MAX << "20346511" << "13902285";
        QTest::newRow("2^28") << 268435456 << 42 << "29066444" << "19860408";
        QTest::newRow("above 2^28") << 268435461 << 101 << "29066445" << "19860409";
    }

    void unlockCodeValues()
    {
        QFETCH(int, license);
        QFETCH(int, club);
        QFETCH(QString, code);
        QFETCH(QString, nextCode);
        // stepStart / 300 is exactly 5911632. 299 s later the quotient is the same, at 300 s it is
        // 5911633, and one second before the start it is 5911631, so the code must change at both
        // edges.
        setNow(stepStart);
        QCOMPARE(unlockCode(license, club), code);
        setNow(stepStart + 299); // same step
        QCOMPARE(unlockCode(license, club), code);
        setNow(stepStart + 300);
        QCOMPARE(unlockCode(license, club), nextCode);
        setNow(stepStart - 1); // the step before
        QVERIFY(unlockCode(license, club) != code);
    }

    void unlockCodeAlwaysEightDigits()
    {
        const QRegularExpression eightDigits(QStringLiteral("^\\d{8}$"));
        const QVector<QDateTime> times{
            QDateTime(QDate(1960, 6, 1), QTime(8, 0), Qt::UTC), // before 1970: negative seconds
            QDateTime::fromSecsSinceEpoch(0, Qt::UTC),
            QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59), Qt::UTC),
            QDateTime(QDate(2099, 1, 1), QTime(0, 0), Qt::UTC),
            QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59), Qt::UTC),
        };
        const QVector<int> values{INT_MIN, -1000, -1, 0, 1, 8, 1000, 123456, 268435455, INT_MAX};
        for (const QDateTime& time : times) {
            ClockSource::setFixedNow(time);
            for (int license : values)
                for (int club : values) {
                    const QString code = unlockCode(license, club);
                    QVERIFY2(eightDigits.match(code).hasMatch(),
                             qPrintable(time.toString(Qt::ISODate) + QStringLiteral(" %1 %2").arg(license).arg(club)));
                }
        }
    }

    void accessCodeRoundTrip_data()
    {
        QTest::addColumn<int>("game");
        QTest::addColumn<QDateTime>("time");
        const auto local = [](int y, int mo, int d, int h, int mi, int s) {
            return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::LocalTime);
        };
        QTest::newRow("winter") << 1234 << local(2026, 1, 10, 19, 45, 0);
        QTest::newRow("summer") << 98765 << local(2026, 8, 15, 17, 30, 12);
        QTest::newRow("before spring forward") << 5 << local(2026, 3, 29, 1, 59, 59);
        QTest::newRow("after spring forward") << 5 << local(2026, 3, 29, 3, 0, 0);
        QTest::newRow("repeated autumn hour") << 77 << local(2026, 10, 25, 2, 30, 0);
        QTest::newRow("after fall back") << 77 << local(2026, 10, 25, 3, 0, 1);
        // 1792888200 is 00:30 UTC, which is 02:30 in summer time; an hour later it is 02:30 again,
        // in winter time. Given in UTC, the two rows name each reading without doubt.
        QTest::newRow("summer hour in UTC") << 77 << QDateTime::fromSecsSinceEpoch(1792888200, Qt::UTC);
        QTest::newRow("winter hour in UTC") << 77 << QDateTime::fromSecsSinceEpoch(1792888200 + 3600, Qt::UTC);
        QTest::newRow("game 0") << 0 << local(2030, 2, 1, 20, 0, 0);
        // The seconds of that time plus INT_MAX make 3917456047, more than a signed int holds but
        // below 2^32, so the sum must not wrap into a negative number.
        QTest::newRow("largest game") << INT_MAX << local(2026, 2, 1, 20, 0, 0);
    }

    void accessCodeRoundTrip()
    {
        QFETCH(int, game);
        QFETCH(QDateTime, time);
        const QString code = accessCodeFromTime(game, time);
        QVERIFY(!code.contains(QRegularExpression(QStringLiteral("[0-9a-f]"))));
        const QDateTime back = timeFromAccessCode(game, code);
        QCOMPARE(back.toSecsSinceEpoch(), time.toSecsSinceEpoch());
        QCOMPARE(back.timeSpec(), Qt::LocalTime);
        // The clock time alone can't tell the two 02:30 readings apart; the offset does.
        QCOMPARE(back.offsetFromUtc(), time.toLocalTime().offsetFromUtc());
        QCOMPARE(back.time(), time.toLocalTime().time());
    }

    // The zone of this test really changes its offset, or the table above
    // would prove nothing about daylight saving.
    void zoneHasDaylightSaving()
    {
        const QDateTime summer = QDateTime::fromSecsSinceEpoch(1792888200, Qt::LocalTime);
        const QDateTime winter = QDateTime::fromSecsSinceEpoch(1792888200 + 3600, Qt::LocalTime);
        QCOMPARE(summer.offsetFromUtc(), 7200);
        QCOMPARE(winter.offsetFromUtc(), 3600);
        QCOMPARE(summer.time(), winter.time()); // 02:30 twice
        QVERIFY(accessCodeFromTime(77, summer) != accessCodeFromTime(77, winter));
    }

    void accessCodeKnownValue()
    {
        // 0x65A1B2C3 with each digit moved on by 23 characters.
        const QDateTime time = QDateTime::fromSecsSinceEpoch(0x65A1B2C3 - 100, Qt::LocalTime);
        // Seconds plus game number make 0x65A1B2C3. Only 0 to 9 are moved: 6 is character 54, and
        // 54 + 23 = 77 is M; 5 becomes L, A stays A, 1 becomes H.
        QCOMPARE(accessCodeFromTime(100, time), QStringLiteral("MLAHBICJ"));
        QCOMPARE(timeFromAccessCode(100, QStringLiteral("MLAHBICJ")), time);
        // Small letters are read like capitals.
        QCOMPARE(timeFromAccessCode(100, QStringLiteral("MLaHbIcJ")), time);
    }

    // The game number is part of the sum: a code made for game 1 and read for game 2 comes out one
    // second early.
    void accessCodeDependsOnGame()
    {
        const QDateTime time(QDate(2026, 11, 7), QTime(20, 0), Qt::LocalTime);
        QSet<QString> codes;
        const QVector<int> games{1, 2, 3, 1000, 1001, 65536, 999999};
        for (int game : games)
            codes.insert(accessCodeFromTime(game, time));
        QCOMPARE(codes.size(), games.size());
        // Read with another game number, the code names another time.
        QVERIFY(timeFromAccessCode(2, accessCodeFromTime(1, time)) != time);
    }

    // Unreadable input raises nothing and counts as the number 0, from which the game number is
    // taken: -4321 seconds. Signs, blanks and prefixes that a lenient number parser would take are
    // not accepted, nor is a value over 32 bits.
    void accessCodeNoNumber_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("empty") << "";
        QTest::newRow("not hexadecimal") << "XYZ";
        QTest::newRow("raw digits") << "65A1B2C3x";
        QTest::newRow("prefix") << "0x1F";
        QTest::newRow("sign") << "-1";
        QTest::newRow("blank") << " MLAHBICJ";
        QTest::newRow("more than 32 bits") << "MLAHBICJA";
        QTest::newRow("far more than 64 bits") << QString(40, QLatin1Char('F'));
    }

    void accessCodeNoNumber()
    {
        QFETCH(QString, code);
        QCOMPARE(timeFromAccessCode(4321, code).toSecsSinceEpoch(), qint64(-4321));
    }

    void refusesWithoutConstants()
    {
        writeConstants({});
        for (const auto& routine : routines)
            QVERIFY_EXCEPTION_THROWN(routine(), SettingsException);
    }

    void refusesUnsoundConstants_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("value");
        // Holds indexes into routines: 0 slotPin, 1 personPin, 2 unlockCode, 3 and 4 the two
        // directions of the access code.
        QTest::addColumn<QVector<int>>("refusing");
        QTest::newRow("zero addend") << "slotAddend" << "0" << QVector<int>{0};
        QTest::newRow("negative addend") << "slotAddend" << "-7" << QVector<int>{0};
        QTest::newRow("mask wider than 32 bits") << "slotMask" << "0x15A3C96E1" << QVector<int>{0};
        QTest::newRow("not a number") << "personMask" << "secret" << QVector<int>{1};
        QTest::newRow("zero shift modulus") << "personShiftModulus" << "0" << QVector<int>{1};
        QTest::newRow("zero time step") << "unlockStep" << "0" << QVector<int>{2};
        QTest::newRow("zero modulus") << "unlockModulus" << "0" << QVector<int>{2};
        QTest::newRow("right shift too far") << "unlockShiftRight" << "64" << QVector<int>{2};
        QTest::newRow("left shift too far") << "unlockShiftLeft" << "32" << QVector<int>{2};
        QTest::newRow("negative shift") << "unlockShiftLeft" << "-1" << QVector<int>{2};
        QTest::newRow("no displacement") << "accessDisplacement" << "0" << QVector<int>{3, 4};
        // Moved digits must not land where they could be taken for something else. 5 sends 0 to 5,
        // 17 sends it to A, 50 sends it to b and -20 sends it to a control character; the good
        // value 23 sends 0 to 9 onto G to P, clear of all these.
        QTest::newRow("onto digits") << "accessDisplacement" << "5" << QVector<int>{3, 4};
        QTest::newRow("onto A-F") << "accessDisplacement" << "17" << QVector<int>{3, 4};
        QTest::newRow("onto a-f") << "accessDisplacement" << "50" << QVector<int>{3, 4};
        QTest::newRow("onto blank and control") << "accessDisplacement" << "-20" << QVector<int>{3, 4};
    }

    void refusesUnsoundConstants()
    {
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QVector<int>, refusing);
        QMap<QString, QString> constants = goodConstants;
        constants[name] = value;
        writeConstants(constants);
        for (int i = 0; i < routines.size(); ++i) {
            // A routine that doesn't use the changed constant must still run; an exception here
            // would fail the test.
            if (!refusing.contains(i)) {
                routines[i]();
                continue;
            }
            try {
                routines[i]();
                QFAIL(qPrintable(QStringLiteral("routine %1 accepted the value").arg(i)));
            } catch (const SettingsException& e) {
                QVERIFY(e.message.contains(name));
                QVERIFY(!e.message.contains(value)); // the value itself stays secret
            }
        }
    }
};

// The access codes are checked across daylight saving: the zone is fixed
// before anything reads it.
int main(int argc, char* argv[])
{
    // QTEST_MAIN would create the application first, hence the main written out here. The offsets
    // 7200 and 3600 and the skipped and repeated hours in the tests follow this zone's rules.
    qputenv("TZ", "Europe/Zurich");
    tzset();
    QApplication app(argc, argv);
    CodesTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_codes.moc"
