/*
 * Shows a percentage and a text, and takes reports from any thread. On the widget's own thread
 * report calls setProgress directly; from another thread it queues that call, which runs once the
 * widget's event loop gets to it. A null display is accepted, so a task can report without knowing
 * whether anyone watches.
 */
#include "progresswidget.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QThread>

ProgressWidget::ProgressWidget(QWidget* parent)
    : QWidget(parent)
{
    QFont font = QApplication::font();
    font.setPointSize(10);
    font.setBold(true);

    progressBar = new QProgressBar(this);
    progressBar->setGeometry(0, 0, 240, 50);
    progressBar->setRange(0, 100);

    label = new QLabel();
    label->setFont(font);
    label->setMinimumWidth(250);

    layout = new QGridLayout();
    layout->addWidget(progressBar, 0, 0);
    layout->addWidget(label, 1, 0);
    setLayout(layout);
}

ProgressWidget::~ProgressWidget()
{
    // Deleted before the QWidget base destructor runs; each child leaves its parent as it goes, so
    // none is deleted twice.
    delete progressBar;
    delete label;
    delete layout;
}

void ProgressWidget::setProgress(int percent, const QString& text)
{
    progressBar->setValue(qBound(0, percent, 100));
    progressBar->update();
    label->setText(text);
    repaint();
}

void ProgressWidget::reset()
{
    setProgress(0, QString());
}

void ProgressWidget::report(ProgressWidget* progress, int percent, const QString& text)
{
    if (!progress)
        return;
    if (QThread::currentThread() == progress->thread()) {
        progress->setProgress(percent, text);
        return;
    }
    // The lambda holds copies of the text and percentage, since the caller may have moved on when
    // it runs.
    QPointer<ProgressWidget> shown(progress);
    QMetaObject::invokeMethod(
        progress,
        [shown, percent, text] {
            if (shown)
                shown->setProgress(percent, text);
        },
        Qt::QueuedConnection);
}
