#pragma once

#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// The network rules every download follows, in one place:
// - only http and https addresses are fetched;
// - TLS certificates are verified (nothing here ever ignores an SSL error);
// - redirects are followed, at most MaxRedirects of them, never from https
//   to http;
// - HTTP/1.1 with identity encoding, so a Content-Length is the number of
//   bytes the file will have;
// - an HTTP error status (4xx, 5xx) means the server did not send the file.

inline constexpr int MaxRedirects = 10;
// A download's reply stops reading from the connection while this much of
// the body is unread, so a slow disk never lets the body pile up in memory.
inline constexpr qint64 DownloadReadBufferBytes = 1024 * 1024;

// The address to fetch, or an invalid QUrl when the text is not an http or
// https address with a host.
QUrl DownloadAddress(const QString &text);

// The GET request of a download. An empty referer sends no Referer header.
// forceUpdate: always from the server, never from a cache.
QNetworkRequest DownloadRequest(const QUrl &url, const QString &referer, bool forceUpdate);

// The single-connection engine's proxy: the named HTTP proxy host:port when
// enabled (and given), otherwise the system's proxy configuration. Leaves the
// manager alone when it already uses that proxy.
void ApplyProxy(QNetworkAccessManager &manager, bool named, const QString &host, const QString &port);
// The system's proxy configuration (the environment's http_proxy and
// no_proxy on Linux), its answer for a server kept for two seconds.
void UseSystemProxy(QNetworkAccessManager &manager);

// The HTTP status of the reply, 0 before the headers arrived.
int HttpStatus(const QNetworkReply &reply);
bool IsHttpErrorStatus(int status);
// True while the reply is on its way to another address (Qt follows it).
bool IsFollowedRedirect(const QNetworkReply &reply);

// A request that ended in a connection failure before the answer to it
// arrived (no status yet, or only a redirect's): sending it again is safe.
// An abort by the program itself is not such a failure.
bool IsLostRequest(int error, int status);

// Aborts the reply (unless finished) and deletes it, from the event loop:
// aborting inside the reply's own signal upsets its error bookkeeping.
void AbortLater(QNetworkReply *reply);

// The response headers as one text, CR LF between lines, the status line
// ("HTTP/1.1 200 OK", the reason phrase as the server sent it) first. Empty
// before any response arrived.
QString RawHeaderText(const QNetworkReply &reply);
