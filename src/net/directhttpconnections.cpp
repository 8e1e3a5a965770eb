/*
 * Hands each direct reply a socket for its server. It reuses an idle kept-alive socket if one
 * still works, opens a new one while fewer than MaxPerServer are busy, and otherwise queues the
 * reply. A reply gives its socket back through release, which either parks it as idle with a
 * deadline or closes it, and then serves the next waiting reply. A sweep timer closes idle sockets
 * past their deadline and runs only while some are idle.
 */
#include "net/directhttpconnections.h"

#include "net/directhttp.h"

#include <QTcpSocket>

namespace {
// As long as the manager keeps an unused connection open.
constexpr int IdleLifetimeMs = 120 * 1000;
constexpr int SweepIntervalMs = 10 * 1000;
}

DirectHttpConnections::DirectHttpConnections(QObject *parent)
    : QObject(parent)
{
    // The timer is only started by release, when a socket goes idle.
    m_sweep.setInterval(SweepIntervalMs);
    connect(&m_sweep, &QTimer::timeout, this, &DirectHttpConnections::closeExpired);
}

// Idle connections are the object's children and go with it.
DirectHttpConnections::~DirectHttpConnections() = default;

void DirectHttpConnections::closeExpired()
{
    bool anyLeft = false;
    for (Server &server : m_servers) {
        server.idle.removeIf([](const Idle &idle) {
            if (!idle.until.hasExpired())
                return false;
            // Cutting the socket's connections first keeps the disconnected handler set in release
            // from running during abort and removing from the list this removeIf is walking.
            idle.socket->disconnect();
            idle.socket->abort();
            idle.socket->deleteLater();
            return true;
        });
        anyLeft = anyLeft || !server.idle.isEmpty();
    }
    // With no idle socket left on any server the sweep stops; the next release starts it again.
    if (!anyLeft)
        m_sweep.stop();
}

void DirectHttpConnections::request(DirectHttpReply *reply)
{
    Server &server = m_servers[reply->server()];
    // takeLast tries the most recently parked socket first; stale or closed ones met on the way
    // are deleted, not handed out.
    while (!server.idle.isEmpty()) {
        const Idle idle = server.idle.takeLast();
        QTcpSocket *socket = idle.socket;
        // Drops the handler from release that removes the socket when the server closes it, since
        // the socket is leaving the idle list.
        disconnect(socket, nullptr, this, nullptr);
        // Bytes already waiting on an idle socket answer no request of this reply, so such a
        // socket is not reused.
        if (!idle.until.hasExpired() && socket->state() == QAbstractSocket::ConnectedState
            && socket->bytesAvailable() == 0) {
            ++server.busy;
            reply->useConnection(socket, true);
            return;
        }
        socket->deleteLater();
    }
    if (server.busy < MaxPerServer) {
        ++server.busy;
        reply->useConnection(new QTcpSocket, false);
        return;
    }
    // Served in arrival order by serveWaiting, one per socket released.
    server.waiting.append(reply);
}

void DirectHttpConnections::release(const QString &name, QTcpSocket *socket, bool reusable)
{
    Server &server = m_servers[name];
    // qMax keeps busy at zero or above even if release comes more often than sockets were handed
    // out.
    server.busy = qMax(0, server.busy - 1);
    disconnect(socket, nullptr, nullptr, nullptr);
    if (reusable && socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0) {
        // Idle sockets become this object's children, so they are deleted with it.
        socket->setParent(this);
        server.idle.append({socket, QDeadlineTimer(IdleLifetimeMs)});
        if (!m_sweep.isActive())
            m_sweep.start();
        // The server may close an idle connection at any time.
        connect(socket, &QTcpSocket::disconnected, this, [this, name, socket] {
            // Looks the server up again by name instead of keeping a reference, which the hash
            // could invalidate as servers are added.
            m_servers[name].idle.removeIf([socket](const Idle &idle) { return idle.socket == socket; });
            socket->deleteLater();
        });
    } else {
        socket->abort();
        socket->deleteLater();
    }
    serveWaiting(name);
}

void DirectHttpConnections::forget(DirectHttpReply *reply)
{
    auto found = m_servers.find(reply->server());
    if (found != m_servers.end())
        found->waiting.removeAll(reply);
}

void DirectHttpConnections::serveWaiting(const QString &name)
{
    Server &server = m_servers[name];
    while (!server.waiting.isEmpty()) {
        // Replies destroyed while queued come back as null pointers and are skipped; only the
        // first live one gets the freed slot.
        const QPointer<DirectHttpReply> next = server.waiting.takeFirst();
        if (next) {
            request(next);
            return;
        }
    }
}
