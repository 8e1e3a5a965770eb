/*
 * A QNetworkReply that speaks HTTP/1.x itself over sockets handed out by DirectHttpConnections,
 * for plain-http GET requests that the manager would send with no proxy, no cache and no
 * user-verified redirects. The reply asks the connections object for a socket through request(),
 * receives it in useConnection(), sends its request, and then pump() drives the stages: status
 * line, headers, body, done. Bodies framed by length or by close are read straight from the socket
 * through readData(); chunked bodies are unpacked into m_buffer within the read buffer limit. A
 * redirect that this path cannot take is forwarded to a reply from the fallback. finishWith() ends
 * every path and hands the socket back through dropConnection().
 */
#include "net/directhttp.h"

#include "net/directhttpwire.h"

#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkProxy>
#include <QNetworkProxyFactory>
#include <QTcpSocket>

namespace {
// What an answer's header may take before it counts as broken.
constexpr qint64 MaxHeaderBytes = 256 * 1024;
constexpr int MaxHeaderFields = 500;
// A redirect's own body is read to its end (and the connection kept) only
// when it is this small.
constexpr qint64 MaxDrainedBody = 64 * 1024;
// A request whose connection broke before any answer goes out once more,
// as the manager's replies do.
constexpr int MaxAttempts = 2;

QNetworkRequest::RedirectPolicy redirectPolicyOf(const QNetworkAccessManager &manager, const QNetworkRequest &request)
{
    const QVariant policy = request.attribute(QNetworkRequest::RedirectPolicyAttribute);
    // The request's own redirect policy takes precedence over the manager's.
    return policy.isValid() ? QNetworkRequest::RedirectPolicy(policy.toInt()) : manager.redirectPolicy();
}

bool isDirectProxy(const QNetworkAccessManager &manager, const QUrl &url)
{
    const QNetworkProxyQuery query(url);
    QList<QNetworkProxy> proxies;
    if (QNetworkProxyFactory *factory = manager.proxyFactory())
        proxies = factory->queryProxy(query);
    else if (manager.proxy().type() != QNetworkProxy::DefaultProxy)
        proxies = {manager.proxy()};
    else
        proxies = QNetworkProxyFactory::proxyForQuery(query);
    // The request counts as direct only when the first proxy the manager would use is NoProxy; an
    // empty list does not count as direct.
    return !proxies.isEmpty() && proxies.first().type() == QNetworkProxy::NoProxy;
}

QString serverOf(const QUrl &url)
{
    // The server key is host and port, with 80 standing in for an absent port, so connections are
    // pooled per server.
    return url.host() + QLatin1Char(':') + QString::number(url.port(80));
}
}

bool IsDirectHttpRequest(const QNetworkAccessManager &manager, const QNetworkRequest &request)
{
    const QUrl url = request.url();
    // Only plain http with a host and no user info goes this way.
    if (url.scheme() != QLatin1String("http") || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (manager.cache() || redirectPolicyOf(manager, request) == QNetworkRequest::UserVerifiedRedirectPolicy)
        return false;
    // Without an Accept-Encoding of its own the manager asks for compressed
    // answers and unpacks them; these replies never unpack.
    if (!request.hasRawHeader("Accept-Encoding") || request.attribute(QNetworkRequest::Http2DirectAttribute).toBool())
        return false;
    // Once the scheme, cache, redirect policy and headers allow it, the proxy setting decides.
    return isDirectProxy(manager, url);
}

DirectHttpReply::DirectHttpReply(const QNetworkRequest &request, QNetworkAccessManager &manager,
                                 DirectHttpConnections &connections, Fallback fallback, QObject *parent)
    : QNetworkReply(parent)
    , m_manager(manager)
    , m_connections(connections)
    , m_fallback(std::move(fallback))
    , m_server(serverOf(request.url()))
    , m_redirectsLeft(request.maximumRedirectsAllowed())
{
    setRequest(request);
    setUrl(request.url());
    setOperation(QNetworkAccessManager::GetOperation);
    // The device is unbuffered, so every read passes through readData() and nothing is copied
    // twice.
    QIODevice::open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    // The request goes out now; its signals come from the event loop, once
    // the caller could connect to them.
    m_connections.request(this);
}

DirectHttpReply::~DirectHttpReply()
{
    // A reply that is still waiting sits in the connections object's queue and must leave it, so
    // that no socket is handed to a deleted reply.
    if (m_stage == Stage::Waiting)
        m_connections.forget(this);
    // A connection dropped mid-answer cannot be reused.
    dropConnection(false);
    if (m_forward)
        m_forward->deleteLater();
}

void DirectHttpReply::useConnection(QTcpSocket *socket, bool reused)
{
    m_socket = socket;
    m_reused = reused;
    // Attempts are counted per request and reset when a redirect starts a new one.
    ++m_attempts;
    // The socket becomes the reply's child, so it goes with the reply unless it was released
    // first.
    socket->setParent(this);
    // The read buffer limit caps what the socket holds, so a reader that stops reading also slows
    // the connection.
    socket->setReadBufferSize(m_bufferLimit);
    connect(socket, &QTcpSocket::readyRead, this, &DirectHttpReply::pump);
    connect(socket, &QTcpSocket::disconnected, this, &DirectHttpReply::onDisconnected);
    connect(socket, &QTcpSocket::errorOccurred, this, &DirectHttpReply::onSocketError);
    // A reused connection is already open, so the request goes out at once.
    if (reused) {
        sendRequest();
        return;
    }
    m_stage = Stage::Connecting;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    connect(socket, &QTcpSocket::connected, this, &DirectHttpReply::sendRequest);
    // From the event loop: a refused connection may be reported inside
    // connectToHost, before the caller could hear of it.
    QMetaObject::invokeMethod(
        this,
        [this, socket] {
            // The socket may have been dropped, or the reply finished, before this queued call
            // ran.
            if (m_socket != socket || isFinished())
                return;
            emit socketStartedConnecting();
            // A slot on socketStartedConnecting may have aborted the reply, and the abort drops
            // m_socket.
            if (m_socket == socket)
                socket->connectToHost(url().host(), quint16(url().port(80)));
        },
        Qt::QueuedConnection);
}

void DirectHttpReply::noteRequestSent()
{
    // requestSent is emitted once per send. pump() calls this too, so the signal comes before any
    // data of the answer even if the queued call has not run yet.
    if (m_requestSentShown)
        return;
    m_requestSentShown = true;
    emit requestSent();
}

void DirectHttpReply::sendRequest()
{
    if (!m_socket)
        return;
    QNetworkRequest current = request();
    // url() may be a redirect target that differs from the request's URL.
    current.setUrl(url());
    m_socket->write(HttpGetRequestText(m_manager, current));
    m_socket->flush();
    m_stage = Stage::StatusLine;
    // The header count restarts with each send, so lostBeforeAnswer() judges only the current
    // answer.
    m_headerBytes = 0;
    m_requestSentShown = false;
    QMetaObject::invokeMethod(this, &DirectHttpReply::noteRequestSent, Qt::QueuedConnection);
}

bool DirectHttpReply::lostBeforeAnswer() const
{
    // True while connecting or awaiting the status line, with no byte of an answer read yet.
    return m_headerBytes == 0 && (m_stage == Stage::StatusLine || m_stage == Stage::Connecting);
}

void DirectHttpReply::onDisconnected()
{
    if (!m_socket)
        return;
    // Data that arrived before the close is parsed first, since it may complete the answer.
    if (m_socket->bytesAvailable() > 0)
        pump();
    // pump() may have finished the reply or dropped the socket.
    if (!m_socket || isFinished())
        return;
    // For a body framed by the close itself, the close is its proper end, not an error.
    if (m_stage == Stage::Body && m_framing == Framing::UntilClose) {
        m_keepAlive = false;
        takeRestOfBody();
        // A slot on readyRead may delete the reply.
        const QPointer<DirectHttpReply> alive(this);
        if (!m_buffer.isEmpty())
            emit readyRead();
        if (alive && !isFinished())
            bodyDone();
        return;
    }
    if (m_stage == Stage::Body)
        takeRestOfBody(); // what came before the break stays readable
    // A close in the middle of the headers or of a framed body is an error unless the request can
    // still be retried.
    retryOrFail(RemoteHostClosedError, QStringLiteral("Connection closed"));
}

void DirectHttpReply::onSocketError()
{
    if (!m_socket || isFinished())
        return;
    const QAbstractSocket::SocketError socketError = m_socket->error();
    // A remote close reported as a socket error is handled as a disconnection.
    if (socketError == QAbstractSocket::RemoteHostClosedError) {
        onDisconnected();
        return;
    }
    switch (socketError) {
    case QAbstractSocket::ConnectionRefusedError:
        retryOrFail(ConnectionRefusedError, QStringLiteral("Connection refused"));
        return;
    case QAbstractSocket::HostNotFoundError:
        // An unknown host and a timeout are final; neither is retried.
        finishWith(HostNotFoundError, QStringLiteral("Host %1 not found").arg(url().host()));
        return;
    case QAbstractSocket::SocketTimeoutError:
        finishWith(TimeoutError, QStringLiteral("Connection timed out"));
        return;
    default:
        retryOrFail(UnknownNetworkError, m_socket->errorString());
        return;
    }
}

void DirectHttpReply::retryOrFail(NetworkError code, const QString &text)
{
    // A kept-alive connection the server closed, or one that broke before
    // any answer came: the request is sent again on a new connection.
    const bool retry = lostBeforeAnswer() && (m_reused || code != ConnectionRefusedError) && m_attempts < MaxAttempts;
    if (!retry) {
        finishWith(code, text);
        return;
    }
    dropConnection(false);
    // Back in the queue, the reply gets a new socket through useConnection().
    m_stage = Stage::Waiting;
    m_connections.request(this);
}

void DirectHttpReply::pump()
{
    // Cleared so that readData() may queue another pump.
    m_pumpQueued = false;
    noteRequestSent(); // before anything of the answer
    const QPointer<DirectHttpReply> alive(this);
    while (alive && m_socket && !isFinished()) {
        if (m_stage == Stage::StatusLine || m_stage == Stage::Headers) {
            if (!m_socket->canReadLine()) {
                // With no full line yet, the bytes held count against the 256 KiB bound, so an
                // endless line without a line break ends the reply.
                if (m_socket->bytesAvailable() + m_headerBytes > MaxHeaderBytes)
                    finishWith(ProtocolFailure, QStringLiteral("Header too long"));
                return;
            }
            const QByteArray line = TakeHttpLine(*m_socket);
            m_headerBytes += line.size();
            const bool ok = m_stage == Stage::StatusLine ? readStatusLine(line) : readHeaderLine(line);
            if (!ok) {
                finishWith(ProtocolFailure, QStringLiteral("Invalid HTTP response"));
                return;
            }
            continue;
        }
        if (m_stage == Stage::Body) {
            readBody();
            return;
        }
        if (m_stage == Stage::Done) {
            bodyDone();
            return;
        }
        return;
    }
}

bool DirectHttpReply::readStatusLine(const QByteArray &raw)
{
    const QByteArray line = raw.trimmed();
    // Stray empty lines before the status line are tolerated while the header count stays under
    // 1024 bytes.
    if (line.isEmpty())
        return m_headerBytes < 1024; // stray line breaks before an answer
    // In "HTTP/1.1 200 OK" the space sits at index 8, the status at 9 to 11, and index 12 is a
    // space or the end.
    if (!line.startsWith("HTTP/1.") || line.size() < 12 || line.at(8) != ' ')
        return false;
    bool ok = false;
    const int status = line.mid(9, 3).toInt(&ok);
    if (!ok || status < 100 || status > 999 || (line.size() > 12 && line.at(12) != ' '))
        return false;
    m_status = status;
    m_reason = line.mid(13);
    // The minor version at index 7 sets the default: HTTP/1.0 closes and 1.1 keeps the connection,
    // until a Connection field says otherwise.
    m_keepAlive = line.at(7) != '0';
    m_headers.clear();
    m_stage = Stage::Headers;
    return true;
}

bool DirectHttpReply::readHeaderLine(const QByteArray &raw)
{
    QByteArray line = raw;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (line.isEmpty()) {
        headersDone();
        return true;
    }
    if ((line.at(0) == ' ' || line.at(0) == '\t') && !m_headers.isEmpty()) {
        m_headers.last().second += ' ' + line.trimmed(); // a folded line goes on
        return true;
    }
    const qsizetype colon = line.indexOf(':');
    // A colon at index 0 would give an empty name; a field past the 500th is refused.
    if (colon <= 0 || m_headers.size() >= MaxHeaderFields)
        return false;
    m_headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    return true;
}

void DirectHttpReply::headersDone()
{
    // The fields of a 1xx answer are dropped and the next status line is read.
    if (m_status >= 100 && m_status < 200) {
        m_stage = Stage::StatusLine; // an interim answer: the real one follows
        return;
    }
    // The answer's header replaces any earlier one (a redirect's).
    const QList<QByteArray> previous = rawHeaderList();
    for (const QByteArray &name : previous)
        setRawHeader(name, QByteArray());
    m_framing = Framing::UntilClose;
    m_remaining = 0;
    for (const auto &[name, value] : std::as_const(m_headers)) {
        QByteArray joined = rawHeader(name);
        if (!joined.isEmpty())
            joined += name.compare("Set-Cookie", Qt::CaseInsensitive) == 0 ? "\n" : ", ";
        setRawHeader(name, joined + value);
        if (name.compare("Connection", Qt::CaseInsensitive) == 0) {
            const QByteArray lowered = value.toLower();
            if (lowered.contains("close"))
                m_keepAlive = false;
            else if (lowered.contains("keep-alive"))
                m_keepAlive = true;
        }
    }
    const QByteArray encoding = rawHeader("Transfer-Encoding").toLower();
    const QByteArray length = rawHeader("Content-Length");
    // 204 and 304 carry no body; chunked framing wins over a Content-Length.
    if (m_status == 204 || m_status == 304) {
        m_framing = Framing::None;
    } else if (encoding.contains("chunked")) {
        m_framing = Framing::Chunked;
        m_chunkStage = ChunkStage::Size;
    } else if (!length.isEmpty()) {
        bool ok = false;
        m_remaining = length.trimmed().toLongLong(&ok);
        // A Content-Length such as "abc" or "-1" ends the reply with ProtocolFailure.
        if (!ok || m_remaining < 0) {
            finishWith(ProtocolFailure, QStringLiteral("Invalid Content-Length"));
            return;
        }
        m_framing = m_remaining == 0 ? Framing::None : Framing::Length;
    }
    // A body that ends with the close leaves no connection to keep.
    if (m_framing == Framing::UntilClose)
        m_keepAlive = false;

    setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
    setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, m_reason);
    setAttribute(QNetworkRequest::ConnectionEncryptedAttribute, false);
    setAttribute(QNetworkRequest::HttpPipeliningWasUsedAttribute, false);
    setAttribute(QNetworkRequest::Http2WasUsedAttribute, false);

    // Cookies of every answer are kept, a redirect's too, as the manager does.
    const auto saveCookies = request().attribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Automatic);
    // Cookies are stored only when the request's save control is Automatic, which is also the
    // default.
    if (QNetworkCookieJar *jar = m_manager.cookieJar(); jar && saveCookies.toInt() == QNetworkRequest::Automatic) {
        const QByteArray setCookie = rawHeader("Set-Cookie");
        if (!setCookie.isEmpty())
            jar->setCookiesFromUrl(QNetworkCookie::parseCookies(setCookie), url());
    }

    // Under ManualRedirectPolicy the redirect itself is the answer.
    if (IsHttpRedirectStatus(m_status) && hasRawHeader("Location")
        && redirectPolicyOf(m_manager, request()) != QNetworkRequest::ManualRedirectPolicy) {
        // When followRedirect() returns false, the redirect answer is read as the body.
        if (followRedirect())
            return;
    }
    m_stage = Stage::Body;
    // A slot on metaDataChanged may abort or delete the reply; the pointer and the stage check
    // catch both before an empty body finishes.
    const QPointer<DirectHttpReply> alive(this);
    emit metaDataChanged();
    if (alive && m_framing == Framing::None && m_stage == Stage::Body && !isFinished())
        bodyDone();
}

bool DirectHttpReply::followRedirect()
{
    // Location is resolved against the current URL, so a relative target works.
    const QUrl target = url().resolved(QUrl::fromEncoded(rawHeader("Location")));
    if (!target.isValid() || (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https")))
        return false; // the answer stands as it is
    // The count starts at the request's maximumRedirectsAllowed and drops by one per redirect
    // followed.
    if (m_redirectsLeft <= 0) {
        finishWith(TooManyRedirectsError, QStringLiteral("Too many redirects"));
        return true;
    }
    const QNetworkRequest::RedirectPolicy policy = redirectPolicyOf(m_manager, request());
    // Same origin means the same scheme, host and port, with 80 for an absent port.
    const bool sameOrigin = target.scheme() == url().scheme() && target.host() == url().host()
        && target.port(80) == url().port(80);
    if (policy == QNetworkRequest::SameOriginRedirectPolicy && !sameOrigin) {
        finishWith(InsecureRedirectError, QStringLiteral("Insecure redirect"));
        return true;
    }
    --m_redirectsLeft;
    // The redirect's body is not the file: read it away when it is small and
    // framed, so the connection can be kept; otherwise the connection goes.
    const bool drain = m_keepAlive && (m_framing == Framing::None || (m_framing == Framing::Length && m_remaining <= MaxDrainedBody
                                                                      && m_socket->bytesAvailable() >= m_remaining));
    // The whole body is known to be in the socket already, so skipping it leaves the connection at
    // the start of the next answer.
    if (drain && m_framing == Framing::Length)
        m_socket->skip(m_remaining);
    dropConnection(drain);
    setUrl(target);
    emit redirected(target);
    // A slot on redirected may have aborted the reply.
    if (isFinished())
        return true;

    QNetworkRequest next = request();
    next.setUrl(target);
    next.setMaximumRedirectsAllowed(m_redirectsLeft);
    // A direct target on another server takes that server's key; a target the direct path cannot
    // take is forwarded to the fallback reply.
    if (!IsDirectHttpRequest(m_manager, next) || serverOf(target) != m_server) {
        if (!IsDirectHttpRequest(m_manager, next)) {
            forwardTo(next);
            return true;
        }
        m_server = serverOf(target);
    }
    // The new request starts its attempts afresh.
    m_attempts = 0;
    m_stage = Stage::Waiting;
    m_connections.request(this);
    return true;
}

void DirectHttpReply::forwardTo(const QNetworkRequest &next)
{
    // With no fallback, or a null reply from it, the redirect ends as an unknown protocol.
    QNetworkReply *inner = m_fallback ? m_fallback(next) : nullptr;
    if (!inner) {
        finishWith(ProtocolUnknownError, QStringLiteral("Protocol \"%1\" is unknown").arg(next.url().scheme()));
        return;
    }
    // The manager's reply stays the manager's child: the manager deletes
    // all of its replies when it goes.
    m_forward = inner;
    // With m_forward set, the Body stage leaves readBody() idle and hands readData() over to the
    // inner reply.
    m_stage = Stage::Body;
    inner->setReadBufferSize(m_bufferLimit);
    connect(inner, &QNetworkReply::socketStartedConnecting, this, &QNetworkReply::socketStartedConnecting);
    connect(inner, &QNetworkReply::requestSent, this, &QNetworkReply::requestSent);
    connect(inner, &QNetworkReply::encrypted, this, &QNetworkReply::encrypted);
    connect(inner, &QNetworkReply::redirected, this, [this](const QUrl &target) {
        setUrl(target);
        emit redirected(target);
    });
    connect(inner, &QNetworkReply::metaDataChanged, this, [this, inner] {
        // The inner reply's headers replace this reply's headers on each of its metaDataChanged
        // signals.
        for (const QByteArray &name : rawHeaderList())
            setRawHeader(name, QByteArray());
        for (const auto &[name, value] : inner->rawHeaderPairs())
            setRawHeader(name, value);
        for (const auto attribute : {QNetworkRequest::HttpStatusCodeAttribute, QNetworkRequest::HttpReasonPhraseAttribute,
                                     QNetworkRequest::ConnectionEncryptedAttribute, QNetworkRequest::Http2WasUsedAttribute})
            setAttribute(attribute, inner->attribute(attribute));
        emit metaDataChanged();
    });
    connect(inner, &QNetworkReply::readyRead, this, &QNetworkReply::readyRead);
    // The inner reply's error, or its success, becomes this reply's result.
    connect(inner, &QNetworkReply::finished, this, [this, inner] {
        if (inner->error() != NoError)
            finishWith(inner->error(), inner->errorString());
        else
            finishWith(NoError, QString());
    });
}

void DirectHttpReply::readBody()
{
    if (m_forward)
        return;
    const QPointer<DirectHttpReply> alive(this);
    if (m_framing == Framing::Chunked) {
        readChunkedBody();
    } else if (m_framing == Framing::Length && m_socket && m_socket->bytesAvailable() >= m_remaining) {
        // The rest of the body is in: it moves out of the connection, which
        // is then free for the next request.
        takeRestOfBody();
    }
    // Otherwise the body is read straight from the connection's buffer.
    if (bytesAvailable() > 0)
        emit readyRead();
    // A slot on readyRead may delete or finish the reply, so both are checked before the body is
    // completed.
    if (alive && m_stage == Stage::Done && !isFinished())
        bodyDone();
}

void DirectHttpReply::takeRestOfBody()
{
    if (!m_socket)
        return;
    // A length-framed body takes only its own bytes, so the next answer stays in the socket: with
    // 100 bytes remaining and 150 available, it takes 100.
    const qint64 rest = m_framing == Framing::Length ? qMin(m_remaining, m_socket->bytesAvailable())
                                                     : m_socket->bytesAvailable();
    if (rest > 0)
        m_buffer.append(m_socket->read(rest));
    if (m_framing == Framing::Length)
        m_remaining -= rest;
    // A body framed by close or chunking is complete once it has been taken.
    if (m_framing != Framing::Length || m_remaining == 0)
        m_stage = Stage::Done;
}

void DirectHttpReply::readChunkedBody()
{
    while (m_socket && m_stage == Stage::Body) {
        // A buffer limit of 0 means no limit; otherwise the room is the limit minus the bytes
        // held.
        const qint64 room = m_bufferLimit > 0 ? m_bufferLimit - m_buffer.size() : std::numeric_limits<qint64>::max();
        if (room <= 0 || !readChunked(room))
            return;
    }
}

bool DirectHttpReply::readChunked(qint64 room)
{
    switch (m_chunkStage) {
    case ChunkStage::Size: {
        if (!m_socket->canReadLine())
            return false;
        const QByteArray line = TakeHttpLine(*m_socket).trimmed();
        bool ok = false;
        // The size is hexadecimal, and anything after a ";" is ignored: "1a;x=y" gives 26.
        const qint64 size = line.left(line.indexOf(';') < 0 ? line.size() : line.indexOf(';')).trimmed().toLongLong(&ok, 16);
        if (!ok || size < 0) {
            finishWith(ProtocolFailure, QStringLiteral("Invalid chunk size"));
            return false;
        }
        m_remaining = size;
        // A chunk of size zero ends the data; trailer lines follow until an empty one.
        m_chunkStage = size == 0 ? ChunkStage::Trailer : ChunkStage::Data;
        return true;
    }
    case ChunkStage::Data: {
        // Takes at most the room left, the rest of the chunk and what the socket holds.
        const qint64 wanted = qMin(qMin(room, m_remaining), m_socket->bytesAvailable());
        if (wanted <= 0)
            return false;
        const QByteArray data = m_socket->read(wanted);
        m_buffer.append(data);
        m_remaining -= data.size();
        if (m_remaining == 0)
            m_chunkStage = ChunkStage::DataEnd;
        return !data.isEmpty();
    }
    case ChunkStage::DataEnd:
        if (!m_socket->canReadLine())
            return false;
        // The line break after a chunk's data is discarded.
        TakeHttpLine(*m_socket);
        m_chunkStage = ChunkStage::Size;
        return true;
    case ChunkStage::Trailer: {
        if (!m_socket->canReadLine())
            return false;
        const QByteArray line = TakeHttpLine(*m_socket).trimmed();
        if (line.isEmpty())
            m_stage = Stage::Done;
        return true;
    }
    }
    return false;
}

void DirectHttpReply::bodyDone()
{
    m_stage = Stage::Done;
    // The connection is offered for reuse only when the server keeps it open and the body had a
    // definite end.
    dropConnection(m_keepAlive && m_framing != Framing::UntilClose);
    if (m_status >= 400) {
        // An error status is an error of the reply once its body is in.
        finishWith(NetworkErrorOfHttpStatus(m_status), QStringLiteral("Error transferring %1 - server replied: %2")
                                                .arg(url().toString(), QString::fromLatin1(m_reason)));
        return;
    }
    finishWith(NoError, QString());
}

qint64 DirectHttpReply::readData(char *data, qint64 maxSize)
{
    if (m_forward)
        return m_forward->read(data, maxSize);
    // Bytes already moved into m_buffer go first, then bytes straight from the socket.
    qint64 count = qMin(maxSize, qint64(m_buffer.size()));
    if (count > 0) {
        memcpy(data, m_buffer.constData(), size_t(count));
        if (count == m_buffer.size())
            m_buffer.clear();
        else
            m_buffer.remove(0, count);
    }
    if (readsFromConnection() && count < maxSize) {
        qint64 wanted = maxSize - count;
        if (m_framing == Framing::Length)
            wanted = qMin(wanted, m_remaining);
        const qint64 got = wanted > 0 ? m_socket->read(data + count, wanted) : 0;
        if (got > 0) {
            count += got;
            if (m_framing == Framing::Length) {
                m_remaining -= got;
                if (m_remaining == 0) {
                    // Finished from the event loop, not inside the caller's read.
                    m_stage = Stage::Done;
                    // The queued pump() then finds the Done stage and calls bodyDone().
                    QMetaObject::invokeMethod(this, &DirectHttpReply::pump, Qt::QueuedConnection);
                }
            }
        }
    }
    // Room again in a chunked body's buffer: the rest waits in the connection.
    if (m_framing == Framing::Chunked && m_socket && m_stage == Stage::Body && m_bufferLimit > 0 && !m_pumpQueued
        && m_socket->bytesAvailable() > 0) {
        // The flag keeps a single pump queued however many reads happen before it runs.
        m_pumpQueued = true;
        QMetaObject::invokeMethod(this, &DirectHttpReply::pump, Qt::QueuedConnection);
    }
    // Returning -1 once finished and drained tells QIODevice the stream has ended.
    if (count == 0 && isFinished())
        return -1;
    return count;
}

bool DirectHttpReply::readsFromConnection() const
{
    // Chunked bodies need unpacking, so only length and close framing read from the socket
    // directly.
    return m_socket && m_stage == Stage::Body && (m_framing == Framing::Length || m_framing == Framing::UntilClose);
}

qint64 DirectHttpReply::bytesAvailable() const
{
    qint64 own = m_forward ? m_forward->bytesAvailable() : qint64(m_buffer.size());
    if (readsFromConnection())
        own += m_framing == Framing::Length ? qMin(m_remaining, m_socket->bytesAvailable()) : m_socket->bytesAvailable();
    return own + QNetworkReply::bytesAvailable();
}

void DirectHttpReply::setReadBufferSize(qint64 size)
{
    QNetworkReply::setReadBufferSize(size);
    // The limit is also passed on to the current socket and to a forwarded reply.
    m_bufferLimit = size;
    if (m_socket)
        m_socket->setReadBufferSize(size);
    if (m_forward)
        m_forward->setReadBufferSize(size);
}

void DirectHttpReply::abort()
{
    if (isFinished())
        return;
    if (m_forward) {
        // Disconnecting first keeps the inner reply's own finish from setting a different error.
        disconnect(m_forward, nullptr, this, nullptr);
        m_forward->abort();
    }
    finishWith(OperationCanceledError, QStringLiteral("Operation canceled"));
}

void DirectHttpReply::close()
{
    // close() ends the transfer as an abort before the device closes.
    abort();
    QNetworkReply::close();
}

void DirectHttpReply::finishWith(NetworkError code, const QString &text)
{
    // A reply finishes only once; any later call is ignored.
    if (isFinished())
        return;
    // A reply still in the queue leaves it, so that no socket is handed to it.
    if (m_stage == Stage::Waiting)
        m_connections.forget(this);
    if (m_socket)
        dropConnection(false);
    m_stage = Stage::Done;
    if (code != NoError)
        setError(code, text);
    setFinished(true);
    // A slot on any of these signals may delete the reply, so the next emit checks first.
    const QPointer<DirectHttpReply> alive(this);
    if (code != NoError)
        emit errorOccurred(code);
    if (alive)
        emit readChannelFinished();
    if (alive)
        emit finished();
}

void DirectHttpReply::dropConnection(bool reusable)
{
    if (!m_socket)
        return;
    QTcpSocket *socket = m_socket;
    // m_socket is cleared before the release, so any call that re-enters sees no socket.
    m_socket = nullptr;
    disconnect(socket, nullptr, this, nullptr);
    // The connections object takes the socket back, to keep it when reusable or to close it
    // otherwise.
    m_connections.release(m_server, socket, reusable);
}
