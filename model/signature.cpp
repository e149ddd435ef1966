/*
 * Ties a signature type to its sheet code and to a private copy of the signer. The position in the
 * code table is the type, so the table must keep the order of SignatureType.
 */
#include "signature.h"

#include "clocksource.h"
#include "errorcodes.h"
#include "signatureexception.h"

namespace {
// Sheet codes by signature type.
const char* const codes[] = {"COCA", "COCB", "SCOF", "REFA", "REFB", "SUPA", "SUPB"};
const int codeCount = int(sizeof(codes) / sizeof(codes[0]));
}

Signature::Signature(int type, Person* person)
{
    setPerson(person);
    this->type = type;
    time = ClockSource::timeOfDay();
}

Signature::Signature(const QString& code, const QTime& time, Person* person) : time(time)
{
    setPerson(person);
    for (int i = 0; i < codeCount; ++i) {
        if (code == QLatin1String(codes[i])) {
            type = i;
            return;
        }
    }
    // Reached only when no code matched.
    throw SignatureException(QStringLiteral("Invalid signature code, contact federation!"), ErrorCode::General);
}

void Signature::setPerson(Person* person)
{
    if (!person)
        throw SignatureException(QStringLiteral("The person of the signature doesn't exist!"), ErrorCode::General);
    // The copy is complete before the old signer is freed, so passing the signature's own person
    // works too. The photo isn't copied, and an invalid licence number throws from Person.
    signer = std::make_unique<Person>(person->type, person->licenseNumber, person->lastName, person->firstName);
    this->person = signer.get();
}

QString Signature::getCode() const
{
    if (type < 0 || type >= codeCount)
        throw SignatureException(QStringLiteral("Unknown signature type, contact federation!"), ErrorCode::General);
    return QLatin1String(codes[type]);
}
