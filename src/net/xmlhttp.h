#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// A background fetch of one address for a window: Open_, SetRequestHeader,
// Send_, and the owner waits for OnDateArrived. Completion is noticed only by
// the 10 ms poll (tmrReader) on the owner's thread; the reply never calls
// into the owner. The network rules of the download engines apply: only
// http and https, verified TLS, no redirect from https to http.
class uXMLHTTP final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(uXMLHTTP)
public:
    static constexpr int PollInterval = 10; // ms
    // The most of a body kept: a longer answer ends as a network failure
    // (status 0). The fetcher reads small texts (the version file).
    static constexpr qint64 MaxBodyBytes = 16 * 1024 * 1024;

    // manager: the client to send through; nullptr makes a private one that
    // follows the system's proxy configuration.
    explicit uXMLHTTP(QObject *parent = nullptr, QNetworkAccessManager *manager = nullptr);
    ~uXMLHTTP() override;

    // Starts over with a new request: DownOK false, the method sent in upper
    // case, the poll armed for Send_. Unlike the other calls it reports its
    // failure: false for an address that is not http or https, or a method
    // that is not a token.
    bool Open_(const QString &method, const QString &address, const QString &savePath = QString());
    // Ignored after Send_ or without Open_.
    void SetRequestHeader(const QString &name, const QString &value);
    // Sends the opened request and starts the poll; without Open_ it sends
    // nothing and starts no poll.
    void Send_(const QByteArray &body = QByteArray());
    // Stops the poll, then drops the request.
    void Abort_();

    bool DownOK() const { return m_downOk; }
    // 0 nothing opened, 1 opened or sent, 2 headers in, 3 body arriving,
    // 4 complete (also after a network failure).
    int ReadyState() const;
    // The HTTP status, 0 before a response or on a network failure.
    int Status() const;
    QString StatusText() const;
    QString GetResponseHeader(const QString &name) const;
    // "Name: value" lines, each ended by CR LF.
    QString GetAllResponseHeaders() const;
    QByteArray ResponseBody() const;
    // The body decoded by the answer's declared character set, UTF-8 when
    // none is declared or the declared one is unknown.
    QString ResponseText() const;

    bool isPolling() const;

signals:
    void OnReadyStateChange();
    void OnDateArrived();

private:
    void pollTick();
    void drain() const;
    void dropReply();
    void saveBody() const;

    QNetworkAccessManager *m_manager;
    QTimer *tmrReader;
    QPointer<QNetworkReply> m_reply;
    QNetworkRequest m_request;
    QByteArray m_method;
    QString m_savePath;
    bool m_opened = false;
    bool m_pollOnSend = false;
    bool m_downOk = false;
    mutable QByteArray m_body;
};
