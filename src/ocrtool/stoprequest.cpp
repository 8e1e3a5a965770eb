/*
 * request and every change take m_mutex and then notify m_changed, so each wait looks again at its
 * condition and at m_requested.
 */
#include "stoprequest.h"

void StopRequest::request()
{
    change([this] { m_requested = true; });
}

void StopRequest::change(const std::function<void()> &change)
{
    {
        const std::lock_guard lock(m_mutex);
        change();
    }
    m_changed.notify_all();
}

bool StopRequest::wait(const std::function<bool()> &done)
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_requested || done(); });
    return !m_requested;
}
