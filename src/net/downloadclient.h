#pragma once

#include "net/cookieindex.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

// The cookie jar every download engine shares. Cookies that a download's
// answer sets are announced (answerCookies), so they can reach the browser;
// cookies that come from the browser are taken in without being announced
// again.
class SharedCookieJar final : public QNetworkCookieJar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SharedCookieJar)
public:
    using QNetworkCookieJar::QNetworkCookieJar;

    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;
    // A cookie from elsewhere (the browser, a cookies file): stored or
    // removed quietly.
    void takeCookie(const QNetworkCookie &cookie);
    // Many at once, in the order given (a later one replaces an earlier one
    // of the same name, domain and path; an expired one removes it): one
    // pass over the jar, where taking them one by one walks it for each.
    void takeCookies(const QList<QNetworkCookie> &cookies);
    void dropCookie(const QNetworkCookie &cookie);
    QList<QNetworkCookie> cookies() const { return allCookies(); }

    // Looked up by domain (CookieIndex), with Qt's answer.
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;

protected:
    bool insertCookie(const QNetworkCookie &cookie) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;

signals:
    // Accepted cookies of an answer from url, in their stored form (a domain
    // without a leading dot is the host's own). Expired ones delete.
    void answerCookies(const QList<QNetworkCookie> &cookies, const QUrl &url);

private:
    CookieIndex m_index;
};

// What a server sees of the program's downloads besides the address: the
// cookies and the User-Agent. The window uses the one client bridged to the
// browser profile; the command line builds one of its own.
class DownloadClient final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadClient)
public:
    explicit DownloadClient(const QString &userAgent, QObject *parent = nullptr);
    ~DownloadClient() override;

    SharedCookieJar *cookieJar() const { return m_jar; }
    QString userAgent() const { return m_userAgent; }

private:
    SharedCookieJar *m_jar;
    QString m_userAgent;
};

// The engines' network access: sends the client's cookies and User-Agent
// with every request, and passes each request through the installed request
// decorators (see requestdecorators.h). Without a client it sends no cookies
// of the program's.
class ClientNetworkManager final : public QNetworkAccessManager
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClientNetworkManager)
public:
    using QNetworkAccessManager::QNetworkAccessManager;

    // The jar stays the client's; when the client goes first, the manager
    // falls back to an empty jar of its own.
    void setClient(DownloadClient *client);
    DownloadClient *client() const { return m_client; }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    QPointer<DownloadClient> m_client;
};
