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

private:
    QProgressBar* progressBar;
    QLabel* label;
    QGridLayout* layout;
};

#endif // PROGRESSWIDGET_H
