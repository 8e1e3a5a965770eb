#pragma once

#include "record/pagefilename.h"

#include <QString>
#include <QStringList>

class DownloadList;

// What QueuePagePdfs did: the prefix the rows' names start with (the name of
// the patent's joined file and of its record) and how many rows it added.
struct QueuedPatent
{
    QString prefix;
    int added = 0;
};

// QueuePagePdfs: one waiting "pdf" row per page address, named
// SafeFileName(namePrefix) "-" and the page number in at least three digits,
// in the given folder, with the document page as referring page. Empty
// addresses are skipped; an address already in the list keeps its row
// untouched.
QueuedPatent QueuePagePdfs(DownloadList &list, const QString &folder, const QString &namePrefix,
                           const QStringList &pageAddresses, const QString &documentPageUrl);
