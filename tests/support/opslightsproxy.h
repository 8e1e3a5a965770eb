#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QTcpServer>

#include <functional>

class QTcpSocket;

// A server on 127.0.0.1 in front of an Open Patent Services imitation that
// sets the traffic lights itself: every answer but the token's gets the
// X-Throttling-Control (and Retry-After) the test's rule gives for it, a
// black one answered by the proxy without asking the service. It notes
// when each request of a service arrived, so that a test can tell the
// busiest minute and whether a black service was asked before its time.
class OpsLightsProxy final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpsLightsProxy)
public:
    struct Lights
    {
        QByteArray throttling;  // empty: the answer carries no such header
        qint64 blackForMs = -1; // >= 0: answer 403 with Retry-After this, not asking the service
    };
    // service: what serviceOf names the request's path; seen: that service's
    // requests so far, this one included.
    using Rule = std::function<Lights(const QString &service, int seen)>;

    OpsLightsProxy(quint16 servicePort, std::function<QString(const QString &path)> serviceOf, Rule rule,
                   QObject *parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }

    // The most requests of the service that arrived within any window of
    // windowMs; the requests of the service in all.
    int busiestWindow(const QString &service, qint64 windowMs) const;
    int requests(const QString &service) const { return int(m_arrivals.value(service).size()); }
    // Requests of a service that arrived while a black answer's Retry-After ran.
    int requestsWhileBlack() const { return m_whileBlack; }

private:
    void onReadyRead(QTcpSocket *client);
    void handle(QTcpSocket *client, const QByteArray &request);
    void forward(QTcpSocket *client, const QByteArray &request, const Lights &lights);

    QTcpServer m_server;
    quint16 m_servicePort;
    std::function<QString(const QString &path)> m_serviceOf;
    Rule m_rule;
    QHash<QTcpSocket *, QByteArray> m_pending;
    QHash<QString, QList<qint64>> m_arrivals;
    QHash<QString, qint64> m_blackUntil;
    int m_whileBlack = 0;
};
