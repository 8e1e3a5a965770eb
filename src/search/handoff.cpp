#include "search/handoff.h"

#include "base/filenames.h"
#include "download/downloadlist.h"

QueuedPatent QueuePagePdfs(DownloadList &list, const QString &folder, const QString &namePrefix,
                           const QStringList &pageAddresses, const QString &documentPageUrl)
{
    // The prefix leaves room for the longest page number of the document, so
    // that every page keeps its number when the Name is cleaned again before
    // its download, and the title gives way before the patent's number.
    const QString longestSuffix = PageFileName(QString(), int(pageAddresses.size()));
    const QString base = ShortenedName(SafeFileName(namePrefix), NameByteBudget - int(longestSuffix.toUtf8().size()));
    int added = 0;
    for (int i = 0; i < pageAddresses.size(); ++i) {
        const QString &address = pageAddresses.at(i);
        if (address.isEmpty())
            continue;
        DownloadItem item;
        item.key = address;
        item.name = PageFileName(base, i + 1);
        item.type = QStringLiteral("pdf");
        item.folder = folder;
        item.state = DownloadState::Waiting;
        item.referer = documentPageUrl;
        if (list.append(item))
            ++added;
    }
    return {base, added};
}
