#ifndef GAMEPASSPORT_H
#define GAMEPASSPORT_H

#include <QDialog>

class Person;
class QPixmap;
class Settings;
class Ui_GamePassport;

// Shows one licensed person as the secretary checks him at the rink: the
// passport picture (or the league's placeholder), the name and the licence.
class GamePassport : public QDialog
{
    Q_OBJECT

public:
    GamePassport(Settings* settings, QWidget* parent);
    ~GamePassport() override;

    // False for a null person, and the labels stay as they were.
    bool setPerson(Person* person);

private:
    Ui_GamePassport* ui;
    QPixmap* placeholder;
};

#endif // GAMEPASSPORT_H
