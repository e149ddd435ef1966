/*
 * Converts between a type with a licence number and the seven-character licence text: type 2 with
 * number 1234 is written as C001234, and reading that text gives both back.
 */
#include "teammember.h"

#include "errorcodes.h"
#include "personexception.h"

TeamMember::TeamMember(int type, int licenseNumber, const QString& lastName, const QString& firstName)
    : Person(type, licenseNumber, lastName, firstName)
{
}

TeamMember::TeamMember(const QString& license, const QString& lastName, const QString& firstName)
{
    if (license.size() != 7)
        throw PersonException(QStringLiteral("Not enough data is given!"), ErrorCode::General);
    type = typeFromLetter(license.at(0));
    // toInt turns six characters that are no number into 0 rather than failing.
    setLicenseNumber(license.mid(1, 6).toInt());
    this->lastName = normalizeName(lastName);
    this->firstName = normalizeName(firstName);
}

QString TeamMember::getIdentifier() const
{
    return letterOfType(type) + padded(licenseNumber, 6);
}

int TeamMember::typeFromLetter(QChar letter)
{
    // The signed cast gives the same result whether the platform's char is signed or not.
    return static_cast<signed char>(letter.toLatin1()) - 65;
}

QChar TeamMember::letterOfType(int type)
{
    return QChar(65 + type);
}

QString TeamMember::padded(int value, int width)
{
    return QStringLiteral("%1").arg(value, width, 10, QLatin1Char('0'));
}
