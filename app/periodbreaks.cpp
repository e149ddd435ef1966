/*
 * Builds a column of minute fields, one for each gap between consecutive periods, and turns them
 * into seconds. setBreaks() fills the fields before the dialog runs; Ok reads them all through
 * checkInput() into breaks and accepts only if each one is valid. The vectors share one index:
 * entry i belongs to the gap between periods i + 1 and i + 2.
 */
#include "periodbreaks.h"

#include "fittingsize.h"
#include "settingsexception.h"
#include "slotguard.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

PeriodBreaks::PeriodBreaks(int periods, QWidget* parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    titleLabel = new QLabel(QStringLiteral("Length of break between:"));
    okButton = new QPushButton(QStringLiteral("&Ok"));
    cancelButton = new QPushButton(QStringLiteral("&Cancel"));

    // Three periods give two fields. The lower bound keeps the vectors from being resized to a
    // negative count.
    const int count = qMax(0, periods - 1);
    fields.resize(count);
    periodLabels.resize(count);
    rows.resize(count);
    breaks.fill(0, count);
    minuteLabels.resize(count);

    buttonLayout = new QHBoxLayout;
    buttonLayout->addWidget(okButton);
    buttonLayout->addWidget(cancelButton);
    breakLayout = new QVBoxLayout;
    breakLayout->addWidget(titleLabel);

    // The "Huge" font size needs wider labels.
    const int labelWidth = font().pointSizeF() == 11.25 ? 100 : 89;
    for (int i = 0; i < count; ++i) {
        rows[i] = new QHBoxLayout;
        // The first row, with i = 0, reads "1e - 2e period:".
        periodLabels[i] = new QLabel(QString::number(i + 1) + QStringLiteral("e - ") + QString::number(i + 2)
                                     + QStringLiteral("e period:"));
        FittingSize::fixWidth(periodLabels[i], labelWidth);
        periodLabels[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fields[i] = new QLineEdit(QStringLiteral("0"));
        fields[i]->setObjectName(QStringLiteral("break%1").arg(i));
        FittingSize::fixWidth(fields[i], 21);
        fields[i]->setFixedHeight(20);
        minuteLabels[i] = new QLabel(QStringLiteral("min"));
        FittingSize::fixWidth(minuteLabels[i], 25);
        rows[i]->addWidget(periodLabels[i]);
        rows[i]->addWidget(fields[i]);
        rows[i]->addWidget(minuteLabels[i]);
        breakLayout->addLayout(rows[i]);
    }
    breakLayout->addLayout(buttonLayout);
    mainLayout = new QHBoxLayout;
    mainLayout->addLayout(breakLayout);
    setLayout(mainLayout);

    setWindowTitle(QStringLiteral("Period Breaks"));
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/Images/logo.ico"))));
    connect(okButton, &QPushButton::clicked, this, &PeriodBreaks::checkInput);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The widgets and layouts belong to the dialog once the layout is set; Qt
// deletes them with it.
PeriodBreaks::~PeriodBreaks() = default;

// Stops at the shorter of the two lists: surplus lengths are ignored and surplus fields keep their
// "0".
void PeriodBreaks::setBreaks(QVector<float> seconds)
{
    for (int i = 0; i < seconds.size() && i < fields.size(); ++i)
        setBreak(seconds[i], fields[i]);
}

void PeriodBreaks::setBreak(float seconds, QLineEdit* field)
{
    if (seconds < 0)
        throw SettingsException(QStringLiteral("Break time between periods isn't valid!"), 0);
    // Only whole minutes are shown: 330 seconds become 5 and appear as "05". Reading the field
    // back then gives 300.
    const int minutes = int(seconds) / 60;
    field->setText(minutes <= 9 ? QStringLiteral("0") + QString::number(minutes) : QString::number(minutes));
    // The field was fitted to its first text.
    FittingSize::fixWidth(field, 21);
}

void PeriodBreaks::readBreak(int index)
{
    bool ok = false;
    // Empty text, letters and a number beyond int all clear ok. Zero is a valid break.
    const int minutes = fields[index]->text().toInt(&ok, 10);
    // Minutes whose seconds do not fit an int are no break either.
    if (!ok || minutes < 0 || minutes > std::numeric_limits<int>::max() / 60)
        throw SettingsException(QStringLiteral("The given breaklength between period ") + QString::number(index + 1)
                                    + QStringLiteral(" and ") + QString::number(index + 2)
                                    + QStringLiteral(" is not valid!"),
                                0);
    // The limit above keeps this product within int; 15 minutes give 900 seconds.
    breaks[index] = float(minutes * 60);
}

void PeriodBreaks::checkInput()
{
    // The first bad field throws and ends the loop. Earlier entries of breaks are then already
    // overwritten, but the dialog isn't accepted.
    const bool valid = SlotGuard::run(&errorBox, [this] {
        for (int i = 0; i < fields.size(); ++i)
            readBreak(i);
    });
    if (valid)
        accept();
}
