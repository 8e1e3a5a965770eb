#include "ui/windowfit.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {
// The start of a span of `length` centred over the span at `over` of
// `overLength`, moved into the span at `low` of `room`; the low end wins.
int Fitted(int length, int over, int overLength, int low, int room)
{
    const int start = over + (overLength - length) / 2;
    return std::max(low, std::min(start, low + room - length));
}
}

QRect FrameOverOpener(const QSize &frame, const QSize &minimum, const QRect &opener, const QRect &available)
{
    const QSize size = frame.boundedTo(available.size()).expandedTo(minimum);
    return {Fitted(size.width(), opener.x(), opener.width(), available.x(), available.width()),
            Fitted(size.height(), opener.y(), opener.height(), available.y(), available.height()), size.width(),
            size.height()};
}

void PlaceOverOpener(QWidget *window, const QWidget *opener)
{
    if (!opener || !opener->isVisible() || !opener->screen())
        return;
    const QRect openerFrame = opener->frameGeometry();
    const QRect openerClient = opener->geometry();
    // The frame's edges: the caption above, the borders around.
    const QMargins edges(openerClient.left() - openerFrame.left(), openerClient.top() - openerFrame.top(),
                         openerFrame.right() - openerClient.right(), openerFrame.bottom() - openerClient.bottom());
    const QSize extra(edges.left() + edges.right(), edges.top() + edges.bottom());
    const QSize minimum = window->minimumSizeHint().expandedTo(window->minimumSize());
    const QRect frame = FrameOverOpener(window->size() + extra, minimum + extra, openerFrame,
                                        opener->screen()->availableGeometry());
    window->resize(frame.size() - extra);
    window->move(frame.topLeft()); // a top-level window's position is its frame's
}
