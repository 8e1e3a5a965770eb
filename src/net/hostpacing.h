#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <deque>
#include <optional>

class QNetworkReply;
class SourceRuleBook;

// Servers' pauses in one place for both engines: per key, "paused until T"
// and "at most N requests a minute". A key is a server (scheme, host and
// port) or a server and one of its services. Each source of pauses reads its
// own headers and tells this component for how long; the scheduler asks it
// before it starts a row. Times come from the program's clock.
class HostPacing
{
public:
    static constexpr double MaxPauseSeconds = 3600;
    static constexpr double FirstBackOffSeconds = 2;
    static constexpr double MaxBackOffSeconds = 300;

    // The sources' rules (the OPS service's keys and throttling headers)
    // outlive the pacing; without them every key is a server's.
    explicit HostPacing(const SourceRuleBook *rules = nullptr)
        : m_rules(rules)
    {
    }
    const SourceRuleBook *rules() const { return m_rules; }

    // "http://host:80": scheme, host and port (the scheme's default when
    // the address names none), unless the source that owns the address
    // gives it a key of its own (a server and one of its services).
    QString keyOf(const QUrl &url) const;
    // The plain server key, whatever the rule says.
    static QString serverKeyOf(const QUrl &url);

    // True when a request to the key may start now.
    bool mayStart(const QString &key) const;
    // A request to the key starts now (counted against its rate, and told
    // to the source that paces the key itself).
    void noteRequest(const QString &key);

    // No request to the key before seconds from now (capped at one hour);
    // a later pause already set stays.
    void pauseFor(const QString &key, double seconds);
    // At most perMinute requests in any 60 seconds; 0 removes the limit.
    void setRate(const QString &key, int perMinute);

    // An HTTP answer from the server: 429 or 503 pause the key for the
    // Retry-After time, or without a usable one for 2, 4, 8 ... up to 300
    // seconds; a success (2xx) resets that back-off.
    void noteHttpAnswer(const QString &key, int status, const QByteArray &retryAfter);

    // Whole seconds until the key may start again (0 when it may).
    int secondsLeft(const QString &key) const;
    // Keys that pause now, in the order they were first seen.
    QStringList pausedKeys() const;

    // What the status bar says of a key while it pauses, "%1" standing for
    // the seconds left (empty: the servers' usual text); and a note that
    // stands while set, paused or not (empty removes it).
    void setPauseText(const QString &key, const QString &textWithSeconds);
    QString pauseText(const QString &key) const;
    void setStandingNote(const QString &key, const QString &note);
    QStringList standingNotes() const { return m_notes.values(); }

private:
    struct Pace
    {
        double pausedUntil = 0;
        double nextBackOff = FirstBackOffSeconds;
        int perMinute = 0;
        std::deque<double> recent; // request times within the last minute
    };
    double now() const;
    Pace &pace(const QString &key);

    const SourceRuleBook *m_rules;
    QHash<QString, Pace> m_paces;
    QHash<QString, QString> m_pauseTexts;
    QMap<QString, QString> m_notes;
    QStringList m_order;
    mutable QStringList m_sourceKeys; // keys a source paces, as they were asked about
    mutable double m_lastReading = -1;
    mutable double m_dayOffset = 0;
};

// The Retry-After value in seconds: a whole number of seconds, or an HTTP
// date (a date in the past gives 0). Capped at one hour. Nothing for a
// negative number or text that is neither.
std::optional<double> ParseRetryAfter(const QByteArray &value, const QDateTime &now);

// One answer with a status, from either engine: read by the source that
// owns the address when its rules read answers, else by HTTP's Retry-After
// rule.
void NoteAnswer(HostPacing &pacing, const QNetworkReply &reply);

// "服务器要求暂停：HOST，N秒后继续", one part per pausing key.
QString PauseStatusText(const HostPacing &pacing);
