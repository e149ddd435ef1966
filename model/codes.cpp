#include "codes.h"

#include "clocksource.h"
#include "errorcodes.h"
#include "installsettings.h"
#include "settingsexception.h"
#include "signatureexception.h"

#include <algorithm>
#include <limits>

namespace {

// The wrap-around of 32- and 64-bit arithmetic is done on unsigned numbers,
// where it is defined, and read back as two's complement.
qint32 toSigned(quint32 value)
{
    return value <= quint32(std::numeric_limits<qint32>::max()) ? qint32(value) : -qint32(~value) - 1;
}

qint64 toSigned(quint64 value)
{
    return value <= quint64(std::numeric_limits<qint64>::max()) ? qint64(value) : -qint64(~value) - 1;
}

// |x| with abs(INT_MIN) wrapping to INT_MIN.
qint32 wrappedAbs(qint32 x)
{
    return x < 0 ? toSigned(quint32(0) - quint32(x)) : x;
}

// Right shift that keeps the sign, without leaning on the compiler's choice.
qint64 arithmeticShiftRight(qint64 x, int bits)
{
    return x >= 0 ? (x >> bits) : ~((~x) >> bits);
}

[[noreturn]] void refuse(const QString& name)
{
    // Names the setting, never its value.
    throw SettingsException(QStringLiteral("The code settings of this installation are missing or invalid (") + name
                                + QStringLiteral(")! Please contact the system administrator."),
                            ErrorCode::General);
}

// The only place that reads the code constants.
qint64 constant(const char* name, qint64 lowest, qint64 highest)
{
    const QString key = QString::fromLatin1(name);
    const qint64 value = InstallSettings::codeConstant(key);
    if (value < lowest || value > highest)
        refuse(key);
    return value;
}

constexpr qint64 int32Min = std::numeric_limits<qint32>::min();
constexpr qint64 int32Max = std::numeric_limits<qint32>::max();
constexpr qint64 uint32Max = std::numeric_limits<quint32>::max();

// Factors and masks are 32-bit patterns: written signed or unsigned.
quint32 bits32(const char* name)
{
    return quint32(constant(name, int32Min, uint32Max) & 0xFFFFFFFF);
}

// The displaced digits must not be read as digits or hex letters, and must
// survive the upper-casing of the typed code.
int accessDisplacement()
{
    const char* name = "accessDisplacement";
    const int shift = int(constant(name, -64, 64));
    for (int c = '0' + shift; c <= '9' + shift; ++c) {
        const bool printable = c > ' ' && c < 0x7F;
        const bool hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        const bool lower = c >= 'a' && c <= 'z';
        if (!printable || hex || lower)
            refuse(QString::fromLatin1(name));
    }
    return shift;
}

} // namespace

QString slotPin(int slot, int gameNumber, int season, int homeClub, int visitingClub)
{
    const qint64 addend = constant("slotAddend", 1, int32Max);
    const quint32 factor = bits32("slotFactor");
    const quint32 mask = bits32("slotMask");
    if (slot < 0)
        throw SignatureException(QStringLiteral("Unknown signature type, contact federation!"), ErrorCode::General);

    // Held in 64 bits, so it is at least 1 and never wraps.
    const qint64 divisor = qint64(slot) + addend;
    qint32 x = toSigned(quint32(gameNumber) * quint32(season)
                        + quint32(homeClub) * quint32(visitingClub) * factor);
    x = qint32(qint64(x) / divisor);
    x = wrappedAbs(toSigned(quint32(x) ^ mask));

    QString text = QString::number(x);
    while (text.size() < 4)
        text.prepend(QString::number(qint64(x) % divisor));
    return text.right(4);
}

QString personPin(int license, int club)
{
    const quint32 mask = bits32("personMask");
    const quint32 factor = bits32("personShiftFactor");
    const qint64 modulus = constant("personShiftModulus", int32Min, int32Max);
    if (modulus == 0)
        refuse(QStringLiteral("personShiftModulus"));

    qint32 m = wrappedAbs(toSigned(quint32(license) ^ mask));
    const qint64 s = qint64(toSigned(quint32(club) * factor)) % modulus;
    m = toSigned(quint32(m) << (quint64(s) & 31));

    QString text = QString::number(m);
    while (text.size() < 4)
        text.prepend(m == 0 ? QStringLiteral("0") : QString::number(qint64(club) % m));
    return text.right(4);
}

namespace {
QString unlockCodeAt(int license, int club, const QDateTime& now)
{
    const qint64 step = constant("unlockStep", 1, int32Max);
    const qint64 modulus = constant("unlockModulus", int32Min, int32Max);
    const quint32 replacement = bits32("unlockReplacement");
    const int shiftRight = int(constant("unlockShiftRight", 0, 63));
    const int shiftLeft = int(constant("unlockShiftLeft", 0, 31));
    if (modulus == 0)
        refuse(QStringLiteral("unlockModulus"));

    const qint64 seconds = now.toSecsSinceEpoch();
    qint64 offset = seconds % step;
    if (offset < 0)
        offset += step;
    const qint64 t = seconds - offset;
    const qint64 p = toSigned(quint64(qint64(now.date().year())) * quint64(t));

    // The digits of p in reverse order, keeping its sign.
    QString digits = QString::number(p < 0 ? quint64(0) - quint64(p) : quint64(p));
    std::reverse(digits.begin(), digits.end());
    quint64 reversed = 0;
    for (const QChar c : digits)
        reversed = reversed * 10 + quint64(c.unicode() - '0');
    const qint64 r = toSigned(p < 0 ? quint64(0) - reversed : reversed);

    if (qint64(license) % modulus == 0)
        license = toSigned(replacement - quint32(license));
    // Signed 64-bit throughout: from 2^28 on the shifted licence outgrows 32 bits.
    const qint64 mixed = toSigned((quint64(qint64(license)) << shiftLeft) ^ quint64(qint64(club)));
    const qint64 v = toSigned(quint64(arithmeticShiftRight(r, shiftRight)) * quint64(qint64(mixed)));

    // Always eight digits: the unlock dialog takes exactly eight.
    const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
    return QString::number(magnitude).rightJustified(8, QLatin1Char('0')).left(8);
}
}

QString unlockCode(int license, int club)
{
    return unlockCodeAt(license, club, ClockSource::now());
}

bool isUnlockCode(int license, int club, const QString& typed)
{
    const qint64 step = constant("unlockStep", 1, int32Max);
    const QDateTime now = ClockSource::now();
    return typed == unlockCodeAt(license, club, now) || typed == unlockCodeAt(license, club, now.addSecs(-step));
}

QString accessCodeFromTime(int gameNumber, const QDateTime& time)
{
    const int shift = accessDisplacement();
    const quint32 n = quint32(quint64(time.toSecsSinceEpoch()) + quint64(qint64(gameNumber)));
    QString text = QString::number(n, 16).toUpper();
    for (QChar& c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            c = QChar(c.unicode() + shift);
    }
    return text;
}

QDateTime timeFromAccessCode(int gameNumber, const QString& code)
{
    const int shift = accessDisplacement();
    QString text = code;
    bool hex = !text.isEmpty();
    for (QChar& c : text) {
        const int u = c.unicode();
        if (u >= '0' + shift && u <= '9' + shift)
            c = QChar(u - shift);
        const int v = c.unicode();
        hex = hex && ((v >= '0' && v <= '9') || (v >= 'A' && v <= 'F') || (v >= 'a' && v <= 'f'));
    }
    // Codes are 32-bit numbers; signs, prefixes, blanks or more digits name no game.
    bool ok = false;
    const quint64 number = hex ? text.toULongLong(&ok, 16) : 0;
    const qint64 value = ok && number <= quint64(uint32Max) ? qint64(number) : 0;
    return QDateTime::fromSecsSinceEpoch(value - gameNumber, Qt::LocalTime);
}
