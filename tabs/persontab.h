#ifndef PERSONTAB_H
#define PERSONTAB_H

#include "tab.h"

#include <QMap>

class Game;

// Base of the tabs that list licensed persons: a side's players or team
// officials, the game officials and the referee crew. Holds the rules of
// their rows and buttons, the selected person and their log lines.
class PersonTab : public Tab
{
    Q_OBJECT

public:
    PersonTab(Game* game, Team* team);

    void setEditable(bool editable) override;
    Person* getSelected() override;

    Game* game = nullptr;
    QMap<int, QString>* roleNames = nullptr;

public slots:
    // A side's tabs: on while the side has a coach who has not signed.
    void updateSignButton();

protected slots:
    // A side's rows can be changed before the start until its coach has
    // signed; the game's rows while the tab is editable. The passport
    // follows the row alone.
    void selectRow(int row, int column) override;

protected:
    virtual int personCount() const = 0;
    virtual Person* personAt(int row) const = 0;

    // After a reload: nothing selected, Edit, Delete and the passport off.
    void clearSelection();
    // The coach's licence when the side may sign now, else 0: without a
    // coach the button goes off, without a captain the user is told.
    int signingCoach();
    // Selects the row for a deletion; false when it is no row.
    bool takeRow(int row);
    static void logPerson(const Person* person, const QString& text, const QString& code);
};

#endif // PERSONTAB_H
