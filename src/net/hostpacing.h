#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>

#include <deque>
#include <functional>
#include <optional>

class QNetworkReply;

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

    // "http://host:80": scheme, host and port (the scheme's default when
    // the address names none), unless the installed key rule gives the
    // address a key of its own (a server and one of its services).
    static QString keyOf(const QUrl &url);
    // The plain server key, whatever the rule says.
    static QString serverKeyOf(const QUrl &url);

    // True when a request to the key may start now.
    bool mayStart(const QString &key) const;
    // A request to the key starts now (counted against its rate).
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
    QString pauseText(const QString &key) const { return m_pauseTexts.value(key); }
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

    QHash<QString, Pace> m_paces;
    QHash<QString, QString> m_pauseTexts;
    QMap<QString, QString> m_notes;
    QStringList m_order;
    mutable double m_lastReading = -1;
    mutable double m_dayOffset = 0;
};

// The Retry-After value in seconds: a whole number of seconds, or an HTTP
// date (a date in the past gives 0). Capped at one hour. Nothing for a
// negative number or text that is neither.
std::optional<double> ParseRetryAfter(const QByteArray &value, const QDateTime &now);

// Sources of pauses with rules of their own (the OPS service's throttling
// headers): the key rule names the key of an address it owns (empty: not
// its address); an answer observer reads an answer and returns true when it
// owns the address, and HTTP's own Retry-After rule is then not applied.
using PacingKeyRule = std::function<QString(const QUrl &url)>;
using AnswerObserver = std::function<bool(HostPacing &pacing, const QNetworkReply &reply)>;
void SetPacingKeyRule(PacingKeyRule rule);
void SetAnswerObserver(AnswerObserver observer);
// One answer with a status, from either engine.
void NoteAnswer(HostPacing &pacing, const QNetworkReply &reply);

// "服务器要求暂停：HOST，N秒后继续", one part per pausing key.
QString PauseStatusText(const HostPacing &pacing);
