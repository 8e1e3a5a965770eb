/*
 * Sets the normal geometry to the available area first, then adds the maximised state to whatever
 * state the window already has.
 */
#include "ui/maximise.h"

#include <QScreen>
#include <QWidget>

void MaximiseWithScreenGeometry(QWidget *window)
{
    if (const QScreen *screen = window->screen())
        window->setGeometry(screen->availableGeometry());
    window->setWindowState(window->windowState() | Qt::WindowMaximized);
}
