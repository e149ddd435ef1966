#ifndef TABSPACING_H
#define TABSPACING_H

#include <QProxyStyle>

// The style of the team tab bars: less room beside each tab's text, so the
// six lists of a team show their whole names side by side.
class TabSpacing : public QProxyStyle
{
public:
    TabSpacing();

    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
};

#endif // TABSPACING_H
