/*
 * Holds a licence holder's identity: a positive licence number, a type and names in normalized
 * spelling. The licence number alone decides whether two persons are equal. Names set through the
 * constructor are normalized, while direct writes to the fields aren't.
 */
#include "person.h"

#include "errorcodes.h"
#include "personexception.h"

#include <QStringList>

Person::Person(int type, int licenseNumber, const QString& lastName, const QString& firstName)
{
    setLicenseNumber(licenseNumber);
    this->type = type;
    this->lastName = normalizeName(lastName);
    this->firstName = normalizeName(firstName);
}

Person::~Person() = default;

void Person::setType(int type)
{
    this->type = type;
}

bool Person::operator==(const Person& other) const
{
    return licenseNumber == other.licenseNumber;
}

bool Person::operator!=(const Person& other) const
{
    // Goes through the virtual operator==, so a subclass that overrides only that one keeps both
    // operators consistent.
    return !(*this == other);
}

void Person::setLicenseNumber(int licenseNumber)
{
    if (licenseNumber <= 0)
        throw PersonException(QStringLiteral("The license number of this person is not valid!"), ErrorCode::General);
    this->licenseNumber = licenseNumber;
}

void Person::setPhoto(const QByteArray& image)
{
    photo.setBytes(image);
}

void Person::setPhoto(QPixmap* image)
{
    photo.setPixmap(image);
}

QString Person::normalizeName(const QString& name)
{
    if (name.isEmpty())
        return QString();
    // Empty parts are kept, so double spaces inside a name survive the join. "anna MARIA" becomes
    // "Anna Maria", "jean-paul" becomes "Jean-paul", and a one-letter word stays as typed.
    QStringList words = name.trimmed().split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (QString& word : words) {
        if (word.size() >= 2)
            word = word.at(0).toUpper() + word.mid(1).toLower();
    }
    return words.join(QLatin1Char(' '));
}

QString Person::getShortName() const
{
    QString shortName;
    if (!lastName.isEmpty())
        shortName = lastName + QLatin1Char(' ');
    if (!firstName.isEmpty())
        shortName += firstName.left(1) + QLatin1Char('.');
    return shortName;
}

QString Person::getFullName() const
{
    return lastName + QLatin1Char(' ') + firstName;
}
