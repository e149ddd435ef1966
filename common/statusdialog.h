#ifndef STATUSDIALOG_H
#define STATUSDIALOG_H

#include <QDialog>

class ProgressWidget;
class QGridLayout;

// A bare dialog around one progress display. Whoever builds it decides
// whether it is shown; reports reach the display either way.
class StatusDialog : public QDialog
{
public:
    StatusDialog(const QString& title, QWidget* parent = nullptr);
    ~StatusDialog() override;

private:
    QGridLayout* layout;

public:
    ProgressWidget* progress;
};

#endif // STATUSDIALOG_H
