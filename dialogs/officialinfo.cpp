/*
 * Takes in the data of a licensed person, has the game's handler look the person up, and leaves
 * the result in person, clubNr and replacing. newOfficial or editOfficial prepares the form, and
 * submit branches on whether person is set. An edit changes only the names. A new entry passes the
 * licence, type and membership checks before a record is made, and the dialog closes only after
 * the whole chain has succeeded. The type numbers below order the functions, so the range checks
 * depend on their sequence.
 */
#include "officialinfo.h"

#include "fittingsize.h"
#include "exceptions.h"
#include "game.h"
#include "gameexception.h"
#include "gamehandler.h"
#include "installsettings.h"
#include "logger.h"
#include "official.h"
#include "personexception.h"
#include "player.h"
#include "playerexception.h"
#include "referee.h"
#include "settings.h"
#include "settingsexception.h"
#include "slotguard.h"
#include "team.h"
#include "teamexception.h"
#include "teammember.h"
#include "ui_officialinfo.h"

namespace {
const int coachType = 3;
const int firstOfficialType = 4;
const int lastOfficialType = 10;
const int timekeeperType = 11;
const int officialScorerType = 12;
const int penaltyTimekeeperType = 13;
const int supervisorType = 14;
const int refereeType = 17;

const int heightWithClub = 220;
const int heightWithoutClub = 160;

// The federation's own club for the sport, from the installation settings.
int federationClub(int sport)
{
    const QString key = sport == 1 ? QStringLiteral("federationClubs/ice") : QStringLiteral("federationClubs/other");
    const int club = InstallSettings::number(key, -1);
    // The default of -1 marks a missing setting, so a club number of 0 would still be accepted.
    if (club < 0)
        throw SettingsException(QStringLiteral("The federation's club number of this installation is missing (")
                                    + key + QStringLiteral(")! Please contact the system administrator."),
                                0);
    return club;
}
}

OfficialInfo::OfficialInfo(Game* game, QVector<int> types, Team* team, QWidget* parent) : QDialog(parent)
{
    // Checked before the form is allocated: the destructor doesn't run when a constructor throws,
    // so the form would leak.
    if (!game)
        throw GameException(QStringLiteral("The given game doesn't exist!"), 0);
    ui = new Ui::OfficialInfo;
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    this->game = game;
    this->types = types;
    this->team = team;
    // The entries follow the order of types, so a combo index is also an index into types.
    // submitNew and editOfficial both rely on that.
    for (int type : types)
        ui->type->addItem(game->roleNames.value(type));
    loadClubNr();
}

OfficialInfo::~OfficialInfo()
{
    delete ui;
}

// The team's club comes first, then the club of the person being edited. With neither, the number
// stays -1 until checkClubNr works it out on submit.
void OfficialInfo::loadClubNr()
{
    bool shown = false;
    if (team) {
        clubNr = team->clubNumber;
    } else if (person) {
        bool failed = false;
        QString failure;
        int code = 0;
        try {
            clubNr = game->handler->clubOfLicense(person->licenseNumber);
        } catch (const Exceptions& e) {
            // A failed look-up isn't fatal: the dialog opens with club number -1 after the error
            // has been logged and shown.
            failed = true;
            failure = e.message;
            code = e.code;
            clubNr = -1;
        }
        if (failed) {
            Logger::instance()->log(
                QStringLiteral("An error occurred while loading the person's club number! ") + failure,
                QStringLiteral("Error ") + QString::number(code));
            errorBox.exec(QStringLiteral("An error occurred while loading the person's club number!"));
        }
    } else {
        clubNr = -1;
        // The club has to be typed in only when the handler doesn't sync; otherwise checkClubNr
        // gets it from the licence.
        shown = !game->handler->sync;
        ui->fed->setChecked(true);
        // Called directly because setChecked emits no signal when the box is already checked, and
        // the club field has to be cleared and locked either way.
        fedChanged(Qt::Checked);
    }
    for (QWidget* widget : {static_cast<QWidget*>(ui->label_6), static_cast<QWidget*>(ui->fed),
                            static_cast<QWidget*>(ui->label_2), static_cast<QWidget*>(ui->club)})
        widget->setVisible(shown);
    setFixedHeight(shown ? heightWithClub : heightWithoutClub);
    layout()->invalidate();
    layout()->activate();
}

void OfficialInfo::newOfficial()
{
    // Cleared before loadClubNr, which would otherwise look up the club of the previous person.
    person = nullptr;
    replacing = false;
    loadClubNr();
    ui->type->setCurrentIndex(0);
    ui->type->setEnabled(true);
    ui->license->clear();
    ui->license->setEnabled(true);
    ui->lastName->clear();
    ui->firstName->clear();
    ui->type->setFocus();
}

void OfficialInfo::editOfficial(Person* person)
{
    if (!person)
        throw PlayerException(QStringLiteral("The given person doesn't exist!"), 0);
    if (team && !team->persons.contains(person->licenseNumber))
        throw TeamException(QStringLiteral("The given person isn't part of the given team!"), 0);
    this->person = person;
    loadClubNr();
    replacing = false;
    int type = person->type;
    // Team officials share one combo entry, the one for type 4: an official of type 7 selects it
    // too. The record's own type stays as it is.
    if (type >= firstOfficialType && type <= lastOfficialType)
        type = firstOfficialType;
    ui->type->setCurrentIndex(types.indexOf(type));
    ui->type->setEnabled(false);
    ui->license->setText(QString::number(person->licenseNumber));
    // The licence identifies the person, so an edit leaves it locked along with the type;
    // submitEdit reads neither.
    ui->license->setEnabled(false);
    ui->lastName->setText(person->lastName);
    ui->firstName->setText(person->firstName);
    ui->lastName->setFocus();
}

void OfficialInfo::setFontSize(const float& size)
{
    QFont font = ui->label_3->font();
    font.setPointSizeF(size + 1);
    for (QLabel* label : {ui->label_5, ui->label_3, ui->label_6, ui->label_2, ui->label, ui->label_4})
        label->setFont(font);
    // The width is 250 at 8.25 points and gains 10 pixels per point, so 10.25 points give 270.
    FittingSize::fixWidth(this, int(250 + 10 * (size - 8.25f)));
    layout()->invalidate();
    layout()->activate();
}

void OfficialInfo::fedChanged(int state)
{
    if (state == Qt::Checked) {
        ui->club->setEnabled(false);
        ui->club->clear();
    } else {
        ui->club->setEnabled(true);
    }
}

void OfficialInfo::submit()
{
    replacing = false;
    if (person)
        submitEdit();
    else
        submitNew();
}

void OfficialInfo::submitEdit()
{
    const bool done = SlotGuard::run(&errorBox, [&] {
        // Put back when the look-up fails, so memory stays as the file holds it.
        const QString lastName = person->lastName;
        const QString firstName = person->firstName;
        try {
            person->lastName = Person::normalizeName(ui->lastName->text().simplified());
            person->firstName = Person::normalizeName(ui->firstName->text().simplified());
            game->handler->loadPersonInfo(person);
        } catch (...) {
            person->lastName = lastName;
            person->firstName = firstName;
            // Thrown on so that the guard reports the failure and the dialog stays open with the
            // old names back in the record.
            throw;
        }
    });
    if (done)
        accept();
}

// Throws when no club can be found, so it has to run inside the guard of submitNew.
void OfficialInfo::checkClubNr(int license)
{
    if (game->handler->sync) {
        clubNr = game->handler->clubOfLicense(license);
    } else if (ui->fed->isChecked()) {
        clubNr = federationClub(game->settings->sport);
    } else {
        bool ok = false;
        const int club = ui->club->text().toInt(&ok, 10);
        // toInt also clears ok for an empty field and for a number too large for an int.
        if (!ok || club < 0)
            throw PersonException(QStringLiteral("The entered club number isn't valid!"), 0);
        clubNr = club;
    }
}

void OfficialInfo::submitNew()
{
    const int index = ui->type->currentIndex();
    // With no type selected this is -1, which falls through the range checks below to the message
    // about the type.
    int type = index >= 0 && index < types.size() ? types.at(index) : -1;
    bool ok = false;
    const int license = ui->license->text().toInt(&ok, 10);
    if (!ok || license < 1) {
        errorBox.exec(QStringLiteral("Please enter a valid license!"));
        return;
    }
    // A player of the team may also be its coach, so being on the sheet already is no obstacle in
    // that one case. The captain is turned away further down.
    const bool ownPlayer = type == coachType && team && team->players.contains(license);
    if (game->isOnSheet(license) && !ownPlayer) {
        errorBox.exec(QStringLiteral("This license is already on the sheet!"));
        return;
    }
    const bool teamOfficial = type >= coachType && type <= lastOfficialType && team;
    const bool gameOfficial = type >= timekeeperType && type <= penaltyTimekeeperType;
    const bool crew = type >= supervisorType && type <= refereeType;
    // Types 3 to 10 also need a team: without one they match none of the three groups and are
    // refused.
    if (!teamOfficial && !gameOfficial && !crew) {
        errorBox.exec(QStringLiteral("Please select a valid type!"));
        return;
    }
    // A refused earlier try may have left its club number here.
    if (!team)
        clubNr = -1;

    const QString lastName = ui->lastName->text().simplified();
    const QString firstName = ui->firstName->text().simplified();
    const bool needsMembership =
        type == coachType || type == officialScorerType || type == supervisorType || type == refereeType;
    if (needsMembership && game->handler->sync) {
        bool known = false;
        // A look-up that fails ends the submit here, so it isn't mistaken for an unknown licence.
        if (!SlotGuard::run(&errorBox, [&] { known = game->handler->isKnownLicense(license); }))
            return;
        if (!known) {
            errorBox.exec(QStringLiteral("This person doesn't have a valid license for this function in this game!"));
            return;
        }
    }
    if (teamOfficial) {
        // The shared entry stands for seven places, so the chosen type is exchanged for a free
        // one. This has to come before hasOfficial and the new record, which both use the final
        // type.
        if (type != coachType && !SlotGuard::run(&errorBox, [&] { type = team->freeOfficialType(nullptr); }))
            return;
        if (team->captain && team->captain->licenseNumber == license) {
            errorBox.exec(QStringLiteral(
                "This person is already the captain of the team!\nThis isn't allowed. Please enter another coach."));
            return;
        }
        replacing = team->hasOfficial(type);
    } else {
        // Penalty timekeepers and the referee crew are added to the game further down and replace
        // nobody, so the flag stays false for them.
        replacing = (type == timekeeperType && game->timekeeper) || (type == officialScorerType && game->officialScorer);
    }

    // Declared outside the guarded block so that the catch can delete it and the code after the
    // guard can hand it over.
    Person* made = nullptr;
    const bool done = SlotGuard::run(&errorBox, [&] {
        try {
            if (teamOfficial) {
                made = new TeamMember(type, license, lastName, firstName);
            } else {
                if (gameOfficial)
                    made = new Official(type, license, lastName, firstName);
                else
                    made = new Referee(type, license, lastName, firstName);
                // Worked out on every try: a refused one may have had another
                // licence or another federation choice.
                checkClubNr(license);
            }
            game->handler->loadPersonInfo(made);
            // Filed last: once the game owns the record nothing else may fail.
            if (type == penaltyTimekeeperType)
                game->addOfficial(static_cast<Official*>(made));
            else if (crew)
                game->addReferee(static_cast<Referee*>(made));
        } catch (...) {
            // At this point the dialog still owns the record, so a failed try has to free it
            // before the error is passed on.
            delete made;
            made = nullptr;
            throw;
        }
    });
    if (!done) {
        // person has to stay null, or the next submit would take the retry for an edit.
        person = nullptr;
        replacing = false;
        if (!team)
            clubNr = -1;
        return;
    }
    // From here on submit would edit this person, so newOfficial has to be called before the next
    // new entry.
    person = made;
    accept();
}
