#pragma once

#include <QString>

// What the single-connection engine reads from a response's headers.
struct ResponseFacts
{
    double contentLength = 0; // Content-Length as a number, 0 when missing or not a number
    QString charset;          // after "charset=" in Content-Type's second part, or empty
    QString extension;        // the file type the headers give, or empty
    bool statusOk = false;    // the status line holds "200" and "OK" (case ignored)
};

// From the raw header block (CR LF between lines, the status line first). The
// type comes from the media type (MimeToExtension), else from the
// Content-Disposition file name, else "htm" when a charset was given; the
// address is never looked at.
ResponseFacts ReadResponseFacts(const QString &rawHeaders);

// The value of the first header line with that name (case ignored), trimmed;
// empty when there is none.
QString HeaderValue(const QString &rawHeaders, const QString &name);
