#pragma once

#include <QString>

class QNetworkReply;

// How a server refused a download, as far as the automatic login cares: its
// HTTP status (0: not refused) and whether the answer was an HTML page.
struct Refusal
{
    int status = 0;
    bool page = false;
};

// The refusal facts of a reply that came with an HTTP error status.
Refusal RefusalOf(const QNetworkReply &reply);
// "text/html" or "application/xhtml+xml", parameters and letter case ignored.
bool IsHtmlContentType(const QString &contentType);
