/*
 * Loads three preferences from the user settings into plain fields and keeps the two in step
 * afterwards. The constructor sends missing values through the setters, which update the field and
 * the stored key together.
 */
#include "preferences.h"

#include <QSettings>

namespace {
const QString scoreboardKey = QStringLiteral("preferences/scoreboard");
const QString countsDownKey = QStringLiteral("preferences/countsdown");
const QString fontSizeKey = QStringLiteral("preferences/fontsize");
}

Preferences::Preferences()
    : settings(new QSettings(QStringLiteral("Tavlon"), QStringLiteral("Tavlon")))
{
    if (settings->contains(scoreboardKey))
        scoreboard = settings->value(scoreboardKey).toBool();
    else
        setScoreboard(false);
    if (settings->contains(countsDownKey))
        countsDown = settings->value(countsDownKey).toBool();
    else
        setCountsDown(false);
    // Goes through the setter even when the key exists, so an index out of range is also replaced
    // in the settings.
    setFontSize(settings->value(fontSizeKey, normalIndex).toInt());
}

Preferences::~Preferences()
{
    // Destroying QSettings writes out changes that are still pending.
    delete settings;
}

void Preferences::setScoreboard(bool on)
{
    scoreboard = on;
    settings->setValue(scoreboardKey, on);
}

void Preferences::setCountsDown(bool down)
{
    countsDown = down;
    settings->setValue(countsDownKey, down);
}

void Preferences::setFontSize(int index)
{
    // A hand-edited index would give unreadable or oversized windows.
    if (index < 0 || index > 3)
        index = normalIndex;
    // Index 1 gives 9.25 points and index 3 gives 11.25; the settings hold the index, not the
    // points.
    fontSize = designedSize + index;
    settings->setValue(fontSizeKey, index);
}
