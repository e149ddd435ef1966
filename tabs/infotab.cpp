/*
 * Builds a read-only list of labels and values from the league's club costs and the game settings.
 * All the work happens in the constructor: it reads the league id, looks up the costs, appends the
 * rows in display order and then places the finished table. Blank rows separate the groups, and
 * the tab's add, edit and delete buttons are hidden.
 */
#include "infotab.h"

#include "game.h"
#include "gamehandler.h"
#include "infotablewidget.h"
#include "settings.h"
#include "settingshandler.h"
#include "timetext.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

InfoTab::InfoTab(Game* game, SettingsHandler* settingsHandler, Settings* settings)
    : Tab(nullptr, nullptr, false, false)
{
    // Built apart and handed over only when every row is there, so a refused
    // read leaves nothing half-made behind the exception.
    auto rows = std::make_unique<InfoTableWidget>();
    const int id = game->handler->loadLeagueId();
    const int sport = game->settings->sport;

    int row = 0;
    // The shared counter keeps the rows gapless when optional ones drop out. With overtime, its
    // length takes row 7 and "Penalty Shots" row 8; without it, "Penalty Shots" moves up to row 7.
    const auto add = [&](const QString& label, const QString& value) { rows->addRow(row++, label, value); };
    const auto yesNo = [](bool on) { return on ? QStringLiteral("Yes") : QStringLiteral("No"); };
    rows->addCostRow(row++, QStringLiteral("Referee"), settingsHandler->leagueSetting(QStringLiteral("ClubCostRefA"), id, sport));
    rows->addCostRow(row++, QStringLiteral("Linesman"), settingsHandler->leagueSetting(QStringLiteral("ClubCostLinA"), id, sport));
    add(QString(), QString());
    add(QStringLiteral("Periods"), QString::number(settings->periods));
    add(QStringLiteral("Period Length"), timeText(settings->periodLength));
    add(QString(), QString());
    add(QStringLiteral("Overtime"), yesNo(settings->overtime));
    if (settings->overtime)
        add(QStringLiteral("Overtime Length"), timeText(settings->overtimeLength));
    add(QStringLiteral("Penalty Shots"), yesNo(settings->penaltyShots));
    add(QString(), QString());
    // Without time-outs there is no length to show, so a single row with 0 replaces the two.
    if (settings->timeOuts > 0) {
        add(QStringLiteral("Time-Out"), QString::number(settings->timeOuts));
        add(QStringLiteral("Time-Out Length"), timeText(settings->timeOutLength));
    } else {
        add(QStringLiteral("Time-Outs"), QStringLiteral("0"));
    }
    add(QString(), QString());
    // The order must match penaltyLengths, as the loop pairs them by index: entry 2, "Misconduct",
    // gets penaltyLengths[2]. A new name also needs the loop bound raised.
    const char* penalties[] = {"Minor", "Major", "Misconduct", "Game Misconduct", "Match Penalty"};
    for (int type = 0; type < 5; ++type)
        add(QString::fromLatin1(penalties[type]), timeText(settings->penaltyLengths[type]));

    table = rows.release();
    placeTable(table);
    addButton->hide();
    editButton->hide();
    deleteButton->hide();
}

InfoTab::~InfoTab()
{
    delete table;
}

void InfoTab::twoDigits(QString& text, int n)
{
    TimeText::twoDigits(text, n);
}

QString InfoTab::timeText(float seconds)
{
    return TimeText::of(seconds);
}
