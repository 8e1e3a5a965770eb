/*
 * Supplies the download list's column table (header, alignment, width) and the model's read side:
 * data for each role, header data, flags, the one writable role and sorting. Sorting builds a text
 * key per row, zero-padding numeric Size, Received and Percent values so that text comparison
 * orders them as numbers. It then hands a stable permutation of the rows to reorder.
 */
#include "download/downloadlist.h"

#include "download/numerictext.h"
#include "download/stateicons.h"

#include <algorithm>
#include <cmath>

namespace {
struct ColumnInfo
{
    const char *header;
    Qt::Alignment align;
    int widthTwips;
};

// Indexed by Column, so the entries follow the enum's order; the "B" header is not marked for
// translation.
const ColumnInfo Columns[DownloadList::ColumnCount] = {
    {QT_TRANSLATE_NOOP("DownloadList", "名称"), Qt::AlignLeft, 6000},
    {QT_TRANSLATE_NOOP("DownloadList", "类型"), Qt::AlignLeft, 800},
    {QT_TRANSLATE_NOOP("DownloadList", "文件大小"), Qt::AlignRight, 1100},
    {QT_TRANSLATE_NOOP("DownloadList", "已下载数"), Qt::AlignRight, 1100},
    {QT_TRANSLATE_NOOP("DownloadList", "百分比"), Qt::AlignRight, 800},
    {QT_TRANSLATE_NOOP("DownloadList", "保存路径"), Qt::AlignLeft, 6000},
    {"B", Qt::AlignLeft, 1440},
};

// Example: NameColumn's 6000 twips are 400 pixels; integer division drops the remainder, so 1100
// gives 73.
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
    // Any other column reads the mark; data and sort reject columns out of range before reaching
    // here.
    default:
        return item.mark;
    }
}

// A number written with at least 12 digits, so that text order is number
// order; anything that is not a number is left as it is.
QString zeroPadded(const QString &text, const QString &original)
{
    const std::optional<double> value = NumberInText(text);
    // When NumberInText finds no number, or its size is past 1e15, the original text is the key,
    // so status texts sort as text.
    if (!value || std::fabs(*value) > 1e15)
        return original;
    const qint64 whole = qRound64(*value);
    // Example: "1536" becomes "000000001536", 2.6 rounds to "000000000003", and -5 becomes
    // "-000000000005".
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
        // The percent sign is stripped only for parsing: "45%" gives "000000000045", while a
        // status text keeps its own text as the key.
        return zeroPadded(QString(item.percent).remove(QLatin1Char('%')), item.percent);
    default:
        return fieldText(item, column);
    }
}
}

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
    // A view still holding an index to a removed row gets an empty value instead of a read past
    // the end.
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
        // Alignment is combined with vertical centring and returned as an int, the form views read
        // from this role.
        return int(columnAlignment(index.column()) | Qt::AlignVCenter);
    case SortKeyRole:
        return sortKey(item, index.column());
    case KeyRole:
        return item.key;
    case RefererRole:
        return item.referer;
    case StateRole:
        // The enum's numeric value, 1 to 4.
        return int(item.state);
    case SelectedRole:
        return item.selected;
    default:
        return {};
    }
}

QVariant DownloadList::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal headers carry text and alignment.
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
    // Goes through setSelected, so a view's write emits dataChanged like a program write; bool
    // writes never emit finishedRowChanged.
    setSelected(index.row(), value.toBool());
    return true;
}

void DownloadList::sort(int column, Qt::SortOrder order)
{
    // A bad column or fewer than two rows leave the order, and the views, alone.
    if (column < 0 || column >= ColumnCount || count() < 2)
        return;
    std::vector<QString> keys;
    keys.reserve(size_t(count()));
    // Keys are computed once per row instead of in every comparison.
    for (int row = 0; row < count(); ++row)
        keys.push_back(sortKey(at(row), column));
    std::vector<int> positions(keys.size());
    for (size_t i = 0; i < positions.size(); ++i)
        positions[i] = int(i);
    // stable_sort keeps rows with equal keys in their present order. Descending order flips the
    // test instead of reversing the result, so ties keep that order too.
    std::stable_sort(positions.begin(), positions.end(), [&](int a, int b) {
        const int c = keys[size_t(a)].compare(keys[size_t(b)], Qt::CaseInsensitive);
        return order == Qt::AscendingOrder ? c < 0 : c > 0;
    });
    // positions holds the old position for each new one, the form reorder expects; as a
    // permutation of all rows it is accepted.
    reorder(positions);
}
