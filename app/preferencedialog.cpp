/*
 * Shows the stored preferences and writes the choices back when the caller asks for it. Ticking
 * the scoreboard box fixes the timer direction at its first entry; unticking it frees the choice
 * again.
 */
#include "preferencedialog.h"

#include "fittingsize.h"
#include "preferences.h"
#include "ui_preferencedialog.h"

PreferenceDialog::PreferenceDialog(Preferences* preferences, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::PreferenceDialog)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ui->setupUi(this);
    connect(ui->checkBox, &QCheckBox::stateChanged, this, &PreferenceDialog::scoreboardChanged);
    connect(ui->pushButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->pushButton_2, &QPushButton::clicked, this, &QDialog::reject);
    // Without preferences the dialog keeps the state of its form, but its buttons work.
    if (!preferences)
        return;

    ui->checkBox->setChecked(preferences->scoreboard);
    ui->comboBox->setCurrentIndex(preferences->countsDown ? 1 : 0);
    // Called directly because setChecked() emits no signal when the box already has that state. It
    // also overrides the direction set above.
    if (preferences->scoreboard)
        lockTimerDirection();
    else
        ui->comboBox->setEnabled(true);
    const float size = preferences->fontSize;
    // The index counts whole points above the designed size: 3 points more select entry 3.
    ui->fontSize->setCurrentIndex(int(size - Preferences::designedSize));

    QFont labels = ui->label->font();
    labels.setPointSizeF(size + 1.0);
    ui->label->setFont(labels);
    ui->label_2->setFont(labels);
    ui->label_3->setFont(labels);

    // Each point adds 5 pixels both ways; 3 points more give 317 x 130.
    if (size == Preferences::designedSize)
        FittingSize::fix(this, QSize(302, 115));
    else
        FittingSize::fix(this, QSize(int((size - Preferences::designedSize) * 5 + 302),
                                     int((size - Preferences::designedSize) * 5 + 115)));
}

PreferenceDialog::~PreferenceDialog()
{
    delete ui;
}

void PreferenceDialog::lockTimerDirection()
{
    ui->comboBox->setEnabled(false);
    ui->comboBox->setCurrentIndex(0);
}

void PreferenceDialog::scoreboardChanged(int state)
{
    if (state == Qt::Checked)
        lockTimerDirection();
    else
        ui->comboBox->setEnabled(true);
}

void PreferenceDialog::savePreferences(Preferences* preferences)
{
    if (!preferences)
        return;
    preferences->setScoreboard(ui->checkBox->isChecked());
    // Entry 0 counts up, entry 1 down.
    preferences->setCountsDown(ui->comboBox->currentIndex() != 0);
    preferences->setFontSize(ui->fontSize->currentIndex());
}
