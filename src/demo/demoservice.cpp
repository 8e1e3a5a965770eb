/*
 * Runs the demo service as an HTTP/1.1 server on a QTcpServer: each accepted socket buffers its
 * bytes in a dynamic property until the head and any Content-Length body have arrived, then gets
 * one answer, after which the connection is closed. Paths DemoOps::Handles accepts go with their
 * head and body to the DemoOps member in opsAnswer; all others are GET or HEAD pages chosen by
 * path in answer. The DemoFaults state, changed through /demo/faults, shapes later page answers by
 * delaying, rejecting, hanging or emptying them, and send applies the delay and the hang as it
 * writes.
 */
#include "demo/demoservice.h"

#include "demo/democatalogue.h"
#include "demo/demopages.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {
// Cap for both an unfinished head and a declared body; beyond it the socket is aborted.
constexpr int MaxRequestBytes = 64 * 1024;

// Query values by key, letter case of the key ignored.
QString item(const QUrlQuery &query, const QString &key)
{
    for (const auto &pair : query.queryItems(QUrl::FullyDecoded)) {
        if (pair.first.compare(key, Qt::CaseInsensitive) == 0)
            return pair.second;
    }
    return {};
}

// "1234567A1" gives "1234567"; text that starts with a non-digit gives an empty string.
QString leadingDigits(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    return text.left(end);
}

// A request header's value, name in any letter case; empty when missing.
QByteArray headerValue(const QByteArray &head, const QByteArray &name)
{
    const QList<QByteArray> lines = head.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// The phrase for the status line; codes not listed get "Error".
QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 404:
        return "Not Found";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 405:
        return "Method Not Allowed";
    case 413:
        return "Request Entity Too Large";
    default:
        return "Error";
    }
}
}

DemoSearchService::DemoSearchService(QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &DemoSearchService::onConnection);
}

DemoSearchService::~DemoSearchService() = default;

// QTcpServer::listen takes the address first, hence the swapped order.
bool DemoSearchService::listen(quint16 port, const QHostAddress &address)
{
    return m_server.listen(address, port);
}

QString DemoSearchService::rootUrl() const
{
    QHostAddress host = m_server.serverAddress();
    // A wildcard listen address is not one a client can connect to, so the URL names localhost
    // instead.
    if (host == QHostAddress::Any || host == QHostAddress::AnyIPv4)
        host = QHostAddress::LocalHost;
    return QStringLiteral("http://%1:%2").arg(host.toString()).arg(port());
}

void DemoSearchService::onConnection()
{
    // One newConnection signal may stand for several connections, so the loop takes all pending
    // ones.
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        // Deleting the socket on disconnect also removes its readyRead connection.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void DemoSearchService::onReadyRead(QTcpSocket *socket)
{
    // Bytes arriving after the answer are read and thrown away so they do not pile up.
    if (socket->property("answered").toBool()) {
        socket->readAll();
        return;
    }
    // The part received so far is kept in the "request" property across readyRead calls.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    const qsizetype end = request.indexOf("\r\n\r\n");
    if (end < 0) {
        if (request.size() > MaxRequestBytes)
            socket->abort();
        else
            socket->setProperty("request", request);
        return;
    }
    const QByteArray head = request.left(end);
    // A missing or non-numeric Content-Length reads as 0, so body-less requests go on at once.
    const qint64 bodyLength = headerValue(head, "Content-Length").toLongLong();
    if (bodyLength < 0 || bodyLength > MaxRequestBytes) {
        socket->abort();
        return;
    }
    // Waits for the rest of the body, e.g. head ending at 100, 110 bytes received and a length of
    // 20: 110 - 100 - 4 = 6 < 20.
    if (request.size() - end - 4 < bodyLength) {
        socket->setProperty("request", request);
        return;
    }
    // Marked before answering so bytes arriving during a delayed answer are ignored.
    socket->setProperty("answered", true);
    // A request line must split into exactly method, target and version; anything else gets 400.
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    if (words.size() != 3) {
        send(socket, {400, "text/plain", "bad request\n"}, false);
        return;
    }
    const QString path = QUrl(QStringLiteral("http://demo") + QString::fromLatin1(words.at(1))).path();
    const Response response = DemoOps::Handles(path)
        ? opsAnswer(words.at(0), words.at(1), head, request.mid(end + 4, bodyLength))
        : answer(words.at(0), words.at(1));
    // HEAD gets the same head, including the full Content-Length, but no body.
    send(socket, response, words.at(0) == "HEAD");
}

DemoSearchService::Response DemoSearchService::answer(const QByteArray &method, const QByteArray &target)
{
    if (method != "GET" && method != "HEAD")
        return {405, "text/plain", "only GET\n"};
    const QUrl url(QStringLiteral("http://demo") + QString::fromLatin1(target));
    const QString path = url.path();
    // The query is kept encoded here; item decodes values as it reads them.
    const QUrlQuery query(url.query(QUrl::FullyEncoded));

    if (path == QLatin1String("/") || path.isEmpty() || path == QLatin1String("/index.html"))
        return {200, "text/html; charset=utf-8", DemoPages::startPage()};
    if (path == QLatin1String("/searchResults")) {
        // Counted before the query is parsed, so every result page request counts.
        ++m_resultPages;
        bool ok = false;
        // A missing, invalid or negative "results" gives the default, and at most 10000 are
        // served, e.g. results=999999 yields 10000 results, 400 pages at 25 a page.
        int total = item(query, QStringLiteral("results")).toInt(&ok);
        if (!ok || total < 0)
            total = DemoDefaultResultCount;
        total = qMin(total, 10000);
        // A missing, zero or negative page gives page 1; pages past the end are clamped in
        // resultPage.
        const int page = qMax(1, item(query, QStringLiteral("page")).toInt());
        Response response{200, "text/html; charset=utf-8",
                          DemoPages::resultPage(item(query, QStringLiteral("query")), page, total)};
        response.delayMs = m_faults.slowMs;
        return response;
    }
    if (path == QLatin1String("/publicationDetails/biblio")) {
        // Only the NR value's leading digits count, e.g. NR=1234567A1 gives digits 1234567 and the
        // title "EP1234567".
        const QString digits = leadingDigits(item(query, QStringLiteral("NR")));
        if (digits.isEmpty())
            return {404, "text/html; charset=utf-8", DemoPages::notFoundPage()};
        DemoPatent patent;
        patent.digits = digits;
        patent.kind = item(query, QStringLiteral("KC"));
        patent.title = QStringLiteral("EP") + digits;
        return {200, "text/html; charset=utf-8", DemoPages::detailPage(patent)};
    }
    if (path == QLatin1String("/publicationDetails/originalDocument"))
        return documentPage(url.query(QUrl::FullyEncoded));
    if (path == QLatin1String("/espacenetDocument.pdf")) {
        ++m_pdfs;
        const QString nr = item(query, QStringLiteral("NR"));
        // A count of 0 means no document; that, or a page outside 1 to pages, gives 404.
        const int pages = DemoPageCount(leadingDigits(nr));
        const int page = item(query, QStringLiteral("pageNumber")).toInt();
        if (pages == 0 || page < 1 || page > pages)
            return {404, "text/html; charset=utf-8", DemoPages::notFoundPage()};
        return {200, "application/pdf",
                DemoPages::scannedPagePdf(QStringLiteral("%1%2 %3 - page %4 of %5")
                                              .arg(item(query, QStringLiteral("CC")), leadingDigits(nr),
                                                   item(query, QStringLiteral("KC")), QString::number(page),
                                                   QString::number(pages)),
                                          DemoPageSeed(leadingDigits(nr), page))};
    }
    if (path == QLatin1String("/demo/notice"))
        return {200, "text/html; charset=utf-8", DemoPages::noticePage()};
    if (path == QLatin1String("/demo/faults"))
        return changeFaults(url.query(QUrl::FullyEncoded));
    return {404, "text/html; charset=utf-8", DemoPages::notFoundPage()};
}

// Passes method, path, encoded query, the Authorization and X-OPS-Range headers and the body to
// DemoOps, and copies status, type, body and extra headers back into a Response.
DemoSearchService::Response DemoSearchService::opsAnswer(const QByteArray &method, const QByteArray &target,
                                                         const QByteArray &head, const QByteArray &body)
{
    const QUrl url(QStringLiteral("http://demo") + QString::fromLatin1(target));
    DemoOps::Request request{method,
                             url.path(),
                             url.query(QUrl::FullyEncoded),
                             headerValue(head, "Authorization"),
                             headerValue(head, "X-OPS-Range"),
                             body};
    const DemoOps::Answer a = m_ops.answer(request);
    Response response{a.status, a.contentType, a.body};
    response.headers = a.headers;
    return response;
}

DemoSearchService::Response DemoSearchService::documentPage(const QString &queryText)
{
    // Counted before the rejection check, so rejectEvery counts every document page request: with
    // 3, the 3rd, 6th and so on are rejected. A rejected page still has status 200.
    ++m_documentPages;
    const QUrlQuery query(queryText);
    Response response{200, "text/html; charset=utf-8", {}};
    response.delayMs = m_faults.slowMs;
    const bool rejected = m_faults.rejectAll
        || (m_faults.rejectEvery > 0 && m_documentPages % m_faults.rejectEvery == 0);
    if (rejected) {
        response.body = DemoPages::rejectionPage();
        return response;
    }
    const QString nr = item(query, QStringLiteral("NR"));
    // noPages overrides the catalogue's count and gives an empty page selector.
    const int pages = m_faults.noPages ? 0 : DemoPageCount(leadingDigits(nr));
    // The displayed number is CC followed by the raw NR, e.g. "EP" + "1234567A1".
    response.body = DemoPages::documentPage(queryText, item(query, QStringLiteral("CC")) + nr, pages);
    // Only pages that are not rejected hang.
    response.hang = m_faults.hangDocuments;
    return response;
}

DemoSearchService::Response DemoSearchService::changeFaults(const QString &queryText)
{
    const QUrlQuery query(queryText);
    // Only keys present in the query change a fault; "1" or "on" switch it on, any other value,
    // including an empty one, switches it off.
    auto flag = [&](const QString &key, bool &value) {
        if (query.hasQueryItem(key))
            value = item(query, key) == QLatin1String("1") || item(query, key) == QLatin1String("on");
    };
    // Negative and non-numeric values become 0.
    auto number = [&](const QString &key, int &value) {
        if (query.hasQueryItem(key))
            value = qMax(0, item(query, key).toInt());
    };
    flag(QStringLiteral("reject"), m_faults.rejectAll);
    number(QStringLiteral("rejectEvery"), m_faults.rejectEvery);
    number(QStringLiteral("slow"), m_faults.slowMs);
    flag(QStringLiteral("hang"), m_faults.hangDocuments);
    flag(QStringLiteral("nopages"), m_faults.noPages);
    flag(QStringLiteral("opsrefuse"), m_ops.faults().refuseCredentials);
    flag(QStringLiteral("opsexpire"), m_ops.faults().expireTokens);
    flag(QStringLiteral("opsblack"), m_ops.faults().imagesBlack);
    flag(QStringLiteral("opsload"), m_ops.faults().lightsUnderLoad);
    flag(QStringLiteral("opsfast"), m_ops.faults().fastLights);
    // The quota value is taken as given, so "opsquota=" sets it to an empty string.
    if (query.hasQueryItem(QStringLiteral("opsquota")))
        m_ops.faults().quota = item(query, QStringLiteral("opsquota"));
    // The reply reports only this service's own faults, not the ones set on DemoOps.
    const QString state = QStringLiteral("reject=%1 rejectEvery=%2 slow=%3 hang=%4 nopages=%5\n")
                              .arg(int(m_faults.rejectAll))
                              .arg(m_faults.rejectEvery)
                              .arg(m_faults.slowMs)
                              .arg(int(m_faults.hangDocuments))
                              .arg(int(m_faults.noPages));
    return {200, "text/plain; charset=utf-8", state.toUtf8()};
}

void DemoSearchService::send(QTcpSocket *socket, const Response &response, bool headOnly)
{
    // The response is captured by value so a delayed write still has it after send returns.
    auto write = [socket, response, headOnly] {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + reason(response.status) + "\r\n";
        head += "Content-Type: " + response.contentType + "\r\n";
        // Content-Length is always the full body's size, also for HEAD and for hanging answers.
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
        for (const auto &h : response.headers)
            head += h.first + ": " + h.second + "\r\n";
        // Every answer closes the connection: one request per connection.
        head += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
        socket->write(head);
        if (headOnly) {
            socket->disconnectFromHost();
            return;
        }
        if (response.hang) {
            // Half the page, then silence: the page never finishes loading.
            socket->write(response.body.left(response.body.size() / 2));
            // The socket stays open, so the client keeps waiting for the promised rest.
            return;
        }
        socket->write(response.body);
        socket->disconnectFromHost();
    };
    // The socket is the timer's context object, so a delayed write is dropped if the socket is
    // destroyed first.
    if (response.delayMs > 0)
        QTimer::singleShot(response.delayMs, socket, write);
    else
        write();
}
