/*
 * Pure twip arithmetic for the search window's minimum size, splitter position and pane
 * rectangles.
 */
#include "search/searchlayout.h"

#include <QtGlobal>

QSize ClampedWindowSize(const QSize &windowTwips)
{
    return {qMax(windowTwips.width(), MinimumWindowWidthTwips), qMax(windowTwips.height(), MinimumWindowHeightTwips)};
}

int SettledSplitterTop(int splitterTop, int windowHeightTwips, int webPaneTop)
{
    // For a 10000-twip window, a top of 9000 exceeds 8800 and is reset to 8000; a top above the
    // web pane is reset the same way.
    if (splitterTop > windowHeightTwips - 1200 || splitterTop < webPaneTop)
        return windowHeightTwips * 4 / 5;
    return splitterTop;
}

SearchPaneGeometry ComputeSearchPanes(const QSize &windowTwips, int clientHeightTwips, int splitterTop)
{
    SearchPaneGeometry geometry;
    const int left = 20;
    // The panes start 20 twips in and are 300 narrower than the window; sizes clamp at 0, so a
    // very small window gives empty rectangles.
    const int width = qMax(0, windowTwips.width() - 300);
    geometry.bar = QRect(left, splitterTop, width, SplitterHeightTwips);
    geometry.webPane = QRect(left, 0, width, qMax(0, splitterTop));
    const int listTop = splitterTop + SplitterHeightTwips;
    geometry.listPane = QRect(left, listTop, width, qMax(0, clientHeightTwips - listTop));
    return geometry;
}
