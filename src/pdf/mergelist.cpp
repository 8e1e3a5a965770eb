/*
 * A table model of the files to merge. Each row holds its full path as key, its shown name, its
 * size text and a failed mark. m_keys mirrors the row keys for duplicate checks, and every add,
 * remove and clear updates both together. Moves swap whole rows, return the new selection and
 * scroll target for the view, then re-read sizes from disk.
 */
#include "pdf/mergelist.h"

#include "base/folders.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>

#include <algorithm>

namespace {
// When the path is not a file the fallback is kept: addFiles passes an empty size, and
// refreshSizes passes the old one, so a vanished file keeps its last size.
QString CurrentSize(const QString &path, const QString &fallback)
{
    const QFileInfo info(path);
    return info.isFile() ? QString::number(info.size()) : fallback;
}

// Ascending and without repeats, so [3, 1, 3] gives [1, 3]. moveDown relies on the ascending order
// when it walks in reverse.
QList<int> SortedUnique(QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}
}

// The underscore is tried first under either rule. "CN123_a.pdf" gives folder + "CN123_all.pdf".
// "report.pdf" gives "report_all.pdf" only under UnderscoreOrDot and "all.pdf" otherwise. A
// leading underscore leaves the base empty, giving "all.pdf".
QString SuggestOutputName(const QString &firstRowText, NameRule rule, const QString &folder)
{
    QString base;
    const qsizetype underscore = firstRowText.indexOf(QLatin1Char('_'));
    if (underscore >= 0) {
        base = firstRowText.left(underscore).trimmed();
    } else if (rule == NameRule::UnderscoreOrDot) {
        const qsizetype dot = firstRowText.indexOf(QLatin1Char('.'));
        if (dot >= 0)
            base = firstRowText.left(dot).trimmed();
    }
    const QString name = base.isEmpty() ? QStringLiteral("all.pdf") : base + QStringLiteral("_all.pdf");
    return WithTrailingSeparator(folder) + name;
}

QString RowCountText(int rows)
{
    // %n picks the plural form for the count.
    return QCoreApplication::translate("MergeListModel", "%n条", nullptr, rows);
}

MergeListModel::MergeListModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

int MergeListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_items.size());
}

int MergeListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant MergeListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_items.size())
        return {};
    const MergeItem &row = m_items.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == NameColumn ? row.text : row.size;
    case Qt::ForegroundRole:
        // Rows marked failed show in red.
        return row.failed ? QBrush(QColor(255, 0, 0)) : QBrush(Qt::black);
    case Qt::ToolTipRole:
        return tr("双击鼠标 打开文件");
    case Qt::UserRole:
        // UserRole gives the row's full path.
        return row.key;
    default:
        return {};
    }
}

QVariant MergeListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    if (section == NameColumn)
        return tr("文件名");
    if (section == SizeColumn)
        return tr("大小");
    return {};
}

void MergeListModel::sort(int column, Qt::SortOrder order)
{
    if (column != NameColumn && column != SizeColumn)
        return;
    emit layoutAboutToBeChanged();
    const bool bySize = column == SizeColumn;
    // Sizes sort as twelve-digit text, which is numeric order.
    auto sortText = [bySize](const MergeItem &row) {
        // "2048" becomes "000000002048", which sorts before "000000010000". An empty size counts
        // as 0. The stable sort keeps equal rows in their previous order.
        return bySize ? QString::number(row.size.toLongLong()).rightJustified(12, QLatin1Char('0')) : row.text;
    };
    std::stable_sort(m_items.begin(), m_items.end(), [&](const MergeItem &a, const MergeItem &b) {
        const int compared = sortText(a).compare(sortText(b), Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    // After a size sort, a size of 0 is shown blank.
    if (bySize) {
        for (MergeItem &row : m_items) {
            const qint64 bytes = row.size.toLongLong();
            row.size = bytes == 0 ? QString() : QString::number(bytes);
        }
    }
    // Positions changed wholesale: old selections no longer mean anything.
    const QModelIndexList persistent = persistentIndexList();
    // Every persistent index becomes invalid rather than following its row.
    changePersistentIndexList(persistent, QModelIndexList(persistent.size()));
    emit layoutChanged();
}

QStringList MergeListModel::keys() const
{
    QStringList result;
    result.reserve(m_items.size());
    for (const MergeItem &row : m_items)
        result.append(row.key);
    return result;
}

int MergeListModel::addFiles(const QString &folder, const QStringList &names)
{
    const QString prefix = WithTrailingSeparator(folder);
    QList<MergeItem> added;
    QSet<QString> addedKeys;
    for (const QString &name : names) {
        const QString key = prefix + name;
        // A name is skipped when it is already listed or repeats within names. New rows go at the
        // end in the given order, and the count added is returned.
        if (m_keys.contains(key) || addedKeys.contains(key))
            continue;
        addedKeys.insert(key);
        added.append({key, name, CurrentSize(key, QString()), false});
    }
    if (added.isEmpty())
        return 0;
    const int first = int(m_items.size());
    // One insert notification covers the whole batch.
    beginInsertRows({}, first, first + int(added.size()) - 1);
    m_items.append(added);
    m_keys.unite(addedKeys);
    endInsertRows();
    return int(added.size());
}

bool MergeListModel::addPath(const QString &path)
{
    const QFileInfo info(path);
    // True only when the path was not listed yet.
    return addFiles(info.absolutePath(), {info.fileName()}) == 1;
}

void MergeListModel::removeRowsAt(QList<int> rows)
{
    rows = SortedUnique(rows);
    // From the bottom, so the positions still to remove stay valid.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        const int row = *it;
        // Rows out of range are skipped.
        if (row < 0 || row >= m_items.size())
            continue;
        beginRemoveRows({}, row, row);
        m_keys.remove(m_items.at(row).key);
        m_items.removeAt(row);
        endRemoveRows();
    }
}

void MergeListModel::clear()
{
    beginResetModel();
    m_items.clear();
    m_keys.clear();
    endResetModel();
}

void MergeListModel::swapRows(int upper, int lower)
{
    // The whole row moves, its red mark and size included, so a mark stays on
    // the file it was found on.
    m_items.swapItemsAt(upper, lower);
    emit dataChanged(index(upper, 0), index(lower, ColumnCount - 1));
}

MergeListModel::MoveResult MergeListModel::moveUp(const QList<int> &selectedRows)
{
    const QList<int> selected = SortedUnique(selectedRows);
    const int count = int(m_items.size());
    if (count == 0 || selected.isEmpty())
        return {};
    MoveResult result;
    // In ascending order each selected row above row 0 swaps with the row above it, while row 0
    // stays where it is.
    for (int row : selected) {
        if (row > 0 && row < count)
            swapRows(row - 1, row);
    }
    for (int row : selected) {
        // Selection [2, 5] becomes [1, 4], with scrollTo set to 1.
        if (row - 1 >= 0 && row - 1 < count)
            result.selection.append(row - 1);
    }
    if (selected.first() - 1 >= 0)
        result.scrollTo = selected.first() - 1;
    // Sizes are re-read so that moved rows show their file's current size.
    refreshSizes();
    return result;
}

MergeListModel::MoveResult MergeListModel::moveDown(const QList<int> &selectedRows)
{
    const QList<int> selected = SortedUnique(selectedRows);
    const int count = int(m_items.size());
    if (count == 0 || selected.isEmpty())
        return {};
    MoveResult result;
    // Walked bottom first, and the last row never moves down.
    for (auto it = selected.crbegin(); it != selected.crend(); ++it) {
        const int row = *it;
        if (row >= 0 && row < count - 1)
            swapRows(row, row + 1);
    }
    for (int row : selected) {
        if (row + 1 >= 0 && row + 1 < count)
            result.selection.append(row + 1);
    }
    // scrollTo is set only when the row below the last selected one exists.
    if (selected.last() + 1 < count)
        result.scrollTo = selected.last() + 1;
    refreshSizes();
    return result;
}

void MergeListModel::refreshSizes()
{
    for (int row = 0; row < m_items.size(); ++row) {
        MergeItem &item = m_items[row];
        const QString size = CurrentSize(item.key, item.size);
        if (size != item.size) {
            item.size = size;
            emit dataChanged(index(row, SizeColumn), index(row, SizeColumn));
        }
    }
}

void MergeListModel::setFailed(int row, bool failed)
{
    // An unchanged mark returns without a signal.
    if (row < 0 || row >= m_items.size() || m_items.at(row).failed == failed)
        return;
    m_items[row].failed = failed;
    // Only the colour changes, so only ForegroundRole is reported.
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {Qt::ForegroundRole});
}
