/*
 * Tracks, per key, pauses and request rates, so callers can ask whether a server may be contacted
 * now and how long to wait. A key is the source rules' own pacing key when they give one,
 * otherwise scheme, host and port. NoteAnswer feeds answers in: success resets the back-off, while
 * 429 and 503 pause by Retry-After or by a back-off that doubles. secondsLeft combines the key's
 * pause, its one-minute window and any pause the rules report, and pausedKeys and PauseStatusText
 * build the status text from it.
 */
#include "net/hostpacing.h"

#include "base/clock.h"
#include "net/networkpolicy.h"
#include "net/sourcerules.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkReply>
#include <QTimeZone>

#include <cctype>
#include <cmath>

namespace {
constexpr double Day = 86400;
constexpr double Minute = 60;
}

void NoteAnswer(HostPacing &pacing, const QNetworkReply &reply)
{
    const int status = HttpStatus(reply);
    // A zero status gives nothing to go by, so nothing is recorded.
    if (status == 0)
        return;
    // When the rules handle the answer themselves, the generic back-off below is skipped.
    if (pacing.rules() && pacing.rules()->observeAnswer(pacing, reply))
        return;
    pacing.noteHttpAnswer(pacing.keyOf(reply.url()), status, reply.rawHeader("Retry-After"));
}

QString HostPacing::keyOf(const QUrl &url) const
{
    if (m_rules) {
        const QString own = m_rules->pacingKeyOf(url);
        if (!own.isEmpty())
            return own;
    }
    return serverKeyOf(url);
}

QString HostPacing::serverKeyOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    const int port = url.port(scheme == QLatin1String("https") ? 443 : 80);
    return QStringLiteral("%1://%2:%3").arg(scheme, url.host().toLower()).arg(port);
}

double HostPacing::now() const
{
    // Seconds since midnight, carried on past midnight so that a pause
    // reaching into the next day still ends.
    const double reading = appClock().secondsSinceMidnight();
    // A reading more than half a day below the last one means midnight passed. With a last reading
    // of 86390 and a new one of 5, the offset grows by 86400 and now returns 86405.
    if (m_lastReading >= 0 && reading < m_lastReading - Day / 2)
        m_dayOffset += Day;
    m_lastReading = reading;
    return reading + m_dayOffset;
}

HostPacing::Pace &HostPacing::pace(const QString &key)
{
    // m_order keeps keys in first-seen order for pausedKeys.
    if (!m_paces.contains(key))
        m_order.append(key);
    return m_paces[key];
}

bool HostPacing::mayStart(const QString &key) const
{
    return secondsLeft(key) == 0;
}

void HostPacing::noteRequest(const QString &key)
{
    if (m_rules)
        m_rules->noteRequest(key);
    Pace &p = pace(key);
    // Requests are timed only while a rate is set, so a rate set later starts with an empty
    // window.
    if (p.perMinute > 0)
        p.recent.push_back(now());
}

void HostPacing::pauseFor(const QString &key, double seconds)
{
    // The pause is held between 0 and MaxPauseSeconds; qMax keeps a shorter pause from cutting a
    // longer one short.
    const double until = now() + qBound(0.0, seconds, MaxPauseSeconds);
    Pace &p = pace(key);
    p.pausedUntil = qMax(p.pausedUntil, until);
}

void HostPacing::setRate(const QString &key, int perMinute)
{
    // A negative rate becomes 0, which means no limit.
    pace(key).perMinute = qMax(0, perMinute);
}

void HostPacing::noteHttpAnswer(const QString &key, int status, const QByteArray &retryAfter)
{
    if (status >= 200 && status < 300) {
        // A success only resets keys that already have an entry; it creates none.
        if (m_paces.contains(key))
            m_paces[key].nextBackOff = FirstBackOffSeconds;
        return;
    }
    if (status != 429 && status != 503)
        return;
    const std::optional<double> asked = retryAfter.isEmpty()
        ? std::nullopt
        : ParseRetryAfter(retryAfter, QDateTime::currentDateTimeUtc());
    Pace &p = pace(key);
    // A parsed Retry-After is obeyed and leaves the back-off unchanged. A missing or unparseable
    // one pauses for the current back-off, then doubles it up to MaxBackOffSeconds.
    if (asked) {
        pauseFor(key, *asked);
        return;
    }
    pauseFor(key, p.nextBackOff);
    p.nextBackOff = qMin(p.nextBackOff * 2, MaxBackOffSeconds);
}

int HostPacing::secondsLeft(const QString &key) const
{
    double sourceLeft = 0;
    if (m_rules) {
        if (const auto pause = m_rules->pauseOf(key)) {
            sourceLeft = pause->seconds;
            // Keys paused by the rules are remembered, so pausedKeys lists them even when they
            // have no entry here.
            if (!m_sourceKeys.contains(key))
                m_sourceKeys.append(key);
        }
    }
    const auto found = m_paces.constFind(key);
    if (found == m_paces.constEnd())
        return sourceLeft > 0 ? int(std::ceil(sourceLeft)) : 0;
    const double time = now();
    double left = qMax(found->pausedUntil - time, sourceLeft);
    if (found->perMinute > 0) {
        auto &recent = const_cast<std::deque<double> &>(found->recent);
        // Drops request times a minute old or older, pruning the window in place from a const
        // method.
        while (!recent.empty() && recent.front() <= time - Minute)
            recent.pop_front();
        // A full window waits for its oldest entry to leave. With perMinute 2, entries at 10 and
        // 30 and a time of 40, left is 10 + 60 - 40 = 30.
        if (int(recent.size()) >= found->perMinute)
            left = qMax(left, recent.front() + Minute - time);
    }
    // Rounding up means 0.2 seconds reports 1, so a key still paused never reads 0.
    return left > 0 ? int(std::ceil(left)) : 0;
}

QStringList HostPacing::pausedKeys() const
{
    QStringList keys;
    for (const QString &key : m_order) {
        if (secondsLeft(key) > 0)
            keys.append(key);
    }
    // Walks a copy because secondsLeft may append to m_sourceKeys during the loop.
    for (const QString &key : QStringList(m_sourceKeys)) {
        if (!keys.contains(key) && secondsLeft(key) > 0)
            keys.append(key);
    }
    return keys;
}

QString HostPacing::pauseText(const QString &key) const
{
    if (m_rules) {
        // The rules' text wins over one set with setPauseText.
        if (const auto pause = m_rules->pauseOf(key); pause && !pause->textWithSeconds.isEmpty())
            return pause->textWithSeconds;
    }
    return m_pauseTexts.value(key);
}

std::optional<double> ParseRetryAfter(const QByteArray &value, const QDateTime &now)
{
    const QByteArray text = value.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool isNumber = false;
    const qlonglong seconds = text.toLongLong(&isNumber);
    // A plain number counts as seconds: "120" gives 120 capped at MaxPauseSeconds, and "-5" gives
    // nothing.
    if (isNumber)
        return seconds < 0 ? std::nullopt : std::optional<double>(qMin(double(seconds), HostPacing::MaxPauseSeconds));
    if (text.front() == '-' || text.front() == '+' || std::isdigit(static_cast<unsigned char>(text.front())))
        return std::nullopt; // a number that does not parse (too long, a fraction): not a date either
    // IMF-fixdate ("Wed, 21 Oct 2015 07:28:00 GMT"), RFC 850 ("Wednesday,
    // 21-Oct-15 07:28:00 GMT") and asctime ("Wed Oct 21 07:28:00 2015"). The
    // day's name is left out: it says nothing the date does not.
    const QString simple = QString::fromLatin1(text).simplified();
    const qsizetype comma = simple.indexOf(QLatin1Char(','));
    // For the first two forms the date follows the comma. For asctime it is everything after the
    // first word, e.g. "Oct 21 07:28:00 2015"; simplified has already squeezed the double space
    // before a one-digit day, which "MMM d" then matches.
    const QString date = comma >= 0 ? simple.mid(comma + 1).trimmed() : simple.section(QLatin1Char(' '), 1);
    QDateTime at;
    for (const char *format : {"dd MMM yyyy HH:mm:ss 'GMT'", "dd-MMM-yy HH:mm:ss 'GMT'", "MMM d HH:mm:ss yyyy"}) {
        at = QLocale::c().toDateTime(date, QString::fromLatin1(format));
        if (at.isValid())
            break;
    }
    if (!at.isValid())
        return std::nullopt;
    // The parsed fields are read as UTC, as every accepted form states GMT or is taken as such.
    at.setTimeSpec(Qt::UTC);
    // Two-digit RFC 850 years parse into the 1900s, so "15" first gives 1915 and becomes 2015.
    if (at.date().year() < 1970)
        at = at.addYears(100);
    const double left = double(now.msecsTo(at)) / 1000.0;
    // A date already past gives 0, meaning no wait.
    return qBound(0.0, left, HostPacing::MaxPauseSeconds);
}

void HostPacing::setPauseText(const QString &key, const QString &textWithSeconds)
{
    // An empty text removes the key's text, so pauseText falls back to the rules or to nothing.
    if (textWithSeconds.isEmpty())
        m_pauseTexts.remove(key);
    else
        m_pauseTexts.insert(key, textWithSeconds);
}

void HostPacing::setStandingNote(const QString &key, const QString &note)
{
    if (note.isEmpty())
        m_notes.remove(key);
    else
        m_notes.insert(key, note);
}

QString PauseStatusText(const HostPacing &pacing)
{
    QStringList parts = pacing.standingNotes();
    for (const QString &key : pacing.pausedKeys()) {
        const QString own = pacing.pauseText(key);
        if (!own.isEmpty())
            parts.append(own.arg(pacing.secondsLeft(key)));
        else
            parts.append(QCoreApplication::translate("HostPacing", "服务器要求暂停：%1，%2秒后继续")
                             .arg(QUrl(key).host())
                             .arg(pacing.secondsLeft(key)));
    }
    //: Between two pause notes.
    return parts.join(QCoreApplication::translate("HostPacing", "；"));
}
