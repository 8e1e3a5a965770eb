#include "base/clock.h"

#include <QDateTime>

namespace {
Clock *g_override = nullptr;
}

double SystemClock::secondsSinceMidnight() const
{
    // The local time zone's offset is looked up once a minute, not at every
    // reading: offsets change only at whole minutes, and the lookup costs more
    // than the rest of a short download's bookkeeping.
    constexpr qint64 MsPerMinute = 60 * 1000;
    constexpr qint64 MsPerDay = 24 * 60 * MsPerMinute;
    thread_local qint64 offsetMinute = -1;
    thread_local qint64 offsetMs = 0;
    const qint64 utcMs = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = utcMs / MsPerMinute;
    if (minute != offsetMinute) {
        offsetMs = qint64(QDateTime::fromMSecsSinceEpoch(utcMs).offsetFromUtc()) * 1000;
        offsetMinute = minute;
    }
    const qint64 localMs = ((utcMs + offsetMs) % MsPerDay + MsPerDay) % MsPerDay;
    return double(localMs) / 1000.0;
}

Clock &appClock()
{
    if (g_override)
        return *g_override;
    static SystemClock system;
    return system;
}

void setClock(Clock *replacement)
{
    g_override = replacement;
}
