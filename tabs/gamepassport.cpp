/*
 * Fills a dialog with one person's picture, licence number and name, falling back to a placeholder
 * picture loaded once in the constructor.
 */
#include "gamepassport.h"

#include "person.h"
#include "settings.h"
#include "ui_gamepassport.h"

#include <QPixmap>

GamePassport::GamePassport(Settings* settings, QWidget* parent) : QDialog(parent), ui(new Ui_GamePassport)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Without settings the number is 1, which loads ":Images/placeholder-1.png".
    const int templateNumber = settings ? settings->templateNumber : 1;
    placeholder = new QPixmap(QStringLiteral(":Images/placeholder-") + QString::number(templateNumber)
                              + QStringLiteral(".png"));
}

GamePassport::~GamePassport()
{
    delete placeholder;
    delete ui;
}

// The null check comes before the first label is touched, so a refused call can't leave a mix of
// two persons on display.
bool GamePassport::setPerson(Person* person)
{
    if (!person)
        return false;
    // A picture that could not be decoded is no photo.
    const bool hasPhoto = person->photo && !person->photo->isNull();
    ui->picture->setPixmap(hasPhoto ? *person->photo : *placeholder);
    ui->license->setText(QStringLiteral("License ") + QString::number(person->licenseNumber));
    ui->name->setText(person->lastName + QLatin1Char(' ') + person->firstName);
    return true;
}
