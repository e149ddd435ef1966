/*
 * Builds players from single values or from a ten-character identifier, and derives their status
 * and age category. Both constructors go through the checking setters, so an invalid number, type
 * or licence throws. Birth date and sex are plain fields: after changing them, updateCategory must
 * be called.
 */
#include "player.h"

#include "clocksource.h"
#include "errorcodes.h"
#include "personexception.h"
#include "playerexception.h"

Player::Player(int type, int licenseNumber, int number, bool ice, const QString& lastName,
               const QString& firstName)
    : TeamMember(type, licenseNumber, lastName, firstName), ice(ice)
{
    setNumber(number);
    setType(type);
    updateCategory();
}

Player::Player(const QString& identifier, bool ice, const QString& lastName, const QString& firstName)
    : ice(ice)
{
    // One type letter, two digits of shirt number, six of licence and one status letter: after the
    // type letter, "17012345C" gives number 17, licence 12345 and the captain. Digits that don't
    // parse become 0, which the setters refuse.
    if (identifier.size() != 10)
        throw PersonException(QStringLiteral("Not enough data is given!"), ErrorCode::General);
    setType(typeFromLetter(identifier.at(0)));
    setNumber(identifier.mid(1, 2).toInt());
    setLicenseNumber(identifier.mid(3, 6).toInt());
    this->lastName = normalizeName(lastName);
    this->firstName = normalizeName(firstName);
    setStatus(identifier.at(9));
    updateCategory();
}

void Player::setNumber(int number)
{
    if (number < 1 || number > 99)
        throw PlayerException(QStringLiteral("The number of this player is not valid!"), ErrorCode::General);
    this->number = number;
}

void Player::setType(int type)
{
    if (type < Goalie || type > Forward)
        throw PlayerException(QStringLiteral("The type of the player isn't valid!"), ErrorCode::General);
    this->type = type;
    updateCategory();
}

void Player::setStatus(QChar status)
{
    // Both marks are cleared first, so a player never gets both here; a letter other than C or A
    // leaves neither.
    clearStatus();
    if (status == QLatin1Char('C'))
        captain = true;
    else if (status == QLatin1Char('A'))
        assistant = true;
}

void Player::clearStatus()
{
    captain = false;
    assistant = false;
}

QString Player::getStatus() const
{
    if (captain)
        return QStringLiteral("C");
    if (assistant)
        return QStringLiteral("A");
    return QStringLiteral("S");
}

QString Player::getIdentifier() const
{
    return letterOfType(type) + padded(number, 2) + padded(licenseNumber, 6) + getStatus();
}

QString Player::toString() const
{
    QString text = lastName + QLatin1Char(' ') + firstName;
    if (captain)
        text += QStringLiteral(" (C)");
    else if (assistant)
        text += QStringLiteral(" (A)");
    return text;
}

void Player::updateCategory()
{
    if (type == Goalie || !sex) {
        category = 1;
        return;
    }
    const QDate today = ClockSource::today();
    // Without a usable birth date the category is 0, as for a new player who isn't a goalie.
    if (dateOfBirth.isNull() || !dateOfBirth.isValid() || dateOfBirth > today) {
        category = 0;
        return;
    }
    if (ice) {
        // Ice veterans are fixed by year of birth, not by age.
        if (dateOfBirth <= QDate(1974, 12, 31)) {
            category = 3;
            return;
        }
    } else if (dateOfBirth <= today.addYears(-21)) {
        category = 3;
        return;
    }
    // The birthday itself counts: on 1 June 2024, someone born on 1 June 2006 gets 2, someone born
    // a day later 1.
    category = dateOfBirth <= today.addYears(-18) ? 2 : 1;
}

bool Player::samePlayer(const Player* a, const Player* b)
{
    if (!a || !b)
        return a == b;
    return a->type == b->type && a->licenseNumber == b->licenseNumber;
}
