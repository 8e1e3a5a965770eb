#pragma once

class QWidget;

// Maximises the window and gives it the screen's available area as its
// normal geometry, so it is usable where maximising is not honoured (no
// window manager) and restores to a sensible size.
void MaximiseWithScreenGeometry(QWidget *window);
