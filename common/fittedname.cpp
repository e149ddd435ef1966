/*
 * Shrinks a name's font point by point until the text fits, and cuts the text only if the smallest
 * size is still too wide. For a row, one width is worked out and both labels are fitted to it.
 */
#include "fittedname.h"

#include <QBoxLayout>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QString>

void FittedName::show(QLabel* label, const QString& name, const QFont& designed, int room)
{
    const int smallest = 16;
    room = qMax(0, room);
    QFont font = designed;
    // A name designed at 18 points and too wide at 18 and 17 ends at 16 unmeasured; the eliding
    // below handles any excess. A font designed at 16 points or less stays as it is.
    for (int points = designed.pointSize(); points > smallest; --points) {
        font.setPointSize(points);
        if (QFontMetrics(font).horizontalAdvance(name) <= room)
            break;
        font.setPointSize(points - 1);
    }
    label->setFont(font);
    const QString shown = QFontMetrics(font).elidedText(name, Qt::ElideRight, room);
    label->setText(shown);
    label->setToolTip(shown == name ? QString() : name);
    // The label never asks its row for more than its room.
    label->setMaximumWidth(room);
}

void FittedName::showBoth(QBoxLayout* row, QLabel* home, const QString& homeName, QLabel* visiting,
                          const QString& visitingName, const QFont& designed)
{
    QWidget* window = home->window();
    if (!window->isVisible()) {
        // A hidden window is laid out only when shown: lay it out now for
        // its present size.
        window->layout()->invalidate();
        window->layout()->activate();
        row->parentWidget()->layout()->invalidate();
        row->parentWidget()->layout()->activate();
    }
    // A row 1000 wide with gaps of 10 and one other item of 100 leaves 1000 - 20 - 100 = 880, so
    // 440 for each name.
    int room = row->geometry().width() - qMax(0, row->spacing()) * (row->count() - 1);
    for (int i = 0; i < row->count(); ++i) {
        QWidget* widget = row->itemAt(i)->widget();
        if (widget != home && widget != visiting)
            room -= row->itemAt(i)->sizeHint().width();
    }
    room /= 2;
    show(home, homeName, designed, room);
    show(visiting, visitingName, designed, room);
}
