/*
 * A flat table model of patent records keyed by detail URL. m_rows holds the records in order and
 * m_keys maps each URL to its row. addRecords appends only unseen URLs and extends the map, while
 * removals rebuild it because rows shift. Cell text comes from field() per column, with the status
 * translated only when shown, and selection lives on the record and is changed through
 * SelectedRole. countChanged is emitted after each add, removal and clear that changes the rows.
 */
#include "search/patentlist.h"
#include "base/showntext.h"

#include <QCoreApplication>

namespace {
const PatentRecord &emptyRecord()
{
    // A static empty record lets bad rows and columns still return a valid reference.
    static const PatentRecord record;
    return record;
}

const QString &field(const PatentRecord &record, int column)
{
    switch (column) {
    case PatentList::TitleColumn:
        return record.title;
    case PatentList::NumberAndDateColumn:
        return record.numberAndDate;
    case PatentList::StatusColumn:
        return record.status;
    case PatentList::InventorsColumn:
        return record.inventors;
    case PatentList::ApplicantsColumn:
        return record.applicants;
    case PatentList::CpcColumn:
        return record.cpcClasses;
    case PatentList::IpcColumn:
        return record.ipcClasses;
    case PatentList::PriorityDateColumn:
        return record.priorityDate;
    case PatentList::FamilyColumn:
        return record.familyId;
    default:
        // An unknown column reads as the empty title.
        return emptyRecord().title;
    }
}
}

PatentList::PatentList(QObject *parent)
    : QAbstractTableModel(parent)
{
}

PatentList::~PatentList() = default;

QString PatentList::columnHeader(int column)
{
    // Looked up at every call: the language may be chosen after the first.
    switch (column) {
    case TitleColumn:
        return tr("专利名称");
    case NumberAndDateColumn:
        return tr("专利号和公开日期");
    case StatusColumn:
        return tr("分析状态");
    case InventorsColumn:
        return tr("Inventor");
    case ApplicantsColumn:
        return tr("Applicant");
    case CpcColumn:
        return tr("CPC");
    case IpcColumn:
        return tr("IPC");
    case PriorityDateColumn:
        return tr("Priority Date");
    case FamilyColumn:
        return tr("同族号");
    default:
        return {};
    }
}

int PatentList::columnWidthTwips(int column)
{
    // Widths are in twips (1440 per inch): one inch, and 3000 for the title.
    return column == TitleColumn ? 3000 : 1440;
}

int PatentList::rowCount(const QModelIndex &parent) const
{
    // No index has children, so a valid parent reports no rows.
    return parent.isValid() ? 0 : count();
}

int PatentList::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PatentList::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !isValidRow(index.row()))
        return {};
    const PatentRecord &record = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        // The status stays as kept (Chinese); only what is shown is translated.
        if (index.column() == StatusColumn && !record.status.isEmpty())
            return ShownText("PatentStatus", record.status);
        return field(record, index.column());
    case DetailUrlRole:
        return record.detailUrl;
    case SelectedRole:
        return record.selected;
    default:
        return {};
    }
}

QVariant PatentList::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return columnHeader(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags PatentList::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

bool PatentList::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != SelectedRole || !index.isValid())
        return false;
    // Returns true for any SelectedRole write; setSelected itself ignores invalid rows and
    // unchanged values.
    setSelected(index.row(), value.toBool());
    return true;
}

const PatentRecord &PatentList::at(int row) const
{
    return isValidRow(row) ? m_rows.at(row) : emptyRecord();
}

int PatentList::rowOfKey(const QString &detailUrl) const
{
    // -1 for an unknown URL, which setStatus and setSelected then ignore through isValidRow.
    return m_keys.value(detailUrl, -1);
}

int PatentList::addRecords(const QList<PatentRecord> &records, Status status)
{
    QList<PatentRecord> fresh;
    QHash<QString, int> freshKeys;
    for (const PatentRecord &record : records) {
        // An empty URL is skipped, and a duplicate, whether already listed or earlier in this
        // batch, keeps the first record.
        if (record.detailUrl.isEmpty() || m_keys.contains(record.detailUrl) || freshKeys.contains(record.detailUrl))
            continue;
        PatentRecord added = record;
        if (status == ClearStatus)
            added.status.clear();
        added.selected = false;
        // Future row numbers: with 5 rows, two fresh records map to 5 and 6.
        freshKeys.insert(added.detailUrl, count() + int(fresh.size()));
        fresh.append(added);
    }
    if (fresh.isEmpty())
        return 0;
    // One insert notification covers the whole batch.
    beginInsertRows({}, count(), count() + int(fresh.size()) - 1);
    m_rows.append(fresh);
    m_keys.insert(freshKeys);
    endInsertRows();
    emit countChanged(count());
    return int(fresh.size());
}

void PatentList::setStatus(int row, const QString &status)
{
    if (!isValidRow(row) || m_rows[row].status == status)
        return;
    m_rows[row].status = status;
    const QModelIndex cell = index(row, StatusColumn);
    // Only the status cell changes; selection changes below mark the whole row.
    emit dataChanged(cell, cell, {Qt::DisplayRole});
}

void PatentList::setStatusOfKey(const QString &detailUrl, const QString &status)
{
    setStatus(rowOfKey(detailUrl), status);
}

void PatentList::setSelected(int row, bool selected)
{
    if (!isValidRow(row) || m_rows[row].selected == selected)
        return;
    m_rows[row].selected = selected;
    emit dataChanged(index(row, 0), index(row, ColumnCount - 1), {SelectedRole});
}

int PatentList::removeRowsWhere(const std::function<bool(const PatentRecord &)> &remove)
{
    // The walk re-examines a position after a removal, since the rows behind
    // it have moved up; contiguous runs leave in one step.
    int removed = 0;
    int row = 0;
    while (row < count()) {
        if (!remove(m_rows.at(row))) {
            ++row;
            continue;
        }
        // A run of matching rows, e.g. 2 to 4, goes in one beginRemoveRows(2, 4), and row stays at
        // 2 for the next check.
        int end = row + 1;
        while (end < count() && remove(m_rows.at(end)))
            ++end;
        beginRemoveRows({}, row, end - 1);
        m_rows.remove(row, end - row);
        endRemoveRows();
        removed += end - row;
    }
    if (removed > 0) {
        // Rebuilt once at the end because every row after a removal has moved.
        rebuildKeys();
        emit countChanged(count());
    }
    return removed;
}

void PatentList::clear()
{
    // Clearing an empty list sends no reset and no countChanged.
    if (m_rows.isEmpty())
        return;
    beginResetModel();
    m_rows.clear();
    m_keys.clear();
    endResetModel();
    emit countChanged(0);
}

void PatentList::rebuildKeys()
{
    m_keys.clear();
    for (int row = 0; row < count(); ++row)
        m_keys.insert(m_rows.at(row).detailUrl, row);
}
