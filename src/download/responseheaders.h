#pragma once

#include <QString>

// The most header text an answer may have: more is a flood, no file.
inline constexpr qsizetype MaxHeaderBytes = 64 * 1024;

// What the single-connection engine reads from a response's headers.
struct ResponseFacts
{
    double contentLength = 0; // Content-Length when it is all digits, else 0 (no length)
    QString charset;          // after "charset=" in Content-Type's second part, or empty
    QString extension;        // the file type the headers give, or empty
    bool statusOk = false;    // the status line holds "200" and "OK" (case ignored)
    // Both Transfer-Encoding and Content-Length: the answer frames its body
    // two ways, and no reader can tell which is meant (a smuggling or
    // splitting attempt, or a broken server). Such an answer is no file.
    bool framingConflict = false;
};

// From the raw header block (CR LF between lines, the status line first). The
// type comes from the media type (MimeToExtension), else from the
// Content-Disposition file name, else "htm" when a charset was given; the
// address is never looked at.
ResponseFacts ReadResponseFacts(const QString &rawHeaders);

// The value of the first header line with that name (case ignored), trimmed;
// empty when there is none.
QString HeaderValue(const QString &rawHeaders, const QString &name);
// Whether a header line of that name is there at all (case ignored).
bool HasHeader(const QString &rawHeaders, const QString &name);

// A Content-Length value as a length: only a run of ASCII digits (trimmed)
// is one; "1e2", "150.5", "+5" and a run of more than 15 digits are none.
// -1 for none.
qint64 DeclaredLength(const QString &value);
