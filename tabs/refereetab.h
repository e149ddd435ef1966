#ifndef REFEREETAB_H
#define REFEREETAB_H

#include "tab.h"

#include <QMap>

class Game;
class OfficialInfo;
class RefereeTableWidget;

// The referee crew of the game (referees, linesmen, goal judges, the
// supervisor): add, edit, delete, passports and a reload from the
// federation. Tells the signatures tab when referees or the supervisor
// change.
class RefereeTab : public Tab
{
    Q_OBJECT

public:
    explicit RefereeTab(Game* game);
    ~RefereeTab() override;

    void setFontSize(const float& size) override;
    Person* getSelected() override;
    bool confirmDelete(Person* person);
    void deleteRow(int row);

    OfficialInfo* officialInfo = nullptr;
    RefereeTableWidget* table = nullptr;
    Game* game = nullptr;
    QMap<int, QString>* roleNames = nullptr;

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
    void selectRow(int row, int column) override;
    void refresh();
};

#endif // REFEREETAB_H
