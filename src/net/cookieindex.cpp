/*
 * Keeps each cookie once, in a list in arrival order, with a hash of buckets keyed by the dotless
 * domain for lookup. Cookies from Elsewhere are also kept in a map ordered by last use and in an
 * expiry multimap, and these two drive eviction. insert() replaces a namesake and then calls
 * makeRoom(). forUrl() collects from the host's bucket and its parent domains' buckets, sorts,
 * caps the header size and touches what it sends. Each Entry holds iterators into every structure
 * it is in, so erase() removes it from all of them at once. m_clock numbers both arrivals and
 * uses.
 */
#include "net/cookieindex.h"

#include "net/cookierules.h"

#include <QUrl>

#include <algorithm>

namespace {
// As Qt's jar decides it: a cookie path matches its own path and the paths
// below it.
bool isParentPath(const QString &path, const QString &reference)
{
    // A URL with an empty path is treated as "/".
    if (path.isEmpty() && reference == QLatin1String("/"))
        return true;
    if (!path.startsWith(reference))
        return false;
    // For example, a reference of "/a" matches "/a" and "/a/b" but not "/ab", and "/a/" matches
    // "/a/b".
    return reference.endsWith(QLatin1Char('/')) || path.size() == reference.size()
        || path.at(reference.size()) == QLatin1Char('/');
}

QString withoutDot(const QString &domain)
{
    return domain.startsWith(QLatin1Char('.')) ? domain.mid(1) : domain;
}

bool expired(const QNetworkCookie &cookie, const QDateTime &now)
{
    return !cookie.isSessionCookie() && cookie.expirationDate() < now;
}
}

CookieIndex::CookieIndex(PublicSuffixTest isPublicSuffix)
    : m_isPublicSuffix(std::move(isPublicSuffix))
{
}

CookieIndex::Entry *CookieIndex::find(const QNetworkCookie &cookie, const QString &domain) const
{
    const auto bucket = m_byDomain.constFind(domain);
    if (bucket == m_byDomain.cend())
        return nullptr;
    for (Entry *entry : bucket->entries) {
        if (entry->cookie.hasSameIdentifier(cookie))
            return entry;
    }
    return nullptr;
}

CookieIndex::Outcome CookieIndex::insert(const QNetworkCookie &cookie, Origin origin, const QDateTime &now)
{
    const QString domain = withoutDot(cookie.domain());
    // The namesake is looked up before the expiry check, because an already expired cookie is how
    // a server deletes the one it replaces.
    Entry *namesake = find(cookie, domain);
    if (expired(cookie, now)) {
        if (namesake)
            erase(namesake);
        return Outcome::Deleted;
    }
    // Too large: refused as a whole, its namesake stays.
    if (CookieBytes(cookie) > MaxCookieBytes)
        return Outcome::Refused;
    if (namesake)
        erase(namesake);

    Entry &entry = m_entries.emplace_back();
    entry.cookie = cookie;
    entry.domain = domain;
    // The arrival number also serves as the first use key, so the newest cookie is the most
    // recently used.
    entry.order = ++m_clock;
    entry.origin = origin;
    entry.self = std::prev(m_entries.end());
    auto bucket = m_byDomain.find(domain);
    if (bucket == m_byDomain.end()) {
        // The public suffix test runs once, when a bucket is created; without a test, no domain
        // counts as one.
        bucket = m_byDomain.insert(domain, Bucket());
        bucket->publicSuffix = m_isPublicSuffix && m_isPublicSuffix(domain);
    }
    bucket->entries.push_back(&entry);
    // Browser cookies live only in the list and in their bucket, so they are never chosen for
    // eviction.
    if (!evictable(entry))
        return Outcome::Kept;
    ++bucket->evictable;
    ++m_evictable;
    entry.use = m_byUse.emplace(entry.order, &entry).first;
    // A session cookie has no expiry and can leave only as the least recently used.
    if (!cookie.isSessionCookie())
        entry.expiry = m_byExpiry.emplace(cookie.expirationDate(), &entry);
    makeRoom(domain, now);
    return Outcome::Kept;
}

void CookieIndex::makeRoom(const QString &domain, const QDateTime &now)
{
    // The newcomer is the most recently used: it stays.
    for (const auto bucket = m_byDomain.find(domain); bucket->evictable > MaxPerDomain;) {
        // Within the bucket, the first expired evictable cookie wins outright; otherwise the one
        // with the smallest use key is taken. With more than 50 evictable cookies, a victim is
        // always found.
        Entry *victim = nullptr;
        for (Entry *entry : bucket->entries) {
            if (!evictable(*entry))
                continue;
            if (expired(entry->cookie, now)) {
                victim = entry;
                break;
            }
            if (!victim || entry->use->first < victim->use->first)
                victim = entry;
        }
        erase(victim); // the bucket stays: it is still over
    }
    while (m_evictable > MaxCookies) {
        // Across the jar, the earliest expiry is taken if it is already past, else the least
        // recently used cookie.
        const bool expiredFirst = !m_byExpiry.empty() && m_byExpiry.begin()->first < now;
        erase(expiredFirst ? m_byExpiry.begin()->second : m_byUse.begin()->second);
    }
}

void CookieIndex::erase(Entry *entry)
{
    const auto bucket = m_byDomain.find(entry->domain);
    // The entry must be in its bucket; the search is linear in the bucket's size.
    bucket->entries.erase(std::find(bucket->entries.begin(), bucket->entries.end(), entry));
    if (evictable(*entry)) {
        --bucket->evictable;
        --m_evictable;
        m_byUse.erase(entry->use);
        if (!entry->cookie.isSessionCookie())
            m_byExpiry.erase(entry->expiry);
    }
    if (bucket->entries.empty())
        m_byDomain.erase(bucket);
    // The list node goes last, because entry points into it.
    m_entries.erase(entry->self);
}

void CookieIndex::touch(Entry *entry)
{
    if (!evictable(*entry))
        return;
    // The node is extracted and inserted again with a new key, so the map gets the new order
    // without allocating.
    auto node = m_byUse.extract(entry->use);
    node.key() = ++m_clock;
    entry->use = m_byUse.insert(std::move(node)).position;
}

bool CookieIndex::remove(const QNetworkCookie &cookie)
{
    Entry *entry = find(cookie, withoutDot(cookie.domain()));
    if (entry)
        erase(entry);
    return entry != nullptr;
}

QList<QNetworkCookie> CookieIndex::forUrl(const QUrl &url, const QDateTime &now)
{
    const QString host = CookieDomainAsHost(url.host());
    // A host that Qt cannot spell, or one beginning with a dot, gets no cookies.
    if (host.isEmpty() || host.startsWith(QLatin1Char('.')))
        return {};
    const QString path = url.path();
    const bool encrypted = url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
    QList<Entry *> found;
    const auto collect = [&](const QString &domain, bool parent) {
        const auto bucket = m_byDomain.constFind(domain);
        // Qt sends no cookie of a public suffix but to that host itself.
        if (bucket == m_byDomain.cend() || (parent && bucket->publicSuffix))
            return;
        for (Entry *entry : bucket->entries) {
            const QNetworkCookie &cookie = entry->cookie;
            // A parent's own cookies ("b.c") stay with it; ".b.c" is for its subdomains too.
            if (parent && !cookie.domain().startsWith(QLatin1Char('.')))
                continue;
            // For a URL path of "/a/b", cookies of "/", "/a" and "/a/b" match and one of "/ab"
            // does not; secure cookies need https.
            if (expired(cookie, now) || !isParentPath(path, cookie.path()) || (cookie.isSecure() && !encrypted))
                continue;
            found.append(entry);
        }
    };
    // The host's own cookies ("h" and ".h"), then those of each parent
    // domain (".b.c", ".c"), as Qt matches a domain to a host; an address
    // has no parent domains.
    collect(host, false);
    if (!IsAddressLiteral(host)) {
        // For host "a.b.c", this collects "b.c" and then "c" as parents, after the host's own
        // bucket.
        for (qsizetype dot = host.indexOf(QLatin1Char('.')); dot >= 0; dot = host.indexOf(QLatin1Char('.'), dot + 1))
            collect(host.mid(dot + 1), true);
    }
    // Arrival numbers are unique, so the order is total and does not depend on the sort being
    // stable.
    std::sort(found.begin(), found.end(), [](const Entry *a, const Entry *b) {
        if (a->cookie.path().size() != b->cookie.path().size())
            return a->cookie.path().size() > b->cookie.path().size();
        return a->order < b->order;
    });
    // Those that fit, in that order: "name=value" each, "; " between.
    QList<QNetworkCookie> cookies;
    cookies.reserve(found.size());
    qsizetype bytes = 0;
    for (Entry *entry : std::as_const(found)) {
        // For example, "sid=abc" counts 7 as the first cookie, and "x=1" after it counts
        // 2+1+1+1=5.
        const qsizetype more = (cookies.isEmpty() ? 0 : 2) + entry->cookie.name().size() + 1
            + entry->cookie.value().size();
        // A cookie that does not fit is skipped rather than ending the loop, so a smaller later
        // one may still go out.
        if (bytes + more > MaxHeaderBytes)
            continue;
        bytes += more;
        cookies.append(entry->cookie);
        // Only cookies actually sent become recently used.
        touch(entry);
    }
    return cookies;
}

QList<QNetworkCookie> CookieIndex::all() const
{
    QList<QNetworkCookie> cookies;
    cookies.reserve(size());
    for (const Entry &entry : m_entries)
        cookies.append(entry.cookie);
    return cookies;
}
