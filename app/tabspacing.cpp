/*
 * Sets the horizontal room of a tab to 12 pixels; other metrics pass through unchanged.
 */
#include "tabspacing.h"

TabSpacing::TabSpacing() = default;

int TabSpacing::pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const
{
    if (metric == PM_TabBarTabHSpace)
        return 12;
    return QProxyStyle::pixelMetric(metric, option, widget);
}
