#include "download/stallwatch.h"

#include "download/downloadcontext.h"

void StallWatch::start(double now, qint64 bytes)
{
    m_samples.clear();
    m_samples.push_back({0, bytes});
    m_last = now;
    m_elapsed = 0;
}

bool StallWatch::stalled(double now, qint64 bytes, qint64 minimumBytes)
{
    if (m_samples.empty())
        start(now, bytes);
    m_elapsed += SecondsApart(m_last, now);
    m_last = now;
    m_samples.push_back({m_elapsed, bytes});
    // Keep the newest sample from more than a window ago, none older: the
    // window is more than WindowSeconds, as the plain stall rule counts.
    const double windowStart = m_elapsed - WindowSeconds;
    while (m_samples.size() > 1 && m_samples[1].at < windowStart)
        m_samples.pop_front();
    if (minimumBytes <= 0 || m_samples.front().at >= windowStart)
        return false;
    return bytes - m_samples.front().bytes < minimumBytes;
}
