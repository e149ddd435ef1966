#ifndef PERSON_H
#define PERSON_H

#include "photo.h"

#include <QByteArray>
#include <QString>

// A licence holder of the federation. Two persons are the same person when
// their licence numbers match, whatever their class or role.
class Person
{
public:
    // Person types of a side; 4 to 10 are the further team-official places,
    // 11 to 13 the game officials and 14 to 17 the referee crew.
    enum PersonType {
        Goalie = 0,
        Defense = 1,
        Forward = 2,
        Coach = 3,
        FirstTeamOfficial = 4,
        LastTeamOfficial = 10
    };

    Person(int type, int licenseNumber, const QString& lastName, const QString& firstName);
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;
    virtual ~Person();

    virtual void setType(int type);
    virtual bool operator==(const Person& other) const;
    virtual bool operator!=(const Person& other) const;

    void setLicenseNumber(int licenseNumber);
    // Keeps the picture's bytes, decoded on first use; undecodable bytes give
    // an empty picture.
    void setPhoto(const QByteArray& image);
    // Takes ownership of the given picture, which may be null.
    void setPhoto(QPixmap* image);

    static QString normalizeName(const QString& name);
    QString getShortName() const;
    QString getFullName() const;

    int type = 0;
    int licenseNumber = 0;
    Photo photo;
    QString lastName;
    QString firstName;

protected:
    // For the constructors that parse a licence text and check it themselves.
    Person() = default;
};

#endif // PERSON_H
