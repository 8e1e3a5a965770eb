/*
 * Builds the viewer's three models and fills them from the cache locations. listMine and listAll
 * each replace the main rows, set the count text and record which view is shown as a tag.
 * deleteRows deletes each row through deleteRow, removes the empty folders that the last listAll
 * gathered, then lists the tagged view again, so the rows match the disk. The sort direction is
 * kept from one call to the next.
 */
#include "tools/cacheviewer.h"

#include "tools/folderwalk.h"
#include "tools/forcedelete.h"
#include "tools/simplecache.h"
#include "tools/urlfiletype.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardItemModel>

// The three models are created without parents and freed by the destructor, so the references that
// rows(), profileFolders() and cacheFolders() hand out live as long as the viewer.
CacheViewer::CacheViewer(CacheLocations locations)
    : m_locations(std::move(locations))
    , m_rows(new CacheRowModel)
    , m_profiles(new QStandardItemModel)
    , m_folders(new QStandardItemModel)
{
    m_profiles->setHorizontalHeaderLabels(
        {QCoreApplication::translate("CacheViewer", "用户"), QCoreApplication::translate("CacheViewer", "文件夹")});
    m_folders->setHorizontalHeaderLabels({QCoreApplication::translate("CacheViewer", "文件夹")});
}

CacheViewer::~CacheViewer()
{
    delete m_folders;
    delete m_profiles;
    delete m_rows;
}

// %n is filled with the count through translate's plural handling, and a broken listing gets the
// error prefix: 3 rows with broken set read as the error form with 3.
QString CacheViewer::countOf(qsizetype rows, bool broken)
{
    return broken ? QCoreApplication::translate("CacheViewer", "出错!!!共有%n 个文件", nullptr, int(rows))
                  : QCoreApplication::translate("CacheViewer", "共有%n 个文件", nullptr, int(rows));
}

void CacheViewer::listMine()
{
    m_rows->clear();
    const CacheListing listing = ListCacheEntries(m_locations.ownCacheFolder);
    QList<CacheRow> rows;
    rows.reserve(listing.entries.size());
    for (const CacheEntry &entry : listing.entries) {
        // The type comes from the address; size and path start empty.
        CacheRow row{entry.address, UrlFileType(entry.address), {}, {}};
        // An entry whose file went meanwhile keeps empty cells.
        if (QFileInfo(entry.filePath).isFile()) {
            row.path = entry.filePath;
            row.size = QString::number(entry.size);
        }
        rows.append(row);
    }
    // The count includes rows whose file is gone, and listing.broken switches the text to its
    // error form.
    m_countText = countOf(rows.size(), listing.broken);
    m_rows->setRows(std::move(rows));
    // The tag tells deleteRows which view to list again.
    m_tag = MyCacheTag;
}

void CacheViewer::listAll()
{
    m_rows->clear();
    // The folder lists are rebuilt from nothing, so a later deleteRows removes only folders found
    // by this listing.
    m_profileFolderList.clear();
    m_cacheFolderList.clear();
    m_profiles->removeRows(0, m_profiles->rowCount());
    m_folders->removeRows(0, m_folders->rowCount());

    // homes is tested before it is called, since it may be unset.
    if (m_locations.homes) {
        for (const UserHome &home : m_locations.homes())
            m_profileFolderList.append(home.home);
    }
    const QList<ProfileCacheFolder> found = FindProfileCacheFolders(m_locations);
    for (const ProfileCacheFolder &profile : found) {
        m_profiles->appendRow({new QStandardItem(profile.user), new QStandardItem(profile.folder)});
        // Every folder below each profile cache folder, recursively, with children before
        // grandchildren; deleteRows later removes the ones left empty.
        CollectSubfolders(profile.folder, m_cacheFolderList, true);
    }
    for (const QString &folder : std::as_const(m_cacheFolderList))
        m_folders->appendRow(new QStandardItem(folder));

    QList<CacheRow> rows;
    for (const ProfileCacheFolder &profile : found) {
        QStringList files;
        CollectFiles(profile.folder, files, true);
        for (const QString &file : std::as_const(files))
            rows.append(
                {ProfileRowPrefix + profile.user, UrlFileType(file), QString::number(QFileInfo(file).size()), file});
    }
    // No broken flag here, because the walks report no failure.
    m_countText = countOf(rows.size());
    m_rows->setRows(std::move(rows));
    m_tag = AllCachesTag;
}

void CacheViewer::deleteRow(const CacheRow &row)
{
    // Rows of the all-users view are recognised by the prefix. Only their file is removed, and
    // DeleteCacheEntry is never called for them.
    if (row.url.startsWith(ProfileRowPrefix)) {
        // Text files hold cookies; the cache's index is its own.
        if (!row.path.isEmpty() && row.type.toLower() != QLatin1String("txt") && !IsCacheBookkeeping(row.path))
            ForceDelete(row.path);
        return;
    }
    // An entry with no address, or whose address contains "cookie" in any case, is kept.
    if (row.url.isEmpty() || row.url.contains(QLatin1String("cookie"), Qt::CaseInsensitive))
        return;
    if (row.path.isEmpty())
        return;
    // The entry goes through DeleteCacheEntry first, then its file is forced away.
    DeleteCacheEntry(row.path);
    ForceDelete(row.path);
}

void CacheViewer::deleteRows(const QList<int> &rows)
{
    // deleteRow only deletes files and never changes this list, so the indexes stay valid through
    // the loop; the listing below then replaces the rows.
    const QList<CacheRow> &all = m_rows->rows();
    for (const int row : rows) {
        if (row >= 0 && row < all.size())
            deleteRow(all.at(row));
    }
    // The folders are taken in reverse list order, so a child comes before its parent and the
    // parent can empty out. After listMine alone the list is empty.
    RemoveEmptyFolders(m_cacheFolderList);
    // With an empty tag (no listing yet) nothing is listed again.
    if (m_tag == MyCacheTag)
        listMine();
    else if (m_tag == AllCachesTag)
        listAll();
}

void CacheViewer::deleteAll()
{
    // Every row index, e.g. 3 rows give {0, 1, 2}.
    QList<int> rows(m_rows->rowCount());
    for (int row = 0; row < rows.size(); ++row)
        rows[row] = row;
    deleteRows(rows);
}

void CacheViewer::clearEverything()
{
    // deleteAll works on the shown rows, so each view is listed before it. listAll also fills the
    // folder list, which the second deleteAll uses to remove emptied folders.
    listMine();
    deleteAll();
    listAll();
    deleteAll();
}

QStringList CacheViewer::filePaths(const QList<int> &rows) const
{
    QStringList paths;
    const QList<CacheRow> &all = m_rows->rows();
    for (const int row : rows) {
        // Out-of-range rows and rows without a file are left out, so the result can be shorter
        // than the request.
        if (row >= 0 && row < all.size() && !all.at(row).path.isEmpty())
            paths.append(all.at(row).path);
    }
    return paths;
}

void CacheViewer::sortByColumn(int column)
{
    // The first call sorts ascending. The direction flips on every call whatever the column, so a
    // first click on another column after an ascending sort sorts descending.
    m_rows->sortRows(column, m_nextOrder);
    m_nextOrder = m_nextOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
}
