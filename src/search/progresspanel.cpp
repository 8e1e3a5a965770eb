/*
 * Sizes the analysis progress panel from its text and fits the text into that width by cutting out
 * its middle.
 */
#include "search/progresspanel.h"

#include <QFontMetrics>

#include <algorithm>

namespace ProgressPanel {

int Width(int textAdvance, int available)
{
    const int wanted = std::max(MinimumWidth, textAdvance + 2 * Margin);
    // A non-positive available means no upper limit: an advance of 500 gives max(420, 532) = 532.
    return available > 0 ? std::min(wanted, available) : wanted;
}

QString FitText(const QString &text, const QFontMetrics &metrics, int width)
{
    // A width under the two margins gives a room of 0 rather than a negative one.
    const int room = std::max(0, width - 2 * Margin);
    if (metrics.horizontalAdvance(text) <= room)
        return text;
    return metrics.elidedText(text, Qt::ElideMiddle, room);
}

}
