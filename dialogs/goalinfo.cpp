/*
 * Fills the dialog for a new or a recorded goal and turns the user's choice into a Goal. The open
 * methods refill the player combos, set the situation and then the time and players; the situation
 * decides whether assists can be chosen. A null goal makes submit create one, otherwise submit
 * updates the goal being edited. For a goal entered by hand, the situation is suggested from the
 * penalties that both teams have running. The dialog doesn't free the goal it leaves in its field.
 */
#include "goalinfo.h"

#include "ui_goalinfo.h"

#include "game.h"
#include "goal.h"
#include "goalexception.h"
#include "penalty.h"
#include "player.h"
#include "settings.h"
#include "slotguard.h"
#include "team.h"
#include "teamexception.h"

#include <QSet>

namespace {
// The order matters: these are the combo's indexes, and the first five run from two players short
// to two players more, so a difference in strength can be added to the index of "EQ".
const char* const situations[] = {"SH2", "SH1", "EQ", "PP1", "PP2", "PS", "DP", "ENG"};
const int situationCount = 8;
const int equalIndex = 2;
}

GoalInfo::GoalInfo(Settings* settings, Team* team, Preferences* preferences, Game* game, QWidget* parent)
    : HelpInfo(settings, team, preferences, parent),
      ui(new Ui_GoalInfo),
      game(game),
      teamB(team && team->visiting)
{
    ui->setupUi(this);
    // Needs the layout that setupUi has just made.
    ui->help->addWidget(helpPane);
    setUpTimeCombos({ui->per}, {ui->min});
    for (const char* text : situations)
        ui->situation->addItem(QString::fromLatin1(text));
}

GoalInfo::~GoalInfo()
{
    delete ui;
}

void GoalInfo::checkTeam(const char* message) const
{
    if (!team)
        throw TeamException(QString::fromLatin1(message), 0);
}

void GoalInfo::newGoal()
{
    checkTeam("You have to set a team before you can create a goal!");
    refillNrCombos();
    goal = nullptr;
    ui->situation->setCurrentIndex(defaultSituation());
    // Called directly because setCurrentIndex emits nothing when the index stays the same, and the
    // assists must match the situation either way.
    situationChanged(ui->situation->currentIndex());
    setTime(0);
    setGroupEnabled(true, ui->per, ui->min, ui->sec);
    ui->scorer->setCurrentIndex(0);
    ui->assist->setCurrentIndex(0);
    ui->assist2->setCurrentIndex(0);
    ui->situation->setFocus(Qt::OtherFocusReason);
}

void GoalInfo::newGoal(int situation, float time)
{
    checkTeam("You have to set a team before you can create a goal!");
    // The caller counts from -2, so -2 becomes "SH2", 0 becomes "EQ" and 4 becomes "DP". "ENG" at
    // index 7 can't be asked for this way.
    const int index = situation + 2;
    if (index < 0 || index > 6)
        throw GoalException(QStringLiteral("Invalid situation!"), 0);
    refillNrCombos();
    goal = nullptr;
    ui->situation->setCurrentIndex(index);
    situationChanged(index);
    // The penalty-shot winner comes in at or after the end of play: it
    // stands at the end of the game.
    const float endOfPlay = settings->periods * settings->periodLength
                            + (settings->overtime ? settings->overtimeLength : 0);
    // With 3 periods of 20 and an overtime of 5, endOfPlay is 65: a penalty shot at 65 is shown at
    // gameLength, one at 64 keeps its time.
    if (index == penaltyShotIndex && time >= endOfPlay)
        setTime(gameLength);
    else
        setTime(time);
    // The time was given by the caller, so the user can't change it here.
    setGroupEnabled(false, ui->per, ui->min, ui->sec);
    ui->scorer->setCurrentIndex(0);
    ui->assist->setCurrentIndex(0);
    ui->assist2->setCurrentIndex(0);
    ui->situation->setFocus(Qt::OtherFocusReason);
}

void GoalInfo::editGoal(Goal* edited)
{
    checkTeam("You have to set a team before you can edit a goal!");
    if (!edited)
        throw GoalException(QStringLiteral("The given goal doesn't exist!"), 0);
    refillNrCombos();
    goal = edited;
    // A situation text that isn't in the table shows as "EQ", and submit would then store that.
    ui->situation->setCurrentIndex(situationIndex(edited->situation));
    ui->assist->setCurrentIndex(0);
    ui->assist2->setCurrentIndex(0);
    situationChanged(ui->situation->currentIndex());
    setTime(edited->time);
    setGroupEnabled(false, ui->per, ui->min, ui->sec);
    ui->scorer->setCurrentIndex(edited->scorer ? indexOfNr(edited->scorer->number) : 0);
    // A lone second assist is shown too; submit then makes it the first.
    const Player* first = edited->assist ? edited->assist : edited->secondAssist;
    // With no first assist and number 17 as second, 17 appears in the first combo and the second
    // stays empty.
    const Player* second = edited->assist ? edited->secondAssist : nullptr;
    // A penalty shot has no assists, so any that the record holds are not shown.
    if (ui->situation->currentIndex() != penaltyShotIndex) {
        ui->assist->setCurrentIndex(first ? indexOfNr(first->number) : 0);
        ui->assist2->setCurrentIndex(second ? indexOfNr(second->number) : 0);
    }
    ui->situation->setFocus(Qt::OtherFocusReason);
}

void GoalInfo::setFontSize(const float& size)
{
    setLabelSize(ui->label_3,
                 {ui->label_3, ui->label_4, ui->label_5, ui->label_6, ui->label_7, ui->label_8, ui->label_15},
                 size);
    fitWidth();
}

void GoalInfo::closeEvent(QCloseEvent* event)
{
    HelpInfo::closeEvent(event);
}

void GoalInfo::situationChanged(int index)
{
    const bool assists = index != penaltyShotIndex;
    if (!assists) {
        // Emptied as well as disabled, so a choice made under another situation doesn't linger in
        // a combo the user can't reach.
        ui->assist->setCurrentIndex(0);
        ui->assist2->setCurrentIndex(0);
    }
    ui->assist->setEnabled(assists);
    ui->assist2->setEnabled(assists);
}

void GoalInfo::submit()
{
    const int s = ui->situation->currentIndex();
    const int sc = ui->scorer->currentIndex();
    const int a1 = ui->assist->currentIndex();
    const int a2 = ui->assist2->currentIndex();
    if (sc <= 0) {
        errorBox.exec(QStringLiteral("Select the player that scored the goal!"));
        return;
    }
    // Index 0 is left out of the comparison, because both assists may be empty at once.
    if ((a1 > 0 && a1 == sc) || (a2 > 0 && a2 == sc) || (a1 > 0 && a1 == a2)) {
        errorBox.exec(QStringLiteral("A player can only occur once per goal!\nPlease make sure the person who "
                                     "scored the goal and the people who gave the assists are different people."));
        return;
    }
    Player* scorer = playerOfEntry(sc);
    Player* first = nullptr;
    Player* second = nullptr;
    // The first assist is filled before the second: with a1 at 0 and a2 at 4, entry 4 becomes the
    // first assist and the second stays null.
    if (s != penaltyShotIndex) {
        if (a1 > 0) {
            first = playerOfEntry(a1);
            second = playerOfEntry(a2);
        } else {
            first = playerOfEntry(a2);
        }
    }
    const float t = comboTime(ui->per, ui->min, ui->sec, 0);
    // Worked out ahead of the time checks, because which message fits depends on the period as
    // well.
    const bool inPeriod = isInPeriod(ui->per, ui->min, ui->sec, 0);
    // Past the overtime's length the time also lies past the game's end:
    // named, as in the other periods, by its period.
    if (!inPeriod && comboPositions(ui->per, ui->min, ui->sec, 0).period > settings->periods) {
        errorBox.exec(outsidePeriod);
        return;
    }
    // The exact end of the game is refused for situations listed before the penalty shot; from
    // that index on it is a valid time.
    if (!isGameTime(t) || (t == gameLength && s < penaltyShotIndex)) {
        errorBox.exec(QStringLiteral("Please select a valid time!"));
        return;
    }
    // What remains here is a time within the game that doesn't belong to the chosen period.
    if (!inPeriod) {
        errorBox.exec(outsidePeriod);
        return;
    }
    const QString situation = ui->situation->currentText();
    SlotGuard::run(&errorBox, [&] {
        if (!goal) {
            // If the constructor throws, goal stays null and the dialog stays open, so the next
            // attempt creates a goal again.
            goal = new Goal(situation, t, scorer, first, second);
        } else {
            // The time is not written: editGoal locks its fields, and the goal keeps the one it
            // has.
            goal->situation = situation;
            goal->scorer = scorer;
            goal->assist = first;
            goal->secondAssist = second;
        }
        accept();
    });
}

int GoalInfo::situationIndex(const QString& text) const
{
    for (int i = 0; i < situationCount; ++i) {
        if (text == QLatin1String(situations[i]))
            return i;
    }
    return equalIndex;
}

int GoalInfo::defaultSituation() const
{
    if (!game)
        return equalIndex;
    // teamB tells which side this dialog serves, so the opponent is the other one of the game.
    Team* other = teamB ? game->teamA : game->teamB;
    // Two opponents and one own player penalized give 2 + 2 - 1 = 3, "PP1"; none against two gives
    // 0, "SH2". A difference beyond two falls outside 0 to 4 and is suggested as "EQ".
    const int index = equalIndex + penalizedPlayers(other) - penalizedPlayers(team);
    return index < 0 || index > 4 ? equalIndex : index;
}

int GoalInfo::penalizedPlayers(Team* side) const
{
    if (!side)
        return 0;
    // A set of licence numbers, so a player with two penalties running counts once: the team is
    // short by one player, not two.
    QSet<int> players;
    for (const Penalty* penalty : qAsConst(side->penalties)) {
        if ((penalty->type == Penalty::Minor || penalty->type == Penalty::Major) && penalty->timeOut < 0
            && !penalty->startNow && penalty->player)
            players.insert(penalty->player->licenseNumber);
    }
    // Penalties above the limit don't weaken the team further: three penalized players with a
    // limit of 2 count as 2.
    return std::min(players.size(), settings->maxRunningPenalties);
}

void GoalInfo::refillNrCombos()
{
    fillNrCombo(ui->scorer);
    fillNrCombo(ui->assist);
    fillNrCombo(ui->assist2);
}

void GoalInfo::setTime(float time)
{
    showTime(time, ui->per, ui->min, ui->sec, 0);
}
