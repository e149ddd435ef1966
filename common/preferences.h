#ifndef PREFERENCES_H
#define PREFERENCES_H

class QSettings;

// The user's choices that outlive a run, kept in the user settings of
// organisation and application "Tavlon". Users read the fields directly; only
// the preference dialog changes them, and every setter writes its key at once.
class Preferences
{
public:
    // Reads the keys; missing ones are written with their defaults.
    Preferences();
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    void setScoreboard(bool on);
    void setCountsDown(bool down);
    // Index 0 "Small" to 3 "Huge"; any other index counts as 1 "Normal".
    void setFontSize(int index);

    static constexpr float designedSize = 8.25f;
    static constexpr int normalIndex = 1;

    QSettings* settings = nullptr;
    bool countsDown = false;
    bool scoreboard = false;
    // In points: the index + 8.25.
    float fontSize = designedSize + normalIndex;
};

#endif // PREFERENCES_H
