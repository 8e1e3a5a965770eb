/*
 * A DownloadClient holds a cookie jar and a User-Agent that several managers may share.
 * ClientNetworkManager takes the client's jar for its own cookies. On each request it adds the
 * client's User-Agent when the request has none, then lets the source rules decorate the copy
 * before the base manager makes the reply.
 */
#include "net/downloadclient.h"

#include "net/sourcerules.h"

#include <QNetworkCookieJar>
#include <QNetworkRequest>

DownloadClient::DownloadClient(const QString &userAgent, QObject *parent)
    : QObject(parent)
    , m_jar(new SharedCookieJar(this))
    , m_userAgent(userAgent)
{
}

DownloadClient::~DownloadClient() = default;

ClientNetworkManager::ClientNetworkManager(const SourceRuleBook *rules, QObject *parent)
    : QNetworkAccessManager(parent)
    , m_rules(rules)
{
}

void ClientNetworkManager::setClient(DownloadClient *client)
{
    // Cuts the old client's destroyed handler, so losing that client later does not swap out the
    // jar of the new one.
    if (m_client)
        disconnect(m_client, nullptr, this, nullptr);
    m_client = client;
    if (!client) {
        // Without a client, a fresh jar owned by the manager means no cookies of any earlier
        // client are sent.
        setCookieJar(new QNetworkCookieJar(this));
        return;
    }
    setCookieJar(client->cookieJar());
    // setCookieJar adopts the jar; it belongs to the client, which other
    // managers share.
    client->cookieJar()->setParent(client);
    // Once the client is gone, its jar goes with it, so the manager switches to an empty jar of
    // its own.
    connect(client, &QObject::destroyed, this, [this] { setCookieJar(new QNetworkCookieJar(this)); });
}

QNetworkReply *ClientNetworkManager::createRequest(Operation op, const QNetworkRequest &request,
                                                   QIODevice *outgoingData)
{
    QNetworkRequest identified(request);
    // A User-Agent already on the request is kept, and an empty client agent adds none.
    if (m_client && !request.hasRawHeader("User-Agent") && !m_client->userAgent().isEmpty())
        identified.setHeader(QNetworkRequest::UserAgentHeader, m_client->userAgent());
    if (m_rules)
        m_rules->decorate(identified);
    return QNetworkAccessManager::createRequest(op, identified, outgoingData);
}
