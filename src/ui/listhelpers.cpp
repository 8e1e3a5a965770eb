/*
 * Stateless helpers that fit list columns, stripe list rows and widen a combo box's drop-down.
 * Each returns at once on a null widget and changes only the widget passed in.
 */
#include "ui/listhelpers.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QTreeView>

void AutoSizeListColumns(QTreeView *list)
{
    if (!list || !list->model())
        return;
    for (int column = 0; column < list->model()->columnCount(); ++column)
        list->resizeColumnToContents(column);
}

void CapColumnWidth(QTreeView *list, int column, double share)
{
    if (!list)
        return;
    // The cap comes from the visible width. With an 800-pixel viewport and share 0.4, a column
    // wider than 320 pixels is cut to 320.
    const int cap = int(list->viewport()->width() * share);
    if (list->columnWidth(column) > cap)
        list->setColumnWidth(column, cap);
}

void PaintListStripes(QAbstractItemView *list, bool extraSpace, int rowHeight)
{
    if (!list)
        return;
    QPalette palette = list->palette();
    palette.setColor(QPalette::Base, QColor(QRgb(StripeGreen)));
    palette.setColor(QPalette::AlternateBase, Qt::white);
    list->setPalette(palette);
    list->setAlternatingRowColors(true);
    if (auto *tree = qobject_cast<QTreeView *>(list)) {
        // The row height is the font height plus one, plus four more with extraSpace: a 16-pixel
        // font gives 17, or 21. A positive rowHeight replaces both, and only tree views get a
        // height at all.
        int height = QFontMetrics(list->font()).height() + 1 + (extraSpace ? 4 : 0);
        if (rowHeight > 0)
            height = rowHeight;
        tree->setUniformRowHeights(true);
        tree->setStyleSheet(QStringLiteral("QTreeView::item { height: %1px; }").arg(height));
    }
}

void FitComboDropWidth(QComboBox *combo)
{
    if (!combo || combo->count() == 0)
        return;
    int longest = 0;
    // Longest means most characters, not widest when drawn; among equal lengths the first one
    // wins.
    for (int i = 1; i < combo->count(); ++i) {
        if (combo->itemText(i).size() > combo->itemText(longest).size())
            longest = i;
    }
    int width = QFontMetrics(combo->font()).horizontalAdvance(combo->itemText(longest)) + 7;
    if (combo->count() >= 9)
        width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    if (const QScreen *screen = combo->screen()) {
        // The room runs from the combo's left edge to the screen's right: at x 1500 on a screen
        // ending at 1919, the drop-down asks for at most 419 pixels.
        const int available = screen->geometry().right() - combo->mapToGlobal(QPoint(0, 0)).x();
        if (available > 0)
            width = qMin(width, available);
    }
    combo->view()->setMinimumWidth(width);
}

bool ControlExists(const QWidget *control)
{
    return control != nullptr;
}
