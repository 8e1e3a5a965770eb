#pragma once

#include "download/downloaditem.h"

#include <QAbstractTableModel>
#include <QHash>

#include <climits>
#include <functional>
#include <memory>
#include <vector>

// The download queue: one DownloadItem per row, shown by the download window's
// list. Rows are addressed by position (0-based, Qt's row numbers) or by Key;
// a Key lookup costs a hash probe however rows have been removed or moved.
// Every change to a row emits one dataChanged for that row.
class DownloadList final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadList)

public:
    enum Column {
        NameColumn,
        TypeColumn,
        SizeColumn,
        ReceivedColumn,
        PercentColumn,
        FolderColumn,
        MarkColumn,
        ColumnCount
    };

    enum Role {
        // Text by which a header click sorts the column: sizes and
        // percentages as 12-digit zero-padded numbers, everything else as
        // shown.
        SortKeyRole = Qt::UserRole + 1,
        KeyRole,
        RefererRole,
        StateRole, // int 1-4
        SelectedRole,
    };

    struct Counters
    {
        int total = 0;
        int downloading = 0;
        int waiting = 0;
        int done = 0;
        int failed = 0;
    };

    explicit DownloadList(QObject *parent = nullptr);
    ~DownloadList() override;

    static QString columnHeader(int column);
    static Qt::Alignment columnAlignment(int column);
    static int columnWidthTwips(int column);
    static int columnWidthPixels(int column); // at 15 twips per pixel

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Only SelectedRole is writable (the view mirrors its selection here).
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    bool removeRows(int row, int count, const QModelIndex &parent = {}) override;
    // One stable sort by SortKeyRole, letter case ignored; the list is not
    // kept sorted afterwards.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool isValidRow(int row) const { return row >= 0 && row < count(); }
    // The row's item; an empty item for a position out of range. The
    // reference lasts until the row is removed.
    const DownloadItem &at(int row) const;
    // -1 when no row has the Key.
    int rowOfKey(const QString &key) const;
    bool containsKey(const QString &key) const { return m_byKey.contains(key); }

    // Appends a row. False, and nothing changes, when its Key is empty or
    // already in the list.
    bool append(const DownloadItem &item);
    // False, and the row keeps its Key, when the new Key is empty or belongs
    // to another row.
    bool setKey(int row, const QString &key);

    // Writes to a position out of range are dropped: a row removed while a
    // transfer ran simply loses them.
    void setName(int row, const QString &name);
    void setType(int row, const QString &type);
    void setSize(int row, const QString &size);
    void setReceived(int row, const QString &received);
    void setPercent(int row, const QString &percent);
    void setFolder(int row, const QString &folder);
    void setReferer(int row, const QString &referer);
    void setState(int row, DownloadState state);
    void setSelected(int row, bool selected);
    // Several fields in one change (one dataChanged). The Key cannot be
    // changed this way: use setKey.
    void modify(int row, const std::function<void(DownloadItem &)> &change);

    // Removes every row for which remove() is true; returns how many.
    int removeRowsWhere(const std::function<bool(const DownloadItem &)> &remove);
    void clear();
    // Takes the row out and appends it at the end.
    void moveRowToEnd(int row);
    void swapRows(int first, int second);
    // Puts the rows in a new order: order[newPosition] = old position. False,
    // and nothing changes, unless order is a permutation of all positions.
    bool reorder(const std::vector<int> &order);

    // Rows whose Size, Received and Percent are all empty, whatever the
    // State: rows never started (or emptied for another attempt).
    int 统计未下载项数目() const;
    // True when no row is waiting or downloading; true for an empty list.
    bool 检测是否下载列表完毕() const;
    // Rows of type htm or html (case ignored) plus failed rows of any type.
    int CountFailedOrWebPages() const;
    Counters countStates() const;
    // "总数:12 正在下载:2 等待:5 已完成:4 失败:1"
    static QString CountersText(const Counters &counters);
    // Counts, emits listCountersUpdated with the status-line text and
    // returns it.
    QString UpdateListCounters();

signals:
    void listCountersUpdated(const QString &text);

private:
    struct Row
    {
        DownloadItem item;
        // Valid below m_staleFrom; renumbered on the next Key lookup.
        mutable int position = 0;
        // IsWebPageType(item.type), kept so that the counters that run
        // every second need not read the text.
        bool webPage = false;
    };

    template <typename T>
    void setField(int row, T DownloadItem::*field, const T &value);
    void rowChanged(int row);
    void markStale(int from);
    void renumber() const;

    std::vector<std::unique_ptr<Row>> m_rows;
    QHash<QString, Row *> m_byKey;
    mutable int m_staleFrom = INT_MAX;
};
