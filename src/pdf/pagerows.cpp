/*
 * Maps download-list rows onto patents by folder and queued page name. Folders are compared
 * through a normalized key. A row's page name comes from the name it was queued under, else its
 * current Name. A patent's files are returned only when every matching row is finished and its
 * page numbers run 1..n without a gap or a repeat.
 */
#include "pdf/pagerows.h"

#include "download/downloadlist.h"

#include <QDir>
#include <QMap>

namespace {
QString FolderKey(const QString &folder)
{
    QString path = QDir::cleanPath(QDir::fromNativeSeparators(folder));
    // Removes any trailing slash that cleanPath leaves, but never shortens a one-character path
    // such as "/" to empty.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}
}

bool SameFolder(const QString &a, const QString &b)
{
    return FolderKey(a) == FolderKey(b);
}

std::optional<PageName> RowPageName(const DownloadList &list, int row, const QHash<QString, QString> &queuedNames)
{
    const DownloadItem &item = list.at(row);
    const auto queued = queuedNames.constFind(item.key);
    // The name recorded at queue time wins over the row's Name, which a rename may have changed.
    // ".pdf" is appended so the parse sees a file name with its extension.
    if (queued != queuedNames.cend())
        return ParsePageName(*queued + QStringLiteral(".pdf"));
    return QueuedPageName(item.name);
}

QSet<QString> UnfinishedPrefixes(const DownloadList &list, const QString &folder,
                                 const QHash<QString, QString> &queuedNames)
{
    QSet<QString> prefixes;
    const QString wanted = FolderKey(folder);
    for (int row = 0; row < list.count(); ++row) {
        const DownloadItem &item = list.at(row);
        // Rows of other folders never count, and neither do Done rows. Any row in another state
        // keeps its prefix unfinished.
        if (item.state == DownloadState::Done || FolderKey(item.folder) != wanted)
            continue;
        if (const auto page = RowPageName(list, row, queuedNames))
            prefixes.insert(page->prefix);
    }
    return prefixes;
}

bool RowReadyForJoin(const DownloadList &list, int row)
{
    const DownloadItem &item = list.at(row);
    return item.state == DownloadState::Done && item.type.compare(QLatin1String("pdf"), Qt::CaseInsensitive) == 0
        && (item.percent == RowText::Complete || item.percent == RowText::ExistsSkipped);
}

QStringList PatentFilesWhenComplete(const DownloadList &list, const QString &folder, const QString &prefix,
                                    const QHash<QString, QString> &queuedNames)
{
    const QString wanted = FolderKey(folder);
    QMap<qint64, QString> pages;
    for (int row = 0; row < list.count(); ++row) {
        const DownloadItem &item = list.at(row);
        if (FolderKey(item.folder) != wanted)
            continue;
        const auto page = RowPageName(list, row, queuedNames);
        if (!page || page->prefix != prefix)
            continue;
        // One unready page, or a page number seen twice, makes the whole patent not joinable yet.
        if (!RowReadyForJoin(list, row) || pages.contains(page->number))
            return {};
        pages.insert(page->number, TargetPath(item));
    }
    // With distinct keys, a first key of 1 and a last key equal to the count mean the pages are
    // exactly 1..n. Pages 1, 2, 4 give last 4 against size 3 and fail. QMap returns the values in
    // key order, so they come out in page order.
    if (pages.isEmpty() || pages.firstKey() != 1 || pages.lastKey() != pages.size())
        return {};
    return pages.values();
}
