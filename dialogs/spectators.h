#ifndef SPECTATORS_H
#define SPECTATORS_H

#include "errorbox.h"

#include <QDialog>

namespace Ui {
class Spectators;
}

// Asks for the number of spectators when a game ends.
class Spectators : public QDialog
{
    Q_OBJECT

public:
    explicit Spectators(QWidget* parent);
    ~Spectators() override;

    // The accepted number; -1 until a submit is accepted.
    int spectators = -1;

public slots:
    void submit();

private:
    Ui::Spectators* ui;
    ErrorBox errorBox;
};

#endif // SPECTATORS_H
