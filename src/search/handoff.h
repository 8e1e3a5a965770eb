#pragma once

#include <QString>
#include <QStringList>

class DownloadList;

// QueuePagePdfs: one waiting "pdf" row per page address, named
// SafeFileName(namePrefix) "-" and the page number in at least three digits,
// in the given folder, with the document page as referring page. Empty
// addresses are skipped; an address already in the list keeps its row
// untouched. Returns how many rows were added.
int QueuePagePdfs(DownloadList &list, const QString &folder, const QString &namePrefix,
                  const QStringList &pageAddresses, const QString &documentPageUrl);

// "001", "012", "999", "1000".
QString PageNumberText(int page);

// The list of the download window, creating that window hidden when needed.
// While no window of that form owns a list, a list kept here stands in for
// it, one for the whole program.
DownloadList &DownloadListForHandOff();
