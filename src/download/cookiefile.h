#pragma once

#include <QList>
#include <QNetworkCookie>
#include <QString>

// The Netscape cookies file that curl -b, wget --load-cookies and aria2c
// --load-cookies read: one cookie a line, seven fields split by tabs (domain,
// include-subdomains TRUE/FALSE, path, secure TRUE/FALSE, expiry in seconds
// since 1970 with 0 for a session cookie, name, value). A domain may carry
// the prefix "#HttpOnly_"; other lines starting with "#" and blank lines
// are comments.
struct CookieFileProblem
{
    int line = 0;   // counted from 1
    QString reason; // what is wrong with it
};

struct CookieFile
{
    QList<QNetworkCookie> cookies; // in file order
    QList<CookieFileProblem> problems;
};

// Reads the text of such a file. A line that is not a cookie is reported
// and skipped, as is one whose name or value cannot go out in a Cookie
// header as it is (CookieTextProblem); the others are read. With the
// include-subdomains flag the domain gets its leading dot, without it the
// cookie belongs to the host alone; it is spelt as Qt spells a host
// (CookieDomainAsHost).
// "example.org\tFALSE\t/\tFALSE\t0\tsid\tabc" -> sid=abc for example.org only, a session cookie
// "WwW.Example.COM\tFALSE\t/\tFALSE\t0\tsid\tabc" -> sid=abc for www.example.com only
CookieFile ReadCookieFile(const QByteArray &text);
