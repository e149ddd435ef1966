#ifndef SIGNATUREINFO_H
#define SIGNATUREINFO_H

#include "errorbox.h"

#include <QDialog>
#include <QMap>

class Game;
class Person;
class Referee;
class Signature;
class Team;

namespace Ui {
class SignatureInfo;
}

// Takes a signature with licence and PIN (sign mode) or checks an unlock code
// (unlock mode). The PINs and codes are derived at each check, never kept.
class SignatureInfo : public QDialog
{
    Q_OBJECT

public:
    SignatureInfo(Game* game, bool unlockMode, QWidget* parent);
    ~SignatureInfo() override;

    // The signer's licence preset and locked.
    void newSignature(int license);
    void newSignature();
    void setFontSize(const float& size);

    // Sign mode: the signature made by the last accepted submit, owned by the game.
    Signature* result = nullptr;
    // The licence read by the last submit, 0 when it was no number.
    int enteredLicense = 0;

private slots:
    void submit();

private:
    // A playing coach signs as the coach, not as the player.
    Person* signerOf(int license) const;
    int signatureTypeFor(Person* person);
    int coachSlot(const Team* team, int slot) const;
    int crewSlot(const QMap<int, Referee*>& crew, int license, int first, int second,
                 const QString& noneMessage) const;
    void checkPin(const QString& pin, Person* person, int type);
    void checkUnlockCode(int license, const QString& code);

    Ui::SignatureInfo* ui = nullptr;
    ErrorBox errorBox;
    Game* game = nullptr;
    bool unlockMode = false;
};

#endif // SIGNATUREINFO_H
