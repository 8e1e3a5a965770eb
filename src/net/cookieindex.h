#pragma once

#include <QHash>
#include <QList>
#include <QNetworkCookie>
#include <QString>

class QDateTime;
class QUrl;

// A cookie jar's cookies by domain, so that the cookies of an address are
// looked for among those of its host and its parent domains only: Qt's own
// jar walks every cookie for every request, and sorts each match into place,
// which a cookies file of a hundred thousand lines makes slower than the
// downloads themselves. The answer is Qt's: the same matches (domain, path,
// secure, not expired) in the same order (longer paths first, then in the
// order the cookies came into the jar).
class CookieIndex
{
public:
    void rebuild(const QList<QNetworkCookie> &cookies);
    // Takes the cookie in place of one of the same name, domain and path.
    void insert(const QNetworkCookie &cookie);
    void remove(const QNetworkCookie &cookie);
    QList<QNetworkCookie> forUrl(const QUrl &url, const QDateTime &now) const;

private:
    struct Entry
    {
        QNetworkCookie cookie;
        quint64 order = 0;
    };
    QHash<QString, QList<Entry>> m_byDomain;
    quint64 m_next = 0;
};
