#ifndef REFEREETAB_H
#define REFEREETAB_H

#include "persontab.h"

class OfficialInfo;
class RefereeTableWidget;

// The referee crew of the game (referees, linesmen, goal judges, the
// supervisor): add, edit, delete, passports and a reload from the
// federation. Tells the signatures tab when referees or the supervisor
// change.
class RefereeTab : public PersonTab
{
    Q_OBJECT

public:
    explicit RefereeTab(Game* game);
    ~RefereeTab() override;

    void setFontSize(const float& size) override;
    bool confirmDelete(Person* person);
    void deleteRow(int row);

    OfficialInfo* officialInfo = nullptr;
    RefereeTableWidget* table = nullptr;

signals:
    void refAdded();
    void supAdded();
    void refDeleted();
    void supDeleted();
    void update();

private slots:
    void addReferee();
    void editReferee();
    void deleteReferee();
    void refresh();

private:
    int personCount() const override;
    Person* personAt(int row) const override;
};

#endif // REFEREETAB_H
