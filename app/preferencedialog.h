#ifndef PREFERENCEDIALOG_H
#define PREFERENCEDIALOG_H

#include <QDialog>

class Preferences;

namespace Ui {
class PreferenceDialog;
}

// File > Preferences: the built-in scoreboard, the timer direction and the
// font size. The caller saves the choices only when the dialog was accepted.
class PreferenceDialog : public QDialog
{
    Q_OBJECT

public:
    PreferenceDialog(Preferences* preferences, QWidget* parent);
    ~PreferenceDialog() override;

    // With the built-in scoreboard the timer always counts up.
    void lockTimerDirection();
    void savePreferences(Preferences* preferences);

private slots:
    void scoreboardChanged(int state);

private:
    Ui::PreferenceDialog* ui;
};

#endif // PREFERENCEDIALOG_H
