#include "net/downloadclient.h"

#include "net/requestdecorators.h"

#include <QDateTime>
#include <QNetworkCookie>
#include <QNetworkRequest>

#include <map>
#include <tuple>
#include <vector>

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

void SharedCookieJar::takeCookies(const QList<QNetworkCookie> &cookies)
{
    // The jar's own identity of a cookie: name, domain and path.
    const auto identity = [](const QNetworkCookie &cookie) {
        return std::make_tuple(cookie.name(), cookie.domain(), cookie.path());
    };
    using Identity = decltype(identity(QNetworkCookie()));
    QList<QNetworkCookie> all = allCookies();
    std::map<Identity, qsizetype> slotOf;
    for (qsizetype i = 0; i < all.size(); ++i)
        slotOf[identity(all.at(i))] = i;
    std::vector<bool> dropped(size_t(all.size()), false);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QNetworkCookie &cookie : cookies) {
        const Identity id = identity(cookie);
        if (const auto found = slotOf.find(id); found != slotOf.end()) {
            dropped[size_t(found->second)] = true;
            slotOf.erase(found);
        }
        if (!cookie.isSessionCookie() && cookie.expirationDate() < now)
            continue;
        slotOf[id] = all.size();
        all.append(cookie);
        dropped.push_back(false);
    }
    QList<QNetworkCookie> kept;
    kept.reserve(all.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!dropped[size_t(i)])
            kept.append(all.at(i));
    }
    setAllCookies(kept);
    m_index.rebuild(kept);
}

QList<QNetworkCookie> SharedCookieJar::cookiesForUrl(const QUrl &url) const
{
    return m_index.forUrl(url, QDateTime::currentDateTimeUtc());
}

bool SharedCookieJar::insertCookie(const QNetworkCookie &cookie)
{
    const bool inserted = QNetworkCookieJar::insertCookie(cookie);
    if (inserted)
        m_index.insert(cookie);
    else
        m_index.remove(cookie); // an expired cookie deletes its namesake
    return inserted;
}

bool SharedCookieJar::deleteCookie(const QNetworkCookie &cookie)
{
    m_index.remove(cookie);
    return QNetworkCookieJar::deleteCookie(cookie);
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
