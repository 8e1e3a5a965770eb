#include "net/downloadclient.h"

#include "net/requestdecorators.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QNetworkRequest>

bool SharedCookieJar::setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url)
{
    QList<QNetworkCookie> accepted;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (QNetworkCookie cookie : cookieList) {
        cookie.normalize(url);
        if (!validateCookie(cookie, url))
            continue;
        const bool deletion = !cookie.isSessionCookie() && cookie.expirationDate() < now;
        if (insertCookie(cookie) || deletion)
            accepted.append(cookie);
    }
    if (!accepted.isEmpty())
        emit answerCookies(accepted, url);
    return !accepted.isEmpty();
}

void SharedCookieJar::takeCookie(const QNetworkCookie &cookie)
{
    insertCookie(cookie);
}

void SharedCookieJar::dropCookie(const QNetworkCookie &cookie)
{
    deleteCookie(cookie);
}

DownloadClient::DownloadClient(const QString &userAgent, QObject *parent)
    : QObject(parent)
    , m_jar(new SharedCookieJar(this))
    , m_userAgent(userAgent)
{
}

DownloadClient::~DownloadClient() = default;

void ClientNetworkManager::setClient(DownloadClient *client)
{
    if (m_client)
        disconnect(m_client, nullptr, this, nullptr);
    m_client = client;
    if (!client) {
        setCookieJar(new QNetworkCookieJar(this));
        return;
    }
    setCookieJar(client->cookieJar());
    // setCookieJar adopts the jar; it belongs to the client, which other
    // managers share.
    client->cookieJar()->setParent(client);
    connect(client, &QObject::destroyed, this, [this] { setCookieJar(new QNetworkCookieJar(this)); });
}

QNetworkReply *ClientNetworkManager::createRequest(Operation op, const QNetworkRequest &request,
                                                   QIODevice *outgoingData)
{
    QNetworkRequest identified(request);
    if (m_client && !request.hasRawHeader("User-Agent") && !m_client->userAgent().isEmpty())
        identified.setHeader(QNetworkRequest::UserAgentHeader, m_client->userAgent());
    DecorateRequest(identified);
    return QNetworkAccessManager::createRequest(op, identified, outgoingData);
}
