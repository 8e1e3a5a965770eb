#pragma once

#include "tools/cachelocations.h"
#include "tools/cacherows.h"

#include <QList>
#include <QString>
#include <QStringList>

class QStandardItemModel;

// Which listing is shown; never shown themselves.
inline const QString MyCacheTag = QStringLiteral("我的缓存");
inline const QString AllCachesTag = QStringLiteral("所有缓存");

// What the cache viewer shows and does, without the window: the listing of
// this profile's entries ("查看我的缓存") or of every user's cache files
// ("查看所有用户缓存"), the deletions that keep cookies and the cache's
// bookkeeping, and the column sort.
class CacheViewer final
{
public:
    explicit CacheViewer(CacheLocations locations);
    ~CacheViewer();
    Q_DISABLE_COPY_MOVE(CacheViewer)

    CacheRowModel &rows() { return *m_rows; }
    // ListView2: user name and cache folder per profile cache folder found.
    QStandardItemModel &profileFolders() { return *m_profiles; }
    // ListView3: every folder below the profile cache folders.
    QStandardItemModel &cacheFolders() { return *m_folders; }

    QString countText() const { return m_countText; }
    // MyCacheTag, AllCachesTag, or empty before the first listing.
    QString tag() const { return m_tag; }

    void listMine();
    void listAll();

    // Deletes what the rows stand for, removes the emptied folders and lists
    // the shown view again.
    void deleteRows(const QList<int> &rows);
    void deleteAll();
    // Both views emptied, as at the end of the program.
    void clearEverything();

    // "FilePath" of each of the rows that has one.
    QStringList filePaths(const QList<int> &rows) const;

    // A click on a column header: sorts by it, each click in the other
    // direction.
    void sortByColumn(int column);

private:
    void deleteRow(const CacheRow &row);
    static QString countOf(qsizetype rows, bool broken = false);

    CacheLocations m_locations;
    CacheRowModel *m_rows;
    QStandardItemModel *m_profiles;
    QStandardItemModel *m_folders;
    QStringList m_profileFolderList;
    QStringList m_cacheFolderList;
    QString m_countText = QStringLiteral("000");
    QString m_tag;
    Qt::SortOrder m_nextOrder = Qt::AscendingOrder;
};
