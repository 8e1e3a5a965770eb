#include "net/cookieindex.h"

#include <QDateTime>
#include <QUrl>

#include <algorithm>

namespace {
// As Qt's jar decides it: a cookie path matches its own path and the paths
// below it.
bool isParentPath(const QString &path, const QString &reference)
{
    if (path.isEmpty() && reference == QLatin1String("/"))
        return true;
    if (!path.startsWith(reference))
        return false;
    return reference.endsWith(QLatin1Char('/')) || path.size() == reference.size()
        || path.at(reference.size()) == QLatin1Char('/');
}
}

void CookieIndex::rebuild(const QList<QNetworkCookie> &cookies)
{
    m_byDomain.clear();
    for (const QNetworkCookie &cookie : cookies)
        m_byDomain[cookie.domain()].append({cookie, m_next++});
}

void CookieIndex::insert(const QNetworkCookie &cookie)
{
    remove(cookie);
    m_byDomain[cookie.domain()].append({cookie, m_next++});
}

void CookieIndex::remove(const QNetworkCookie &cookie)
{
    const auto bucket = m_byDomain.find(cookie.domain());
    if (bucket == m_byDomain.end())
        return;
    bucket->removeIf([&](const Entry &entry) { return entry.cookie.hasSameIdentifier(cookie); });
    if (bucket->isEmpty())
        m_byDomain.erase(bucket);
}

QList<QNetworkCookie> CookieIndex::forUrl(const QUrl &url, const QDateTime &now) const
{
    const QString host = url.host();
    const QString path = url.path();
    const bool encrypted = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    // The host's own cookies ("h" and ".h"), then those of each parent
    // domain (".b.c", ".c"), as Qt matches a domain to a host.
    QStringList domains{host, QLatin1Char('.') + host};
    for (qsizetype dot = host.indexOf(QLatin1Char('.')); dot >= 0; dot = host.indexOf(QLatin1Char('.'), dot + 1))
        domains.append(host.mid(dot));
    QList<const Entry *> found;
    for (const QString &domain : std::as_const(domains)) {
        const auto bucket = m_byDomain.constFind(domain);
        if (bucket == m_byDomain.cend())
            continue;
        for (const Entry &entry : *bucket) {
            const QNetworkCookie &cookie = entry.cookie;
            if (!cookie.isSessionCookie() && cookie.expirationDate() < now)
                continue;
            if (!isParentPath(path, cookie.path()) || (cookie.isSecure() && !encrypted))
                continue;
            // A domain of one label (".com") is the host's own or nothing.
            const QStringView bare = QStringView(domain).mid(domain.startsWith(QLatin1Char('.')) ? 1 : 0);
            if (!bare.contains(QLatin1Char('.')) && host != bare)
                continue;
            found.append(&entry);
        }
    }
    std::sort(found.begin(), found.end(), [](const Entry *a, const Entry *b) {
        if (a->cookie.path().size() != b->cookie.path().size())
            return a->cookie.path().size() > b->cookie.path().size();
        return a->order < b->order;
    });
    QList<QNetworkCookie> cookies;
    cookies.reserve(found.size());
    for (const Entry *entry : std::as_const(found))
        cookies.append(entry->cookie);
    return cookies;
}
