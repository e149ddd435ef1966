#ifndef CODES_H
#define CODES_H

#include <QDateTime>
#include <QString>

// The short codes with which persons prove their right to act on a game, and
// the game's date and time carried by its access code. Nothing here is stored:
// every check derives the expected value again. The constants come from the
// installation's settings; without them each routine throws SettingsException.
// Results are secrets: never log or show them.

// PIN of one signature slot of one game: four decimal digits. A negative slot
// throws SignatureException.
QString slotPin(int slot, int gameNumber, int season, int homeClub, int visitingClub);

// A person's own PIN from the licence and its club (-1 for none): four characters.
QString personPin(int license, int club);

// Code that reopens a locked sheet, valid for one time step: eight decimal digits.
QString unlockCode(int license, int club);
// Whether the typed text is the unlock code of the current time step or of the
// one before: a code read out just before a step ends still works just after.
bool isUnlockCode(int license, int club, const QString& typed);

// The access code of a game played at the given date and time.
QString accessCodeFromTime(int gameNumber, const QDateTime& time);

// The local date and time that an access code names; a code that is no
// hexadecimal number of 32 bits gives a time that belongs to no game.
QDateTime timeFromAccessCode(int gameNumber, const QString& code);

#endif // CODES_H
