/*
 * Edits the settings of a game: teams, place, date, durations, breaks and logos. The widgets hold
 * what the user types, the member fields what readInput() last accepted, and the Settings record
 * what fillRecord() copies from those fields. A league template or a stored game first goes into
 * the record, then through showSettings() into the widgets. OK reads the widgets, asks for the
 * period breaks where needed and accepts. Each showing takes a snapshot of fields and widgets, to
 * which Cancel returns.
 */
#include "settingswindow.h"

#include "gamehandler.h"
#include "invalididexception.h"
#include "settings.h"
#include "settingsexception.h"
#include "settingshandler.h"
#include "slotguard.h"
#include "fittingsize.h"
#include "ui_settingswindow.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFileDialog>
#include <QGraphicsPixmapItem>
#include <QImage>
#include <QLineEdit>
#include <QShowEvent>
#include <QStandardPaths>

#include "periodbreaks.h"

SettingsWindow::SettingsWindow(SettingsHandler* settingsHandler, QWidget* parent)
    : QDialog(parent)
    , settingsHandler(settingsHandler)
    , ui(new Ui::SettingsWindow)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    ui->logoTeamA->setScene(&logoSceneA);
    ui->logoTeamB->setScene(&logoSceneB);
    connect(ui->overtime, &QCheckBox::stateChanged, this, &SettingsWindow::overtimeChanged);
    connect(ui->loadLogoTeamA, &QPushButton::clicked, this, &SettingsWindow::loadLogoA);
    connect(ui->loadLogoTeamB, &QPushButton::clicked, this, &SettingsWindow::loadLogoB);
    connect(ui->cancelButton, &QPushButton::clicked, this, &SettingsWindow::reject);
    connect(ui->okButton, &QPushButton::clicked, this, &SettingsWindow::checkInput);
    connect(ui->loadButton, &QPushButton::clicked, this, &SettingsWindow::loadSettings);
    connect(ui->settings, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &SettingsWindow::settingsChanged);

    // The destructor doesn't run when the constructor throws, so ui has to be freed here before
    // the exception goes on.
    try {
        if (!settingsHandler)
            throw SettingsException(QStringLiteral("The settings window needs the settings database!"), 0);
        settingsHandler->loadPresets(leagueNames, leagueDescriptions);
        for (const QString& name : qAsConst(leagueNames))
            ui->settings->addItem(name);
        settingsHandler->loadCategories(leagueIds);
    } catch (...) {
        delete ui;
        throw;
    }
    ui->dateTimeEdit->calendarWidget()->setFirstDayOfWeek(Qt::Monday);
    clear();
}

SettingsWindow::~SettingsWindow()
{
    logoSceneA.clear();
    logoSceneB.clear();
    delete ui;
    // After getSettings() the record belongs to the caller and mustn't be deleted here.
    if (!settingsHandedOver)
        delete settingsRecord;
}

Settings* SettingsWindow::record()
{
    // Made on first use. Methods that read settingsRecord directly call this or fillRecord()
    // first, so it isn't null there.
    if (!settingsRecord)
        settingsRecord = new Settings();
    return settingsRecord;
}

void SettingsWindow::clear()
{
    locked = false;
    league.clear();
    teamNameA.clear();
    teamNameB.clear();
    logoFileA.clear();
    logoFileB.clear();
    venue.clear();
    clubNumberA = clubNumberB = sportCode = periodCount = timeOutCount = 0;
    periodLength = timeOutLength = overtimeLength = extraBreakInterval = 0;
    overtimeOn = penaltyShotsOn = extraBreakOn = false;
    dateTime = QDateTime::currentDateTime();

    ui->nameTeamA->clear();
    ui->nameTeamB->clear();
    ui->teamNrA->clear();
    ui->teamNrB->clear();
    logoSceneA.clear();
    logoSceneB.clear();
    ui->settings->setCurrentIndex(0);
    // Set directly, because the box emits no signal when its index already was 0.
    ui->loadButton->setEnabled(false);
    ui->sport->setCurrentIndex(0);
    ui->periods->setText(QStringLiteral("0"));
    // The letters are hints to the user and don't parse as numbers: readDuration() rejects them
    // until they are replaced. In the fields of the extra break they stand for no break.
    ui->pLengthMin->setText(QStringLiteral("m"));
    ui->pLengthSec->setText(QStringLiteral("s"));
    overtimeChanged(Qt::Unchecked);
    ui->overtimeMin->setText(QStringLiteral("m"));
    ui->overtimeSec->setText(QStringLiteral("s"));
    ui->pentaltyShots->setChecked(false);
    ui->timeOuts->setText(QStringLiteral("0"));
    ui->timeOutMin->setText(QStringLiteral("m"));
    ui->timeOutSec->setText(QStringLiteral("s"));
    ui->breakMin->setText(QStringLiteral("m"));
    ui->breakSec->setText(QStringLiteral("s"));
    ui->location->clear();
    // Shows the same moment as the field, not a second reading of the clock.
    ui->dateTimeEdit->setDateTime(dateTime);
}

// ---------------------------------------------------------------- fonts

void SettingsWindow::setFontSize(const float& points)
{
    // Points above the designed size, from which the widths below are worked out.
    const float step = points - 8.25f;
    const bool designed = points == 8.25f;

    QFont optional = ui->label->font();
    optional.setPointSizeF(points - 1);
    ui->label->setFont(optional);
    QFont colon = ui->label_7->font();
    colon.setPointSizeF(points);
    for (QLabel* label : {ui->label_7, ui->label_8, ui->label_11, ui->label_13})
        label->setFont(colon);

    QFont captions = ui->nameLabelA->font();
    captions.setPointSizeF(points + 1);
    ui->nameLabelA->setFont(captions);
    ui->nameLabelB->setFont(captions);
    // The designed size has a width of its own, off the formula: 8.25 points give 96, 11.25 points
    // give 130.
    const int leftWidth = designed ? 96 : int(100 + 10 * step);
    for (QLabel* label : {ui->locationLabel, ui->dateLabel, ui->sportLabel, ui->periodLabel, ui->periodLengthLabel}) {
        label->setFont(captions);
        FittingSize::fixWidth(label, leftWidth);
    }
    const int rightWidth = designed ? 113 : int(125 + 10 * step);
    for (QLabel* label : {ui->timeOutLabel, ui->overtimeLabel, ui->overtimeLengthLabel, ui->penaltyShotsLabel,
                          ui->extraBreakTime}) {
        label->setFont(captions);
        FittingSize::fixWidth(label, rightWidth);
    }
    const int logoWidth = designed ? 226 : int(230 + 10 * step);
    ui->logoTeamA->setFixedWidth(logoWidth);
    ui->logoTeamB->setFixedWidth(logoWidth);
    const int clubWidth = designed ? 40 : int(40 + step);
    ui->teamNrA->setFixedWidth(clubWidth);
    ui->teamNrB->setFixedWidth(clubWidth);
    for (QLineEdit* field : {ui->pLengthMin, ui->pLengthSec, ui->timeOutMin, ui->timeOutSec, ui->overtimeMin,
                             ui->overtimeSec, ui->breakMin, ui->breakSec})
        FittingSize::fixWidth(field, 21);
    FittingSize::growMinimumWidth(ui->dateTimeEdit, 115);
    // At 11.25 points the window becomes 578 x 601; the fraction is cut off.
    if (designed)
        FittingSize::fix(this, QSize(511, 571));
    else
        FittingSize::fix(this, QSize(int(511 + 22.5f * step), int(571 + 10 * step)));
    // Makes the new sizes count at once instead of at the next layout event.
    layout()->invalidate();
    layout()->activate();
}

// ---------------------------------------------------------------- locking

void SettingsWindow::lock(bool started)
{
    // Also tells checkInput() not to ask for the period breaks any more.
    locked = true;
    // Before the start the team names and the place can still be corrected, and the date too
    // unless the game is synchronised.
    if (started) {
        ui->nameTeamA->setEnabled(false);
        ui->nameTeamB->setEnabled(false);
        ui->location->setEnabled(false);
        ui->dateTimeEdit->setEnabled(false);
    }
    if (synchronised)
        ui->dateTimeEdit->setEnabled(false);
    // The list type is spelled out because the widgets are of different classes, from which no
    // common type is deduced.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui->teamNrA, ui->teamNrB, ui->settings, ui->loadButton, ui->sport,
                                         ui->periods, ui->pLengthMin, ui->pLengthSec, ui->overtime, ui->overtimeMin,
                                         ui->overtimeSec, ui->pentaltyShots, ui->timeOuts, ui->timeOutMin,
                                         ui->timeOutSec, ui->breakMin, ui->breakSec})
        widget->setEnabled(false);
    // Selecting a template may have disabled OK, and with the load button locked there is no other
    // way to get it back.
    ui->okButton->setEnabled(true);
}

void SettingsWindow::overtimeChanged(int state)
{
    if (state == Qt::Checked) {
        enableOvertimeLength();
    } else {
        // Only the fields are disabled; their text stays and comes back when overtime is ticked
        // again.
        ui->overtimeMin->setEnabled(false);
        ui->overtimeSec->setEnabled(false);
    }
}

void SettingsWindow::enableOvertimeLength()
{
    ui->overtimeMin->setEnabled(true);
    ui->overtimeSec->setEnabled(true);
}

// ---------------------------------------------------------------- league templates

void SettingsWindow::settingsChanged(int index)
{
    // Entry 0 means that no template is chosen, so there is nothing to load or describe.
    if (index != 0) {
        ui->loadButton->setEnabled(true);
        // The federation's text, shown as text.
        ui->info->setPlainText(leagueDescriptions.value(index));
    } else {
        ui->loadButton->setEnabled(false);
        ui->info->clear();
    }
    // A template that is selected but not loaded would leave the league's name and the values
    // shown at odds. showSettings() enables OK again.
    ui->okButton->setEnabled(false);
}

void SettingsWindow::loadSettings()
{
    SlotGuard::run(
        &errorBox,
        [this] {
            Settings* settings = record();
            // The box has one entry before the leagues, so entry 3 is leagueIds[2]. Entry 0 gives
            // -1 through the default of value().
            const int id = leagueIds.value(ui->settings->currentIndex() - 1, -1);
            settingsHandler->loadSettings(settings, id);
            showSettings();
        },
        [](const Exceptions& e) {
            // Puts the failed action before the message of the exception.
            return QStringLiteral("The settings couldn't be loaded because of the following error:\n\n") + e.message;
        });
}

void SettingsWindow::showSettings()
{
    const Settings* settings = record();
    ui->sport->setCurrentIndex(settings->sport);
    ui->periods->setText(QString::number(settings->periods));
    showDuration(settings->periodLength, ui->pLengthMin, ui->pLengthSec);
    if (settings->overtime) {
        ui->overtime->setChecked(true);
        // Called as well as setChecked(), which emits nothing if the box was ticked already. The
        // other branch does the same for switching off.
        enableOvertimeLength();
        showDuration(settings->overtimeLength, ui->overtimeMin, ui->overtimeSec);
    } else {
        ui->overtime->setChecked(false);
        overtimeChanged(Qt::Unchecked);
        ui->overtimeMin->setText(QStringLiteral("m"));
        ui->overtimeSec->setText(QStringLiteral("s"));
    }
    ui->pentaltyShots->setChecked(settings->penaltyShots);
    ui->timeOuts->setText(QString::number(settings->timeOuts));
    showDuration(settings->timeOutLength, ui->timeOutMin, ui->timeOutSec);
    if (settings->extraBreak) {
        showDuration(settings->extraBreakInterval, ui->breakMin, ui->breakSec);
    } else {
        ui->breakMin->setText(QStringLiteral("m"));
        ui->breakSec->setText(QStringLiteral("s"));
    }
    // The breaks have no widgets in this window. They wait here until checkInput() shows them in a
    // dialog of their own.
    periodBreaks = settings->periodBreaks;
    ui->okButton->setEnabled(true);
}

// ---------------------------------------------------------------- input

namespace {
QString twoDigits(int value)
{
    return value <= 9 ? QStringLiteral("0") + QString::number(value) : QString::number(value);
}

// The code tells loadGame() what failed: 1 is the sport, 2 the date and 0 anything else.
void fail(const QString& message, int code = 0)
{
    throw SettingsException(message, code);
}
} // namespace

void SettingsWindow::showDuration(float seconds, QLineEdit* minutes, QLineEdit* secondsField)
{
    // Fractions of a second are cut off: 1230.5 becomes 1230, shown as "20" and "30".
    const int total = int(seconds);
    minutes->setText(twoDigits(total / 60));
    secondsField->setText(twoDigits(total % 60));
}

int SettingsWindow::readDuration(QLineEdit* minutes, QLineEdit* seconds, const QString& error)
{
    // Each part has its own flag, since a second toInt() on a shared one would hide the failure of
    // the first.
    bool minutesOk = false;
    bool secondsOk = false;
    const int m = minutes->text().toInt(&minutesOk, 10);
    const int s = seconds->text().toInt(&secondsOk, 10);
    // Zero in both parts counts as missing, while 0 minutes and 30 seconds are fine.
    if (!minutesOk || !secondsOk || m < 0 || s < 0 || (m == 0 && s == 0))
        fail(error);
    return m * 60 + s;
}

// Checks the widgets from top to bottom and throws at the first bad one. The member fields are
// written on the way, so after a failure some are new and some old; cancelling a visible dialog
// puts them all back. With fromFile the date comes from the stored game and not from its widget.
void SettingsWindow::readInput(bool fromFile)
{
    bool ok = false;
    teamNameA = ui->nameTeamA->text();
    if (teamNameA.isEmpty())
        fail(QStringLiteral("The name of teamA is empty!"));
    teamNameB = ui->nameTeamB->text();
    if (teamNameB.isEmpty())
        fail(QStringLiteral("The name of teamB is empty!"));
    clubNumberA = ui->teamNrA->text().toInt(&ok, 10);
    if (!ok || clubNumberA < 0)
        fail(QStringLiteral("The club nr of teamA is not valid!"));
    clubNumberB = ui->teamNrB->text().toInt(&ok, 10);
    if (!ok || clubNumberB < 0)
        fail(QStringLiteral("The club nr of teamB is not valid!"));
    sportCode = ui->sport->currentIndex();
    // Entry 0 of the list is no sport.
    if (sportCode == 0)
        fail(QStringLiteral("Select a sport!"), 1);
    league = ui->settings->currentText();
    venue = ui->location->text();
    if (venue.isEmpty())
        fail(QStringLiteral("The location is empty!"));
    // The stored date is checked as it is (the edit would silently put
    // another in place of an invalid one); a synchronised game keeps the
    // date its access code names.
    if (!fromFile && !synchronised)
        dateTime = ui->dateTimeEdit->dateTime();
    if (!dateTime.isValid())
        fail(QStringLiteral("Select a valid date!"), 2);
    periodCount = ui->periods->text().toInt(&ok, 10);
    if (!ok || periodCount < 1)
        fail(QStringLiteral("The number of periods is not valid!"));
    periodLength = readDuration(ui->pLengthMin, ui->pLengthSec, QStringLiteral("The period length is not valid!"));
    timeOutCount = ui->timeOuts->text().toInt(&ok, 10);
    if (!ok || timeOutCount < 0)
        fail(QStringLiteral("The number of time-outs is not valid!"));
    // More than nine time-outs are cut to nine without an error: 12 becomes 9.
    timeOutCount = qMin(timeOutCount, 9);
    // Without time-outs the length isn't read, so the letters may stay in its fields.
    if (timeOutCount == 0)
        timeOutLength = 0;
    else
        timeOutLength = readDuration(ui->timeOutMin, ui->timeOutSec,
                                     QStringLiteral("The length of a time-out is not valid!"));
    if (ui->overtime->isChecked()) {
        overtimeOn = true;
        overtimeLength = readDuration(ui->overtimeMin, ui->overtimeSec,
                                      QStringLiteral("The overtime length is not valid!"));
    } else {
        overtimeOn = false;
    }
    penaltyShotsOn = ui->pentaltyShots->isChecked();
    bool minutesOk = false;
    bool secondsOk = false;
    const int breakMinutes = ui->breakMin->text().toInt(&minutesOk, 10);
    const int breakSeconds = ui->breakSec->text().toInt(&secondsOk, 10);
    // The extra break is optional: an unreadable part or zero in both switches it off instead of
    // raising an error.
    if (!minutesOk || !secondsOk || (breakMinutes == 0 && breakSeconds == 0)) {
        extraBreakOn = false;
    } else {
        extraBreakOn = true;
        if (breakMinutes < 0 || breakSeconds < 0)
            fail(QStringLiteral("The extra break time is not valid!"));
    }
    // An unreadable part counts as 0, so "5" and "s" give 300 although the break is off.
    // extraBreakOn decides, not this value.
    extraBreakInterval = (minutesOk ? breakMinutes : 0) * 60 + (secondsOk ? breakSeconds : 0);
}

void SettingsWindow::checkInput()
{
    SlotGuard::run(&errorBox, [this] {
        readInput();
        // A single period has no break, and a locked game keeps the breaks it has.
        if (periodCount >= 2 && !locked) {
            // Overtime counts as one more period here: three periods with overtime ask for three
            // breaks instead of two.
            PeriodBreaks breaks(overtimeOn ? periodCount + 1 : periodCount, this);
            breaks.setBreaks(periodBreaks);
            // Cancelling the breaks leaves this window open, with the input still in it.
            if (breaks.exec() != QDialog::Accepted)
                return;
            periodBreaks = breaks.breaks;
        }
        accept();
    });
}

// ---------------------------------------------------------------- the record

void SettingsWindow::fillRecord()
{
    // Copies the member fields, not the widgets, so readInput() must have succeeded before for the
    // record to match what is shown.
    Settings* settings = record();
    settings->setSport(sportCode);
    settings->periods = periodCount;
    settings->periodLength = periodLength;
    settings->timeOuts = timeOutCount;
    settings->timeOutLength = timeOutLength;
    settings->overtime = overtimeOn;
    settings->overtimeLength = overtimeLength;
    settings->penaltyShots = penaltyShotsOn;
    settings->extraBreakInterval = extraBreakInterval;
    settings->extraBreak = extraBreakOn;
    settings->periodBreaks = periodBreaks;
}

Settings* SettingsWindow::getSettings()
{
    fillRecord();
    // From here on the caller must delete the record. A later call returns the same object,
    // refilled.
    settingsHandedOver = true;
    return settingsRecord;
}

GameSettingsValues SettingsWindow::values()
{
    fillRecord();
    GameSettingsValues values;
    values.homeTeam = teamNameA;
    values.visitingTeam = teamNameB;
    values.homeClub = clubNumberA;
    values.visitingClub = clubNumberB;
    values.category = league;
    values.location = venue;
    values.dateTime = dateTime;
    // Only lent: the values point to the record, which this call doesn't hand over.
    values.settings = settingsRecord;
    return values;
}

// Fills the window from a stored game: the durations come from the template of its league, the
// teams, place and date from the game itself. The widgets are set next and then read back through
// readInput(), so a stored game passes the same checks as typed input. Throws when the league is
// unknown or a value is bad.
void SettingsWindow::loadGame(GameHandler* handler)
{
    record();
    const int id = handler->loadLeagueId();
    // The id must be in the list, or indexOf() below would give -1 and select the entry for no
    // league.
    if (id < 1 || !leagueIds.contains(id))
        throw InvalidIDException(QStringLiteral("The settings id isn't valid. Please contact the system administrator "
                                                "and tell him:\nThe category of the game isn't valid."),
                                 0);
    settingsHandler->loadSettings(settingsRecord, id);
    handler->loadGameSettings(teamNameA, teamNameB, clubNumberA, clubNumberB, venue, dateTime);
    // Must be known before readInput() and lock(), which both treat the date of a synchronised
    // game differently.
    synchronised = handler->sync;

    ui->location->setText(venue);
    ui->nameTeamA->setText(teamNameA);
    ui->nameTeamB->setText(teamNameB);
    ui->teamNrA->setText(QString::number(clubNumberA));
    ui->teamNrB->setText(QString::number(clubNumberB));
    ui->dateTimeEdit->setDateTime(dateTime);
    // The change of index can disable OK through settingsChanged(); showSettings() comes later and
    // enables it.
    ui->settings->setCurrentIndex(leagueIds.indexOf(id) + 1);
    ui->teamNrA->setEnabled(false);
    ui->teamNrB->setEnabled(false);
    showSettings();
    try {
        // With true the stored date itself is checked, not what the date widget made of it.
        readInput(true);
    } catch (const SettingsException& e) {
        // The codes serve only to choose the wording. They end here, and the caller gets 0 in each
        // case.
        if (e.code == 1)
            throw SettingsException(QStringLiteral("The sport isn't valid!"), 0);
        if (e.code == 2)
            throw SettingsException(QStringLiteral("The date isn't valid!"), 0);
        throw SettingsException(e.message, 0);
    }
}

// ---------------------------------------------------------------- logos

QString SettingsWindow::getLogoFile()
{
    // Starts in the first picture folder of the system, or without a folder when there is none.
    // Cancelling gives an empty name.
    const QString file = QFileDialog::getOpenFileName(
        this, tr("Load logo"), QStandardPaths::standardLocations(QStandardPaths::PicturesLocation).value(0),
        tr("PNG (*.png);; JPEG (*.jpg *.jpeg)"));
    if (file.isEmpty())
        throw SettingsException(QStringLiteral("No file selected!"), 0);
    return file;
}

QPixmap SettingsWindow::loadLogo(const QString& path)
{
    const QImage image(path);
    if (image.isNull())
        throw SettingsException(QStringLiteral("Image doesn't exist!"), 0);
    // The longer side sets the scale and the proportions stay: 452 x 200 becomes 226 x 100, 300 x
    // 350 becomes 150 x 175. A square counts as tall, and small pictures are enlarged.
    const QImage scaled = image.width() > image.height() ? image.scaledToWidth(226, Qt::FastTransformation)
                                                         : image.scaledToHeight(175, Qt::FastTransformation);
    return QPixmap::fromImage(scaled);
}

void SettingsWindow::showLogo(QGraphicsScene& scene, const QPixmap& picture)
{
    // Deletes the former picture's item, so logos don't pile up. A null picture leaves the scene
    // empty.
    scene.clear();
    if (!picture.isNull())
        scene.addPixmap(picture);
}

void SettingsWindow::loadLogo(QString& file, QGraphicsScene& scene)
{
    // No file or no picture: nothing to show; the error has logged itself.
    try {
        file = getLogoFile();
        // The picture is also kept in a member, chosen by comparing the scene's address, so that a
        // snapshot can save it and restore() show it again.
        const QPixmap picture = loadLogo(file);
        (&scene == &logoSceneA ? logoA : logoB) = picture;
        showLogo(scene, picture);
    } catch (const SettingsException&) {
    }
}

void SettingsWindow::loadLogoA()
{
    loadLogo(logoFileA, logoSceneA);
}

void SettingsWindow::loadLogoB()
{
    loadLogo(logoFileB, logoSceneB);
}

// ---------------------------------------------------------------- cancel

SettingsWindow::Values SettingsWindow::valueFields() const
{
    // The order must be that of setValueFields(). Several neighbours have the same type, so a swap
    // would compile and quietly mix up the values.
    return Values(teamNameA, teamNameB, clubNumberA, clubNumberB, logoFileA, logoFileB, sportCode, league, venue,
                  dateTime, periodCount, periodLength, timeOutCount, timeOutLength, overtimeOn, overtimeLength,
                  penaltyShotsOn, extraBreakOn, extraBreakInterval, periodBreaks);
}

void SettingsWindow::setValueFields(const Values& kept)
{
    // Assigns through references, so the members themselves change. A new field has to be added
    // here, in valueFields() and in the Values type.
    std::tie(teamNameA, teamNameB, clubNumberA, clubNumberB, logoFileA, logoFileB, sportCode, league, venue, dateTime,
             periodCount, periodLength, timeOutCount, timeOutLength, overtimeOn, overtimeLength, penaltyShotsOn,
             extraBreakOn, extraBreakInterval, periodBreaks) = kept;
}

// Saves fields, pictures and widgets separately, because unconfirmed typing is in the widgets
// alone and can differ from the fields.
SettingsWindow::Snapshot SettingsWindow::snapshot() const
{
    Snapshot kept;
    kept.values = valueFields();
    kept.logoA = logoA;
    kept.logoB = logoB;
    kept.info = ui->info->toHtml();
    for (QLineEdit* field : findChildren<QLineEdit*>()) {
        // The search also finds the line edits inside compound widgets. Those follow the value of
        // their owner, which is saved further down.
        if (field->parent() == ui->dateTimeEdit || field->parent() == ui->settings || field->parent() == ui->sport)
            continue;
        kept.widgets.append({field, field->text()});
    }
    for (QComboBox* box : {ui->settings, ui->sport})
        kept.widgets.append({box, box->currentIndex()});
    for (QCheckBox* box : {ui->overtime, ui->pentaltyShots})
        kept.widgets.append({box, box->isChecked()});
    // The value is kept as a date, not as its displayed text, which may leave parts out.
    kept.widgets.append({ui->dateTimeEdit, ui->dateTimeEdit->dateTime()});
    // Each widget's own flag, not the one it inherits from a disabled parent.
    for (QWidget* widget : findChildren<QWidget*>())
        kept.enabled.append({widget, !widget->testAttribute(Qt::WA_ForceDisabled)});
    // The snapshot holds plain pointers to the widgets, so it is valid only as long as this
    // window.
    return kept;
}

void SettingsWindow::restore(const Snapshot& kept)
{
    setValueFields(kept.values);
    logoA = kept.logoA;
    logoB = kept.logoB;
    showLogo(logoSceneA, logoA);
    showLogo(logoSceneB, logoB);
    for (const auto& entry : kept.widgets) {
        // Without the blocker, setting the league or the overtime box would run their slots, which
        // change the description and the enabled states.
        const QSignalBlocker quiet(entry.first);
        if (auto* field = qobject_cast<QLineEdit*>(entry.first))
            field->setText(entry.second.toString());
        else if (auto* box = qobject_cast<QComboBox*>(entry.first))
            box->setCurrentIndex(entry.second.toInt());
        else if (auto* box = qobject_cast<QCheckBox*>(entry.first))
            box->setChecked(entry.second.toBool());
        else if (auto* edit = qobject_cast<QDateTimeEdit*>(entry.first))
            edit->setDateTime(entry.second.toDateTime());
    }
    // Put back by hand, since the slot that normally writes the description was kept quiet.
    ui->info->setHtml(kept.info);
    // Comes last, so that nothing done before can alter the flags again.
    for (const auto& entry : kept.enabled)
        entry.first->setEnabled(entry.second);
}

void SettingsWindow::showEvent(QShowEvent* event)
{
    // A spontaneous event comes from the window system, for instance after minimising. A snapshot
    // then would replace the starting state with half-finished input.
    if (!event->spontaneous())
        atShow = snapshot();
    QDialog::showEvent(event);
}

void SettingsWindow::restoreShown()
{
    restore(atShow);
    // The record may already hold the values given up, so it is filled again from the restored
    // fields.
    fillRecord();
}

void SettingsWindow::reject()
{
    // Only a run in progress has a state to go back to.
    if (isVisible())
        restore(atShow);
    QDialog::reject();
}
