#pragma once

#include <QString>

class QFontMetrics;

// The analysis progress panel grows with its text and, where even the list
// pane is too narrow, cuts the text in the middle, so that both the start
// ("正在分析欧洲专利：4：") and the end ("，请稍候 ...") stay readable.
namespace ProgressPanel {
inline constexpr int MinimumWidth = 420;
inline constexpr int Margin = 16; // each side, beyond the label's own

// The panel's width for a text advance: room for the whole text, at least
// MinimumWidth, at most available (when available is positive).
int Width(int textAdvance, int available);

// The text as shown in width pixels: whole when it fits, else elided in the middle.
QString FitText(const QString &text, const QFontMetrics &metrics, int width);
}
