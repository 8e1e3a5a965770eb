#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM brought into the event loop. Once installed, such a
// signal no longer ends the program on the spot: received() is emitted on
// the main thread, where work under way (a merge program, its work folder)
// can be ended cleanly, and whoever installed the watch then ends the
// program with ExitStatusFor(signal). A second SIGINT while the first is
// being handled ends the process at once (exit status 130).
class TerminationSignals final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationSignals)
public:
    static TerminationSignals &instance();

    // Starts watching; later calls do nothing. False where signals cannot be
    // watched (the program then ends as it always did).
    bool install();
    // The first signal received, or 0.
    int receivedSignal() const;
    // Blocks until the descriptor has something to read (or its end) or a
    // watched signal has come; false for the signal. A read outside the event
    // loop that nothing may ever feed (standard input) waits here, so such a
    // signal still ends it.
    bool waitForReadable(int descriptor) const;

    // 128 + the signal number: 130 for SIGINT, 143 for SIGTERM.
    static int ExitStatusFor(int signalNumber);

signals:
    void received(int signalNumber);

private:
    TerminationSignals() = default;
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
