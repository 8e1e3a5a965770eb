#pragma once

#include "net/directhttpconnections.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>

#include <functional>

class QNetworkAccessManager;
class QTcpSocket;

// Plain-http downloads without a proxy, fetched on the thread of the manager
// that makes them.
//
// Qt's manager hands every request to a thread of its own and, on a direct
// plain-http connection, reads the answer's headers one byte per system
// call: for a list of small files that costs more than the files. These
// replies speak HTTP/1.1 themselves over kept-alive connections and behave
// as the manager's replies do towards their users: the same signals,
// attributes, raw headers, errors, redirect policies, cookies and read
// buffer limit. An address that needs a proxy, TLS or anything else goes to
// the manager as before (a redirect to such an address too).

// Whether the manager's own reply is needed for this request.
bool IsDirectHttpRequest(const QNetworkAccessManager &manager, const QNetworkRequest &request);

class DirectHttpReply final : public QNetworkReply
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DirectHttpReply)
public:
    // fallback makes the manager's own reply, for a redirect to an address
    // these replies do not serve.
    using Fallback = std::function<QNetworkReply *(const QNetworkRequest &request)>;
    DirectHttpReply(const QNetworkRequest &request, QNetworkAccessManager &manager,
                    DirectHttpConnections &connections, Fallback fallback, QObject *parent);
    ~DirectHttpReply() override;

    void abort() override;
    void close() override;
    qint64 bytesAvailable() const override;
    void setReadBufferSize(qint64 size) override;

    // The connections' side.
    QString server() const { return m_server; }
    void useConnection(QTcpSocket *socket, bool reused);

protected:
    qint64 readData(char *data, qint64 maxSize) override;

private:
    enum class Stage { Waiting, Connecting, StatusLine, Headers, Body, Done };
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStage { Size, Data, DataEnd, Trailer };

    void sendRequest();
    void noteRequestSent();
    void onDisconnected();
    void onSocketError();
    void pump();
    bool readStatusLine(const QByteArray &line);
    bool readHeaderLine(const QByteArray &line);
    void headersDone();
    bool followRedirect();
    void forwardTo(const QNetworkRequest &request);
    void readBody();
    void takeRestOfBody();
    void readChunkedBody();
    bool readChunked(qint64 room);
    bool readsFromConnection() const;
    void bodyDone();
    void finishWith(NetworkError code, const QString &text);
    void dropConnection(bool reusable);
    bool lostBeforeAnswer() const;
    void retryOrFail(NetworkError code, const QString &text);

    QNetworkAccessManager &m_manager;
    DirectHttpConnections &m_connections;
    Fallback m_fallback;
    QString m_server;
    QTcpSocket *m_socket = nullptr;
    bool m_reused = false;
    int m_attempts = 0;
    int m_redirectsLeft = 0;
    Stage m_stage = Stage::Waiting;
    Framing m_framing = Framing::None;
    ChunkStage m_chunkStage = ChunkStage::Size;
    qint64 m_remaining = 0; // of the declared length still in the connection, or of the current chunk
    bool m_keepAlive = true;
    int m_status = 0;
    QByteArray m_reason;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    qint64 m_headerBytes = 0; // of the answer so far: 0 until any of it came
    QByteArray m_buffer; // body bytes not read yet
    qint64 m_bufferLimit = 0;
    bool m_pumpQueued = false;
    bool m_requestSentShown = true;
    QPointer<QNetworkReply> m_forward; // the manager's reply after a redirect
};
