/*
 * Supplies the fixed choices of the time-out and delay boxes and keeps the chosen positions in
 * settings. Positions, not seconds, are stored; the seconds are found by indexing the choice lists
 * with a position that has first been checked against the list.
 */
#include "search/searchsettings.h"

#include "base/settingskeys.h"

namespace {
int validPosition(int stored, const QStringList &choices, int fallback)
{
    // Any stored value outside 0 to size-1, such as -1, or 7 for the seven time-outs, gives the
    // fallback.
    return stored >= 0 && stored < choices.size() ? stored : fallback;
}
}

const QStringList &AnalysisTimeoutChoices()
{
    static const QStringList choices{QStringLiteral("30"), QStringLiteral("45"),  QStringLiteral("60"),
                                     QStringLiteral("90"), QStringLiteral("120"), QStringLiteral("150"),
                                     QStringLiteral("180")};
    return choices;
}

const QStringList &RateLimitDelayChoices()
{
    // Built once, on the first call: the 61 strings "0" to "60", so each position equals its
    // number of seconds.
    static const QStringList choices = [] {
        QStringList list;
        for (int seconds = 0; seconds <= 60; ++seconds)
            list.append(QString::number(seconds));
        return list;
    }();
    return choices;
}

int StoredAnalysisTimeoutPosition()
{
    return validPosition(ReadIntSetting(Keys::AnalysisTimeoutPosition), AnalysisTimeoutChoices(),
                         DefaultAnalysisTimeoutPosition);
}

int StoredRateLimitDelayPosition()
{
    return validPosition(ReadIntSetting(Keys::RateLimitDelayPosition), RateLimitDelayChoices(),
                         DefaultRateLimitDelayPosition);
}

void StoreSearchWindowPositions(int timeoutPosition, int delayPosition)
{
    // Both positions are written as decimal text.
    WriteSetting(Keys::AnalysisTimeoutPosition, QString::number(timeoutPosition));
    WriteSetting(Keys::RateLimitDelayPosition, QString::number(delayPosition));
}

int StoredAnalysisTimeoutSeconds()
{
    // The position is already in range, so at() cannot fail; the default position 2 gives 60
    // seconds.
    return AnalysisTimeoutChoices().at(StoredAnalysisTimeoutPosition()).toInt();
}

int StoredRateLimitDelaySeconds()
{
    return RateLimitDelayChoices().at(StoredRateLimitDelayPosition()).toInt();
}
