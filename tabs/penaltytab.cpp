/*
 * Manages one team's penalties and, for longer Match Penalties, a second local penalty called the
 * companion. Penalties pass from the dialog to the game file and then to the table, while signals
 * tell timers about new, edited and deleted ones. A companion is stored in the file but not shown
 * as a row: the tab keeps a copy in companions, under the Match Penalty's sheetId, and notes in
 * handedCompanions which ones have been announced. That note is what keeps repeated handovers from
 * announcing a companion twice.
 */
#include "penaltytab.h"

#include "exceptions.h"
#include "gamehandler.h"
#include "logger.h"
#include "nrtablewidget.h"
#include "penalty.h"
#include "penaltyinfo.h"
#include "penaltytablewidget.h"
#include "preferences.h"
#include "slotguard.h"
#include "team.h"
#include "teammember.h"

#include <QMetaMethod>
#include <QPushButton>

#include <memory>

namespace {
// The part of a Match Penalty that its companion does not cover, and also the shortest duration
// that gets a companion.
const float companionCut = 1200;

// A penalty without a player is shown as number 0.
QString numberOf(const Penalty* penalty)
{
    return QString::number(penalty->player ? penalty->player->number : 0);
}

// Undoes a refused edit in place, so pointers to the penalty held elsewhere stay valid. sheetId is
// not among the fields; a new field that the dialog can change has to be added here.
void restore(Penalty* penalty, const Penalty& before)
{
    penalty->startNow = before.startNow;
    penalty->time = before.time;
    penalty->timeIn = before.timeIn;
    penalty->timeOut = before.timeOut;
    penalty->player = before.player;
    penalty->duration = before.duration;
    penalty->codeId = before.codeId;
    penalty->description = before.description;
    penalty->type = before.type;
    penalty->noSync = before.noSync;
}
}

PenaltyTab::PenaltyTab(Settings* settings, Team* team, SettingsHandler* settingsHandler, GameHandler* handler,
                       Preferences* preferences)
    : Tab(team, handler, false, false)
{
    table = new PenaltyTableWidget(team);
    this->preferences = preferences;
    placeTable(table);
    connect(addButton, &QPushButton::clicked, this, qOverload<>(&PenaltyTab::addPenalty));
    connect(editButton, &QPushButton::clicked, this, &PenaltyTab::editPenalty);
    connect(deleteButton, &QPushButton::clicked, this, &PenaltyTab::deletePenalty);
    penaltyInfo = new PenaltyInfo(settings, team, settingsHandler, preferences, nullptr);
}

// The companions are copies owned by this tab, apart from the objects given out by newPenalty.
PenaltyTab::~PenaltyTab()
{
    delete penaltyInfo;
    delete table;
    qDeleteAll(companions);
}

bool PenaltyTab::scoreboard() const
{
    return preferences && preferences->scoreboard;
}

// The listed penalty itself is announced and stays in the team's list. Companions travel through
// the same signal but belong to the receiver; their noSync flag tells the two apart.
void PenaltyTab::showRow(int index, Penalty* penalty)
{
    if (!penalty)
        return;
    if (table->showRow(index) && scoreboard())
        emit newPenalty(penalty);
}

// Turns a local penalty found in the team's list back into a companion record. It leaves the list
// without being freed, so from here on it must be either announced or deleted. If no Match Penalty
// fits, no record is kept, but the penalty is still announced when the scoreboard is on.
void PenaltyTab::takeLocalPenalty(int index)
{
    if (index < 0 || index >= team->penalties.size() || !team->penalties.at(index)->noSync)
        return;
    Penalty* local = team->penalties.takeAt(index);
    // Its Match Penalty was stored just before it, at the same time: the
    // nearest lower id without a companion yet. Member and code don't tie
    // them: an edit of the Match Penalty changes them there alone.
    const Penalty* match = nullptr;
    // Example: a local penalty with sheetId 9 finds Match Penalties 5 and 8 at its own time. It
    // goes to 8, the nearer one; if 8 already has a companion, it goes to 5.
    for (const Penalty* p : qAsConst(team->penalties)) {
        if (p->type != Penalty::MatchPenalty || p->noSync || p->time != local->time || p->sheetId >= local->sheetId
            || companions.contains(p->sheetId))
            continue;
        if (!match || p->sheetId > match->sheetId)
            match = p;
    }
    if (match)
        companions.insert(match->sheetId, new Penalty(*local));
    if (scoreboard()) {
        // Noted before the announcement, so that a later handOverPenalties doesn't send a second
        // copy to the timers.
        if (match)
            handedCompanions.insert(match->sheetId);
        announceCompanion(local);
    } else {
        delete local;
    }
}

// Announces the listed penalties when the scoreboard takes over. Calling it again repeats the
// listed ones but not companions already handed over. A Match Penalty without a record gets a new
// companion only while the game is in play.
void PenaltyTab::handOverPenalties(bool inPlay)
{
    if (!scoreboard())
        return;
    // The loop runs on its own copy of the list, so a receiver that changes the team's list can't
    // upset the iteration.
    const QVector<Penalty*> listed = team->penalties;
    for (Penalty* penalty : listed) {
        if (penalty->noSync)
            continue;
        emit newPenalty(penalty);
        if (penalty->type != Penalty::MatchPenalty || handedCompanions.contains(penalty->sheetId))
            continue;
        if (const Penalty* record = companions.value(penalty->sheetId, nullptr)) {
            handedCompanions.insert(penalty->sheetId);
            // The receiver gets a copy because the record must stay here for a later deletion.
            announceCompanion(new Penalty(*record));
        } else if (inPlay) {
            // Recorded while the scoreboard was off: its timer needs one.
            addCompanion(penalty);
        }
    }
}

bool PenaltyTab::confirmDelete(Penalty* penalty)
{
    return confirm(QStringLiteral("Are you sure, you want to delete the penalty below:\n  -Time: ")
                   + PenaltyTableWidget::timeText(penalty->time) + QStringLiteral("\n  -Nr: ") + numberOf(penalty)
                   + QStringLiteral("\n  -Penalty: ") + penalty->description);
}

void PenaltyTab::loadHelpTable()
{
    penaltyInfo->helpTable->fill(penaltyInfo->team);
    penaltyInfo->fitHeight();
}

void PenaltyTab::setFontSize(const float& size)
{
    table->setFontSize(size);
    penaltyInfo->setFontSize(size);
    Tab::setFontSize(size);
}

// The companion is a Major that lasts for what remains after the cut: a duration of 1500 gives
// 300, exactly 1200 gives 0, and 1199 gives no companion. The caller owns the result.
Penalty* PenaltyTab::makeCompanion(const Penalty* matchPenalty)
{
    // Shorter Match Penalties (league lengths never set) get none rather
    // than a refused one after the Match Penalty is stored.
    if (!matchPenalty || matchPenalty->type != Penalty::MatchPenalty || matchPenalty->duration < companionCut)
        return nullptr;
    auto* companion = new Penalty(Penalty::Major, matchPenalty->time, matchPenalty->player,
                                  matchPenalty->duration - companionCut, matchPenalty->codeId,
                                  matchPenalty->description, false);
    // Marks it as local: showing it as an ordinary penalty is avoided by the noSync checks in
    // takeLocalPenalty and handOverPenalties.
    companion->noSync = true;
    return companion;
}

const Penalty* PenaltyTab::companionOf(const Penalty* matchPenalty) const
{
    return matchPenalty ? companions.value(matchPenalty->sheetId, nullptr) : nullptr;
}

// Takes ownership. A connected receiver has to free the companion; with nobody connected it would
// leak, so it is deleted here.
void PenaltyTab::announceCompanion(Penalty* companion)
{
    if (isSignalConnected(QMetaMethod::fromSignal(&PenaltyTab::newPenalty)))
        emit newPenalty(companion);
    else
        delete companion;
}

// Sends a heap copy, so the receiver can use it after the original has left the team's list. The
// copy is the receiver's to free, or is freed here when nobody listens.
void PenaltyTab::announceDeleted(const Penalty& penalty)
{
    auto* copy = new Penalty(penalty);
    if (isSignalConnected(QMetaMethod::fromSignal(&PenaltyTab::penaltyDeleted)))
        emit penaltyDeleted(copy);
    else
        delete copy;
}

// Handles its own exception, so the bare throw in deletePenalty still passes on the first refusal,
// the one concerning the Match Penalty.
void PenaltyTab::restoreCompanion(qint64 matchPenaltyId)
{
    Penalty* record = companions.value(matchPenaltyId, nullptr);
    try {
        handler->restoreLocalPenalty(record, teamCode);
    } catch (const Exceptions&) {
        // The file refuses everything: without its row the record is void.
        delete companions.take(matchPenaltyId);
    }
}

// Runs in a SlotGuard of its own, apart from the one in addPenalty. The record is copied after the
// file has taken the companion, and before the original is given away and may be freed.
void PenaltyTab::addCompanion(Penalty* matchPenalty)
{
    std::unique_ptr<Penalty> companion(makeCompanion(matchPenalty));
    if (!companion)
        return;
    // A refused companion leaves the Match Penalty as stored and shown.
    SlotGuard::run(&errorBox, [&] {
        handler->addPenalty(companion.get(), teamCode);
        companions.insert(matchPenalty->sheetId, new Penalty(*companion));
        handedCompanions.insert(matchPenalty->sheetId);
        announceCompanion(companion.release());
    });
}

// Returns the stored penalty, or null if the dialog produced none. A time of 0 counts as given; a
// negative one opens the dialog without a time.
Penalty* PenaltyTab::addPenalty(float time)
{
    Penalty* added = nullptr;
    SlotGuard::run(&errorBox, [&] {
        if (time >= 0)
            penaltyInfo->newPenalty(time);
        else
            penaltyInfo->newPenalty();
        penaltyInfo->exec();
        // The dialog's result code is not consulted here: a null penalty is what marks a cancelled
        // entry.
        if (!penaltyInfo->penalty)
            return;
        // Ours until the game file has taken it.
        std::unique_ptr<Penalty> penalty(penaltyInfo->penalty);
        penaltyInfo->penalty = nullptr;
        handler->addPenalty(penalty.get(), teamCode);
        added = penalty.release();
        table->addPenalty(added);
        Logger::instance()->log(QStringLiteral("Penalty (") + numberOf(added) + QStringLiteral(") has been created for ")
                                    + team->name + QStringLiteral("!"),
                                QStringLiteral("Penalty"));
        if (!scoreboard())
            return;
        emit newPenalty(added);
        // Comes after the signal for the Match Penalty, so receivers hear of that one before its
        // companion.
        if (added->type == Penalty::MatchPenalty)
            addCompanion(added);
    });
    return added;
}

Penalty* PenaltyTab::addPenalty()
{
    return addPenalty(-1);
}

void PenaltyTab::editPenalty()
{
    SlotGuard::run(&errorBox, [&] {
        if (selectedRow < 0 || selectedRow >= team->penalties.size())
            return;
        Penalty* penalty = team->penalties.at(selectedRow);
        // The dialog edits the listed penalty directly; this copy is what restore() writes back
        // when the file refuses.
        const Penalty before(*penalty);
        penaltyInfo->editPenalty(penalty);
        if (penaltyInfo->exec() == 0)
            return;
        try {
            handler->editPenalty(penalty, teamCode);
        } catch (const Exceptions&) {
            restore(penalty, before);
            throw;
        }
        table->fillRow(selectedRow);
        // Whatever the preference: a timer that holds the penalty follows it.
        emit penaltyEdited(penalty);
    });
}

void PenaltyTab::deletePenalty()
{
    SlotGuard::run(&errorBox, [&] {
        if (selectedRow < 0 || selectedRow >= team->penalties.size())
            return;
        Penalty* penalty = team->penalties.at(selectedRow);
        if (!confirmDelete(penalty))
            return;
        // The companion goes by its own record, whatever the preference. Its
        // row goes first: a Match Penalty that the file then refuses gets it
        // back, so a failure leaves both as they were.
        Penalty* record = companions.value(penalty->sheetId, nullptr);
        // If this first deletion throws, neither penalty has been touched, so there is nothing to
        // restore.
        if (record)
            handler->deletePenalty(record, teamCode);
        try {
            handler->deletePenalty(penalty, teamCode);
        } catch (const Exceptions&) {
            if (record)
                restoreCompanion(penalty->sheetId);
            throw;
        }
        Logger::instance()->log(QStringLiteral("Penalty (") + numberOf(penalty) + QStringLiteral(") has been removed! (")
                                    + team->name + QStringLiteral(")"),
                                QStringLiteral("Penalty"));
        // The record leaves the map only now that both rows are gone from the file. It must happen
        // before removePenalty, as the key is read from the penalty.
        std::unique_ptr<Penalty> companion(companions.take(penalty->sheetId));
        handedCompanions.remove(penalty->sheetId);
        if (companion)
            announceDeleted(*companion);
        // Whatever the preference, so that no timer keeps a deleted penalty.
        announceDeleted(*penalty);
        // List and table shrink together, since selectedRow indexes both. After row 0 the
        // selection becomes -1, which edit and delete reject.
        team->removePenalty(penalty);
        table->deleteRow(selectedRow);
        selectedRow -= 1;
        selectRow(selectedRow, 0);
    });
}

void PenaltyTab::selectRow(int row, int)
{
    selectEventRow(row, team->penalties.size());
}
