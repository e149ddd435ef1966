/*
 * Gives the tabs their common frame: a table above a centred row of buttons, the question and
 * error boxes, and the handling of selection and editability. A subclass makes its table, hands it
 * to placeTable() and overrides selectRow() and getSelected(), which do nothing useful here.
 * Clicks on cells or row headers then arrive in the override, and setEditable() runs it again so
 * the buttons fit the new state. Passport, refresh and sign buttons exist only on request and are
 * tested for null before use.
 */
#include "tab.h"

#include "game.h"
#include "gamehandler.h"
#include "gamepassport.h"
#include "gametimesource.h"
#include "team.h"

#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

Tab::Tab(Team* team, GameHandler* handler, bool withPassport, bool withSign) : QGridLayout(nullptr)
{
    this->team = team;
    // Without a team, teamCode keeps its initial value.
    if (team)
        teamCode = team->visiting;
    selectedRow = -1;
    this->handler = handler;

    addButton = makeButton(QStringLiteral(":/Images/add.png"), QStringLiteral("Add"));
    editButton = makeButton(QStringLiteral(":/Images/edit.png"), QStringLiteral("Edit"));
    editButton->setEnabled(false);
    deleteButton = makeButton(QStringLiteral(":/Images/delete.png"), QStringLiteral("Delete"));
    deleteButton->setEnabled(false);
    if (withPassport) {
        passportButton = makeButton(QStringLiteral(":/Images/passport.png"), QStringLiteral("View game passport"));
        passportButton->setEnabled(false);
        refreshButton = makeButton(QStringLiteral(":/Images/refresh.png"), QStringLiteral("Refresh"));
    }
    if (withSign)
        signButton = makeButton(QStringLiteral(":/Images/sign.png"), QStringLiteral("Sign Tavlon"));

    buttonRow = new QHBoxLayout();
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(0);
    buttonRow->addStretch();
    for (QPushButton* button : {addButton, editButton, deleteButton, passportButton, refreshButton, signButton}) {
        if (button)
            buttonRow->addWidget(button);
    }
    buttonRow->addStretch();

    if (withPassport) {
        connect(passportButton, &QPushButton::clicked, this, &Tab::showPassport);
        // Handler and game may both be missing; the passport dialog is then made with null
        // settings.
        Settings* settings = handler && handler->game ? handler->game->settings : nullptr;
        passport = new GamePassport(settings, nullptr);
    }
    boxLayout = new QVBoxLayout();
    boxLayout->addLayout(buttonRow);
}

Tab::~Tab()
{
    // Each button leaves the row before it goes, so the row holds no item
    // of a deleted widget, whether or not the tab sits on a page.
    for (QPushButton* button : {addButton, editButton, deleteButton, passportButton, refreshButton, signButton}) {
        if (!button)
            continue;
        buttonRow->removeWidget(button);
        delete button;
    }
    // Each layout is taken out of its parent before it is deleted, or the parent would delete it a
    // second time.
    boxLayout->removeItem(buttonRow);
    delete buttonRow;
    removeItem(boxLayout);
    delete boxLayout;
    delete passport;
}

QPushButton* Tab::makeButton(const QString& icon, const QString& toolTip)
{
    // The tabs are built anew at every opening; each icon is decoded once and
    // shared (never freed: it may outlive the application object).
    static auto* icons = new QHash<QString, QIcon>();
    auto known = icons->find(icon);
    if (known == icons->end())
        known = icons->insert(icon, QIcon(icon));
    auto* button = new QPushButton();
    button->setIcon(*known);
    button->setIconSize(QSize(30, 30));
    button->setText(QString());
    button->setToolTip(toolTip);
    return button;
}

void Tab::placeTable(QTableWidget* table)
{
    // Position 0 puts the table above the button row, which the constructor has already added.
    boxLayout->insertWidget(0, table);
    addLayout(boxLayout, 0, 0);
    connect(table, &QTableWidget::cellEntered, this, &Tab::selectRow);
    connect(table, &QTableWidget::cellClicked, this, &Tab::selectRow);
    // A header click gives just a row number, so it takes the way through rowSelect(), which adds
    // column 0.
    connect(table->verticalHeader(), &QHeaderView::sectionClicked, this, &Tab::rowSelect);
}

bool Tab::confirm(const QString& question)
{
    // Closing the box without an answer counts as no.
    return questionBox.exec(question) == QMessageBox::Yes;
}

bool Tab::selectEventRow(int row, int count)
{
    // With a count of 3, rows 0 to 2 are valid. Row 3 or -1 disables both buttons but leaves
    // selectedRow as it was.
    const bool valid = editable && row >= 0 && row < count;
    if (valid)
        selectedRow = row;
    editButton->setEnabled(valid);
    deleteButton->setEnabled(valid);
    return valid;
}

float Tab::presetTime(float time, bool scoreboard, const GameTimeSource* clock, bool& lock)
{
    // A time of -1 means none was given. A given 125 is locked and returned; with -1 and a
    // scoreboard clock at 300 the result is 300, unlocked; without a clock it stays -1.
    lock = time != -1;
    if (!lock)
        time = scoreboard && clock ? clock->getGameTime() : -1;
    // Any negative time, given or from the clock, is returned as -1.
    return time < 0 ? -1 : time;
}

void Tab::setFontSize(const float& pointSize)
{
    QFont font = questionBox.font();
    font.setPointSizeF(pointSize);
    questionBox.setFont(font);
    errorBox.setFont(font);
}

void Tab::loadHelpTable()
{
}

void Tab::setEditable(bool editable)
{
    addButton->setEnabled(editable);
    // Reloading also needs a handler with sync set, not just an editable tab.
    if (refreshButton)
        refreshButton->setEnabled(editable && handler && handler->sync);
    if (signButton)
        signButton->setEnabled(editable);
    // Set before selectRow() is called, as overrides read it to decide about their buttons.
    this->editable = editable;
    if (editable) {
        selectRow(selectedRow, 0);
        return;
    }
    // A tab with passports still selects its row when it can't be edited, so a passport can be
    // viewed. Edit and delete are disabled afterwards because selectRow() may have enabled them.
    if (passportButton)
        selectRow(selectedRow, 0);
    editButton->setEnabled(false);
    deleteButton->setEnabled(false);
}

void Tab::rowSelect(int row)
{
    selectRow(row, 0);
}

void Tab::selectRow(int, int)
{
}

Person* Tab::getSelected()
{
    return nullptr;
}

void Tab::showPassport()
{
    Person* person = getSelected();
    if (!person)
        return;
    // setPerson() reports whether the person was found; the dialog opens only then, otherwise the
    // error box explains.
    if (passport->setPerson(person)) {
        passport->exec();
        return;
    }
    errorBox.exec(QStringLiteral("Person doesn't exist!"),
                  QStringLiteral("Game passport could not be loaded because the person could not be found in the "
                                 "system. Please try again."),
                  QMessageBox::Ok, QMessageBox::Ok);
}
