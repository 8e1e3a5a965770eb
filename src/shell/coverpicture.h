#pragma once

#include <QImage>
#include <QSize>

// The launcher's cover: a blue picture with the program's title and what
// it does drawn over it in the interface's language, so the words are
// translated like every other text.
QImage CoverPicture(QSize size = QSize(480, 220));
