#ifndef STATUSDIALOG_H
#define STATUSDIALOG_H

#include <QDialog>

class ProgressWidget;
class QGridLayout;
class QLabel;

// A bare dialog around one progress display. Whoever builds it decides
// whether it is shown; reports reach the display either way. Under the
// display, a notice of the queue to the federation (why it waits, or that a
// statement was refused) shows while there is one.
class StatusDialog : public QDialog
{
public:
    StatusDialog(const QString& title, QWidget* parent = nullptr);
    ~StatusDialog() override;

    // An empty text hides the notice. Connect the queue's problemChanged and
    // statementRefused to it.
    void setQueueNotice(const QString& text);
    QString queueNotice() const;

private:
    QGridLayout* layout;

public:
    ProgressWidget* progress;

private:
    QLabel* notice;
};

#endif // STATUSDIALOG_H
