#pragma once

#include <QRect>
#include <QSize>

// Where the search window puts its web pane, splitter bar and list pane, in
// twips (15 to a pixel). Pure arithmetic, so the rules are tested without a
// screen.
inline constexpr int TwipsPerPixel = 15;
inline constexpr int SplitterHeightTwips = 120;
inline constexpr int MinimumWindowWidthTwips = 9000;
inline constexpr int MinimumWindowHeightTwips = 5000;

inline int TwipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}
inline int PixelsToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

// A restored window is never smaller than 9000 by 5000.
QSize ClampedWindowSize(const QSize &windowTwips);
// The splitter goes back to 4/5 of the window height when it is lower than
// 1200 above the window's bottom edge, or above the web pane.
int SettledSplitterTop(int splitterTop, int windowHeightTwips, int webPaneTop = 0);

struct SearchPaneGeometry
{
    QRect bar;
    QRect webPane;
    QRect listPane;
};
// windowTwips is the window's outer size, clientHeightTwips the height
// between menu bar and status bar the panes share.
SearchPaneGeometry ComputeSearchPanes(const QSize &windowTwips, int clientHeightTwips, int splitterTop);
