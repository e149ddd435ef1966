#ifndef FITTEDNAME_H
#define FITTEDNAME_H

class QBoxLayout;
class QFont;
class QLabel;
class QString;

// A team name shown big across the rink: in its designed font while it fits
// its room, smaller down to a size still read from afar, then elided with
// its whole text as tool tip.
class FittedName
{
public:
    static void show(QLabel* label, const QString& name, const QFont& designed, int room);
    // Both names of a row of a window, sharing alike what the row's other
    // items and gaps leave.
    static void showBoth(QBoxLayout* row, QLabel* home, const QString& homeName, QLabel* visiting,
                         const QString& visitingName, const QFont& designed);
};

#endif // FITTEDNAME_H
