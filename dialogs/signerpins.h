#ifndef SIGNERPINS_H
#define SIGNERPINS_H

#include <QString>

class Game;

// The two PINs a signer of a game may type: the PIN of the signature slot and
// the person's own PIN. Derived at each call and never kept.
class SignerPins
{
public:
    // The PIN of the slot of the given signature type of this game.
    static QString ofSlot(const Game* game, int signatureType);
    // The personal PIN of a licence, with the club of its membership row.
    static QString ofPerson(const Game* game, int license);
    // Whether the typed text is either of them.
    static bool matches(const Game* game, int signatureType, int license, const QString& typed);
};

#endif // SIGNERPINS_H
