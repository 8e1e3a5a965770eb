/*
 * Holds the cache viewer's rows for a four-column table model and sorts them by any column as
 * case-insensitive text. sortRows reorders the stored rows and resets the model, so views reread
 * every cell.
 */
#include "tools/cacherows.h"

#include <algorithm>

namespace {
const QString &cell(const CacheRow &row, int column)
{
    switch (column) {
    case CacheRowModel::Type:
        return row.type;
    case CacheRowModel::Size:
        return row.size;
    case CacheRowModel::Path:
        return row.path;
    default:
        // Every other column number reads the URL.
        return row.url;
    }
}

QString padded(const QString &size)
{
    if (size.isEmpty())
        return size;
    // Zero-filled to 12 digits so text order matches number order. As text "10" sorts before "9",
    // but 000000000010 sorts after 000000000009.
    return QStringLiteral("%1").arg(size.toLongLong(), 12, 10, QLatin1Char('0'));
}

QString plain(const QString &size)
{
    return size.isEmpty() ? size : QString::number(size.toLongLong());
}
}

void SortCacheRows(QList<CacheRow> &rows, int column, Qt::SortOrder order)
{
    const bool bySize = column == CacheRowModel::Size;
    if (bySize) {
        for (CacheRow &row : rows)
            row.size = padded(row.size);
    }
    // stable_sort keeps rows that compare equal in their previous order, so sorting by one column
    // after another keeps the earlier order within ties.
    std::stable_sort(rows.begin(), rows.end(), [column, order](const CacheRow &a, const CacheRow &b) {
        const int compared = cell(a, column).compare(cell(b, column), Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? compared < 0 : compared > 0;
    });
    // The padding is stripped again so sizes show as plain numbers.
    if (bySize) {
        for (CacheRow &row : rows)
            row.size = plain(row.size);
    }
}

CacheRowModel::CacheRowModel(QObject *parent)
    : QAbstractTableModel(parent)
{
}

void CacheRowModel::setRows(QList<CacheRow> rows)
{
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

void CacheRowModel::sortRows(int column, Qt::SortOrder order)
{
    beginResetModel();
    SortCacheRows(m_rows, column, order);
    endResetModel();
}

int CacheRowModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: only the invisible root has children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CacheRowModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CacheRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const CacheRow &row = m_rows.at(index.row());
    // A user's file: the prefix in the interface's language, the name as it is.
    if (index.column() == Url && row.url.startsWith(ProfileRowPrefix))
        return tr(ProfileRowPrefix.toUtf8().constData()) + row.url.mid(ProfileRowPrefix.size());
    return cell(row, index.column());
}

QVariant CacheRowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // QT_TR_NOOP only marks the titles for translation. tr translates them each time the header is
    // asked for, so a language change shows on the next request.
    static const char *const titles[] = {QT_TR_NOOP("URL"), QT_TR_NOOP("TYPE"), QT_TR_NOOP("SIZE(Byte)"),
                                         QT_TR_NOOP("FilePath")};
    return section >= 0 && section < ColumnCount ? tr(titles[section]) : QVariant();
}
