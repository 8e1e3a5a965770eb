#pragma once

#include "net/cookieindex.h"

#include <QList>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QUrl>

// The cookie jar every download engine shares. Cookies that a download's
// answer sets are announced (answerCookies), so they can reach the browser;
// cookies that come from the browser are taken in without being announced
// again. Whatever their source, cookies are kept with their domain spelt
// as Qt spells a host, within CookieIndex's bounds, and only those whose
// name and value can go out as they are.
class SharedCookieJar final : public QNetworkCookieJar
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SharedCookieJar)
public:
    explicit SharedCookieJar(QObject *parent = nullptr);

    bool setCookiesFromUrl(const QList<QNetworkCookie> &cookieList, const QUrl &url) override;
    // A cookie from elsewhere (a cookies file): stored or removed quietly.
    void takeCookie(const QNetworkCookie &cookie);
    // One of the browser profile's: stored or removed quietly, and never
    // evicted for others.
    void takeBrowserCookie(const QNetworkCookie &cookie);
    // Many at once, in the order given, as takeCookie takes them (a later
    // one replaces an earlier one of the same name, domain and path; an
    // expired one removes it).
    void takeCookies(const QList<QNetworkCookie> &cookies);
    void dropCookie(const QNetworkCookie &cookie);
    // In the order they came in.
    QList<QNetworkCookie> cookies() const { return m_index.all(); }

    // Looked up by domain (CookieIndex), with Qt's answer.
    QList<QNetworkCookie> cookiesForUrl(const QUrl &url) const override;

protected:
    bool insertCookie(const QNetworkCookie &cookie) override;
    bool deleteCookie(const QNetworkCookie &cookie) override;
    // Qt's rules, and an address takes no cookie of a "domain" but itself.
    bool validateCookie(const QNetworkCookie &cookie, const QUrl &url) const override;

signals:
    // Accepted cookies of an answer from url, in their stored form (a domain
    // without a leading dot is the host's own). Expired ones delete.
    void answerCookies(const QList<QNetworkCookie> &cookies, const QUrl &url);

private:
    CookieIndex::Outcome store(QNetworkCookie cookie, CookieIndex::Origin origin);
    bool isPublicSuffix(const QString &domain) const;

    // Sending a cookie counts as using it.
    mutable CookieIndex m_index;
};
