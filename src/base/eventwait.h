#pragma once

#include <functional>

class QObject;

// Waits that let the window's events run: a local event loop runs until the
// condition holds, the time-out passes, the stop flag is set or the guard
// object is destroyed. The condition and the flag are checked at the start,
// whenever WakeWaits() is called and every CheckIntervalMs in between, so
// nothing spins. Waits nest: an inner wait finishes before an outer one
// returns.
enum class WaitEnd { Done, TimedOut, Stopped };

inline constexpr int CheckIntervalMs = 50;

// timeoutMs < 0: no time-out. stop may be null; it is not read once the
// guard has gone (the flag usually lives in the guard).
WaitEnd WaitProcessingEvents(const std::function<bool()> &done, int timeoutMs, const bool *stop = nullptr,
                             const QObject *guard = nullptr);
// A pause: waits the time unless stopped first. True when it ran to the end.
bool PauseProcessingEvents(int milliseconds, const bool *stop = nullptr, const QObject *guard = nullptr);
// Makes every running wait check its condition now.
void WakeWaits();
// Lets the pending events run once, without waiting for new ones.
void ProcessPendingEvents();
