#pragma once

#include "base/clock.h"

// A clock that moves only when told; installs itself while alive.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(double start = 36000.0)
        : m_now(start)
    {
        setClock(this);
    }
    ~ManualClock() override { setClock(nullptr); }

    double secondsSinceMidnight() const override { return m_now; }
    void set(double seconds) { m_now = seconds; }
    void advance(double seconds) { m_now += seconds; }

private:
    double m_now;
};
