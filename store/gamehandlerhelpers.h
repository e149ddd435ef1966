#ifndef GAMEHANDLERHELPERS_H
#define GAMEHANDLERHELPERS_H

// Values shared by the files of GameHandler; not for use outside them.

#include <QString>
#include <QVariant>

class Person;

namespace GameHandlerHelpers {
QVariant nullInt();
QVariant nullText();
// A person's licence, or NULL for nobody.
QVariant licenceOf(const Person* person);
// An empty text is stored as NULL.
QVariant textOrNull(const QString& text);
// The `Team` column of the sheet rows and of the persons of the file.
QVariant teamValue(bool visiting);
// The time of day now, as "hh:mm:ss".
QString timeOfDay();
}

#endif // GAMEHANDLERHELPERS_H
