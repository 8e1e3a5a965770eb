/*
 * Implements the download rules declared beside it: checking that text is an http or https
 * address, building the GET request, choosing between a named HTTP proxy and a caching
 * system-proxy factory, and reading replies for status, redirects, lost requests and raw headers.
 * The factory keeps answers per query behind a mutex and asks the system again when an answer
 * expires. ApplyProxy falls back to UseSystemProxy, which installs the factory only if the manager
 * does not already use one.
 */
#include "net/networkpolicy.h"

#include <QDeadlineTimer>
#include <QHash>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// The system's answer for a server is asked once every few seconds, not for
// every file: on Linux each question goes to a helper thread (libproxy) and
// back, which costs more than fetching a small file from a near server.
class SystemProxyFactory final : public QNetworkProxyFactory
{
public:
    QList<QNetworkProxy> queryProxy(const QNetworkProxyQuery &query) override
    {
        // Queries that differ only in path share a key such as "http example.org:8080 N", where N
        // is the query type's number.
        const QString key = query.protocolTag() + QLatin1Char(' ') + query.peerHostName() + QLatin1Char(':')
            + QString::number(query.peerPort()) + QLatin1Char(' ') + QString::number(int(query.queryType()));
        // The lock is held while the system is asked as well, so a second caller waits for that
        // answer instead of asking again.
        const QMutexLocker lock(&m_mutex);
        const auto found = m_answers.constFind(key);
        if (found != m_answers.cend() && !found->expiry.hasExpired())
            return found->proxies;
        // At 256 answers the whole cache is dropped instead of one entry, which keeps its size
        // bounded.
        if (m_answers.size() >= MaxAnswers)
            m_answers.clear();
        const QList<QNetworkProxy> proxies = systemProxyForQuery(query);
        m_answers.insert(key, {proxies, QDeadlineTimer(AnswerLifetimeMs)});
        return proxies;
    }

private:
    static constexpr int AnswerLifetimeMs = 2000;
    static constexpr qsizetype MaxAnswers = 256;
    struct Answer
    {
        QList<QNetworkProxy> proxies;
        QDeadlineTimer expiry;
    };
    QMutex m_mutex;
    QHash<QString, Answer> m_answers;
};
}

QUrl DownloadAddress(const QString &text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return {};
    return url;
}

QNetworkRequest DownloadRequest(const QUrl &url, const QString &referer, bool forceUpdate)
{
    QNetworkRequest request(url);
    // This policy follows redirects but refuses a step from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    // The status line and its reason phrase decide how a body without length
    // is read; HTTP/2 has no reason phrase.
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Qt would otherwise ask for gzip and unpack it, and Content-Length would
    // no longer be the size of the file.
    request.setRawHeader("Accept-Encoding", "identity");
    if (!referer.isEmpty())
        request.setRawHeader("Referer", referer.toUtf8());
    if (forceUpdate) {
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
    return request;
}

void ApplyProxy(QNetworkAccessManager &manager, bool named, const QString &host, const QString &port)
{
    bool portOk = false;
    const int number = port.trimmed().toInt(&portOk);
    // The named proxy is used only when the trimmed host is not empty and the port parses to
    // 1..65535. A port of "0", "70000" or "abc" leads to the system configuration instead.
    if (named && !host.trimmed().isEmpty() && portOk && number > 0 && number < 65536) {
        const QNetworkProxy proxy(QNetworkProxy::HttpProxy, host.trimmed(), quint16(number));
        // Setting the fixed proxy takes the place of an installed factory. When no factory is
        // installed and the proxy is unchanged, the manager is not touched.
        if (manager.proxyFactory() || manager.proxy() != proxy)
            manager.setProxy(proxy);
        return;
    }
    UseSystemProxy(manager);
}

void UseSystemProxy(QNetworkAccessManager &manager)
{
    // An existing SystemProxyFactory stays, with its cached answers; any other factory, or none,
    // is replaced.
    if (!dynamic_cast<SystemProxyFactory *>(manager.proxyFactory()))
        manager.setProxyFactory(new SystemProxyFactory); // the manager owns it
}

int HttpStatus(const QNetworkReply &reply)
{
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

bool IsHttpErrorStatus(int status)
{
    return status >= 400;
}

bool IsFollowedRedirect(const QNetworkReply &reply)
{
    // Qt is following a redirect only while the reply is unfinished, error-free, 3xx and carries a
    // Location header.
    const int status = HttpStatus(reply);
    return status >= 300 && status < 400 && reply.hasRawHeader("Location") && reply.error() == QNetworkReply::NoError
        && !reply.isFinished();
}

bool IsLostRequest(int error, int status)
{
    // The range selects QNetworkReply's connection-level errors. The program's own cancel, TLS
    // handshake failures and the two redirect refusals are excluded.
    const bool connectionFailure = error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError
        && error != QNetworkReply::OperationCanceledError && error != QNetworkReply::SslHandshakeFailedError
        && error != QNetworkReply::TooManyRedirectsError && error != QNetworkReply::InsecureRedirectError;
    // RemoteHostClosedError counts with status 0 or 301, but not with status 200, because an
    // answer had begun.
    return connectionFailure && (status == 0 || (status >= 300 && status < 400));
}

void AbortLater(QNetworkReply *reply)
{
    // A finished reply is not aborted, but it is deleted either way.
    QMetaObject::invokeMethod(
        reply,
        [reply] {
            if (!reply->isFinished())
                reply->abort();
            reply->deleteLater();
        },
        Qt::QueuedConnection);
}

QString RawHeaderText(const QNetworkReply &reply)
{
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return {};
    const QString reason = reply.attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // 404 with the reason "Not Found" gives "HTTP/1.1 404 Not Found".
    QString text = QStringLiteral("HTTP/1.1 %1").arg(status.toInt());
    if (!reason.isEmpty())
        text += QLatin1Char(' ') + reason;
    // Each header follows a CR LF, and nothing trails the last one.
    for (const auto &[name, value] : reply.rawHeaderPairs())
        text += QStringLiteral("\r\n") + QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromUtf8(value);
    return text;
}
