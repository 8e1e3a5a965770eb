#pragma once

#include <QtGlobal>

#include <deque>

// Whether a body still arrives at a useful pace: a transfer whose server
// trickles (a byte every few seconds keeps "no growth" from ever being
// true) is stalled when fewer than the minimum bytes came in the last
// window of seconds. Fed the byte count at every check; the clock is the
// program's seconds since midnight, across midnight too.
class StallWatch
{
public:
    static constexpr double WindowSeconds = 120;

    // From now (the headers are in) with the bytes so far.
    void start(double now, qint64 bytes);
    // True when the last window of more than WindowSeconds brought fewer
    // than minimumBytes (the first one after start counts as well). A
    // minimum of 0 or less never stalls.
    bool stalled(double now, qint64 bytes, qint64 minimumBytes);

private:
    struct Sample
    {
        double at; // seconds since start
        qint64 bytes;
    };
    std::deque<Sample> m_samples;
    double m_last = 0;
    double m_elapsed = 0;
};
