/*
 * Supplies the HTTP/1.1 text the direct replies send and read. It writes a GET request with the
 * header fields the manager would add, maps redirect and error statuses to reply errors, and reads
 * single lines from a socket without pulling in the body. Nothing keeps state except the
 * Accept-Language value, which is worked out once per process.
 */
#include "net/directhttpwire.h"

#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QTcpSocket>

namespace {
// The manager's Accept-Language: the system locale's name.
QByteArray acceptLanguage()
{
    // Computed on the first call only. Examples: locale de_DE gives "de-DE,en,*", en_US gives
    // "en-US,*", and the C locale gives "en,*".
    static const QByteArray value = [] {
        const QString name = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
        if (name == QLatin1String("C"))
            return QByteArray("en,*");
        if (name.startsWith(QLatin1String("en-")))
            return name.toLatin1() + ",*";
        return name.toLatin1() + ",en,*";
    }();
    return value;
}
}

bool IsHttpRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// The reply error of an HTTP error status, as the manager reports it.
QNetworkReply::NetworkError NetworkErrorOfHttpStatus(int status)
{
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        // Statuses not listed above fall here: 502 gives UnknownServerError, while 429 or any
        // other unlisted status up to 500 gives UnknownContentError.
        return status > 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}

// One whole line, which the caller knows to be there. QIODevice::readLine()
// without a limit would reserve room for everything buffered, the body too.
QByteArray TakeHttpLine(QTcpSocket &socket)
{
    QByteArray line;
    // readLine fills at most 1023 bytes per call plus a terminating zero, so a longer line arrives
    // in pieces, appended until one ends in a newline. A result of zero or less returns whatever
    // was gathered.
    char piece[1024];
    while (true) {
        const qint64 got = socket.readLine(piece, sizeof piece);
        if (got <= 0)
            return line;
        line.append(piece, qsizetype(got));
        if (piece[got - 1] == '\n')
            return line;
    }
}

QByteArray HttpGetRequestText(const QNetworkAccessManager &manager, const QNetworkRequest &request)
{
    QUrl url = request.url();
    // Only the path and query are left for the request line.
    QUrl::FormattingOptions format(QUrl::RemoveFragment | QUrl::RemoveUserInfo | QUrl::FullyEncoded
                                   | QUrl::RemoveScheme | QUrl::RemoveAuthority);
    // The request line needs a path, so an empty one becomes "/"; a given path has its "." and
    // ".." segments normalized.
    if (url.path().isEmpty())
        url.setPath(QStringLiteral("/"));
    else
        format |= QUrl::NormalizePathSegments;
    QByteArray text = "GET " + url.toEncoded(format) + " HTTP/1.1\r\nHost: ";
    // toAce turns an international host name into its ASCII form. An IPv6 literal holds colons and
    // is bracketed, e.g. ::1 becomes [::1].
    const QByteArray host = QUrl::toAce(url.host());
    text += host.contains(':') ? '[' + host + ']' : host;
    // The default port is left out; port 8080 adds ":8080".
    if (url.port() != -1 && url.port() != 80)
        text += ':' + QByteArray::number(url.port());
    text += "\r\n";
    const QList<QByteArray> names = request.rawHeaderList();
    bool agent = false;
    bool connection = false;
    bool language = false;
    for (const QByteArray &name : names) {
        // The Host line is already written. A Cookie field the request carries is dropped, and
        // only the jar's cookies are sent below.
        if (name.compare("Cookie", Qt::CaseInsensitive) == 0 || name.compare("Host", Qt::CaseInsensitive) == 0)
            continue;
        agent = agent || name.compare("User-Agent", Qt::CaseInsensitive) == 0;
        connection = connection || name.compare("Connection", Qt::CaseInsensitive) == 0;
        language = language || name.compare("Accept-Language", Qt::CaseInsensitive) == 0;
        text += name + ": " + request.rawHeader(name) + "\r\n";
    }
    // A request without the attribute counts as Automatic; Manual sends no cookies from the jar.
    const auto loadCookies = request.attribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Automatic);
    if (QNetworkCookieJar *jar = manager.cookieJar(); jar && loadCookies.toInt() == QNetworkRequest::Automatic) {
        const QList<QNetworkCookie> cookies = jar->cookiesForUrl(request.url());
        if (!cookies.isEmpty()) {
            QByteArray value;
            for (const QNetworkCookie &cookie : cookies) {
                if (!value.isEmpty())
                    value += "; ";
                // Names and values only, joined as in "a=1; b=2".
                value += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
            }
            text += "Cookie: " + value + "\r\n";
        }
    }
    // These defaults are added only when the request's own fields did not name them, matched
    // without regard to case.
    if (!connection)
        text += "Connection: Keep-Alive\r\n";
    if (!language)
        text += "Accept-Language: " + acceptLanguage() + "\r\n";
    if (!agent)
        text += "User-Agent: Mozilla/5.0\r\n";
    return text + "\r\n";
}
