/*
 * Paints the cover into a new image: a blue gradient, two faint white circles sized by the height,
 * then three translated lines of white text at fixed baselines. fitted shrinks each line's font
 * one pixel at a time from its own starting size until the text fits between the side margins.
 */
#include "shell/coverpicture.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>

namespace {
// The largest bold size up to start at which text fits in width.
QFont fitted(QFont font, int start, const QString &text, int width)
{
    // Sizes run from start down to 9; if even 9 is too wide the font stays at 9, and a start of 8
    // or less leaves the font's size untouched.
    for (int size = start; size > 8; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= width)
            break;
    }
    return font;
}
}

QImage CoverPicture(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width() * 0.25, size.height());
    sky.setColorAt(0, QColor(29, 78, 137));
    sky.setColorAt(1, QColor(79, 163, 209));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 22));
    painter.drawEllipse(QPointF(size.width() * 0.85, size.height() * 0.18), size.height() * 0.48, size.height() * 0.48);
    painter.setBrush(QColor(255, 255, 255, 16));
    painter.drawEllipse(QPointF(size.width() * 0.06, size.height() * 0.95), size.height() * 0.36, size.height() * 0.36);

    // Example: at the default width of 480, a 24-pixel margin on each side leaves 432 pixels per
    // line.
    const int left = 24;
    const int width = size.width() - 2 * left;
    const QString title = QCoreApplication::translate("CoverPicture", "Vornix 欧洲专利检索");
    const QString subtitle = QCoreApplication::translate("CoverPicture", "批量下载管理器");
    const QString tasks = QCoreApplication::translate("CoverPicture", "检索 · 分析 · 下载 · 合并");
    QFont font = painter.font();
    font.setBold(true);
    painter.setPen(Qt::white);
    painter.setFont(fitted(font, 26, title, width));
    painter.drawText(QPoint(left, 88), title);
    painter.setFont(fitted(font, 21, subtitle, width));
    painter.drawText(QPoint(left, 124), subtitle);
    font.setBold(false);
    painter.setPen(QColor(255, 255, 255, 210));
    painter.setFont(fitted(font, 13, tasks, width));
    painter.drawText(QPoint(left, 182), tasks);
    return image;
}
