#pragma once

#include "download/downloaditem.h"

#include <QHash>

#include <climits>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

// The rows of the download queue in their order, with an index by Key, and
// the counts taken over them. It knows nothing of columns or views: the list
// model around it announces each change. Rows are addressed by position
// (0-based); a Key lookup costs a hash probe however rows have been removed
// or moved. The counts and the positions of the waiting rows are kept as
// rows change, so that reading them costs the same for a thousand rows as
// for a million; only removing and reordering rows takes them anew.
class DownloadRows final
{
    Q_DISABLE_COPY_MOVE(DownloadRows)

public:
    struct Counters
    {
        int total = 0;
        int downloading = 0;
        int waiting = 0;
        int done = 0;
        int failed = 0;
    };

    // How setKey went.
    enum class KeyChange { Refused, Unchanged, Changed };

    DownloadRows();
    ~DownloadRows();

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool isValidRow(int row) const { return row >= 0 && row < count(); }
    // An empty item for a position out of range.
    const DownloadItem &at(int row) const;
    int rowOfKey(const QString &key) const;
    bool containsKey(const QString &key) const { return m_byKey.contains(key); }

    // The caller has checked that the Key is new and not empty.
    void append(const DownloadItem &item);
    // Room for this many rows in all, so that a long list grows its index
    // once.
    void reserve(int rows);
    KeyChange setKey(int row, const QString &key);
    // True when the row exists and the field took a new value.
    template <typename T> bool setField(int row, T DownloadItem::*field, const T &value);
    // False for a position out of range; the Key survives the change.
    bool modify(int row, const std::function<void(DownloadItem &)> &change);

    // The positions are checked by the caller.
    void remove(int row, int count);
    // Drops every row marked in doomed (one flag a position) in one pass.
    void removeMarked(const std::vector<bool> &doomed, int removed);
    void clear();
    void moveToEnd(int row);
    void swap(int first, int second);
    // For order[newPosition] = old position: newPosition[old position], or
    // nothing unless order is a permutation of all positions.
    std::optional<std::vector<int>> newPositions(const std::vector<int> &order) const;
    // order has passed newPositions.
    void reorder(const std::vector<int> &order);

    int 统计未下载项数目() const { return m_untouched; }
    bool 检测是否下载列表完毕() const;
    int CountFailedOrWebPages() const { return m_failedOrWebPages; }
    Counters countStates() const;

    // The positions of the waiting rows (State 1), ascending.
    const std::set<int> &waitingRows() const { return m_waiting; }
    // Rows visited by taking the counts anew (after rows were taken out or
    // reordered); a change of a row's fields visits no other row.
    qint64 rowsRecounted() const { return m_rowsRecounted; }

private:
    struct Row
    {
        DownloadItem item;
        // Valid below m_staleFrom; renumbered on the next Key lookup.
        mutable int position = 0;
        // What the counts hold of this row: its State, whether it is a web
        // page or failed, whether Size, Received and Percent are empty.
        DownloadState countedState = DownloadState::Waiting;
        bool failedOrWebPage = false;
        bool untouched = false;
    };

    // Takes the row at its position into the counts (counted: its earlier
    // facts are in them and go first).
    void count(int row, bool counted);
    void uncount(const Row &row, int position);
    void recount();
    void markStale(int from);
    void renumber() const;

    std::vector<std::unique_ptr<Row>> m_rows;
    QHash<QString, Row *> m_byKey;
    mutable int m_staleFrom = INT_MAX;
    int m_byState[5] = {};
    int m_failedOrWebPages = 0;
    int m_untouched = 0;
    std::set<int> m_waiting;
    qint64 m_rowsRecounted = 0;
};

template <typename T> bool DownloadRows::setField(int row, T DownloadItem::*field, const T &value)
{
    if (!isValidRow(row))
        return false;
    DownloadItem &item = m_rows[size_t(row)]->item;
    if (item.*field == value)
        return false;
    item.*field = value;
    count(row, true);
    return true;
}
