/*
 * Keeps download rows as owned heap records in a vector and indexes them by Key through raw
 * pointers to those records, so a Key keeps finding its record however the vector shifts. Each
 * record caches its position; removals and moves leave that cache stale from m_staleFrom on, and
 * rowOfKey renumbers lazily. A field change runs count, which takes the record's earlier cached
 * facts out of the counters and puts its new ones in. Removing, moving or reordering rows rebuilds
 * every counter and the waiting-position set through recount.
 */
#include "download/downloadrows.h"

#include <algorithm>

namespace {
const DownloadItem &emptyItem()
{
    // A function-local static, so the reference that at returns for a bad position stays valid for
    // the whole run.
    static const DownloadItem empty;
    return empty;
}
}

DownloadRows::DownloadRows() = default;

DownloadRows::~DownloadRows() = default;

const DownloadItem &DownloadRows::at(int row) const
{
    return isValidRow(row) ? m_rows[size_t(row)]->item : emptyItem();
}

int DownloadRows::rowOfKey(const QString &key) const
{
    const Row *row = m_byKey.value(key, nullptr);
    if (!row)
        return -1;
    // A stale record still holds its old position, which lay at or after the first moved row, so
    // comparing it with m_staleFrom finds it: remove(2, 1) on five rows leaves the former row 3 at
    // index 2 still holding 3, and since 3 >= 2, renumber runs and 2 is returned.
    if (row->position >= m_staleFrom)
        renumber();
    return row->position;
}

void DownloadRows::append(const DownloadItem &item)
{
    auto row = std::make_unique<Row>();
    row->item = item;
    row->position = count();
    m_byKey.insert(item.key, row.get());
    m_rows.push_back(std::move(row));
    // A new row has no earlier facts in the counters, hence false.
    count(count() - 1, false);
}

void DownloadRows::reserve(int rows)
{
    m_rows.reserve(size_t(rows));
    m_byKey.reserve(rows);
}

DownloadRows::KeyChange DownloadRows::setKey(int row, const QString &key)
{
    if (!isValidRow(row) || key.isEmpty())
        return KeyChange::Refused;
    Row *target = m_rows[size_t(row)].get();
    // Checked before the clash test, because the row's own Key is in the index and would otherwise
    // be refused.
    if (target->item.key == key)
        return KeyChange::Unchanged;
    if (m_byKey.contains(key))
        return KeyChange::Refused;
    m_byKey.remove(target->item.key);
    target->item.key = key;
    m_byKey.insert(key, target);
    return KeyChange::Changed;
}

bool DownloadRows::modify(int row, const std::function<void(DownloadItem &)> &change)
{
    if (!isValidRow(row))
        return false;
    DownloadItem &item = m_rows[size_t(row)]->item;
    const QString key = item.key;
    change(item);
    item.key = key; // the hash must keep pointing at the right row
    // true: the row's earlier State and flags leave the counters before its new ones enter, and no
    // other row is visited.
    count(row, true);
    return true;
}

void DownloadRows::remove(int row, int count)
{
    const auto first = m_rows.begin() + row;
    // Index entries go first, while the records that hold their Keys still exist.
    for (auto it = first; it != first + count; ++it)
        m_byKey.remove((*it)->item.key);
    m_rows.erase(first, first + count);
    markStale(row);
    // Positions after the gap moved: the counts are taken anew.
    recount();
}

void DownloadRows::removeMarked(const std::vector<bool> &doomed, int removed)
{
    std::vector<std::unique_ptr<Row>> kept;
    // removed only sizes the new vector; the flags decide which rows go, and doomed needs a flag
    // for every current row.
    kept.reserve(m_rows.size() - size_t(removed));
    for (size_t i = 0; i < m_rows.size(); ++i) {
        std::unique_ptr<Row> &row = m_rows[i];
        if (doomed[i]) {
            m_byKey.remove(row->item.key);
            continue;
        }
        // Positions are written as rows are kept, so nothing is left stale: with flags false,
        // true, false, the third row becomes position 1.
        row->position = int(kept.size());
        kept.push_back(std::move(row));
    }
    m_rows = std::move(kept);
    m_staleFrom = INT_MAX;
    recount();
}

void DownloadRows::clear()
{
    m_rows.clear();
    m_byKey.clear();
    m_staleFrom = INT_MAX;
    recount();
}

void DownloadRows::moveToEnd(int row)
{
    // The rows after row shift up by one and the moved row lands last, so positions are stale from
    // row on.
    std::rotate(m_rows.begin() + row, m_rows.begin() + row + 1, m_rows.end());
    markStale(row);
    recount();
}

void DownloadRows::swap(int first, int second)
{
    std::swap(m_rows[size_t(first)], m_rows[size_t(second)]);
    // The same rows remain, so the state counts still hold; only the waiting set, which stores
    // positions, needs both entries redone. If waiting row 2 is swapped with done row 5, the set
    // then holds 5, not 2.
    m_rows[size_t(first)]->position = first;
    m_rows[size_t(second)]->position = second;
    for (const int row : {first, second}) {
        m_waiting.erase(row);
        if (m_rows[size_t(row)]->countedState == DownloadState::Waiting)
            m_waiting.insert(row);
    }
}

std::optional<std::vector<int>> DownloadRows::newPositions(const std::vector<int> &order) const
{
    if (order.size() != m_rows.size())
        return std::nullopt;
    std::vector<int> newPosition(order.size(), -1);
    for (size_t i = 0; i < order.size(); ++i) {
        const int old = order[i];
        // A value out of range, or one already placed, means order is not a permutation; the -1
        // fill is what catches a repeat. For order 2, 0, 1 the result is 1, 2, 0.
        if (old < 0 || size_t(old) >= order.size() || newPosition[size_t(old)] != -1)
            return std::nullopt;
        newPosition[size_t(old)] = int(i);
    }
    return newPosition;
}

void DownloadRows::reorder(const std::vector<int> &order)
{
    std::vector<std::unique_ptr<Row>> rows(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i) {
        rows[i] = std::move(m_rows[size_t(order[i])]);
        rows[i]->position = int(i);
    }
    m_rows = std::move(rows);
    // Every position was just written, so none is stale.
    m_staleFrom = INT_MAX;
    recount();
}

bool DownloadRows::检测是否下载列表完毕() const
{
    return m_byState[int(DownloadState::Waiting)] == 0 && m_byState[int(DownloadState::Downloading)] == 0;
}

DownloadRows::Counters DownloadRows::countStates() const
{
    Counters counters;
    counters.total = count();
    counters.waiting = m_byState[int(DownloadState::Waiting)];
    counters.downloading = m_byState[int(DownloadState::Downloading)];
    counters.done = m_byState[int(DownloadState::Done)];
    counters.failed = m_byState[int(DownloadState::Failed)];
    return counters;
}

namespace {
int stateSlot(DownloadState state)
{
    // Values from 5 up share slot 0, which keeps the index inside the five-entry array.
    const unsigned value = unsigned(state);
    return value < 5 ? int(value) : 0;
}
}

void DownloadRows::count(int row, bool counted)
{
    Row &changed = *m_rows[size_t(row)];
    const DownloadItem &item = changed.item;
    // The record's cached facts are taken out, not the item's current ones, since the item may
    // already hold its new values.
    if (counted)
        uncount(changed, row);
    changed.countedState = item.state;
    changed.failedOrWebPage = item.state == DownloadState::Failed || IsWebPageType(item.type);
    changed.untouched = item.size.isEmpty() && item.received.isEmpty() && item.percent.isEmpty();
    ++m_byState[stateSlot(changed.countedState)];
    m_failedOrWebPages += int(changed.failedOrWebPage);
    m_untouched += int(changed.untouched);
    if (changed.countedState == DownloadState::Waiting)
        m_waiting.insert(row);
}

void DownloadRows::uncount(const Row &row, int position)
{
    --m_byState[stateSlot(row.countedState)];
    m_failedOrWebPages -= int(row.failedOrWebPage);
    m_untouched -= int(row.untouched);
    if (row.countedState == DownloadState::Waiting)
        m_waiting.erase(position);
}

void DownloadRows::recount()
{
    std::fill(std::begin(m_byState), std::end(m_byState), 0);
    m_failedOrWebPages = 0;
    m_untouched = 0;
    m_waiting.clear();
    for (int row = 0; row < count(); ++row)
        count(row, false);
    // Adds the rows visited: a removal that leaves 999 rows adds 999.
    m_rowsRecounted += count();
}

void DownloadRows::markStale(int from)
{
    // The lowest start wins: removals at 7 and then at 3 leave positions stale from 3.
    m_staleFrom = std::min(m_staleFrom, from);
}

void DownloadRows::renumber() const
{
    // Called from a const lookup, which is why positions and m_staleFrom are mutable; every row
    // from the stale start gets its index.
    for (size_t i = size_t(std::max(m_staleFrom, 0)); i < m_rows.size(); ++i)
        m_rows[i]->position = int(i);
    m_staleFrom = INT_MAX;
}
