#pragma once

#include "record/patentrecord.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>

#include <functional>

// The patent list of the search window: one PatentRecord per row, in harvest
// order, never sorted. Rows are addressed by position (0-based) or by
// DetailUrl, which is unique and compared exactly (queries may differ only in
// letter case and still name other documents).
class PatentList final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PatentList)

public:
    enum Column {
        TitleColumn,
        NumberAndDateColumn,
        StatusColumn,
        InventorsColumn,
        ApplicantsColumn,
        CpcColumn,
        IpcColumn,
        PriorityDateColumn,
        FamilyColumn, // "同族号": the family id of OPS rows
        ColumnCount
    };
    enum Role { DetailUrlRole = Qt::UserRole + 1, SelectedRole };

    explicit PatentList(QObject *parent = nullptr);
    ~PatentList() override;

    static QString columnHeader(int column);
    static int columnWidthTwips(int column);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Only SelectedRole is writable: cell editing is refused.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

    int count() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    bool isValidRow(int row) const { return row >= 0 && row < count(); }
    // An empty record for a position out of range.
    const PatentRecord &at(int row) const;
    int rowOfKey(const QString &detailUrl) const;
    bool containsKey(const QString &detailUrl) const { return m_keys.contains(detailUrl); }

    // AddPatentRecords: appends in order, skipping records without a
    // DetailUrl and keys already present (the existing row is untouched).
    // New rows start with an empty status, unless they come back from the
    // session file with theirs. Returns how many were added.
    enum Status { ClearStatus, KeepStatus };
    int addRecords(const QList<PatentRecord> &records, Status status = ClearStatus);
    void setStatus(int row, const QString &status);
    // The same by key; a key no longer in the list is ignored.
    void setStatusOfKey(const QString &detailUrl, const QString &status);
    void setSelected(int row, bool selected);
    // Removes every row for which remove() holds; returns how many.
    int removeRowsWhere(const std::function<bool(const PatentRecord &)> &remove);
    void clear();

signals:
    // After every change of the row count.
    void countChanged(int count);

private:
    void rebuildKeys();

    QList<PatentRecord> m_rows;
    QHash<QString, int> m_keys;
};
