/*
 * PercentOfText turns an "N%" text into a whole percentage clamped to 100. paint uses it to draw a
 * translucent bar behind the cell's text, and hands any other text to the default painting.
 */
#include "download/ui/percentdelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace {
// Alpha 150 lets the selection background show through the bar.
const QColor BarColour(120, 190, 240, 150);
}

std::optional<int> PercentOfText(const QString &text)
{
    if (!text.endsWith(QLatin1Char('%')))
        return std::nullopt;
    bool ok = false;
    // chopped(1) drops the "%". toInt fails on an empty rest, on spaces or on decimals, so "%" and
    // "12.5%" both give nullopt.
    const int value = QStringView(text).chopped(1).toInt(&ok);
    if (!ok || value < 0)
        return std::nullopt;
    // Values over 100 are clamped, so "150%" draws a full bar; negative values were refused above.
    return std::min(value, 100);
}

void PercentDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const std::optional<int> percent = PercentOfText(opt.text);
    if (!percent) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget *widget = opt.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    // Background and selection first, then the bar, then the text over it.
    const QString text = opt.text;
    // The text is cleared so that CE_ItemViewItem draws only the background, selection and focus;
    // the bar is then painted above these and the text on top of both.
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const QRect cell = opt.rect.adjusted(1, 2, -1, -2);
    // For a 102-pixel-wide cell, the inner width is 100; at 37% the bar is 100 × 37 / 100 = 37
    // pixels. Integer division rounds down.
    const int filled = cell.width() * *percent / 100;
    if (filled > 0)
        painter->fillRect(QRect(cell.left(), cell.top(), filled, cell.height()), BarColour);

    // The text rect is asked of the style, so icon and padding offsets match the default painting.
    const QRect textRect = style->subElementRect(QStyle::SE_ItemViewItemText, &opt, widget);
    const QPalette::ColorRole role = opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text;
    style->drawItemText(painter, textRect, int(opt.displayAlignment), opt.palette, opt.state & QStyle::State_Enabled,
                        text, role);
}
