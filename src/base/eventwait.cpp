/*
 * Runs local event loops that end on a condition, a time-out, a stop flag or a destroyed guard. A
 * ticker, an optional single-shot deadline and the shared Waker's signal all call one check; each
 * connection uses the loop as its context, so it goes when the loop is destroyed on return.
 */
#include "base/eventwait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QTimer>

namespace {
class Waker final : public QObject
{
    Q_OBJECT
public:
    static Waker &instance()
    {
        static Waker waker;
        return waker;
    }
signals:
    void wake();
};
}

WaitEnd WaitProcessingEvents(const std::function<bool()> &done, int timeoutMs, const bool *stop, const QObject *guard)
{
    const bool guarded = guard != nullptr;
    QPointer<const QObject> watched(guard);
    // The QPointer turns null when the guard is destroyed; guarded tells that apart from a wait
    // that never had a guard.
    auto stopped = [&] { return (guarded && !watched) || (stop && *stop); };
    if (stopped())
        return WaitEnd::Stopped;
    if (done())
        return WaitEnd::Done;

    QEventLoop loop;
    WaitEnd end = WaitEnd::TimedOut;
    auto check = [&] {
        // Queued calls can still arrive after exit(); this keeps a late check from overwriting the
        // end already chosen.
        if (!loop.isRunning())
            return;
        if (stopped()) {
            end = WaitEnd::Stopped;
            loop.exit();
        } else if (done()) {
            end = WaitEnd::Done;
            loop.exit();
        }
    };
    QTimer ticker;
    ticker.setInterval(CheckIntervalMs);
    QObject::connect(&ticker, &QTimer::timeout, &loop, check);
    ticker.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    if (timeoutMs >= 0) {
        QObject::connect(&deadline, &QTimer::timeout, &loop, [&] {
            // The condition wins a tie with the clock.
            check();
            if (loop.isRunning()) {
                end = WaitEnd::TimedOut;
                loop.exit();
            }
        });
        deadline.start(timeoutMs);
    }
    QObject::connect(&Waker::instance(), &Waker::wake, &loop, check, Qt::QueuedConnection);
    if (guard)
        QObject::connect(guard, &QObject::destroyed, &loop, check, Qt::QueuedConnection);
    loop.exec();
    return end;
}

bool PauseProcessingEvents(int milliseconds, const bool *stop, const QObject *guard)
{
    // The condition never holds, so only TimedOut or Stopped come back; a negative time is clamped
    // to 0 because a negative time-out would mean no time-out at all.
    return WaitProcessingEvents([] { return false; }, qMax(0, milliseconds), stop, guard) == WaitEnd::TimedOut;
}

void WakeWaits()
{
    emit Waker::instance().wake();
}

void ProcessPendingEvents()
{
    QCoreApplication::processEvents();
}

#include "eventwait.moc"
