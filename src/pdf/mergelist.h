#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One file to join: its full path (unique in the list), its name as the file
// list shows it, its size in bytes as text, and whether the last check found
// it bad (shown red).
struct MergeItem
{
    QString key;
    QString text;
    QString size;
    bool failed = false;
};

// Which part of the first file's name becomes the joined file's name.
enum class NameRule {
    Underscore,      // before the first "_"
    UnderscoreOrDot, // before the first "_", else before the first "."
};

// The joined file's suggested path: the shown folder, a separator, and the
// first row's name cut by the rule followed by "_all.pdf" ("all.pdf" when the
// cut leaves nothing).
QString SuggestOutputName(const QString &firstRowText, NameRule rule, const QString &folder);

// "12条": the row count label.
QString RowCountText(int rows);

// The merge list: the files to join, in joining order.
class MergeListModel final : public QAbstractTableModel
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MergeListModel)
public:
    enum Column { NameColumn, SizeColumn, ColumnCount };

    explicit MergeListModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Sorts once by the column's text; the list does not stay sorted.
    void sort(int column, Qt::SortOrder order) override;

    const QList<MergeItem> &items() const { return m_items; }
    const MergeItem &item(int row) const { return m_items.at(row); }
    QStringList keys() const;
    bool containsKey(const QString &key) const { return m_keys.contains(key); }

    // Appends folder + name for each name whose path is not in the list yet,
    // with the file's current size. Returns how many rows were added.
    int addFiles(const QString &folder, const QStringList &names);
    // Appends one row for a full path (its name taken from the path).
    bool addPath(const QString &path);
    void removeRowsAt(QList<int> rows);
    void clear();

    // The rows to select and the row to scroll to after a move (-1: none).
    struct MoveResult
    {
        QList<int> selection;
        int scrollTo = -1;
    };
    // Each selected row that is not the first changes places with the row
    // above, walking from the top, so a selected block moves as a whole.
    // The new selection is every old position minus one that still exists:
    // a selected first row stays and loses its selection.
    MoveResult moveUp(const QList<int> &selectedRows);
    // The mirror image, walking from the bottom.
    MoveResult moveDown(const QList<int> &selectedRows);

    // 计算文件大小: re-reads each row's size; unreadable files keep theirs.
    void refreshSizes();

    void setFailed(int row, bool failed);

private:
    void swapRows(int upper, int lower);

    QList<MergeItem> m_items;
    QSet<QString> m_keys;
};
