/*
 * Carries SIGINT and SIGTERM from the handler to the event loop through one pipe per process. The
 * handler writes one byte per signal, a socket notifier on the read end wakes the loop, and
 * onReadable emits each byte as received(). Each new watcher clears the interrupted flag and
 * installs the handler, and its destructor restores the default actions. On other systems the
 * class does nothing.
 */
#include "app/terminationsignals.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX
namespace {
// Made by the first watcher and kept for the rest of the process; later watchers reuse it.
int g_pipe[2] = {-1, -1};
volatile std::sig_atomic_t g_interrupted = 0;

void onSignal(int signal)
{
    if (signal == SIGINT) {
        if (g_interrupted)
            ::_exit(TerminationSignals::exitStatusFor(SIGINT));
        g_interrupted = 1;
    }
    // Signal numbers fit in one byte, so one byte carries the number.
    const unsigned char number = static_cast<unsigned char>(signal);
    // The pipe is non-blocking, so when it is full the byte is dropped and the handler never
    // waits.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
}

void install(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls that a signal interrupts carry on.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}
}

TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
    if (g_pipe[0] < 0) {
        // Without a pipe, no notifier or handler is installed and the signals keep their default
        // action.
        if (::pipe(g_pipe) != 0)
            return;
        for (int fd : g_pipe) {
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
        }
    }
    // Cleared so that the first SIGINT a new watcher sees is delivered and does not end the
    // process.
    g_interrupted = 0;
    m_notifier = new QSocketNotifier(qintptr(g_pipe[0]), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::onReadable);
    install(onSignal);
}

TerminationSignals::~TerminationSignals()
{
    install(SIG_DFL);
}

void TerminationSignals::onReadable()
{
    unsigned char number = 0;
    // Reads until the non-blocking pipe is empty, so several signals that arrive together each
    // emit once.
    while (::read(g_pipe[0], &number, 1) == 1)
        emit received(int(number));
}
#else
TerminationSignals::TerminationSignals(QObject *parent)
    : QObject(parent)
{
}

TerminationSignals::~TerminationSignals() = default;

void TerminationSignals::onReadable()
{
}
#endif
