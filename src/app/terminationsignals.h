#pragma once

#include <QObject>

class QSocketNotifier;

// SIGINT and SIGTERM as events of the event loop: the handler only writes
// the signal's number into a pipe, and received() is emitted from the loop,
// where anything may be done. A second SIGINT while the first one is being
// handled ends the process at once (exit status 130), so a stuck stop can
// always be interrupted. While no watcher exists the signals keep their
// default action.
class TerminationSignals final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationSignals)

public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // 128 + the signal number: 130 for SIGINT, 143 for SIGTERM.
    static int exitStatusFor(int signal) { return 128 + signal; }

signals:
    void received(int signal);

private:
    void onReadable();

    QSocketNotifier *m_notifier = nullptr;
};
