/*
 * Carries out one hand-over inside a local event loop. Each attempt first tries to claim the
 * single-copy lock, and only while another copy holds it connects to that copy's server, writes
 * the one framed request and waits for one framed answer. Errors and disconnects schedule another
 * attempt 200 ms later, so a copy that quits meanwhile lets this start take the lock. The first
 * outcome wins; none within the timeout plus a grace period means NoAnswer.
 */
#include "shell/handoverclient.h"

#include "shell/handoverframe.h"
#include "shell/singlecopy.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QSignalBlocker>
#include <QTimer>

#include <optional>

namespace {
constexpr int RetryMs = 200;
// An answer the running copy wrote before the request's time ran out is
// still read: then both sides agree on what happened.
constexpr int AnswerGraceMs = 300;

QByteArray requestUntil(HandOverRequest request, const QDeadlineTimer &deadline)
{
    // answerBy is an absolute monotonic time, fixed once when the message is built, so every retry
    // sends the same deadline.
    request.answerBy = deadline.deadline();
    return HandOverFrame::encode(RequestToJson(request));
}

class Exchange final : public QObject
{
public:
    Exchange(SingleCopy &copy, const HandOverRequest &request, int timeoutMs)
        : m_copy(copy)
        , m_timeoutMs(timeoutMs)
        , m_message(requestUntil(request, QDeadlineTimer(timeoutMs)))
    {
        m_socket.setReadBufferSize(HandOverFrame::MaxMessageBytes + 16);
        m_retry.setSingleShot(true);
        m_retry.setInterval(RetryMs);
        connect(&m_retry, &QTimer::timeout, this, &Exchange::attempt);
        connect(&m_socket, &QLocalSocket::connected, this, [this] { m_socket.write(m_message); });
        connect(&m_socket, &QLocalSocket::readyRead, this, &Exchange::read);
        connect(&m_socket, &QLocalSocket::errorOccurred, this, &Exchange::lost);
        connect(&m_socket, &QLocalSocket::disconnected, this, &Exchange::lost);
    }

    std::optional<HandOverOutcome> run()
    {
        QTimer deadline;
        deadline.setSingleShot(true);
        connect(&deadline, &QTimer::timeout, &m_loop, &QEventLoop::quit);
        // An attempt that claims the lock or finds it unmakeable finishes at once; the loop is
        // skipped then, as a quit() before exec() would not stop it.
        attempt();
        if (!m_outcome) {
            // Example: the default 5000 ms gives up after 5300 ms, so an answer written just
            // before the deadline still arrives.
            deadline.start(m_timeoutMs + AnswerGraceMs);
            m_loop.exec();
        }
        m_retry.stop();
        // Signals are cut before abort so its disconnected does not call lost and start a retry.
        m_socket.disconnect(this);
        m_socket.abort();
        return m_outcome;
    }

private:
    void finish(HandOverOutcome outcome)
    {
        if (m_outcome)
            return;
        m_outcome = outcome;
        m_loop.quit();
    }

    void attempt()
    {
        switch (m_copy.claim()) {
        case SingleCopy::Claim::Claimed:
            finish({HandOverOutcome::Kind::Claimed, {}});
            return;
        case SingleCopy::Claim::NoLock:
            finish({HandOverOutcome::Kind::NoLock, {}});
            return;
        case SingleCopy::Claim::HeldByOther:
            break;
        }
        // Each connection gets a fresh reader, and the old socket is aborted with signals blocked
        // so lost is not called for it.
        m_reader = HandOverFrame::Reader();
        {
            const QSignalBlocker quiet(m_socket);
            m_socket.abort();
        }
        m_socket.connectToServer(m_copy.serverName());
    }

    void read()
    {
        if (m_outcome || m_reader.status() != HandOverFrame::Reader::Status::Incomplete)
            return;
        const HandOverFrame::Reader::Status status = m_reader.add(m_socket.readAll());
        if (status == HandOverFrame::Reader::Status::Incomplete)
            return;
        const std::optional<HandOverAnswer> answer = status == HandOverFrame::Reader::Status::Complete
            ? AnswerFromJson(m_reader.message())
            : std::nullopt;
        if (!answer)
            finish({HandOverOutcome::Kind::Unreadable, {}});
        else if (answer->refusal)
            finish({HandOverOutcome::Kind::Refused, *answer->refusal});
        else
            finish({HandOverOutcome::Kind::Taken, {}});
    }

    // Not listening yet, or gone before it answered: ask again (or take
    // the lock it let go) in a moment.
    void lost()
    {
        // Bytes already received are read first, so an answer followed at once by the peer closing
        // still counts.
        if (m_socket.bytesAvailable() > 0)
            read();
        if (!m_outcome && !m_retry.isActive())
            m_retry.start();
    }

    SingleCopy &m_copy;
    const int m_timeoutMs;
    const QByteArray m_message;
    QLocalSocket m_socket;
    QTimer m_retry;
    QEventLoop m_loop;
    HandOverFrame::Reader m_reader;
    std::optional<HandOverOutcome> m_outcome;
};
}

HandOverOutcome HandOverToRunningCopy(SingleCopy &copy, const HandOverRequest &request, int timeoutMs)
{
    Exchange exchange(copy, request, timeoutMs);
    return exchange.run().value_or(HandOverOutcome{HandOverOutcome::Kind::NoAnswer, {}});
}
