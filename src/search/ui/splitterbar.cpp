/*
 * A flat-coloured bar that follows the pointer vertically while the left button is held and emits
 * released() when let go.
 */
#include "search/ui/splitterbar.h"

#include <QMouseEvent>
#include <QPainter>

SplitterBar::SplitterBar(QWidget *parent)
    : QWidget(parent)
{
    setCursor(Qt::SizeVerCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SplitterBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(255, 224, 192));
}

void SplitterBar::mousePressEvent(QMouseEvent *event)
{
    raise();
    event->accept();
}

void SplitterBar::mouseMoveEvent(QMouseEvent *event)
{
    // The pointer's y is relative to the bar, so adding it moves the bar's top under the pointer.
    if (event->buttons() & Qt::LeftButton)
        move(x(), y() + int(event->position().y()));
    event->accept();
}

void SplitterBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    emit released();
}
