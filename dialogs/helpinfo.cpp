/*
 * Builds the help pane around its table and fits the dialog to it. The constructor only assembles
 * the pane; fitHeight works from the table's row count, so the table has to be filled before the
 * call, and it ends by fitting the width as well.
 */
#include "helpinfo.h"

#include "fittingsize.h"
#include "nrtablewidget.h"

#include <QGridLayout>
#include <algorithm>
#include <cmath>

HelpInfo::HelpInfo(Settings* settings, Team* team, Preferences* preferences, QWidget* parent)
    : Info(team, parent, preferences, settings),
      helpPane(new QWidget()),
      helpTable(new NrTableWidget()),
      helpLayout(new QGridLayout())
{
    helpTable->setObjectName(QStringLiteral("helpTable"));
    helpLayout->addWidget(helpTable);
    helpLayout->setContentsMargins(0, 0, 0, 0);
    helpPane->setLayout(helpLayout);
}

HelpInfo::~HelpInfo()
{
    // The children go before the pane: deleting the pane first would delete them too and leave
    // dangling pointers.
    delete helpTable;
    delete helpLayout;
    delete helpPane;
}

void HelpInfo::fitHeight()
{
    const int rows = helpTable->rowCount();
    const int h = height();
    // 10 rows need 10 * 30 + 47 = 347, so a dialog 300 high grows by 47.
    extraHeight = static_cast<float>(std::max(0, std::min(rows, 15) * 30 + 47 - h));
    const int fixed = static_cast<int>(std::trunc(h + extraHeight));
    setMinimumHeight(fixed);
    setMaximumHeight(fixed);
    fitWidth();
}

void HelpInfo::fitWidth()
{
    FittingSize::invalidate(this);
    const int needed = FittingSize::neededWidth(this);
    if (needed > minimumWidth())
        setMinimumWidth(needed);
    if (needed > maximumWidth())
        setMaximumWidth(needed);
}
