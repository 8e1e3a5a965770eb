/*
 * Keeps the download rows in DownloadRows and turns each change into the Qt model signals that
 * views need: insertions, removals, moves, layout changes and one dataChanged per row. Field
 * writes go through setField or modify, which also emit finishedRowChanged when a row is Done or
 * was Done before the write. State changes and rows coming or going request a recount, which
 * countersDue coalesces into one queued UpdateListCounters per event-loop turn. append, appendRows
 * and setKey refuse empty or repeated Keys.
 */
#include "download/downloadlist.h"

#include <QSet>

#include <type_traits>

DownloadList::DownloadList(QObject *parent)
    : QAbstractTableModel(parent)
{
    // Insertions, removals and resets all change the totals, so each schedules a recount; field
    // writes schedule their own only when State changes.
    connect(this, &QAbstractItemModel::rowsInserted, this, &DownloadList::countersDue);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &DownloadList::countersDue);
    connect(this, &QAbstractItemModel::modelReset, this, &DownloadList::countersDue);
}

DownloadList::~DownloadList() = default;

bool DownloadList::append(const DownloadItem &item)
{
    if (item.key.isEmpty() || containsKey(item.key))
        return false;
    // The new row goes at the end, so the insertion is announced for the single position count().
    const int position = count();
    beginInsertRows({}, position, position);
    m_rows.append(item);
    endInsertRows();
    return true;
}

int DownloadList::appendRows(const QList<DownloadItem> &items)
{
    // The rows that will be added are picked first, so that the view hears
    // of them once, however many they are.
    QSet<QString> batch;
    batch.reserve(items.size());
    // taken marks which input positions are kept, so the second pass appends them in their given
    // order without testing keys again.
    std::vector<bool> taken(size_t(items.size()), false);
    int added = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &key = items.at(i).key;
        // batch catches Keys repeated within items, and the first one wins: keys a, b, a, "" add
        // two rows.
        if (key.isEmpty() || containsKey(key) || batch.contains(key))
            continue;
        batch.insert(key);
        taken[size_t(i)] = true;
        ++added;
    }
    if (added == 0)
        return 0;
    // Example: with 10 rows and 3 added, rows 10 to 12 are announced before any is appended.
    beginInsertRows({}, count(), count() + added - 1);
    m_rows.reserve(count() + added);
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (taken[size_t(i)])
            m_rows.append(items.at(i));
    }
    endInsertRows();
    return added;
}

bool DownloadList::setKey(int row, const QString &key)
{
    // Unchanged counts as success but emits nothing, so views are not repainted for a Key they
    // already show.
    switch (m_rows.setKey(row, key)) {
    case DownloadRows::KeyChange::Refused:
        return false;
    case DownloadRows::KeyChange::Unchanged:
        return true;
    case DownloadRows::KeyChange::Changed:
        break;
    }
    rowChanged(row);
    return true;
}

template <typename T> void DownloadList::setField(int row, T DownloadItem::*field, const T &value)
{
    // Done is read before the write, so a row leaving Done (Done to Waiting) is still reported.
    const bool wasDone = isValidRow(row) && at(row).state == DownloadState::Done;
    // When DownloadRows reports no change, nothing is emitted.
    if (!m_rows.setField(row, field, value))
        return;
    // Ticking a row is no change to what it finished as.
    if constexpr (!std::is_same_v<T, bool>) {
        if (wasDone || at(row).state == DownloadState::Done)
            emit finishedRowChanged(row);
    }
    rowChanged(row);
    // Only State writes can move the counters; other fields leave them as they were.
    if constexpr (std::is_same_v<T, DownloadState>)
        countersDue();
}

void DownloadList::setName(int row, const QString &name)
{
    setField(row, &DownloadItem::name, name);
}
void DownloadList::setType(int row, const QString &type)
{
    setField(row, &DownloadItem::type, type);
}
void DownloadList::setSize(int row, const QString &size)
{
    setField(row, &DownloadItem::size, size);
}
void DownloadList::setReceived(int row, const QString &received)
{
    setField(row, &DownloadItem::received, received);
}
void DownloadList::setPercent(int row, const QString &percent)
{
    setField(row, &DownloadItem::percent, percent);
}
void DownloadList::setFolder(int row, const QString &folder)
{
    setField(row, &DownloadItem::folder, folder);
}
void DownloadList::setReferer(int row, const QString &referer)
{
    setField(row, &DownloadItem::referer, referer);
}
void DownloadList::setState(int row, DownloadState state)
{
    setField(row, &DownloadItem::state, state);
}
void DownloadList::setSelected(int row, bool selected)
{
    setField(row, &DownloadItem::selected, selected);
}

void DownloadList::modify(int row, const std::function<void(DownloadItem &)> &change)
{
    // State is read before change runs, so a row moving out of Done, or any State change, can be
    // seen afterwards.
    const DownloadState before = isValidRow(row) ? at(row).state : DownloadState::Waiting;
    if (!m_rows.modify(row, change))
        return;
    if (before == DownloadState::Done || at(row).state == DownloadState::Done)
        emit finishedRowChanged(row);
    rowChanged(row);
    // Recounts only when the callback changed State, not on every multi-field write.
    if (at(row).state != before)
        countersDue();
}

bool DownloadList::removeRows(int row, int count, const QModelIndex &parent)
{
    // Rejects children, empty or negative counts and ranges past the end; row 8 with count 3 in a
    // 10-row list is refused.
    if (parent.isValid() || count <= 0 || row < 0 || row + count > this->count())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

int DownloadList::removeRowsWhere(const std::function<bool(const DownloadItem &)> &remove)
{
    // Consecutive doomed rows are merged into runs: rows 2, 3, 4 and 9 give runs (2, 3) and (9,
    // 1).
    std::vector<std::pair<int, int>> runs; // first row, length
    std::vector<bool> doomed(size_t(count()), false);
    for (int i = 0; i < count(); ++i) {
        if (!remove(at(i)))
            continue;
        doomed[size_t(i)] = true;
        if (!runs.empty() && runs.back().first + runs.back().second == i)
            ++runs.back().second;
        else
            runs.emplace_back(i, 1);
    }
    int removed = 0;
    for (const auto &run : runs)
        removed += run.second;
    if (runs.empty())
        return 0;

    // A few blocks go one by one so views keep their place; many scattered
    // rows are compacted in one pass instead of shifting the tail each time.
    constexpr size_t MaxSeparateRuns = 16;
    // Runs are removed from the last one back, so earlier runs keep their positions while later
    // ones go.
    if (runs.size() <= MaxSeparateRuns) {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            removeRows(it->first, it->second);
        return removed;
    }
    // A reset drops the persistent indexes, and views rebuild from the compacted rows in one go.
    beginResetModel();
    m_rows.removeMarked(doomed, removed);
    endResetModel();
    return removed;
}

void DownloadList::clear()
{
    // An empty list skips the reset, which would otherwise rebuild views and schedule a recount
    // for nothing.
    if (isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    endResetModel();
}

void DownloadList::moveRowToEnd(int row)
{
    if (!isValidRow(row) || row == count() - 1)
        return;
    // The destination count() means after the last row. Moving the last row is refused earlier
    // because that is a move onto its own place, which Qt rejects.
    beginMoveRows({}, row, row, {}, count());
    m_rows.moveToEnd(row);
    endMoveRows();
}

void DownloadList::swapRows(int first, int second)
{
    if (!isValidRow(first) || !isValidRow(second) || first == second)
        return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_rows.swap(first, second);
    // Persistent indexes on the two rows (selection, current item) are exchanged; all others stay
    // on their row.
    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList to;
    to.reserve(persistent.size());
    for (const QModelIndex &index : persistent) {
        const int row = index.row() == first ? second : index.row() == second ? first : index.row();
        to.append(this->index(row, index.column()));
    }
    changePersistentIndexList(persistent, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

bool DownloadList::reorder(const std::vector<int> &order)
{
    // newPosition maps old position to new position and is empty unless order is a permutation. It
    // is checked before any signal, so a refused order leaves views untouched.
    const std::optional<std::vector<int>> newPosition = m_rows.newPositions(order);
    if (!newPosition)
        return false;

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    m_rows.reorder(order);

    const QModelIndexList persistent = persistentIndexList();
    QModelIndexList to;
    to.reserve(persistent.size());
    for (const QModelIndex &index : persistent)
        to.append(this->index((*newPosition)[size_t(index.row())], index.column()));
    changePersistentIndexList(persistent, to);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return true;
}

QString DownloadList::CountersText(const Counters &counters)
{
    return tr("总数:%1 正在下载:%2 等待:%3 已完成:%4 失败:%5")
        .arg(counters.total)
        .arg(counters.downloading)
        .arg(counters.waiting)
        .arg(counters.done)
        .arg(counters.failed);
}

QString DownloadList::UpdateListCounters()
{
    const QString text = CountersText(countStates());
    emit listCountersUpdated(text);
    return text;
}

void DownloadList::countersDue()
{
    // Many rows change in one turn of the event loop (a list finishing
    // fast, a command over the whole list): one count after them.
    if (m_countersDue)
        return;
    m_countersDue = true;
    // The queued call runs after the current batch of changes. The flag is cleared before
    // counting, so a change made after that point schedules another count.
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_countersDue = false;
            UpdateListCounters();
        },
        Qt::QueuedConnection);
}

void DownloadList::rowChanged(int row)
{
    // One signal spans every column of the row, from NameColumn to MarkColumn.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
