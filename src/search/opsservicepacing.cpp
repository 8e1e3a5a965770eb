/*
 * Paces requests to each named service from the answers the service sends back. noteAnswer stores
 * each throttling light as a timed per-minute limit, pushes a black service's blackUntil forward,
 * and on a 403 sets an hour-wide hold or the weekly flag; it then pumps every service. whenFree
 * queues a callback guarded by its context. pump releases queued callbacks in order while waitMs
 * is zero, marking each as sent; otherwise it arms one single-shot timer per service that pumps
 * again. updateWaitText reports the longest wait among services that have waiters.
 */
#include "search/opsservicepacing.h"

#include "base/loweredfortests.h"
#include "search/opspacing.h"
#include "search/opsthrottling.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>

namespace {
constexpr qint64 HourMs = 3600LL * 1000;
// A black light without a usable Retry-After.
constexpr qint64 BlackWithoutRetryMs = 60 * 1000;
}

// The clock is replaceable through setNow, and the minute length comes through LoweredForTests
// with MinuteMs as its fallback.
OpsServicePacing::OpsServicePacing(QObject *parent)
    : QObject(parent)
    , m_now([] { return QDateTime::currentMSecsSinceEpoch(); })
    , m_minuteMs(LoweredForTests("OPS_MINUTE_MS", MinuteMs))
{
}

OpsServicePacing::Service &OpsServicePacing::service(const QString &name)
{
    // operator[] inserts a default Service (lastSentAt -1, no lights) for an unknown name, so
    // every caller of service() creates the entry; the const lookups use constFind instead.
    return m_services[name];
}

void OpsServicePacing::noteAnswer(int status, const HeaderOf &header)
{
    const qint64 now = m_now();
    // An empty or malformed header parses to nullopt, so no light changes.
    if (const auto throttling = ParseOpsThrottling(header("X-Throttling-Control"))) {
        for (auto it = throttling->services.cbegin(); it != throttling->services.cend(); ++it) {
            Service &s = service(it.key());
            if (it->colour == OpsColour::Black) {
                // A missing or non-numeric Retry-After falls back to one minute; the max keeps a
                // later block, e.g. blackUntil at now+90000 survives a new 30000.
                const qint64 ms = ParseOpsRetryAfterMs(header("Retry-After")).value_or(BlackWithoutRetryMs);
                s.blackUntil = std::max(s.blackUntil, now + ms);
            } else if (it->requestsPerMinute > 0) {
                // Non-black lights with a positive limit are kept with their time, and limitOf
                // takes the lowest. A later, higher limit therefore does not lift a lower one
                // until the lower one ages out.
                s.lights.push_back({now, it->requestsPerMinute});
            }
        }
    }
    if (status == 403) {
        switch (OpsQuotaFromRejection(header("X-Rejection-Reason"))) {
        case OpsQuota::HourSpent:
            // Rounds up to the next full epoch hour: now 7,500,000 gives 7,500,000 - 300,000 +
            // 3,600,000 = 10,800,000.
            m_hourUntil = std::max(m_hourUntil, now - now % HourMs + HourMs);
            break;
        case OpsQuota::WeekSpent:
            m_weekSpent = true;
            break;
        case OpsQuota::NotSpent:
            break;
        }
    }
    // Waiters of every service see the new lights.
    const QStringList names = m_services.keys();
    // The names are copied first because pump runs callbacks that can insert services into
    // m_services while it is walked.
    for (const QString &other : names)
        pump(other);
}

int OpsServicePacing::limitOf(const QString &name) const
{
    const auto found = m_services.constFind(name);
    if (found == m_services.constEnd())
        return 0;
    // A light counts only when seen strictly after now minus a minute; lights of 15 and 10 within
    // it give 10.
    const qint64 since = m_now() - m_minuteMs;
    int limit = 0;
    for (const Light &light : found->lights) {
        if (light.seenAt > since && (limit == 0 || light.perMinute < limit))
            limit = light.perMinute;
    }
    return limit;
}

qint64 OpsServicePacing::waitMs(const QString &name) const
{
    const qint64 now = m_now();
    qint64 until = m_hourUntil;
    const auto found = m_services.constFind(name);
    if (found != m_services.constEnd()) {
        until = std::max(until, found->blackUntil);
        const int limit = limitOf(name);
        // lastSentAt -1 means nothing was sent, so only the hour hold and black apply. Spacing
        // rounds minute/limit up: 60000 and 7 give 60006/7 = 8572 ms.
        if (limit > 0 && found->lastSentAt >= 0)
            until = std::max(until, found->lastSentAt + (m_minuteMs + limit - 1) / limit);
    }
    // Past deadlines clamp to 0, meaning free now.
    return std::max<qint64>(0, until - now);
}

void OpsServicePacing::noteSent(const QString &name)
{
    Service &s = service(name);
    const qint64 now = m_now();
    s.lastSentAt = now;
    // Lights older than a minute no longer count.
    while (!s.lights.empty() && s.lights.front().seenAt <= now - m_minuteMs)
        s.lights.pop_front();
}

void OpsServicePacing::whenFree(const QString &name, QObject *context, std::function<void()> go)
{
    // The QPointer lets pump drop waiters whose context was destroyed.
    service(name).waiting.append({QPointer<QObject>(context), std::move(go)});
    pump(name);
}

void OpsServicePacing::pump(const QString &name)
{
    for (;;) {
        // Fetched anew each turn because a callback may insert into m_services, which can rehash
        // and leave an earlier reference dangling.
        Service &s = service(name);
        while (!s.waiting.isEmpty() && !s.waiting.first().first)
            s.waiting.removeFirst();
        if (s.waiting.isEmpty())
            break;
        const qint64 wait = waitMs(name);
        if (wait > 0) {
            if (!s.timer) {
                // One timer per service, parented to this and reused for later waits.
                s.timer = new QTimer(this);
                s.timer->setSingleShot(true);
                connect(s.timer, &QTimer::timeout, this, [this, name] { pump(name); });
            }
            // Never early: a coarse timer may fire before its time.
            s.timer->setTimerType(Qt::PreciseTimer);
            // Capped at an hour to stay within int; a longer wait simply re-arms when pump runs
            // again.
            s.timer->start(int(std::min<qint64>(wait, HourMs)));
            break;
        }
        // The waiter is taken and counted as sent before its call, so a re-entrant whenFree or the
        // next turn already sees the new spacing.
        const auto next = s.waiting.takeFirst();
        noteSent(name);
        next.second(); // may ask again, or answer other waiters
    }
    updateWaitText();
}

QString OpsServicePacing::waitTextOf(const QString &name) const
{
    const qint64 wait = waitMs(name);
    if (wait <= 0)
        return {};
    // Seconds round up: 1500 ms shows 2.
    return waitPattern().arg((wait + 999) / 1000);
}

QString OpsServicePacing::waitPattern() const
{
    return m_hourUntil > m_now() ? OpsHourQuotaText() : OpsBusyText();
}

void OpsServicePacing::updateWaitText()
{
    qint64 longest = 0;
    QString longestService;
    for (auto it = m_services.cbegin(); it != m_services.cend(); ++it) {
        if (it->waiting.isEmpty())
            continue;
        const qint64 wait = waitMs(it.key());
        if (wait > longest) {
            longest = wait;
            longestService = it.key();
        }
    }
    // A spacing below a second is the pacing at work, not a wait to tell.
    const QString text = longest >= 1000 ? waitTextOf(longestService) : QString();
    // The signal fires only when the text actually changes.
    if (text == m_waitText)
        return;
    m_waitText = text;
    emit waitTextChanged(text);
}
