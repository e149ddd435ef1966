#ifndef SIGNATURE_H
#define SIGNATURE_H

#include "person.h"

#include <QString>
#include <QTime>
#include <memory>

// One signature of the sheet. It keeps its own record of the signer, so it
// stays whole when the signer later leaves the sheet or a list is refreshed.
class Signature
{
public:
    enum SignatureType {
        CoachA = 0,
        CoachB = 1,
        OfficialScorer = 2,
        FirstReferee = 3,
        SecondReferee = 4,
        FirstSupervisor = 5,
        SecondSupervisor = 6
    };

    // Signed now.
    Signature(int type, Person* person);
    // Read back from the game file by its sheet code.
    Signature(const QString& code, const QTime& time, Person* person);
    Signature(const Signature&) = delete;
    Signature& operator=(const Signature&) = delete;

    void setPerson(Person* person);
    QString getCode() const;

    qint64 sheetId = 0;
    int type = 0;
    QTime time;
    Person* person = nullptr;

private:
    std::unique_ptr<Person> signer;
};

#endif // SIGNATURE_H
