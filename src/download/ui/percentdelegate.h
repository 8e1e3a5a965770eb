#pragma once

#include <QStyledItemDelegate>

#include <optional>

// The whole percentage a "百分比" text shows ("0%" to "100%"); nothing for a
// status text or an empty cell.
std::optional<int> PercentOfText(const QString &text);

// Draws the "百分比" cell with a bar behind its text that is as long as the
// percentage; status texts are drawn as they are, without a bar.
class PercentDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PercentDelegate)
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
