#pragma once

#include "demo/demoops.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// Faults the demo service can be switched to, at start or while it runs
// (GET /demo/faults?reject=1&slow=2000 ...; for the OPS imitation
// opsrefuse=1, opsexpire=1, opsblack=1, opsload=1, opsquota=hour|week|, opsfast=1).
struct DemoFaults
{
    bool rejectAll = false;     // every document page is the rejection page
    int rejectEvery = 0;        // every n-th document page is (0: none)
    int slowMs = 0;             // result and document pages answer this late
    bool hangDocuments = false; // document pages start but never finish
    bool noPages = false;       // documents have no pages
};

// A small search service on the classic service's addresses, for tests, the
// benchmark and demonstrations: start page, result pages (25 results each,
// with a "Next" link), detail pages, document pages with a page selector and
// a frame, one-page PDFs. Plain HTTP/1.1, one request per connection.
class DemoSearchService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DemoSearchService)
public:
    explicit DemoSearchService(QObject *parent = nullptr);
    ~DemoSearchService() override;

    // Port 0 takes a free one.
    bool listen(quint16 port = 0, const QHostAddress &address = QHostAddress::LocalHost);
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:PORT", without a trailing "/".
    QString rootUrl() const;
    QString errorString() const { return m_server.errorString(); }

    DemoFaults &faults() { return m_faults; }
    // The imitation of Open Patent Services under "/3.2".
    DemoOps &ops() { return m_ops; }

    // Requests answered so far, by kind.
    int resultPageRequests() const { return m_resultPages; }
    int documentPageRequests() const { return m_documentPages; }
    int pdfRequests() const { return m_pdfs; }

private:
    struct Response
    {
        Response(int status = 200, QByteArray contentType = "text/html; charset=utf-8", QByteArray body = {})
            : status(status)
            , contentType(std::move(contentType))
            , body(std::move(body))
        {
        }
        int status;
        QByteArray contentType;
        QByteArray body;
        int delayMs = 0;
        bool hang = false;
        QList<QPair<QByteArray, QByteArray>> headers;
    };

    void onConnection();
    void onReadyRead(QTcpSocket *socket);
    Response answer(const QByteArray &method, const QByteArray &target);
    Response opsAnswer(const QByteArray &method, const QByteArray &target, const QByteArray &head,
                       const QByteArray &body);
    Response documentPage(const QString &query);
    Response changeFaults(const QString &query);
    void send(QTcpSocket *socket, const Response &response, bool headOnly);

    QTcpServer m_server;
    DemoFaults m_faults;
    DemoOps m_ops;
    int m_resultPages = 0;
    int m_documentPages = 0;
    int m_pdfs = 0;
};
