#include "download/downloadlist.h"

#include "download/numerictext.h"
#include "download/stateicons.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {
struct ColumnInfo
{
    const char *header;
    Qt::Alignment align;
    int widthTwips;
};

const ColumnInfo Columns[DownloadList::ColumnCount] = {
    {QT_TRANSLATE_NOOP("DownloadList", "名称"), Qt::AlignLeft, 6000},
    {QT_TRANSLATE_NOOP("DownloadList", "类型"), Qt::AlignLeft, 800},
    {QT_TRANSLATE_NOOP("DownloadList", "文件大小"), Qt::AlignRight, 1100},
    {QT_TRANSLATE_NOOP("DownloadList", "已下载数"), Qt::AlignRight, 1100},
    {QT_TRANSLATE_NOOP("DownloadList", "百分比"), Qt::AlignRight, 800},
    {QT_TRANSLATE_NOOP("DownloadList", "保存路径"), Qt::AlignLeft, 6000},
    {"B", Qt::AlignLeft, 1440},
};

constexpr int TwipsPerPixel = 15;

const QString &fieldText(const DownloadItem &item, int column)
{
    switch (column) {
    case DownloadList::NameColumn:
        return item.name;
    case DownloadList::TypeColumn:
        return item.type;
    case DownloadList::SizeColumn:
        return item.size;
    case DownloadList::ReceivedColumn:
        return item.received;
    case DownloadList::PercentColumn:
        return item.percent;
    case DownloadList::FolderColumn:
        return item.folder;
    default:
        return item.mark;
    }
}

// A number written with at least 12 digits, so that text order is number
// order; anything that is not a number is left as it is.
QString zeroPadded(const QString &text, const QString &original)
{
    const std::optional<double> value = NumberInText(text);
    if (!value || std::fabs(*value) > 1e15)
        return original;
    const qint64 whole = qRound64(*value);
    const QString digits = QString::number(whole < 0 ? -whole : whole).rightJustified(12, QLatin1Char('0'));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

QString sortKey(const DownloadItem &item, int column)
{
    switch (column) {
    case DownloadList::SizeColumn:
    case DownloadList::ReceivedColumn:
        return zeroPadded(fieldText(item, column), fieldText(item, column));
    case DownloadList::PercentColumn:
        return zeroPadded(QString(item.percent).remove(QLatin1Char('%')), item.percent);
    default:
        return fieldText(item, column);
    }
}
}

DownloadList::DownloadList(QObject *parent)
    : QAbstractTableModel(parent)
{
    connect(this, &QAbstractItemModel::rowsInserted, this, &DownloadList::countersDue);
    connect(this, &QAbstractItemModel::rowsRemoved, this, &DownloadList::countersDue);
    connect(this, &QAbstractItemModel::modelReset, this, &DownloadList::countersDue);
}

DownloadList::~DownloadList() = default;

QString DownloadList::columnHeader(int column)
{
    if (column < 0 || column >= ColumnCount)
        return {};
    return tr(Columns[column].header);
}

Qt::Alignment DownloadList::columnAlignment(int column)
{
    if (column < 0 || column >= ColumnCount)
        return Qt::AlignLeft;
    return Columns[column].align;
}

int DownloadList::columnWidthTwips(int column)
{
    if (column < 0 || column >= ColumnCount)
        return 0;
    return Columns[column].widthTwips;
}

int DownloadList::columnWidthPixels(int column)
{
    return columnWidthTwips(column) / TwipsPerPixel;
}

int DownloadList::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : count();
}

int DownloadList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant DownloadList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isValidRow(index.row()) || index.column() >= ColumnCount)
        return {};
    const DownloadItem &item = at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The status texts the downloads write into Size and Percent are
        // shown in the interface's language; the row keeps them as written.
        if (index.column() == SizeColumn || index.column() == PercentColumn)
            return ShownRowText(fieldText(item, index.column()));
        return fieldText(item, index.column());
    case Qt::DecorationRole:
        if (index.column() == NameColumn)
            return StateIcon(item.state);
        return {};
    case Qt::TextAlignmentRole:
        return int(columnAlignment(index.column()) | Qt::AlignVCenter);
    case SortKeyRole:
        return sortKey(item, index.column());
    case KeyRole:
        return item.key;
    case RefererRole:
        return item.referer;
    case StateRole:
        return int(item.state);
    case SelectedRole:
        return item.selected;
    default:
        return {};
    }
}

QVariant DownloadList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return columnHeader(section);
    case Qt::TextAlignmentRole:
        return int(columnAlignment(section) | Qt::AlignVCenter);
    default:
        return {};
    }
}

Qt::ItemFlags DownloadList::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Names are never edited in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool DownloadList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != SelectedRole || !index.isValid() || !isValidRow(index.row()))
        return false;
    setSelected(index.row(), value.toBool());
    return true;
}

bool DownloadList::append(const DownloadItem &item)
{
    if (item.key.isEmpty() || containsKey(item.key))
        return false;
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
    std::vector<bool> taken(size_t(items.size()), false);
    int added = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString &key = items.at(i).key;
        if (key.isEmpty() || containsKey(key) || batch.contains(key))
            continue;
        batch.insert(key);
        taken[size_t(i)] = true;
        ++added;
    }
    if (added == 0)
        return 0;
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

template <typename T>
void DownloadList::setField(int row, T DownloadItem::*field, const T &value)
{
    const bool wasDone = isValidRow(row) && at(row).state == DownloadState::Done;
    if (!m_rows.setField(row, field, value))
        return;
    // Ticking a row is no change to what it finished as.
    if constexpr (!std::is_same_v<T, bool>) {
        if (wasDone || at(row).state == DownloadState::Done)
            emit finishedRowChanged(row);
    }
    rowChanged(row);
    if constexpr (std::is_same_v<T, DownloadState>)
        countersDue();
}

void DownloadList::setName(int row, const QString &name) { setField(row, &DownloadItem::name, name); }
void DownloadList::setType(int row, const QString &type) { setField(row, &DownloadItem::type, type); }
void DownloadList::setSize(int row, const QString &size) { setField(row, &DownloadItem::size, size); }
void DownloadList::setReceived(int row, const QString &received) { setField(row, &DownloadItem::received, received); }
void DownloadList::setPercent(int row, const QString &percent) { setField(row, &DownloadItem::percent, percent); }
void DownloadList::setFolder(int row, const QString &folder) { setField(row, &DownloadItem::folder, folder); }
void DownloadList::setReferer(int row, const QString &referer) { setField(row, &DownloadItem::referer, referer); }
void DownloadList::setState(int row, DownloadState state) { setField(row, &DownloadItem::state, state); }
void DownloadList::setSelected(int row, bool selected) { setField(row, &DownloadItem::selected, selected); }

void DownloadList::modify(int row, const std::function<void(DownloadItem &)> &change)
{
    const DownloadState before = isValidRow(row) ? at(row).state : DownloadState::Waiting;
    if (!m_rows.modify(row, change))
        return;
    if (before == DownloadState::Done || at(row).state == DownloadState::Done)
        emit finishedRowChanged(row);
    rowChanged(row);
    if (at(row).state != before)
        countersDue();
}

bool DownloadList::removeRows(int row, int count, const QModelIndex &parent)
{
    if (parent.isValid() || count <= 0 || row < 0 || row + count > this->count())
        return false;
    beginRemoveRows({}, row, row + count - 1);
    m_rows.remove(row, count);
    endRemoveRows();
    return true;
}

int DownloadList::removeRowsWhere(const std::function<bool(const DownloadItem &)> &remove)
{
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
    if (runs.size() <= MaxSeparateRuns) {
        for (auto it = runs.rbegin(); it != runs.rend(); ++it)
            removeRows(it->first, it->second);
        return removed;
    }
    beginResetModel();
    m_rows.removeMarked(doomed, removed);
    endResetModel();
    return removed;
}

void DownloadList::clear()
{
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

void DownloadList::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= ColumnCount || count() < 2)
        return;
    std::vector<QString> keys;
    keys.reserve(size_t(count()));
    for (int row = 0; row < count(); ++row)
        keys.push_back(sortKey(at(row), column));
    std::vector<int> positions(keys.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = int(i);
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    reorder(positions);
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
    QMetaObject::invokeMethod(this, [this] {
        m_countersDue = false;
        UpdateListCounters();
    }, Qt::QueuedConnection);
}

void DownloadList::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1));
}
