#ifndef FITTINGSIZE_H
#define FITTINGSIZE_H

class QSize;
class QWidget;

// The forms' fixed sizes were chosen for other fonts than the ones found
// here: each stays the smallest a window or widget takes, and grows to what
// its texts need in the font it has, so no caption is cut off.
class FittingSize
{
public:
    // Fixes a window at its designed size or at what its layout needs,
    // whichever is larger in each direction.
    static void fix(QWidget* window, const QSize& designed);
    // Fixes a widget's width at the designed one or at what its text needs.
    static void fixWidth(QWidget* widget, int designed);
    // The designed width as the smallest, or what the widget's text needs.
    static void growMinimumWidth(QWidget* widget, int designed);
    // What a widget's text needs across: a label or button its size hint, a
    // line edit its text (or as many digits or PIN dots as it takes, when
    // that is a few), a window what its layout needs.
    static int neededWidth(const QWidget* widget);
    // Makes a window's layouts count again what their widgets need now.
    static void invalidate(QWidget* window);
};

#endif // FITTINGSIZE_H
