/*
 * Draws a label's caption in two pieces around a blank of chosen width: the text before the blank
 * and the text after its run of spaces. All widths come from the label's font metrics, so
 * sizeHint, blankLeft and blankRight agree with what paintEvent draws.
 */
#include "search/ui/blankcaption.h"

#include <QPainter>

BlankCaption::BlankCaption(const QString &caption, const QString &before, QWidget *parent)
    : QLabel(caption, parent)
    , m_before(before)
{
    // The blank ends where the spaces after `before` end, and its first width is that of those
    // spaces. With caption "a   b" and before "a", m_blankEnd is 4 and after() is "b".
    m_blankEnd = int(before.size());
    while (m_blankEnd < caption.size() && caption.at(m_blankEnd) == QLatin1Char(' '))
        ++m_blankEnd;
    m_blankWidth = fontMetrics().horizontalAdvance(caption.mid(before.size(), m_blankEnd - before.size()));
}

void BlankCaption::setBlankWidth(int pixels)
{
    m_blankWidth = pixels;
    // updateGeometry makes layouts ask for the new sizeHint; update repaints with the new gap.
    updateGeometry();
    update();
}

int BlankCaption::blankLeft() const
{
    return contentsRect().left() + fontMetrics().horizontalAdvance(m_before);
}

int BlankCaption::blankRight() const
{
    return blankLeft() + m_blankWidth;
}

QString BlankCaption::after() const
{
    return text().mid(m_blankEnd);
}

QSize BlankCaption::sizeHint() const
{
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(m_before) + m_blankWidth + fontMetrics().horizontalAdvance(after())
                + margins.left() + margins.right(),
            QLabel::sizeHint().height()};
}

void BlankCaption::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect();
    const Qt::Alignment along = Qt::AlignLeft | Qt::AlignVCenter;
    painter.drawText(area, along, m_before);
    // The left edge is moved right by blankRight minus area.left, so after() starts exactly at the
    // blank's right end.
    painter.drawText(area.adjusted(blankRight() - area.left(), 0, 0, 0), along, after());
}
