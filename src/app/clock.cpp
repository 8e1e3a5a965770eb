/*
 * Supplies the clock the program reads: the system time of day, unless a replacement has been set.
 */
#include "app/clock.h"

#include <QTime>

namespace {
Clock *g_override = nullptr;
}

double SystemClock::secondsSinceMidnight() const
{
    // For example, 12:00:00.500 gives 43200.5.
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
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
    // Passing null goes back to the system clock.
    g_override = replacement;
}
