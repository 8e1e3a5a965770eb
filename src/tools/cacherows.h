#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QString>

// One row of the cache viewer's main list: a cache entry of this profile
// (its address) or a file of some user's cache folder ("用户:" + name).
struct CacheRow
{
    QString url;
    QString type;
    QString size; // decimal bytes, empty when unknown
    QString path;
};

// Kept in the row's address and compared; the view shows it translated
// (context "CacheRowModel").
inline const QString ProfileRowPrefix = QString::fromUtf8(QT_TRANSLATE_NOOP("CacheRowModel", "用户:"));

// The main list's rows in the columns "URL", "TYPE", "SIZE(Byte)" and
// "FilePath". Not editable.
class CacheRowModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CacheRowModel)
public:
    enum Column { Url, Type, Size, Path, ColumnCount };

    explicit CacheRowModel(QObject *parent = nullptr);

    void setRows(QList<CacheRow> rows);
    void clear() { setRows({}); }
    const QList<CacheRow> &rows() const { return m_rows; }

    // Sorts once by the column's text; sizes compare as numbers.
    void sortRows(int column, Qt::SortOrder order);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<CacheRow> m_rows;
};

// Sizes are padded to twelve digits for the sort and written back plain
// ("000000001024" sorts as 1024, "0" stays "0"); other columns compare as
// text, letter case ignored. Equal keys keep their order.
void SortCacheRows(QList<CacheRow> &rows, int column, Qt::SortOrder order);
