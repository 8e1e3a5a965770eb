#pragma once

#include <QDeadlineTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class DirectHttpReply;
class QTcpSocket;

// Kept-alive connections per server, at most MaxPerServer busy at once as
// the manager allows; replies beyond that wait for one to come free.
class DirectHttpConnections final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DirectHttpConnections)
public:
    static constexpr int MaxPerServer = 6;
    explicit DirectHttpConnections(QObject *parent = nullptr);
    ~DirectHttpConnections() override;

    // Gives the reply a connection now (useConnection) or when one comes free.
    void request(DirectHttpReply *reply);
    // The reply is done with its connection: kept for the next request when
    // reusable, closed otherwise.
    void release(const QString &server, QTcpSocket *socket, bool reusable);
    // A reply that waits for a connection and no longer needs one.
    void forget(DirectHttpReply *reply);

private:
    struct Idle
    {
        QTcpSocket *socket = nullptr;
        QDeadlineTimer until; // closed after that, unused
    };
    struct Server
    {
        QList<Idle> idle;
        int busy = 0;
        QList<QPointer<DirectHttpReply>> waiting;
    };
    void serveWaiting(const QString &server);
    void closeExpired();
    QHash<QString, Server> m_servers;
    QTimer m_sweep;
};
