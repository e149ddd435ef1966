/*
 * Enters or edits one penalty: its type, code, offender, length and the times of offence, start
 * and end. newPenalty or editPenalty fills the form, typeChanged sets which inputs a type leaves
 * open, and submit checks the combos and writes the record. A null penalty marks a new entry in
 * both typeChanged and submit, so it has to be set before either runs. The lock on the offence
 * time carries meaning too, since submit reads it to decide what a missing start stands for.
 */
#include "penaltyinfo.h"

#include "fittingsize.h"
#include "ui_penaltyinfo.h"

#include "penalty.h"
#include "penaltyexception.h"
#include "player.h"
#include "preferences.h"
#include "settings.h"
#include "settingshandler.h"
#include "slotguard.h"
#include "team.h"
#include "teamexception.h"
#include "teammember.h"

#include <algorithm>
#include <cmath>

PenaltyInfo::PenaltyInfo(Settings* settings, Team* team, SettingsHandler* handler, Preferences* preferences,
                         QWidget* parent)
    : HelpInfo(settings, team, preferences, parent)
{
    // Without a handler the code list stays empty and the combo offers just what the form holds.
    if (handler)
        handler->loadPenaltyCodes(penaltyCodes, true);
    ui = new Ui_PenaltyInfo;
    ui->setupUi(this);
    ui->help->addWidget(helpPane);
    setUpTimeCombos({ui->perT, ui->perS, ui->perE}, {ui->minT, ui->minS, ui->minE});
    ui->minL->setEnabled(false);
    ui->secL->setEnabled(false);
    for (auto it = penaltyCodes.constBegin(); it != penaltyCodes.constEnd(); ++it)
        ui->code->addItem(it.key());
}

PenaltyInfo::~PenaltyInfo()
{
    delete ui;
}

void PenaltyInfo::prepareNew()
{
    // Checked first because refillNrCombo reads the team without a check of its own.
    if (!team)
        throw TeamException(QStringLiteral("You have to set a team before you can create a penalty!"), 0);
    refillNrCombo();
    penalty = nullptr;
}

void PenaltyInfo::newPenalty()
{
    prepareNew();
    // 0 is a real time here, the start of period 1, whereas -1 below shows "-" in the start and
    // end combos.
    setTime(0, ui->perT, ui->minT, ui->secT);
    setGroupEnabled(true, ui->perT, ui->minT, ui->secT);
    setTime(-1, ui->perS, ui->minS, ui->secS);
    setTime(-1, ui->perE, ui->minE, ui->secE);
    setStartEndEnabled(true, true);
    ui->type->setCurrentIndex(0);
    // Called directly because selecting entry 0 again emits no change signal, and the lengths and
    // locks of the previous use would remain.
    typeChanged(0);
    ui->type->setEnabled(true);
    ui->code->setCurrentIndex(0);
    ui->nr->setCurrentIndex(0);
    ui->coincident->setEnabled(true);
    ui->type->setFocus(Qt::OtherFocusReason);
}

void PenaltyInfo::newPenalty(float time)
{
    newPenalty();
    setTime(time, ui->perT, ui->minT, ui->secT);
    // submit takes the disabled period combo as a sign of a locked time and then leaves an
    // unchosen start unset.
    setGroupEnabled(false, ui->perT, ui->minT, ui->secT);
}

void PenaltyInfo::editPenalty(Penalty* edited)
{
    if (!team)
        throw TeamException(QStringLiteral("You have to set a team before you can edit a penalty!"), 0);
    if (!edited)
        throw PenaltyException(QStringLiteral("The given penalty doesn't exist!"), 0);
    refillNrCombo();
    // Set before typeChanged, which would otherwise replace the record's length with the default
    // of its type.
    penalty = edited;
    setLength(edited->duration, ui->minL, ui->secL);
    setTime(edited->time, ui->perT, ui->minT, ui->secT);
    setGroupEnabled(false, ui->perT, ui->minT, ui->secT);
    setTime(edited->timeIn, ui->perS, ui->minS, ui->secS);
    setTime(edited->timeOut, ui->perE, ui->minE, ui->secE);
    setStartEndEnabled(true, true);
    ui->type->setCurrentIndex(edited->type);
    typeChanged(edited->type);
    // Read back only after typeChanged, which clears these combos for a penalty shot. submit
    // compares against both values to see whether the user changed anything.
    shownStart = timeFromCombos(ui->perS, ui->minS, ui->secS);
    shownEnd = timeFromCombos(ui->perE, ui->minE, ui->secE);
    // The flag is not edited, but the box shows the record's.
    ui->coincident->setChecked(edited->startNow);
    ui->type->setEnabled(false);
    ui->coincident->setEnabled(false);
    ui->nr->setCurrentIndex(indexOfMember(edited->player));
    // A code that has left the code table is asked for again, rather than
    // the entry of the dialog's previous use being stored silently.
    int entry = 0;
    for (int i = 1; i < ui->code->count(); ++i) {
        if (ui->code->itemText(i) == edited->description) {
            entry = i;
            break;
        }
    }
    // A penalty shot has no code to choose: typeChanged has already set the combo to entry 0 and
    // locked it.
    if (edited->type != Penalty::PenaltyShot)
        ui->code->setCurrentIndex(entry);
    if (ui->code->isEnabled())
        ui->code->setFocus(Qt::OtherFocusReason);
    else
        ui->nr->setFocus(Qt::OtherFocusReason);
}

void PenaltyInfo::setFontSize(const float& size)
{
    setLabelSize(ui->label_3,
                 {ui->label_3, ui->label_4, ui->label_5, ui->label_6, ui->label_7, ui->label_8, ui->label_9,
                  ui->label_10, ui->label_11, ui->coincident, ui->label_13, ui->label_14, ui->label_15,
                  ui->label_16, ui->label_17},
                 size);
    if (size == 8.25f) {
        // extraHeight is added in both branches so that a new font size keeps the height fitHeight
        // gained for the help table.
        FittingSize::fix(this, QSize(550, static_cast<int>(std::trunc(250 + extraHeight))));
    } else {
        // At 9.25 points w is 2 * 10 + 255 = 275, which makes the dialog 575 wide and 275 high
        // plus the extra height.
        const int w = static_cast<int>(std::trunc((size - 7.25f) * 10 + 255));
        FittingSize::fix(this, QSize(w + 300, static_cast<int>(std::trunc(w + extraHeight))));
    }
    layout()->invalidate();
    layout()->activate();
}

void PenaltyInfo::closeEvent(QCloseEvent* event)
{
    HelpInfo::closeEvent(event);
}

void PenaltyInfo::setStartEndEnabled(bool start, bool end)
{
    setGroupEnabled(start, ui->perS, ui->minS, ui->secS);
    setGroupEnabled(end, ui->perE, ui->minE, ui->secE);
}

// Sets the inputs for a type. A penalty shot clears and locks length, start, end and code. The
// types from misconduct to match penalty start at once and have their end locked, and the others
// leave both open. Default lengths are filled in only for a new penalty, so an edit keeps the
// record's.
void PenaltyInfo::typeChanged(int index)
{
    ui->coincident->setEnabled(false);
    if (index == Penalty::PenaltyShot) {
        setLength(-1, ui->minL, ui->secL);
        setTime(-1, ui->perS, ui->minS, ui->secS);
        setTime(-1, ui->perE, ui->minE, ui->secE);
        setStartEndEnabled(false, false);
        ui->code->setCurrentIndex(0);
        ui->code->setEnabled(false);
        return;
    }
    ui->code->setEnabled(true);
    if (!penalty)
        setStartEndEnabled(true, true);
    ui->coincident->setChecked(true);
    setGroupEnabled(false, ui->perE, ui->minE, ui->secE);
    // The type also serves as the index into penaltyLengths, so the order of the enum and of that
    // list have to agree.
    if (index >= Penalty::Misconduct && index <= Penalty::MatchPenalty) {
        if (!penalty)
            setLength(settings->penaltyLengths[index], ui->minL, ui->secL);
        return;
    }
    // Undoes the lock and the tick set above, which hold only for the long types.
    setGroupEnabled(true, ui->perE, ui->minE, ui->secE);
    ui->coincident->setEnabled(true);
    ui->coincident->setChecked(false);
    if (!penalty)
        setLength(settings->penaltyLengths[index == Penalty::Major ? 1 : 0], ui->minL, ui->secL);
}

void PenaltyInfo::refuse(const char* message)
{
    errorBox.exec(QString::fromLatin1(message));
}

void PenaltyInfo::submit()
{
    const int entry = ui->nr->currentIndex();
    if (entry < 1) {
        refuse("Please select a player!");
        return;
    }
    // The combo lists the shirt numbers first and the officials after them. With 15 numbers, entry
    // 16 is the first official, who is found by the text of the entry.
    TeamMember* member = entry <= numberMap->size() ? static_cast<TeamMember*>(playerOfEntry(entry))
                                                    : team->getOfficial(ui->nr->currentText());
    const int type = ui->type->currentIndex();
    const float time = timeFromCombos(ui->perT, ui->minT, ui->secT);
    float length = lengthFromCombos(ui->minL, ui->secL);
    float start = timeFromCombos(ui->perS, ui->minS, ui->secS);
    float end = timeFromCombos(ui->perE, ui->minE, ui->secE);
    bool startNow = ui->coincident->isChecked();
    QString description = ui->code->currentText();
    const bool timeLocked = !ui->perT->isEnabled();
    // The end of a long penalty is not the one its combos show.
    bool endOfCombos = true;
    // An edit keeps the exact start and end (a timer's stamp, the game's
    // end) that its combos still show in whole seconds; type and length
    // don't change in an edit, so neither does an end derived from them.
    const bool editing = penalty != nullptr;
    // A start of 754.6 is shown as 12:34 and reads back as 754. If the combos still give 754, the
    // exact 754.6 is kept. An unset start matches in the same way, as -1 on both sides.
    if (editing && start == shownStart)
        start = penalty->timeIn;
    if (editing && end == shownEnd)
        end = penalty->timeOut;

    if (type == Penalty::GameMisconduct || type == Penalty::MatchPenalty) {
        startNow = true;
        length = settings->penaltyLengths[type];
        // These penalties run to the end of the game. An edit keeps an end that is already stored
        // and fills in only a missing one.
        if (!editing || penalty->timeOut < 0)
            end = gameLength;
        endOfCombos = false;
    } else if (type == Penalty::Misconduct) {
        startNow = true;
        length = settings->penaltyLengths[type];
        // Without a chosen start a misconduct runs from the offence, so that an end can be worked
        // out from it.
        if (start < 0)
            start = time;
        if (!(preferences && preferences->scoreboard)) {
            // The end is capped at the end of the game: 600 seconds from 3300 in a game of 3600
            // end at 3600, not 3900. In an edit it is worked out anew only if the start changed or
            // no end was stored.
            if (!editing || start != penalty->timeIn || penalty->timeOut < 0)
                end = std::min(start + (editing ? penalty->duration : length), static_cast<float>(gameLength));
            endOfCombos = false;
        }
    }
    // Also catches an unchosen time, which comboTime returns as -1.
    if (!isGameTime(time)) {
        refuse("Please select a valid time!");
        return;
    }
    if (!isInPeriod(ui->perT, ui->minT, ui->secT, 1)) {
        errorBox.exec(outsidePeriod);
        return;
    }
    if (type == Penalty::PenaltyShot) {
        // The fixed text takes the place of the locked code combo, whose entry would fail the
        // check for "-" below.
        description = QStringLiteral("Penalty Shot");
        start = time;
        end = time;
        length = 0;
        endOfCombos = false;
    } else if (length <= 0) {
        refuse("Please select a valid length!");
        return;
    }
    if (description == QLatin1String("-")) {
        refuse("Please select a valid penalty!");
        return;
    }
    // A negative start means none was chosen and passes; one before the offence is refused.
    if (start > gameLength || (start >= 0 && start < time)) {
        refuse("Please select a valid start time!");
        return;
    }
    if (type != Penalty::PenaltyShot && !isInPeriod(ui->perS, ui->minS, ui->secS, 1)) {
        errorBox.exec(outsidePeriod);
        return;
    }
    // With the time open, a missing start becomes the time of the offence. With the time locked it
    // stays negative and isn't written to the record.
    if (start < 0 && !timeLocked)
        start = time;
    // Without a start (left to the timers) the end still can't come before
    // the offence itself.
    const float earliestEnd = start >= 0 ? start : time;
    if (end > gameLength || (end >= 0 && end < earliestEnd)) {
        refuse("Please select a valid end time!");
        return;
    }
    if (endOfCombos && !isInPeriod(ui->perE, ui->minE, ui->secE, 1)) {
        errorBox.exec(outsidePeriod);
        return;
    }
    const QString codeId = penaltyCodes.value(description);
    SlotGuard::run(&errorBox, [&] {
        if (!penalty) {
            // The dialog keeps only a pointer and its destructor doesn't delete the penalty, so
            // whoever reads it after an accepted run has to take it over.
            penalty = new Penalty(type, time, member, length, codeId, description, startNow);
            // A negative time isn't written, so the new record keeps the value its constructor
            // gave it.
            if (start >= 0)
                penalty->timeIn = start;
            if (end >= 0)
                penalty->timeOut = end;
        } else {
            penalty->setPlayer(member);
            penalty->codeId = codeId;
            penalty->description = description;
            if (start >= 0)
                penalty->timeIn = start;
            if (end >= 0)
                penalty->timeOut = end;
        }
        // Inside the guard, so an exception while the record is written leaves the dialog open.
        accept();
    });
}

void PenaltyInfo::setLength(float time, QComboBox* minutes, QComboBox* seconds)
{
    if (time < 0) {
        minutes->setCurrentIndex(0);
        seconds->setCurrentIndex(0);
        return;
    }
    const int s = static_cast<int>(std::trunc(time));
    // Entry 0 is the placeholder, so 120 seconds select entry 3 for two minutes and entry 1 for
    // zero seconds.
    minutes->setCurrentIndex(s / 60 + 1);
    seconds->setCurrentIndex(s % 60 + 1);
}

void PenaltyInfo::setTime(float time, QComboBox* period, QComboBox* minute, QComboBox* second)
{
    showTime(time, period, minute, second, 1);
}

float PenaltyInfo::lengthFromCombos(const QComboBox* minutes, const QComboBox* seconds) const
{
    const int m = minutes->currentIndex() - 1;
    const int x = seconds->currentIndex() - 1;
    // The placeholder gives -1 and an empty selection -2. Either one makes the length -1, which
    // submit refuses unless the type sets its own.
    if (m < 0 || x < 0)
        return -1;
    return m * 60 + x;
}

float PenaltyInfo::timeFromCombos(const QComboBox* period, const QComboBox* minute, const QComboBox* second) const
{
    return comboTime(period, minute, second, 1);
}

// Finds the combo entry of a player or official by counting in the order in which refillNrCombo
// adds them, so the two have to change together. 0 selects the placeholder when the member isn't
// listed.
int PenaltyInfo::indexOfMember(const TeamMember* member) const
{
    if (!member)
        return 0;
    if (member->number > 0)
        return indexOfNr(member->number);
    if (!team->teamCodes || !team->persons.contains(member->licenseNumber))
        return 0;
    // With 15 shirt numbers the coach is entry 16 and the first place held by an official is 17.
    // Without a coach that official moves up to 16.
    int entry = numberMap->size();
    if (team->coach) {
        ++entry;
        if (member->type == Person::Coach)
            return entry;
    }
    for (int type = Person::FirstTeamOfficial; type <= Person::LastTeamOfficial; ++type) {
        // An empty place has no entry in the combo, so it mustn't be counted.
        if (!team->hasOfficial(type))
            continue;
        ++entry;
        if (member->type == type)
            return entry;
    }
    return 0;
}

void PenaltyInfo::refillNrCombo()
{
    fillNrCombo(ui->nr);
    // Officials are listed by their team code, so without the codes only players can be chosen.
    if (!team->teamCodes)
        return;
    if (team->coach)
        ui->nr->addItem(team->teamCodes->value(Person::Coach));
    for (int type = Person::FirstTeamOfficial; type <= Person::LastTeamOfficial; ++type) {
        if (team->hasOfficial(type))
            ui->nr->addItem(team->teamCodes->value(type));
    }
}
