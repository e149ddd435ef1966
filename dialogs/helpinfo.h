#ifndef HELPINFO_H
#define HELPINFO_H

#include "info.h"

class NrTableWidget;
class QGridLayout;

// An entry dialog with the help pane: the team's numbers, names and licences
// beside the inputs. The subclass puts the pane into its form.
class HelpInfo : public Info
{
    Q_OBJECT

public:
    HelpInfo(Settings* settings, Team* team, Preferences* preferences, QWidget* parent);
    ~HelpInfo() override;

    // Grows the dialog until the pane shows up to 15 rows; never shrinks.
    void fitHeight();
    // Grows the dialog's width to what its inputs and help table need in
    // their fonts; never shrinks.
    void fitWidth();

    QWidget* helpPane = nullptr;
    NrTableWidget* helpTable = nullptr;
    QGridLayout* helpLayout = nullptr;
    float extraHeight = 0;
};

#endif // HELPINFO_H
