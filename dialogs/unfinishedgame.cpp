/*
 * Collects the moment at which a game is stopped and has the officials confirm it by PIN. The
 * constructor fills the combos and works out the latest possible time from the game's settings. On
 * submit the PINs are checked first, then the time, and the dialog closes only when both pass. PIN
 * failures travel as exceptions up to SlotGuard, while time errors are shown directly. The game,
 * settings and preferences are borrowed; only the form is deleted here.
 */
#include "unfinishedgame.h"

#include "fittingsize.h"
#include "game.h"
#include "info.h"
#include "pinthrottle.h"
#include "preferences.h"
#include "referee.h"
#include "settings.h"
#include "signature.h"
#include "signatureexception.h"
#include "signerpins.h"
#include "slotguard.h"
#include "ui_unfinishedgame.h"

#include <algorithm>

UnfinishedGame::UnfinishedGame(Game* game, Preferences* preferences, QWidget* parent)
    : QDialog(parent), ui(new Ui::UnfinishedGame)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    // Every dot of a PIN shows.
    for (QLineEdit* pin : {ui->pinA, ui->pinB, ui->pinC})
        FittingSize::fixWidth(pin, pin->maximumWidth());
    this->game = game;
    this->preferences = preferences;
    settings = game->settings;
    time = -1;

    const int periodLength = int(settings->periodLength);
    const int overtimeLength = int(settings->overtimeLength);
    int periods = settings->periods;
    // Lengths are in seconds: three periods of 1200 with an overtime of 300 give a limit of 3900
    // and four period entries.
    limit = float(settings->periods * periodLength);
    if (settings->overtime) {
        limit += float(overtimeLength);
        ++periods;
    }
    const int minutes = std::max(periodLength, overtimeLength) / 60;
    for (int i = 1; i <= periods; ++i)
        ui->per->addItem(QString::number(i));
    ui->min->addItem(QStringLiteral("0"));
    for (int i = 1; i <= std::max(periods, minutes); ++i)
        ui->min->addItem(QString::number(i));

    if (!game->referees.isEmpty())
        setPersonLabel(ui->refA, game->referees.first());
    // With a single referee, first() and last() are the same person, so the second label is filled
    // only for exactly two.
    if (game->referees.size() == 2)
        setPersonLabel(ui->refB, game->referees.last());
    else
        ui->pinB->setEnabled(false);
    if (game->supervisors.isEmpty())
        ui->pinC->setEnabled(false);
    else
        setPersonLabel(ui->sup, game->supervisors.first());
}

UnfinishedGame::~UnfinishedGame()
{
    delete ui;
}

void UnfinishedGame::setPersonLabel(QLabel* label, Person* person)
{
    if (!label || !person)
        return;
    label->setText(person->getShortName() + QStringLiteral("(") + QString::number(person->licenseNumber)
                   + QStringLiteral(")"));
}

// Returning means the PIN is accepted; each refusal has to leave by an exception, or submit would
// carry on. The slot PIN is tried before the personal one.
void UnfinishedGame::checkPin(const QString& pin, Person* person, int type)
{
    const int license = person->licenseNumber;
    const QString named = QStringLiteral("The entered pin for \"") + person->getFullName() + QStringLiteral("\" (")
                          + QString::number(license);
    PinThrottle& throttle = PinThrottle::pins();
    // Comes before any comparison, so even a correct PIN is not looked at while this licence has
    // to wait.
    throttle.checkNotWaiting(license);
    if (pin == SignerPins::ofSlot(game, type)) {
        throttle.hit(license);
        return;
    }
    // A text of another length gets its own message and doesn't reach throttle.refuse.
    if (pin.size() != 4)
        throw SignatureException(named + QStringLiteral(") isn't valid."), 0);
    if (pin == SignerPins::ofPerson(game, license)) {
        throttle.hit(license);
        return;
    }
    throttle.refuse(license, named + QStringLiteral(") isn't correct."));
}

// Gives the seconds played since the start of the game, or -1 when a combo still stands on its
// first entry. Period 2 with 5:30 chosen and periods of 1200 seconds gives 1200 + 330 = 1530. When
// the clock counts down, 5:30 is the time left, so the result is 1200 + 870 = 2070.
double UnfinishedGame::timeFromCombos(QComboBox* per, QComboBox* min, QComboBox* sec)
{
    const int p = per->currentIndex();
    const int m = min->currentIndex();
    const int s = sec->currentIndex();
    if (p < 1 || m < 1 || s < 1)
        return -1;
    const double base = (p - 1) * double(settings->periodLength);
    double t = (m - 1) * 60 + (s - 1);
    // Periods after the regular ones count down from the overtime length.
    if (preferences && preferences->countsDown)
        t = (p <= settings->periods ? double(settings->periodLength) : double(settings->overtimeLength)) - t;
    return base + t;
}

void UnfinishedGame::submit()
{
    if (game->referees.isEmpty() && game->supervisors.isEmpty()) {
        errorBox.exec(QStringLiteral("You need to have at least one referee to stop the game!"));
        return;
    }
    // In order: first referee, second referee, supervisor; the first refusal is shown.
    const bool confirmed = SlotGuard::run(&errorBox, [&] {
        // The same conditions as in the constructor, so a disabled PIN field is never checked.
        if (!game->referees.isEmpty()) {
            checkPin(ui->pinA->text(), game->referees.first(), Signature::FirstReferee);
            if (game->referees.size() == 2)
                checkPin(ui->pinB->text(), game->referees.last(), Signature::SecondReferee);
        }
        if (!game->supervisors.isEmpty())
            checkPin(ui->pinC->text(), game->supervisors.first(), Signature::FirstSupervisor);
    });
    if (!confirmed)
        return;
    // Stored before it is checked, so callers may use it only after the dialog was accepted.
    time = float(timeFromCombos(ui->per, ui->min, ui->sec));
    // The limit itself is allowed. Before the game has started, a missing time (-1) passes this
    // test.
    if (time > limit || (time < 0 && game->started)) {
        errorBox.exec(QStringLiteral("The given time isn't valid!"));
        return;
    }
    // As in the event dialogs: a stop past its period's length would land
    // in the next period.
    if (!Info::isInPeriod(settings, ui->per, ui->min, ui->sec, 1)) {
        errorBox.exec(Info::outsidePeriod);
        return;
    }
    accept();
}
