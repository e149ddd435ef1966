#ifndef PENALTYTAB_H
#define PENALTYTAB_H

#include "tab.h"

#include <QMap>
#include <QSet>

class Penalty;
class PenaltyInfo;
class PenaltyTableWidget;
class Preferences;
class Settings;
class SettingsHandler;

// The penalties of one team. A penalty is kept in the team's list and shown
// only once the game file has taken it. With the built-in scoreboard the
// tab feeds the team's penalty timers: a Match Penalty also gets a local-only
// Major that the timers run.
//
// Copies and companions handed out with the signals belong to their
// receiver (the penalty-timer tab), which deletes them; when nothing is
// connected the tab deletes them itself. The penalty of newPenalty and
// penaltyEdited stays the team's.
class PenaltyTab : public Tab
{
    Q_OBJECT

public:
    PenaltyTab(Settings* settings, Team* team, SettingsHandler* settingsHandler, GameHandler* handler,
               Preferences* preferences);
    ~PenaltyTab() override;

    void showRow(int index, Penalty* penalty);
    // A loaded game: takes the local-only penalty at index out of the team's
    // list (the walk over the list stays at that index), keeps it as the
    // companion of its Match Penalty and hands it to the timers while the
    // built-in scoreboard is on (else it is deleted).
    void takeLocalPenalty(int index);
    // While the built-in scoreboard is on: hands every penalty of the list
    // to the timers, each Match Penalty with its companion, as a loaded game
    // does; in a game still played a Match Penalty recorded while the
    // scoreboard was off gets its companion now. A companion goes to the
    // timers once per opening; the timers hold a penalty only once.
    void handOverPenalties(bool inPlay);
    bool confirmDelete(Penalty* penalty);
    void loadHelpTable() override;
    void setFontSize(const float& size) override;
    // The companion Major of a Match Penalty: type 1, same time, member and
    // code, 20 minutes shorter, not starting at once, never synchronised.
    static Penalty* makeCompanion(const Penalty* matchPenalty);
    // The stored companion of a Match Penalty, or null.
    const Penalty* companionOf(const Penalty* matchPenalty) const;

    PenaltyTableWidget* table = nullptr;
    Preferences* preferences = nullptr;
    PenaltyInfo* penaltyInfo = nullptr;

signals:
    void newPenalty(Penalty* penalty);
    void penaltyEdited(Penalty* penalty);
    void penaltyDeleted(Penalty* penalty);

public slots:
    Penalty* addPenalty(float time);
    Penalty* addPenalty();

private slots:
    void editPenalty();
    void deletePenalty();
    void selectRow(int row, int column) override;

private:
    bool scoreboard() const;
    void addCompanion(Penalty* matchPenalty);
    // Stores a companion again whose row went before its Match Penalty's
    // delete failed; the record takes the new row id.
    void restoreCompanion(qint64 matchPenaltyId);
    // Hands a companion to the timers, who own it from then on.
    void announceCompanion(Penalty* companion);
    // Hands a copy to the timers for deletion.
    void announceDeleted(const Penalty& penalty);

    // Match Penalty's sheet id -> the record of its stored companion (owned).
    QMap<qint64, Penalty*> companions;
    // The Match Penalties whose companion the timers have had.
    QSet<qint64> handedCompanions;
};

#endif // PENALTYTAB_H
