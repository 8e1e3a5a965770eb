#include "base/terminationsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
#ifdef Q_OS_UNIX
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_first = 0;
volatile std::sig_atomic_t g_interrupted = 0;

extern "C" void OnTerminationSignal(int signalNumber)
{
    // A second Ctrl-C while the first is being handled ends at once, so a
    // stuck stop can always be interrupted.
    if (signalNumber == SIGINT) {
        if (g_interrupted)
            ::_exit(128 + SIGINT);
        g_interrupted = 1;
    }
    if (g_first == 0)
        g_first = signalNumber;
    const char byte = char(signalNumber);
    // Only async-signal-safe calls here; a full pipe loses nothing that
    // matters, the first signal is kept above.
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}
#endif
}

TerminationSignals &TerminationSignals::instance()
{
    static TerminationSignals *watch = new TerminationSignals;
    return *watch;
}

int TerminationSignals::ExitStatusFor(int signalNumber)
{
    return 128 + signalNumber;
}

int TerminationSignals::receivedSignal() const
{
#ifdef Q_OS_UNIX
    return int(g_first);
#else
    return 0;
#endif
}

bool TerminationSignals::waitForReadable(int descriptor) const
{
#ifdef Q_OS_UNIX
    // The byte of a signal stays in the pipe until the event loop reads it;
    // one read already is in g_first.
    for (;;) {
        if (g_first != 0)
            return false;
        pollfd watched[2] = {{descriptor, POLLIN, 0}, {m_notifier ? g_pipe[0] : -1, POLLIN, 0}};
        const int ready = ::poll(watched, 2, -1);
        if (ready < 0 && errno != EINTR)
            return true; // the read that follows reports the error
        if (g_first != 0 || (watched[1].revents & POLLIN) != 0)
            return false;
        if (watched[0].revents != 0)
            return true;
    }
#else
    Q_UNUSED(descriptor);
    return true;
#endif
}

bool TerminationSignals::install()
{
#ifdef Q_OS_UNIX
    if (m_notifier)
        return true;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0)
        return false;
    ::fcntl(g_pipe[1], F_SETFL, ::fcntl(g_pipe[1], F_GETFL) | O_NONBLOCK);
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);

    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
    return true;
#else
    return false;
#endif
}

void TerminationSignals::readPipe()
{
#ifdef Q_OS_UNIX
    char byte = 0;
    if (::read(g_pipe[0], &byte, 1) == 1)
        emit received(int(byte));
#endif
}
