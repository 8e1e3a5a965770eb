/*
 * Draws the four 16-pixel state icons once, with QPainter on transparent pixmaps, and hands them
 * out by DownloadState.
 */
#include "download/stateicons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

namespace {
constexpr int IconSize = 16;

QPixmap canvas()
{
    QPixmap pixmap(IconSize, IconSize);
    // The transparent fill lets the row's background show around each shape.
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QIcon drawWaiting()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(110, 110, 110), 1.5));
    painter.setBrush(QColor(240, 240, 240));
    painter.drawEllipse(QRectF(2, 2, 12, 12));
    // Clock hands from the circle's centre at (8, 8): one upward, one to the lower right.
    painter.drawLine(QPointF(8, 8), QPointF(8, 4.5));
    painter.drawLine(QPointF(8, 8), QPointF(10.5, 9.5));
    return QIcon(pixmap);
}

QIcon drawDownloading()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.moveTo(6, 2);
    arrow.lineTo(10, 2);
    arrow.lineTo(10, 8);
    arrow.lineTo(13, 8);
    arrow.lineTo(8, 14);
    arrow.lineTo(3, 8);
    arrow.lineTo(6, 8);
    arrow.closeSubpath();
    painter.setPen(QPen(QColor(20, 70, 160), 1));
    painter.setBrush(QColor(60, 130, 230));
    painter.drawPath(arrow);
    return QIcon(pixmap);
}

QIcon drawDone()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(30, 150, 60), 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    return QIcon(pixmap);
}

QIcon drawFailed()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(210, 40, 40), 2.5, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
    return QIcon(pixmap);
}
}

QIcon StateIcon(DownloadState state)
{
    // The function-local static builds the icons on the first call and reuses them afterwards.
    static const std::array<QIcon, 4> icons = {drawWaiting(), drawDownloading(), drawDone(), drawFailed()};
    const int index = int(state) - 1;
    // Example: a state of value 0 gives index -1, which returns an empty icon, as does any index
    // of 4 or more.
    if (index < 0 || index >= int(icons.size()))
        return {};
    return icons[size_t(index)];
}
