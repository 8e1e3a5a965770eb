#pragma once

// "Seconds since midnight", the time base of intervals, stalls and time-outs.
// Compared by absolute difference, as the program always has.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual double secondsSinceMidnight() const = 0;
};

class SystemClock final : public Clock
{
public:
    double secondsSinceMidnight() const override;
};

// The clock in force; tests install a manual one.
Clock &appClock();
void setClock(Clock *replacement); // not owned; nullptr restores the system clock

// Seconds between two readings, by absolute difference.
inline double SecondsBetween(double a, double b)
{
    return a > b ? a - b : b - a;
}
