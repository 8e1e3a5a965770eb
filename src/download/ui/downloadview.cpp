/*
 * A tree view over DownloadList that keeps the view's selection and each row's selected flag in
 * step both ways. A user's selection change is written row by row through setSelected; after a
 * model reset, selectFromList turns the rows' flags back into a selection. Two flags stop the
 * write-back while the view applies the list's own selection and while the list removes rows. A
 * single-shot timer gathers bursts of dataChanged into one viewport repaint.
 */
#include "download/ui/downloadview.h"

#include "download/downloadlist.h"
#include "download/downloadwindowrules.h"
#include "download/ui/percentdelegate.h"

#include <QHeaderView>

DownloadView::DownloadView(QWidget *parent)
    : QTreeView(parent)
{
    setObjectName(QStringLiteral("ListView3"));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setToolTip(tr(ListToolTipText.toUtf8().constData()));
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(false);
    header()->setStretchLastSection(false);
    // The delegate has the view as parent, so the view deletes it.
    setItemDelegateForColumn(DownloadList::PercentColumn, new PercentDelegate(this));

    m_repaint.setSingleShot(true);
    m_repaint.setInterval(RepaintIntervalMs);
    // Changes inside one interval share a single update of the viewport.
    connect(&m_repaint, &QTimer::timeout, viewport(), qOverload<>(&QWidget::update));
}

void DownloadView::setList(DownloadList *list)
{
    m_list = list;
    // Connected before the selection model's own handlers: rows on their way
    // out are deselected by the selection model, and their Selected need not
    // be written while the list is removing them.
    connect(list, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_listRemoving = true; });
    connect(list, &QAbstractItemModel::rowsRemoved, this, [this] { m_listRemoving = false; });
    setModel(list);
    // Widths are set after setModel because the header has no sections before a model is set.
    for (int column = 0; column < DownloadList::ColumnCount; ++column)
        setColumnWidth(column, DownloadList::columnWidthPixels(column));
    connect(list, &QAbstractItemModel::modelReset, this, &DownloadView::selectFromList);
}

int DownloadView::currentRow() const
{
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void DownloadView::selectFromList()
{
    if (!m_list)
        return;
    QItemSelection selection;
    const int last = DownloadList::ColumnCount - 1;
    int first = -1;
    // The loop runs one past the last row, so a run of selected rows that reaches the end is still
    // closed. With rows 1, 2 and 5 selected out of 6, the ranges are 1 to 2 and 5 to 5, and the
    // pass at row 6 closes the last one.
    for (int row = 0; row <= m_list->count(); ++row) {
        const bool selected = row < m_list->count() && m_list->at(row).selected;
        if (selected && first < 0)
            first = row;
        if (!selected && first >= 0) {
            selection.select(m_list->index(first, 0), m_list->index(row - 1, last));
            first = -1;
        }
    }
    // Without this flag, selectionChanged would write back the flags that were just read.
    m_applyingSelection = true;
    // ClearAndSelect with an empty selection deselects every row.
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    m_applyingSelection = false;
}

void DownloadView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles)
{
    Q_UNUSED(roles);
    // A running timer already has a repaint pending, so further changes add nothing.
    if (m_repaint.isActive() || !topLeft.isValid())
        return;
    // Rows off screen need no paint at all.
    const QModelIndex firstShown = indexAt(QPoint(0, 0));
    const QModelIndex lastShown = indexAt(QPoint(0, viewport()->height() - 1));
    const int top = firstShown.isValid() ? firstShown.row() : 0;
    // With no row under a corner, the range stays open on that side. With rows 10 to 30 on screen,
    // a change to rows 2 to 5 is skipped.
    const int bottom = lastShown.isValid() ? lastShown.row() : INT_MAX;
    if (bottomRight.row() < top || topLeft.row() > bottom)
        return;
    m_repaint.start();
}

void DownloadView::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected)
{
    // The base class runs first so the view's own handling of the change is done before the rows
    // are written.
    QTreeView::selectionChanged(selected, deselected);
    if (!m_list || m_applyingSelection || m_listRemoving)
        return;
    // Deselected rows are written before selected ones, so a row named in both ends up selected.
    mirrorSelection(deselected, false);
    mirrorSelection(selected, true);
}

void DownloadView::mirrorSelection(const QItemSelection &selection, bool selected)
{
    for (const QItemSelectionRange &range : selection) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            m_list->setSelected(row, selected);
    }
}
