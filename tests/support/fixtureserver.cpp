/*
 * A scripted HTTP/1.1 server for tests. The constructors create a plain QTcpServer or a QSslServer
 * and listen on a free loopback port. onConnection adopts each accepted socket. onReadyRead
 * buffers bytes per socket, cuts out each complete request and logs its head. answer picks the
 * cookie reply, then the path reply, and otherwise a 404. send and sendBody then write the head
 * and body, optionally delayed, chunked, stalled or cut, and count the bytes written per path.
 * Per-socket buffers live in m_pending until the socket is destroyed.
 */
#include "fixtureserver.h"

#include <QPointer>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

FixtureServer::FixtureServer(QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>())
{
    listen();
}

FixtureServer::FixtureServer(const QHostAddress &address, QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>())
{
    listen(address);
}

FixtureServer::FixtureServer(const QSslConfiguration &tls, QObject *parent)
    : QObject(parent)
    , m_tls(true)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(tls);
    // m_tls is what makes url() produce https URLs for this server.
    m_server = std::move(server);
    listen();
}

FixtureServer::~FixtureServer()
{
    // Stops accepting connections. Sockets already accepted are children of this object and are
    // deleted with it.
    m_server->close();
}

void FixtureServer::listen(const QHostAddress &address)
{
    // Emitted once a connection is usable, after the TLS handshake for HTTPS.
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, &FixtureServer::onConnection);
    // Port 0 lets the system choose a free port; port() reads it back afterwards.
    m_server->listen(address, 0);
}

void FixtureServer::setReply(const QByteArray &path, const Reply &reply)
{
    // A later call replaces the earlier reply. The key must equal the request target exactly,
    // query included.
    m_replies.insert(path, reply);
}

void FixtureServer::setReplyWithCookie(const QByteArray &path, const QByteArray &cookie, const Reply &reply)
{
    // The cookie is matched against whole "name=value" entries of the request's Cookie headers.
    m_cookieReplies.insert(path, qMakePair(cookie, reply));
}

FixtureServer::Reply FixtureServer::ok(const QByteArray &body, const QByteArray &contentType)
{
    Reply reply;
    reply.body = body;
    if (!contentType.isEmpty())
        reply.headers.append(qMakePair(QByteArray("Content-Type"), contentType));
    return reply;
}

FixtureServer::Reply FixtureServer::redirect(const QByteArray &location, int status)
{
    Reply reply;
    // The reason phrase is "Found" whatever the status, so redirect(x, 301) writes "HTTP/1.1 301
    // Found".
    reply.statusLine = "HTTP/1.1 " + QByteArray::number(status) + " Found";
    reply.headers.append(qMakePair(QByteArray("Location"), location));
    return reply;
}

QString FixtureServer::url(const QByteArray &path) const
{
    return QStringLiteral("%1://%2:%3%4")
        .arg(m_tls ? QStringLiteral("https") : QStringLiteral("http"))
        .arg(m_server->serverAddress().toString())
        .arg(port())
        .arg(QString::fromLatin1(path));
}

int FixtureServer::hits(const QByteArray &path) const
{
    int count = 0;
    for (const QByteArray &request : m_requests) {
        // Only GET and HEAD requests for exactly this target count, so "/a?x=1" is not a hit of
        // "/a".
        if (request.startsWith("GET " + path + " ") || request.startsWith("HEAD " + path + " "))
            ++count;
    }
    return count;
}

QByteArray FixtureServer::lastHeader(const QByteArray &path, const QByteArray &name) const
{
    // Searches newest first, and the first matching request decides: if it lacks the header the
    // result is empty, even when an older request had it.
    for (qsizetype i = m_requests.size() - 1; i >= 0; --i) {
        const QByteArray &request = m_requests.at(i);
        if (!request.startsWith("GET " + path + " ") && !request.startsWith("GET " + path + "?"))
            continue;
        for (const QByteArray &line : request.split('\n')) {
            // The header name is matched case-insensitively. trimmed() also removes the line's
            // trailing "\r".
            if (line.toLower().startsWith(name.toLower() + ":"))
                return line.mid(name.size() + 1).trimmed();
        }
        return {};
    }
    return "(no request)";
}

void FixtureServer::onConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_connections;
        // Parenting ties the socket's lifetime to the server. Removing the buffer on destroyed
        // ensures m_pending never keeps a pointer to a deleted socket.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QObject::destroyed, this, [this, socket] { m_pending.remove(socket); });
    }
}

void FixtureServer::onReadyRead(QTcpSocket *socket)
{
    // operator[] creates the buffer on the first read from a socket.
    QByteArray &buffer = m_pending[socket];
    buffer += socket->readAll();
    // One request per connection round: answer once the headers are complete.
    while (true) {
        // The loop handles several requests pipelined in one read, answering each in arrival
        // order.
        const qsizetype end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = buffer.left(end);
        // A request's body (a POST's form) is no part of the next request.
        qsizetype bodyLength = 0;
        for (const QByteArray &line : head.split('\n')) {
            const QByteArray trimmed = line.trimmed();
            if (trimmed.toLower().startsWith("content-length:"))
                bodyLength = trimmed.mid(15).trimmed().toLongLong();
        }
        // The request is complete when its head ends at end, plus four bytes of blank line, plus
        // the body. For example, with end = 100 and Content-Length: 5, 109 bytes are needed, and
        // those 109 are removed.
        if (buffer.size() < end + 4 + bodyLength)
            return;
        buffer.remove(0, end + 4 + bodyLength);
        m_requests.append(head);
        // The target is the second space-separated field of the request line. value(1) gives an
        // empty path when that field is missing.
        const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
        answer(socket, requestLine.value(1), head);
    }
}

namespace {
// The request's cookies, "name=value" each.
QList<QByteArray> requestCookies(const QByteArray &head)
{
    QList<QByteArray> cookies;
    for (const QByteArray &line : head.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (!trimmed.toLower().startsWith("cookie:"))
            continue;
        for (const QByteArray &pair : trimmed.mid(7).split(';'))
            cookies.append(pair.trimmed());
    }
    return cookies;
}
}

void FixtureServer::answer(QTcpSocket *socket, const QByteArray &path, const QByteArray &head)
{
    Reply reply;
    // The cookie reply wins only when the request carries that exact cookie; otherwise the plain
    // reply for the path is used.
    if (m_cookieReplies.contains(path) && requestCookies(head).contains(m_cookieReplies.value(path).first)) {
        reply = m_cookieReplies.value(path).second;
    } else if (m_replies.contains(path)) {
        reply = m_replies.value(path);
    } else {
        reply.statusLine = "HTTP/1.1 404 Not Found";
        reply.body = "<html><body>not found</body></html>";
        reply.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html")));
    }
    // For example, with dropRequests = 2, the first two requests for the path are aborted
    // (m_dropped goes 0→1, then 1→2) and the third is answered.
    if (m_dropped.value(path) < reply.dropRequests) {
        m_dropped[path] += 1;
        socket->abort();
        return;
    }
    // A delayed reply can outlive the socket, so the lambda checks the QPointer before writing.
    QPointer<QTcpSocket> guard(socket);
    auto sendReply = [this, guard, path, reply] {
        if (!guard)
            return;
        QByteArray head = reply.statusLine + "\r\n";
        for (const auto &[name, value] : reply.headers)
            head += name + ": " + value + "\r\n";
        if (reply.sendLength)
            head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        else
            head += "Connection: close\r\n";
        head += "\r\n";
        send(guard, path, head);
        sendBody(guard, path, reply, 0);
    };
    if (reply.delayMs > 0)
        QTimer::singleShot(reply.delayMs, this, sendReply);
    else
        sendReply();
}

void FixtureServer::send(QTcpSocket *socket, const QByteArray &path, const QByteArray &bytes)
{
    const qint64 written = socket->write(bytes);
    // Only bytes the socket accepted are counted, which is what bytesSent reports.
    if (written > 0)
        m_bytesSent[path] += written;
}

void FixtureServer::sendBody(QTcpSocket *socket, const QByteArray &path, const Reply &reply, int offset)
{
    // The limit is the smallest of the body size, stallAfter and closeAfter, counting only the
    // ones set. For example, with a 1000-byte body, chunkBytes 300 and closeAfter 500, the pieces
    // are 0–300 and 300–500, and then the connection is cut.
    int limit = int(reply.body.size());
    if (reply.stallAfter >= 0)
        limit = qMin(limit, reply.stallAfter);
    if (reply.closeAfter >= 0)
        limit = qMin(limit, reply.closeAfter);
    // With no chunk size, everything up to the limit goes in one write.
    const int piece = reply.chunkBytes > 0 ? reply.chunkBytes : limit - offset;
    const int end = qMin(limit, offset + piece);
    if (end > offset)
        send(socket, path, reply.body.mid(offset, end - offset));
    if (end < limit) {
        QPointer<QTcpSocket> guard(socket);
        // Pieces go out 5 ms apart; the guard skips the rest if the socket has gone.
        QTimer::singleShot(5, this, [this, guard, path, reply, end] {
            if (guard)
                sendBody(guard, path, reply, end);
        });
        return;
    }
    socket->flush();
    const bool cut = reply.closeAfter >= 0 && reply.closeAfter < reply.body.size();
    // A stall leaves the connection open with no more data. A full reply with a length also leaves
    // it open, so the next request can come on the same socket.
    if (cut || (!reply.sendLength && reply.stallAfter < 0))
        socket->disconnectFromHost();
}
