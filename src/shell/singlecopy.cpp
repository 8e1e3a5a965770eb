#include "shell/singlecopy.h"

#include "shell/handoverframe.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QTimer>

#ifdef Q_OS_LINUX
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {
// sockaddr_un holds 108 bytes; Qt binds in a folder beside the name first.
constexpr qsizetype LongestSocketPath = 96;

// The socket's folder lets only this user in; the peer's credentials are
// checked as well, where the system gives them.
bool peerIsThisUser(const QLocalSocket &socket)
{
#ifdef Q_OS_LINUX
    ucred credentials{};
    socklen_t length = sizeof credentials;
    return ::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}
}

SingleCopy::SingleCopy(const QString &dataFolder, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName(dataFolder))
    , m_lock(std::make_unique<QLockFile>(lockFilePath(dataFolder)))
{
    // A copy that runs for days holds its lock as long as it runs; only a
    // lock whose process has ended is stale.
    m_lock->setStaleLockTime(0);
}

SingleCopy::~SingleCopy()
{
    // The socket goes before the lock: a start that takes the lock next
    // finds no socket of this copy's.
    delete m_server;
    m_server = nullptr;
}

QString SingleCopy::lockFilePath(const QString &dataFolder)
{
    return QDir(dataFolder).filePath(QStringLiteral("windows.lock"));
}

QString SingleCopy::serverName(const QString &dataFolder)
{
    const QFileInfo folder(dataFolder);
    const QString path = folder.canonicalFilePath().isEmpty() ? folder.absoluteFilePath() : folder.canonicalFilePath();
    const QString name =
        QStringLiteral("patentdl-")
        + QString::fromLatin1(
            QCryptographicHash::hash(QFile::encodeName(path), QCryptographicHash::Sha256).toHex().left(24));
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString inRuntime = QDir(runtime).filePath(name);
    // Without a runtime folder (or with one too deep for a socket's path)
    // the name goes to the temporary folder, reachable by this user only.
    return runtime.isEmpty() || QFile::encodeName(inRuntime).size() > LongestSocketPath ? name : inRuntime;
}

SingleCopy::Claim SingleCopy::claim()
{
    if (!m_lock->isLocked() && !m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError)
            return Claim::HeldByOther;
        m_error = m_lock->error() == QLockFile::PermissionError ? QStringLiteral("permission denied")
                                                                : QStringLiteral("the file cannot be made");
        return Claim::NoLock;
    }
    if (m_server)
        return Claim::Claimed;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->setMaxPendingConnections(MaxConnections);
    connect(m_server, &QLocalServer::newConnection, this, &SingleCopy::acceptConnections);
    // Whoever holds the lock owns the name: a socket there is a killed copy's.
    QLocalServer::removeServer(m_serverName);
    if (!m_server->listen(m_serverName))
        m_error = m_server->errorString();
    return Claim::Claimed;
}

bool SingleCopy::listening() const
{
    return m_server && m_server->isListening();
}

qint64 SingleCopy::holder() const
{
    qint64 pid = 0;
    QString host;
    QString application;
    return m_lock->getLockInfo(&pid, &host, &application) ? pid : 0;
}

void SingleCopy::setDecision(std::function<std::optional<HandOverRefusal>(const HandOverRequest &)> decide)
{
    m_decide = std::move(decide);
}

void SingleCopy::acceptConnections()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        if (m_connections >= MaxConnections || !peerIsThisUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

// One request read within the deadline, one answer, then the connection
// ends; a message too large or not a request ends it without an answer.
void SingleCopy::serve(QLocalSocket *socket)
{
    ++m_connections;
    connect(socket, &QObject::destroyed, this, [this] { --m_connections; });
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    const auto drop = [socket] {
        socket->abort();
        socket->deleteLater();
    };
    socket->setReadBufferSize(HandOverFrame::MaxMessageBytes + 16);
    auto *deadline = new QTimer(socket);
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, socket, drop);
    auto reader = std::make_shared<HandOverFrame::Reader>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, reader, deadline, drop] {
        if (reader->status() == HandOverFrame::Reader::Status::Complete) {
            socket->readAll(); // answered already; nothing more is read
            return;
        }
        const HandOverFrame::Reader::Status status = reader->add(socket->readAll());
        if (status == HandOverFrame::Reader::Status::Incomplete)
            return;
        const std::optional<HandOverRequest> request = status == HandOverFrame::Reader::Status::Complete
            ? RequestFromJson(reader->message())
            : std::nullopt;
        QDeadlineTimer answerBy;
        if (request)
            answerBy.setDeadline(request->answerBy);
        if (!request || answerBy.hasExpired()) {
            drop();
            return;
        }
        deadline->stop();
        HandOverAnswer answer;
        answer.refusal = m_decide ? m_decide(*request) : std::nullopt;
        socket->write(HandOverFrame::encode(AnswerToJson(answer)));
        socket->disconnectFromServer();
        // The work comes after the answer: a long import, or a box it
        // shows, keeps no start waiting.
        if (!answer.refusal)
            QMetaObject::invokeMethod(
                this, [this, taken = *request] { emit handedOver(taken); }, Qt::QueuedConnection);
    });
    deadline->start(m_readDeadlineMs);
}
