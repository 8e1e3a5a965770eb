/*
 * A throttling proxy in front of a local service. It accepts clients on a free loopback port and
 * buffers each connection's bytes until one complete request is there. handle then passes token
 * requests straight through. For other requests it logs the arrival time under the service that
 * m_serviceOf names and asks the rule for Lights. A black light is answered with a 403 at once.
 * Otherwise forward relays the request to the service, collects its whole answer, replaces the
 * throttling headers and sends it back. busiestWindow reads the logged times afterwards.
 */
#include "support/opslightsproxy.h"

#include <QElapsedTimer>
#include <QTcpSocket>

#include <memory>

namespace {
// A single process-wide monotonic clock started on first use. Its values are only ever compared
// with each other.
qint64 nowMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// The head's lines without the header named (case ignored).
QByteArray withoutHeader(const QByteArray &head, const QByteArray &name)
{
    // Lines keep their "\r"; chop(1) drops the "\n" appended after the last line, so the result
    // ends the way the input did.
    QList<QByteArray> lines = head.split('\n');
    QByteArray kept;
    for (const QByteArray &line : lines) {
        if (line.trimmed().toLower().startsWith(name.toLower() + ':'))
            continue;
        kept += line + '\n';
    }
    kept.chop(1);
    return kept;
}
}

OpsLightsProxy::OpsLightsProxy(quint16 servicePort, std::function<QString(const QString &path)> serviceOf, Rule rule,
                               QObject *parent)
    : QObject(parent)
    , m_servicePort(servicePort)
    , m_serviceOf(std::move(serviceOf))
    , m_rule(std::move(rule))
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *client = m_server.nextPendingConnection()) {
            connect(client, &QTcpSocket::readyRead, this, [this, client] { onReadyRead(client); });
            connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
            connect(client, &QObject::destroyed, this, [this, client] { m_pending.remove(client); });
        }
    });
    m_server.listen(QHostAddress::LocalHost, 0);
}

void OpsLightsProxy::onReadyRead(QTcpSocket *client)
{
    QByteArray &buffer = m_pending[client];
    buffer += client->readAll();
    // Only one request per connection is handled: the whole buffer goes to handle.
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    qint64 length = 0;
    for (const QByteArray &line : buffer.left(end).split('\n')) {
        if (line.toLower().startsWith("content-length:"))
            length = line.mid(15).trimmed().toLongLong();
    }
    if (buffer.size() < end + 4 + length)
        return;
    // std::exchange hands over the buffer and leaves an empty one in its place.
    const QByteArray request = std::exchange(buffer, {});
    handle(client, request);
}

void OpsLightsProxy::handle(QTcpSocket *client, const QByteArray &request)
{
    // The path is the request target with any query removed.
    const QByteArray target = request.left(request.indexOf("\r\n")).split(' ').value(1);
    const QString path = QString::fromLatin1(target.split('?').first());
    if (path.endsWith(QLatin1String("/auth/accesstoken"))) {
        // Token requests are not counted or judged by the rule. Empty Lights still strip any
        // throttling headers the service sends.
        forward(client, request, {});
        return;
    }
    const QString service = m_serviceOf(path);
    const qint64 now = nowMs();
    // For example, a black answer at t = 1000 with blackForMs 500 sets blackUntil to 1500, so a
    // request at 1400 increments m_whileBlack.
    if (now < m_blackUntil.value(service))
        ++m_whileBlack;
    m_arrivals[service].append(now);
    // seen includes this request, so a service's first request gives the rule 1.
    const Lights lights = m_rule(service, int(m_arrivals[service].size()));
    if (lights.blackForMs >= 0) {
        m_blackUntil[service] = now + lights.blackForMs;
        client->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\nX-Throttling-Control: "
                      + lights.throttling + "\r\nRetry-After: " + QByteArray::number(lights.blackForMs) + "\r\n\r\n");
        client->disconnectFromHost();
        return;
    }
    forward(client, request, lights);
}

void OpsLightsProxy::forward(QTcpSocket *client, const QByteArray &request, const Lights &lights)
{
    // The upstream socket is a child of the client, so it is deleted along with it.
    auto *upstream = new QTcpSocket(client);
    const auto answer = std::make_shared<QByteArray>();
    connect(upstream, &QTcpSocket::connected, upstream, [upstream, request] { upstream->write(request); });
    connect(upstream, &QTcpSocket::readyRead, upstream, [upstream, answer] { *answer += upstream->readAll(); });
    // The answer is relayed only after the service closes its connection. An answer without a
    // blank line sends the client nothing before it is disconnected.
    connect(upstream, &QTcpSocket::disconnected, client, [client, upstream, answer, lights] {
        *answer += upstream->readAll();
        const qsizetype end = answer->indexOf("\r\n\r\n");
        if (end >= 0) {
            // The head excludes the "\r\n\r\n", which starts answer->mid(end), so the appended
            // header lands after the last header line.
            QByteArray head = withoutHeader(withoutHeader(answer->left(end), "X-Throttling-Control"), "Retry-After");
            if (!lights.throttling.isEmpty())
                head += "\r\nX-Throttling-Control: " + lights.throttling;
            client->write(head + answer->mid(end));
        }
        client->disconnectFromHost();
    });
    upstream->connectToHost(QHostAddress::LocalHost, m_servicePort);
}

int OpsLightsProxy::busiestWindow(const QString &service, qint64 windowMs) const
{
    // A two-pointer scan over arrival times, which are non-decreasing, using windows [t, t +
    // windowMs). For example, with times 0, 100, 900, 1000 and windowMs 1000, the time 0 drops out
    // at 1000, and the result is 3.
    const QList<qint64> times = m_arrivals.value(service);
    int busiest = 0;
    for (qsizetype first = 0, last = 0; last < times.size(); ++last) {
        while (times.at(last) - times.at(first) >= windowMs)
            ++first;
        busiest = std::max(busiest, int(last - first + 1));
    }
    return busiest;
}
