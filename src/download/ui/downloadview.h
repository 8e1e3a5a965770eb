#pragma once

#include "download/downloadlist.h"

#include <QPointer>
#include <QTimer>
#include <QTreeView>

class DownloadList;

// ListView3: the download list in report view. Rows are multi-selectable and
// never edited in place; the view's selection is mirrored into the rows'
// Selected, which the list commands read. Progress writes arrive many times
// a second from several downloads, so changed rows are repainted at most
// every RepaintIntervalMs, and only when they are on screen.
class DownloadView final : public QTreeView
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadView)
public:
    static constexpr int RepaintIntervalMs = 100;

    explicit DownloadView(QWidget *parent = nullptr);

    void setList(DownloadList *list);
    DownloadList *list() const { return m_list; }

    // The selected item: the current row, -1 when there is none.
    int currentRow() const;
    // The view's selection follows the rows' Selected (after commands that
    // change it, and after the list was reset).
    void selectFromList();
    // Changes that have not been repainted yet (for tests).
    bool repaintPending() const { return m_repaint.isActive(); }

protected:
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles = QList<int>()) override;
    void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
    void mirrorSelection(const QItemSelection &selection, bool selected);

    QPointer<DownloadList> m_list;
    QTimer m_repaint;
    bool m_applyingSelection = false;
    bool m_listRemoving = false;
};
