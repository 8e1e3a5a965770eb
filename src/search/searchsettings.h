#pragma once

#include <QStringList>

// The choices of the time-out and delay boxes of the search window and their
// stored positions ("combo1", "combo2").
const QStringList &AnalysisTimeoutChoices();             // "30" ... "180"
const QStringList &RateLimitDelayChoices();              // "0" ... "60"
inline constexpr int DefaultAnalysisTimeoutPosition = 2; // "60"
inline constexpr int DefaultRateLimitDelayPosition = 5;  // "5"

// Stored positions, a position off the list giving the default.
int StoredAnalysisTimeoutPosition();
int StoredRateLimitDelayPosition();
void StoreSearchWindowPositions(int timeoutPosition, int delayPosition);

// The values at the stored positions, in seconds.
int StoredAnalysisTimeoutSeconds();
int StoredRateLimitDelaySeconds();

// The pause after each page or patent: the delay's whole seconds plus one.
inline int PauseMilliseconds(int delaySeconds)
{
    return (delaySeconds + 1) * 1000;
}
