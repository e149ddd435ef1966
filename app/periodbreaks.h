#ifndef PERIODBREAKS_H
#define PERIODBREAKS_H

#include "errorbox.h"

#include <QDialog>
#include <QVector>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The length of the break after each period, in whole minutes: one field per
// break between two periods (with overtime also the one before it). Built
// for one run by the settings dialog, which takes `breaks` when accepted.
class PeriodBreaks : public QDialog
{
    Q_OBJECT

public:
    // periods - 1 fields; periods is at least 1.
    PeriodBreaks(int periods, QWidget* parent);
    ~PeriodBreaks() override;

    // Shows the lengths (seconds); SettingsException for a negative one.
    void setBreaks(QVector<float> seconds);
    static void setBreak(float seconds, QLineEdit* field);
    // SettingsException when field i holds no whole, non-negative number.
    void readBreak(int index);

    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QLabel* titleLabel = nullptr;
    QHBoxLayout* mainLayout = nullptr;
    QHBoxLayout* buttonLayout = nullptr;
    QVBoxLayout* breakLayout = nullptr;
    QVector<QHBoxLayout*> rows;
    QVector<QLabel*> minuteLabels;
    QVector<QLabel*> periodLabels;
    QVector<QLineEdit*> fields;
    ErrorBox errorBox;
    // Seconds; meaningful after an accepted run.
    QVector<float> breaks;

private slots:
    void checkInput();
};

#endif // PERIODBREAKS_H
