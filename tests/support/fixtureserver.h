#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

#include <memory>

class QSslConfiguration;
class QTcpSocket;

// A raw HTTP server on 127.0.0.1 for engine tests: canned answers per path,
// written byte for byte, so tests can send odd status lines, leave out the
// length, stall mid-body or cut the connection.
class FixtureServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FixtureServer)
public:
    struct Reply
    {
        QByteArray statusLine = "HTTP/1.1 200 OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool sendLength = true; // add Content-Length: body size
        int stallAfter = -1;    // bytes of body sent before going silent (connection kept open)
        int closeAfter = -1;    // bytes of body sent before closing the connection
        int delayMs = 0;        // wait before answering at all
        int chunkBytes = 0;     // >0: send the body in pieces of this size, a few ms apart
        int dropRequests = 0;   // the first N requests of the path: close the connection without answering
    };

    explicit FixtureServer(QObject *parent = nullptr);
    // A server on another loopback address (127.0.0.2, ...): cookies tell
    // hosts apart, not ports.
    explicit FixtureServer(const QHostAddress &address, QObject *parent = nullptr);
    // An HTTPS server with the given certificate and key.
    FixtureServer(const QSslConfiguration &tls, QObject *parent = nullptr);
    ~FixtureServer() override;

    // Path (with query) -> reply. Unknown paths answer 404.
    void setReply(const QByteArray &path, const Reply &reply);
    // The reply for the path when the request carries the cookie
    // "name=value"; without it the path answers as setReply says.
    void setReplyWithCookie(const QByteArray &path, const QByteArray &cookie, const Reply &reply);
    static Reply ok(const QByteArray &body, const QByteArray &contentType = "application/octet-stream");
    static Reply redirect(const QByteArray &location, int status = 302);

    quint16 port() const { return m_server->serverPort(); }
    QString url(const QByteArray &path) const;

    // What the server saw, request by request: the request line and headers.
    QList<QByteArray> requests() const { return m_requests; }
    int hits(const QByteArray &path) const;
    // The header's value in the last request for the path (with or without a
    // query): empty when that request had no such header, "(no request)"
    // when there was none.
    QByteArray lastHeader(const QByteArray &path, const QByteArray &name) const;
    // Connections accepted so far.
    int connections() const { return m_connections; }
    // Bytes of the answers to the path (head and body) handed to their
    // connections so far: what a client can have received of it.
    qint64 bytesSent(const QByteArray &path) const { return m_bytesSent.value(path); }

private:
    void onConnection();
    void onReadyRead(QTcpSocket *socket);
    void answer(QTcpSocket *socket, const QByteArray &path, const QByteArray &head);
    void sendBody(QTcpSocket *socket, const QByteArray &path, const Reply &reply, int offset);
    void send(QTcpSocket *socket, const QByteArray &path, const QByteArray &bytes);

    void listen(const QHostAddress &address = QHostAddress(QHostAddress::LocalHost));

    std::unique_ptr<QTcpServer> m_server;
    bool m_tls = false;
    QHash<QByteArray, Reply> m_replies;
    QHash<QByteArray, QPair<QByteArray, Reply>> m_cookieReplies;
    QHash<QByteArray, int> m_dropped;
    QHash<QByteArray, qint64> m_bytesSent;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QList<QByteArray> m_requests;
    int m_connections = 0;
};
