/*
 * Measures what a window or widget needs with its present fonts and texts, and sets its size
 * limits to that or to the designed size, whichever is larger. Each call starts from the designed
 * size, not the current one, so a later call with shorter texts can bring the limits down again.
 */
#include "fittingsize.h"

#include <QLayout>
#include <QLineEdit>
#include <QSize>
#include <QStyle>
#include <QWidget>

void FittingSize::fix(QWidget* window, const QSize& designed)
{
    QSize size = designed;
    if (QLayout* layout = window->layout()) {
        invalidate(window);
        // Each direction is taken by itself: designed 400 x 300 with a layout needing 450 x 200
        // gives 450 x 300.
        size = size.expandedTo(layout->totalMinimumSize());
    }
    window->setMinimumSize(0, 0);
    window->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window->setFixedSize(size);
}

void FittingSize::invalidate(QWidget* window)
{
    // Nested layouts keep their sizes until told: a widget just hidden or
    // given a new font would still count as before.
    for (QLayout* inner : window->findChildren<QLayout*>())
        inner->invalidate();
    // The window must have a layout here; fix checks that before it calls.
    window->layout()->invalidate();
}

void FittingSize::fixWidth(QWidget* widget, int designed)
{
    widget->setMinimumWidth(0);
    widget->setMaximumWidth(QWIDGETSIZE_MAX);
    widget->setFixedWidth(qMax(designed, neededWidth(widget)));
}

void FittingSize::growMinimumWidth(QWidget* widget, int designed)
{
    // The maximum is left alone, so unlike with fixWidth the widget may still be stretched.
    widget->setMinimumWidth(qMax(designed, widget->sizeHint().width()));
}

int FittingSize::neededWidth(const QWidget* widget)
{
    if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
        // Short fields are measured full: with a maxLength of 4, "12" counts as "1200" and a
        // password as four dots. Longer fields count only the text they hold now.
        QString text = field->text();
        if (field->echoMode() == QLineEdit::Password)
            text = QString(field->maxLength() <= 8 ? field->maxLength() : text.size(),
                           QChar(field->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, field)));
        else if (field->maxLength() <= 8)
            text = text.leftJustified(field->maxLength(), QLatin1Char('0'));
        const int frame = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) : 0;
        const QMargins margins = field->textMargins();
        // Two pixels on either side are the line edit's own, one for the cursor.
        return field->fontMetrics().horizontalAdvance(text) + 2 * frame + margins.left() + margins.right() + 5;
    }
    if (widget->isWindow() && widget->layout())
        return widget->layout()->totalMinimumSize().width();
    return widget->sizeHint().width();
}
