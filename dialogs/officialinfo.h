#ifndef OFFICIALINFO_H
#define OFFICIALINFO_H

#include "errorbox.h"

#include <QDialog>
#include <QVector>

class Game;
class Person;
class Team;

namespace Ui {
class OfficialInfo;
}

// Adds or edits a licensed person who is no player: a coach or team official
// of one team, a member of the referee crew or a game official. The types on
// offer come from the owning tab.
class OfficialInfo : public QDialog
{
    Q_OBJECT

public:
    OfficialInfo(Game* game, QVector<int> types, Team* team, QWidget* parent);
    ~OfficialInfo() override;

    void newOfficial();
    void editOfficial(Person* person);
    void setFontSize(const float& size);

    // Results: the new or edited person; referee-side persons and penalty
    // timekeepers are already filed into the game, the rest are the tab's.
    Person* person = nullptr;
    int clubNr = -1;
    // The chosen place is already held (coach, timekeeper, official scorer).
    bool replacing = false;

private slots:
    void submit();
    void fedChanged(int state);

private:
    void loadClubNr();
    // Club number of a new referee-side person or game official.
    void checkClubNr(int license);
    void submitEdit();
    void submitNew();

    Ui::OfficialInfo* ui = nullptr;
    ErrorBox errorBox;
    Game* game = nullptr;
    Team* team = nullptr;
    QVector<int> types;
};

#endif // OFFICIALINFO_H
