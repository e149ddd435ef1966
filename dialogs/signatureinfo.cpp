/*
 * Asks for a licence and a code, and either signs the game sheet or, in unlock mode, checks the
 * right to unlock. newSignature() resets the form and the last result, then submit() checks the
 * entries. To sign, it finds the person with signerOf(), the free slot with signatureTypeFor() and
 * checks the PIN with checkPin(), then files the signature in the game. Refusals are thrown as
 * SignatureException inside SlotGuard::run(), so the dialog stays open after them and accept() is
 * reached only on success.
 */
#include "signatureinfo.h"

#include "fittingsize.h"
#include "codes.h"
#include "exceptions.h"
#include "game.h"
#include "gameexception.h"
#include "gamehandler.h"
#include "installsettings.h"
#include "pinthrottle.h"
#include "referee.h"
#include "signature.h"
#include "signatureexception.h"
#include "signerpins.h"
#include "slotguard.h"
#include "team.h"
#include "teammember.h"
#include "ui_signatureinfo.h"

namespace {
// Person types that signatureTypeFor() maps to slots on the sheet; people of these types sign only
// after the game has ended.
const int officialScorerType = 12;
const int supervisorType = 14;
const int refereeType = 17;

// Being noreturn, it can end a function that has to return a value, as in crewSlot().
[[noreturn]] void refuse(const QString& message)
{
    throw SignatureException(message, 0);
}

const QString alreadySigned = QStringLiteral("This person has already signed the sheet!");
}

SignatureInfo::SignatureInfo(Game* game, bool unlockMode, QWidget* parent) : QDialog(parent)
{
    // Tested before the form is allocated: the destructor doesn't run when a constructor throws,
    // so a form made earlier would leak.
    if (!game)
        throw GameException(QStringLiteral("The given game doesn't exist!"), 0);
    ui = new Ui::SignatureInfo;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    this->game = game;
    this->unlockMode = unlockMode;
    if (unlockMode) {
        // The unlock code's eight dots all show.
        ui->pin->setMaxLength(8);
        ui->pin->setMinimumWidth(FittingSize::neededWidth(ui->pin));
        FittingSize::fix(this, QSize(172, 103));
    }
}

SignatureInfo::~SignatureInfo()
{
    delete ui;
}

void SignatureInfo::newSignature(int license)
{
    // Cleared so that a reused dialog that is cancelled doesn't still offer the signature made the
    // time before.
    result = nullptr;
    ui->license->setText(QString::number(license));
    ui->license->setEnabled(false);
    ui->pin->clear();
    ui->pin->setFocus();
}

void SignatureInfo::newSignature()
{
    result = nullptr;
    ui->license->clear();
    ui->license->setEnabled(true);
    ui->pin->clear();
    ui->license->setFocus();
}

void SignatureInfo::setFontSize(const float& size)
{
    QFont font = ui->label_3->font();
    font.setPointSizeF(size + 1);
    ui->label->setFont(font);
    ui->label_3->setFont(font);
    // Sizes other than 8.25 are computed: 10.25 gives 2 * 10 + 175 = 195 wide and 10.25 + 96.75 =
    // 107 high.
    if (size == 8.25f)
        FittingSize::fix(this, QSize(172, 103));
    else
        FittingSize::fix(this, QSize(int((size - 8.25f) * 10 + 175), int(size + 96.75f)));
    layout()->invalidate();
    layout()->activate();
}

void SignatureInfo::submit()
{
    bool ok = false;
    enteredLicense = ui->license->text().toInt(&ok, 10);
    // Text that is no number, or one too large for an int, is kept as 0.
    if (!ok)
        enteredLicense = 0;
    const QString pin = ui->pin->text();
    if (!ok || enteredLicense < 1) {
        errorBox.exec(QStringLiteral("The entered license isn't valid! The license has to be a positive number."));
        return;
    }

    // This path returns before the sheet is looked at: the licence needn't be on it, and no
    // signature is made.
    if (unlockMode) {
        if (pin.size() != 8) {
            errorBox.exec(QStringLiteral("A valid unlock code has to be 8 digits long!"));
            return;
        }
        if (SlotGuard::run(&errorBox, [&] { checkUnlockCode(enteredLicense, pin); }))
            accept();
        return;
    }

    if (pin.size() != 4) {
        errorBox.exec(QStringLiteral("A valid pin has to be 4 digits long!"));
        return;
    }
    if (!game->isOnSheet(enteredLicense)) {
        errorBox.exec(QStringLiteral("The entered license isn't on the sheet!"));
        return;
    }
    result = nullptr;
    Signature* made = nullptr;
    // The order matters. The PIN is matched for a given slot, so the slot has to be known first,
    // and a person who has already signed is refused before a PIN is compared, which costs no try.
    const bool signedNow = SlotGuard::run(&errorBox, [&] {
        Person* person = signerOf(enteredLicense);
        const int type = signatureTypeFor(person);
        checkPin(pin, person, type);
        made = new Signature(type, person);
        try {
            // Stored first; when that fails the game holds no reference to it.
            game->addSignature(made, true);
        } catch (...) {
            delete made;
            made = nullptr;
            throw;
        }
    });
    if (!signedNow)
        return;
    // Set only after the game has taken the signature, so result is never left pointing to one
    // deleted in the catch block.
    result = made;
    accept();
}

Person* SignatureInfo::signerOf(int license) const
{
    // The roster keeps the record filed last, which for a playing coach is
    // the player; the coach's place is the one that signs.
    for (const Team* team : {game->teamA, game->teamB}) {
        if (team->coach && team->coach->licenseNumber == license)
            return team->coach;
    }
    // May find nobody; signatureTypeFor() refuses a null person.
    return game->getPerson(license);
}

int SignatureInfo::coachSlot(const Team* team, int slot) const
{
    if (!team->captain)
        refuse(QStringLiteral("You can't sign yet! Your team doesn't have a captain."));
    if (game->isSigned(slot))
        refuse(alreadySigned);
    return slot;
}

int SignatureInfo::crewSlot(const QMap<int, Referee*>& crew, int license, int first, int second,
                            const QString& noneMessage) const
{
    // A crew of one takes the first slot without a look at the licence.
    if (crew.size() == 1) {
        if (game->isSigned(first))
            refuse(alreadySigned);
        return first;
    }
    if (crew.size() != 2)
        refuse(noneMessage);
    // The map is sorted by licence, so the slot depends on the number and not on who signs first:
    // with licences 120 and 87, 87 gets the first slot and 120 the second, in whichever order they
    // sign.
    if (!game->isSigned(first) && license == crew.firstKey())
        return first;
    if (!game->isSigned(second) && license == crew.lastKey())
        return second;
    refuse(alreadySigned);
}

int SignatureInfo::signatureTypeFor(Person* person)
{
    if (!person)
        refuse(QStringLiteral("The person with the given license couldn't be found!"));
    const int license = person->licenseNumber;
    // Coaches are settled before the test for the game's end, so they can sign while it is still
    // running.
    if (person->type == Person::Coach) {
        if (game->teamA->persons.contains(license))
            return coachSlot(game->teamA, Signature::CoachA);
        if (game->teamB->persons.contains(license))
            return coachSlot(game->teamB, Signature::CoachB);
        refuse(QStringLiteral("This coach isn't part of a team!"));
    }
    const int type = person->type;
    // Limited to the three types that can sign later; anyone else falls through to the default
    // case and isn't told to wait for the end.
    if (!game->ended && (type == officialScorerType || type == supervisorType || type == refereeType))
        refuse(QStringLiteral("This person can only sign the sheet once the game has ended!"));
    switch (type) {
    case officialScorerType:
        if (game->isSigned(Signature::OfficialScorer))
            refuse(alreadySigned);
        return Signature::OfficialScorer;
    case refereeType:
        return crewSlot(game->referees, license, Signature::FirstReferee, Signature::SecondReferee,
                        QStringLiteral("There are no referees on the sheet!"));
    case supervisorType:
        return crewSlot(game->supervisors, license, Signature::FirstSupervisor, Signature::SecondSupervisor,
                        QStringLiteral("There are no supervisors on the sheet!"));
    default:
        refuse(QStringLiteral("This person isn't allowed to sign the sheet!"));
    }
}

void SignatureInfo::checkPin(const QString& pin, Person* person, int type)
{
    if (!person)
        refuse(QStringLiteral("The person with the given license couldn't be found!"));
    PinThrottle& throttle = PinThrottle::pins();
    const int license = person->licenseNumber;
    // Comes before the comparison, so during a wait even the right PIN is turned away, and the
    // entry isn't counted as a further miss.
    throttle.checkNotWaiting(license);
    if (SignerPins::matches(game, type, license, pin)) {
        throttle.hit(license);
        return;
    }
    // Counts the miss and throws, so a return from checkPin() means the PIN matched.
    throttle.refuse(license, QStringLiteral("The entered pin isn't valid."));
}

void SignatureInfo::checkUnlockCode(int license, const QString& code)
{
    const int club = game->handler->clubOfLicense(license);
    bool allowed = false;
    // The setting is a comma-separated list of club numbers. Blanks around a number are allowed
    // and entries that aren't numbers are skipped: "12, 40,x" allows clubs 12 and 40.
    const QStringList clubs = InstallSettings::text(QStringLiteral("unlock/clubs")).split(QLatin1Char(','));
    for (const QString& entry : clubs) {
        bool ok = false;
        const int listed = entry.trimmed().toInt(&ok);
        // A negative club matches nothing, even if the same negative number were listed.
        if (ok && club >= 0 && listed == club)
            allowed = true;
    }
    // Refused before the throttle comes in, so a licence without the right uses up no tries.
    if (!allowed)
        refuse(QStringLiteral("You don't have the necessary access rights to unlock Tavlon!"));
    PinThrottle& throttle = PinThrottle::unlockCodes();
    throttle.checkNotWaiting(license);
    // Both codes compared still count as one try.
    if (!isUnlockCode(license, club, code))
        throttle.refuse(license, QStringLiteral("The entered unlock code isn't valid."));
    // Reached only with a matching code, since refuse() throws; earlier misses for this licence
    // are forgotten.
    throttle.hit(license);
}
