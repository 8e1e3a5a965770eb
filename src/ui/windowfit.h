#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// Where a window opened from another one goes: its frame centred over the
// opener's, as large as asked but no larger than the screen's free area
// (never below the window's minimum), then moved into that area. A window
// larger than the area keeps its top left corner in it.
QRect FrameOverOpener(const QSize &frame, const QSize &minimum, const QRect &opener, const QRect &available);

// Gives a window that is not shown yet its place over the opener, on the
// opener's screen. Before the first show the window manager's frame is not
// known: the opener's is taken for it.
void PlaceOverOpener(QWidget *window, const QWidget *opener);
