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

// A download at the point where the login panel's automatic login runs: the
// end of every single-connection download, the completion and error
// handlers of the parallel engine.
struct DownloadEnd
{
    enum Engine { Single = 1, Parallel = 2 };
    int row = -1;
    Engine engine = Single;
    QString type;    // the row's Type at that point
    Refusal refusal; // when the server refused the file
};

// Whether the download asks for the automatic login: a web page (htm, html,
// and for the single-connection engine also xml), or a refusal with 401,
// 403 or an HTML page, which is what a login page looks like when the
// server calls it an error.
// {Single, "XML"} -> true; {Parallel, "xml"} -> false; {Parallel, "pdf", 403} -> true
bool WantsAutoLogin(const DownloadEnd &end);
