/*
 * Derives a signer's two PINs anew from the game and its handler through the routines in codes.h.
 */
#include "signerpins.h"

#include "codes.h"
#include "game.h"
#include "gamehandler.h"
#include "team.h"

QString SignerPins::ofSlot(const Game* game, int signatureType)
{
    // The routine adds its own offset to the signature type.
    return slotPin(signatureType, game->gameNumber, game->handler->season.toInt(), game->teamA->clubNumber,
                   game->teamB->clubNumber);
}

QString SignerPins::ofPerson(const Game* game, int license)
{
    return personPin(license, game->handler->clubOfLicense(license));
}

bool SignerPins::matches(const Game* game, int signatureType, int license, const QString& typed)
{
    // The club lookup behind the personal PIN runs only when the slot PIN doesn't match.
    return typed == ofSlot(game, signatureType) || typed == ofPerson(game, license);
}
