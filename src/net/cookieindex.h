#pragma once

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QNetworkCookie>
#include <QString>

#include <functional>
#include <list>
#include <map>
#include <vector>

class QUrl;

// A cookie jar's cookies by domain, within bounds. The cookies of an
// address are looked for among those of its host and its parent domains
// only (Qt's own jar walks every cookie for every request, which a cookies
// file of a hundred thousand lines makes slower than the downloads). The
// answer is Qt's (the same matches: domain, path, secure, not expired, no
// parent domain that is a public suffix; in the same order: longer paths
// first, then in the order the cookies came in) but for two rules of RFC
// 6265: an address literal (127.0.0.1, ::1) matches only itself, and a
// request carries at most MaxHeaderBytes of cookies.
//
// Without bounds a server that sets new cookies with every answer makes
// every later request larger (megabytes after a hundred files). The bounds
// are RFC 6265's minimums; a domain's count takes in its cookies with and
// without the leading dot. When a domain or the jar is over, expired
// cookies go first, then the least recently used (set or sent). Cookies of
// the browser profile are the browser's to bound: they never leave for
// others and do not count.
class CookieIndex
{
public:
    static constexpr qsizetype MaxPerDomain = 50;
    static constexpr qsizetype MaxCookieBytes = 4096; // as CookieBytes counts
    static constexpr qsizetype MaxCookies = 3000;
    static constexpr qsizetype MaxHeaderBytes = 8192; // of a Cookie header's value

    enum class Origin { Browser, Elsewhere };
    enum class Outcome {
        Kept,
        Deleted, // expired: its namesake, if any, is gone
        Refused, // larger than MaxCookieBytes
    };
    // True for a domain (no leading dot) whose subdomains are not one site
    // ("co.uk", "github.io").
    using PublicSuffixTest = std::function<bool(const QString &domain)>;

    explicit CookieIndex(PublicSuffixTest isPublicSuffix);
    CookieIndex(const CookieIndex &) = delete;
    CookieIndex &operator=(const CookieIndex &) = delete;

    // Takes the cookie (its domain spelt as CookieDomainAsHost spells it) in
    // place of one of the same name, domain and path.
    Outcome insert(const QNetworkCookie &cookie, Origin origin, const QDateTime &now);
    bool remove(const QNetworkCookie &cookie);
    // The cookies a request to url carries; they count as used.
    QList<QNetworkCookie> forUrl(const QUrl &url, const QDateTime &now);
    // All of them, in the order they came in.
    QList<QNetworkCookie> all() const;
    qsizetype size() const { return qsizetype(m_entries.size()); }

private:
    struct Entry;
    using Entries = std::list<Entry>;
    using ByUse = std::map<quint64, Entry *>;
    using ByExpiry = std::multimap<QDateTime, Entry *>;
    struct Entry
    {
        QNetworkCookie cookie;
        QString domain; // without its leading dot: the bucket's key
        quint64 order = 0;
        Origin origin = Origin::Elsewhere;
        Entries::iterator self;
        ByUse::iterator use;       // Elsewhere only
        ByExpiry::iterator expiry; // Elsewhere cookies with an expiry only
    };
    struct Bucket
    {
        std::vector<Entry *> entries;
        qsizetype evictable = 0;
        bool publicSuffix = false;
    };

    bool evictable(const Entry &entry) const { return entry.origin == Origin::Elsewhere; }
    Entry *find(const QNetworkCookie &cookie, const QString &domain) const;
    void erase(Entry *entry);
    void touch(Entry *entry);
    // Evicts until the bounds hold again after an insertion into domain.
    void makeRoom(const QString &domain, const QDateTime &now);

    PublicSuffixTest m_isPublicSuffix;
    Entries m_entries; // in the order they came in
    QHash<QString, Bucket> m_byDomain;
    ByUse m_byUse;
    ByExpiry m_byExpiry;
    qsizetype m_evictable = 0;
    quint64 m_clock = 0;
};
