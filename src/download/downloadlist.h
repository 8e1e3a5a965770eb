#pragma once

#include "download/downloaditem.h"
#include "download/downloadrows.h"

#include <QAbstractTableModel>

#include <functional>
#include <vector>

// The download queue as the download window's list shows it: the rows
// (DownloadRows) with their columns, header texts, sort keys and the
// counters' status text. Rows are addressed by position (0-based, Qt's row
// numbers) or by Key. Every change to a row emits one dataChanged for that
// row.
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

    using Counters = DownloadRows::Counters;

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

    int count() const { return m_rows.count(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool isValidRow(int row) const { return m_rows.isValidRow(row); }
    // The row's item; an empty item for a position out of range. The
    // reference lasts until the row is removed.
    const DownloadItem &at(int row) const { return m_rows.at(row); }
    // -1 when no row has the Key.
    int rowOfKey(const QString &key) const { return m_rows.rowOfKey(key); }
    bool containsKey(const QString &key) const { return m_rows.containsKey(key); }

    // Appends a row. False, and nothing changes, when its Key is empty or
    // already in the list.
    bool append(const DownloadItem &item);
    // Appends the rows whose Key is new and not empty (the first of a Key the
    // rows repeat), announcing them to views in one insertion. How many came.
    int appendRows(const QList<DownloadItem> &items);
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
    int 统计未下载项数目() const { return m_rows.统计未下载项数目(); }
    // True when no row is waiting or downloading; true for an empty list.
    bool 检测是否下载列表完毕() const { return m_rows.检测是否下载列表完毕(); }
    // Rows of type htm or html (case ignored) plus failed rows of any type.
    int CountFailedOrWebPages() const { return m_rows.CountFailedOrWebPages(); }
    Counters countStates() const { return m_rows.countStates(); }
    // The positions of the waiting rows, ascending (kept, not searched).
    const std::set<int> &waitingRows() const { return m_rows.waitingRows(); }
    qint64 rowsRecounted() const { return m_rows.rowsRecounted(); }
    // "总数:12 正在下载:2 等待:5 已完成:4 失败:1"
    static QString CountersText(const Counters &counters);
    // Counts, emits listCountersUpdated with the status-line text and
    // returns it. Also runs by itself once after any turn of the event loop
    // in which a row's State changed or rows came or went, so the counters
    // never lag the rows until the next supervisor tick.
    QString UpdateListCounters();

signals:
    void listCountersUpdated(const QString &text);
    // A row became done, changed while done (its name or type corrected) or
    // left done; emitted before the change is shown.
    void finishedRowChanged(int row);

private:
    template <typename T> void setField(int row, T DownloadItem::*field, const T &value);
    void rowChanged(int row);
    void countersDue();

    DownloadRows m_rows;
    bool m_countersDue = false;
};
