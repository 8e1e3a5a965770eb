#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>

// A stop asked for (SIGINT, SIGTERM), and the waits it ends: the
// recognisers' threads wait for memory, the main thread for the last of
// them. Every wait is on one lock and one condition, so that a stop wakes
// each of them.
class StopRequest final
{
public:
    StopRequest() = default;
    StopRequest(const StopRequest &) = delete;
    StopRequest &operator=(const StopRequest &) = delete;

    void request();
    bool requested() const { return m_requested; }
    // Runs change under the lock, then wakes every wait to look again.
    void change(const std::function<void()> &change);
    // Waits until done() holds (looked at under the lock) or a stop is asked
    // for; false on a stop.
    bool wait(const std::function<bool()> &done);

private:
    std::atomic<bool> m_requested{false};
    std::mutex m_mutex;
    std::condition_variable m_changed;
};
