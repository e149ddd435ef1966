#ifndef PROGRESSWIDGET_H
#define PROGRESSWIDGET_H

#include <QWidget>

class QGridLayout;
class QLabel;
class QProgressBar;

// How far a long task on the GUI thread has got: a bar above a line of text.
// Each report repaints at once, since the caller keeps the event loop busy.
class ProgressWidget : public QWidget
{
public:
    explicit ProgressWidget(QWidget* parent = nullptr);
    ~ProgressWidget() override;

    // The percentage is limited to 0..100.
    void setProgress(int percent, const QString& text);
    void reset();
    // From any thread: a report from another one reaches the display on its
    // own thread, unless the display is gone by then.
    static void report(ProgressWidget* progress, int percent, const QString& text);

private:
    QProgressBar* progressBar;
    QLabel* label;
    QGridLayout* layout;
};

#endif // PROGRESSWIDGET_H
