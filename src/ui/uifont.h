#pragma once

#include <QFont>
#include <QStringList>

// The font families every window draws its text with, in the order they are
// tried: fonts with Chinese characters first, so the captions never fall back
// to a font that shows empty boxes.
QStringList UiFontFamilies();

// Makes UiFontFamilies the application's font. Call once, after the
// application object exists and before the first window.
void ApplyUiFont();

// The application font at another size; preferred families (a caption's own
// font) come first and the UI families follow.
QFont UiFont(qreal pointSize, const QStringList &preferred = {});
