#ifndef SIGNATURE_H
#define SIGNATURE_H

#include <QString>
#include <QTime>

class Person;

// One signature of the sheet; the signer is not owned.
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

    void setPerson(Person* person);
    QString getCode() const;

    qint64 sheetId = 0;
    int type = 0;
    QTime time;
    Person* person = nullptr;
};

#endif // SIGNATURE_H
