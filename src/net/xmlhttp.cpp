/*
 * Runs one HTTP request at a time behind an XMLHttpRequest-like interface. Open_ clears all
 * earlier state and builds the request, SetRequestHeader adds headers until Send_ hands the
 * request to the access manager, and a timer then polls the reply. Each tick emits
 * OnReadyStateChange; once the reply finishes with status 200, the tick saves the body and emits
 * OnDateArrived. The const accessors pull the body into m_body through drain, which caps it just
 * past MaxBodyBytes.
 */
#include "net/xmlhttp.h"

#include "base/legacytext.h"
#include "net/boundedreply.h"
#include "net/networkpolicy.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSaveFile>
#include <QTimer>

namespace {
// An HTTP method is a token; methods that browsers refuse to send from a
// page are refused here too.
bool IsSendableMethod(const QByteArray &method)
{
    // The loop refuses control bytes, space, DEL, non-ASCII bytes and the listed separators, so
    // "GET" passes and "GET X" fails.
    if (method.isEmpty() || method == "CONNECT" || method == "TRACE" || method == "TRACK")
        return false;
    static const QByteArray separators = "()<>@,;:\\\"/[]?={} \t";
    for (const char c : method) {
        if (c <= 32 || c >= 127 || separators.contains(c))
            return false;
    }
    return true;
}

// The charset parameter of a Content-Type value: "text/plain; charset=GBK" -> "GBK".
QByteArray DeclaredCharset(const QByteArray &contentType)
{
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray parameter = parts.at(i).trimmed();
        // Parameters after the first ';' are matched without regard to case, and quotes are
        // stripped, so charset="utf-8" gives utf-8. With no charset parameter the result is empty.
        if (parameter.toLower().startsWith("charset="))
            return parameter.mid(8).trimmed().replace('"', QByteArray()).replace('\'', QByteArray());
    }
    return {};
}
}

uXMLHTTP::uXMLHTTP(QObject *parent, QNetworkAccessManager *manager)
    : QObject(parent)
    , m_manager(manager)
    , tmrReader(new QTimer(this))
{
    if (!m_manager) {
        // A private manager is parented to this object, so it is deleted along with it.
        m_manager = new QNetworkAccessManager(this);
        UseSystemProxy(*m_manager);
    }
    tmrReader->setObjectName(QStringLiteral("tmrReader"));
    tmrReader->setInterval(PollInterval);
    connect(tmrReader, &QTimer::timeout, this, &uXMLHTTP::pollTick);
}

uXMLHTTP::~uXMLHTTP()
{
    tmrReader->stop();
    dropReply();
}

bool uXMLHTTP::Open_(const QString &method, const QString &address, const QString &savePath)
{
    // State is cleared before the checks, so a refused Open_ leaves ReadyState at 0 with nothing
    // to send.
    m_downOk = false;
    tmrReader->stop();
    dropReply();
    m_opened = false;
    m_pollOnSend = false;
    m_method = method.trimmed().toUpper().toLatin1();
    const QUrl url = DownloadAddress(address);
    if (!IsSendableMethod(m_method) || !url.isValid())
        return false;
    m_request = DownloadRequest(url, QString(), true);
    m_opened = true;
    m_pollOnSend = true;
    m_savePath = savePath;
    return true;
}

void uXMLHTTP::SetRequestHeader(const QString &name, const QString &value)
{
    if (!m_opened || m_reply)
        return;
    const QByteArray key = name.trimmed().toLatin1();
    if (!IsSendableMethod(key)) // header names are tokens as well
        return;
    m_request.setRawHeader(key, value.toUtf8());
}

void uXMLHTTP::Send_(const QByteArray &body)
{
    if (!m_opened || m_reply)
        return;
    m_reply = m_manager->sendCustomRequest(m_request, m_method, body);
    BoundReply(m_reply, MaxBodyBytes);
    if (m_pollOnSend)
        tmrReader->start();
}

void uXMLHTTP::Abort_()
{
    tmrReader->stop();
    dropReply();
    m_opened = false;
}

int uXMLHTTP::ReadyState() const
{
    // Without a reply the state comes from m_opened alone. With a reply, finished outranks body
    // data, which outranks a known status code, so a reply still waiting for headers reports 1.
    if (!m_reply)
        return m_opened ? 1 : 0;
    if (m_reply->isFinished())
        return 4;
    drain();
    if (!m_body.isEmpty())
        return 3;
    return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid() ? 2 : 1;
}

int uXMLHTTP::Status() const
{
    // A body over the bound was cut off: as good as a network failure.
    return m_reply && !ExceedsBound(*m_reply) ? HttpStatus(*m_reply) : 0;
}

QString uXMLHTTP::StatusText() const
{
    if (!m_reply)
        return {};
    return QString::fromLatin1(m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
}

QString uXMLHTTP::GetResponseHeader(const QString &name) const
{
    if (!m_reply)
        return {};
    return QString::fromLatin1(m_reply->rawHeader(name.toLatin1()));
}

QString uXMLHTTP::GetAllResponseHeaders() const
{
    if (!m_reply)
        return {};
    QString text;
    for (const auto &[name, value] : m_reply->rawHeaderPairs())
        text += QString::fromLatin1(name) + QStringLiteral(": ") + QString::fromLatin1(value) + QStringLiteral("\r\n");
    return text;
}

QByteArray uXMLHTTP::ResponseBody() const
{
    drain();
    return m_body;
}

QString uXMLHTTP::ResponseText() const
{
    const QByteArray body = ResponseBody();
    if (!m_reply || body.isEmpty())
        return {};
    const QByteArray charset = DeclaredCharset(m_reply->rawHeader("Content-Type"));
    if (const std::optional<QString> text = DecodeCharset(charset, body))
        return *text;
    // A leading UTF-8 byte order mark is dropped before the fallback decoding.
    return QString::fromUtf8(body.startsWith("\xEF\xBB\xBF") ? body.mid(3) : body);
}

bool uXMLHTTP::isPolling() const
{
    return tmrReader->isActive();
}

void uXMLHTTP::pollTick()
{
    emit OnReadyStateChange();
    // Only a finished reply with status 200 ends the poll. A 404 or a network failure keeps the
    // timer ticking and emitting OnReadyStateChange until Abort_ or the next Open_.
    if (ReadyState() != 4 || Status() != 200)
        return;
    tmrReader->stop();
    m_downOk = true;
    saveBody();
    emit OnDateArrived();
}

void uXMLHTTP::drain() const
{
    // At most one byte past MaxBodyBytes is ever held. With 16 MiB already read, the request asks
    // for 1 byte; after that the size test fails and nothing more is read.
    if (m_reply && m_reply->bytesAvailable() > 0 && m_body.size() <= MaxBodyBytes)
        m_body += m_reply->read(MaxBodyBytes + 1 - m_body.size());
}

void uXMLHTTP::dropReply()
{
    m_body.clear();
    if (QNetworkReply *reply = m_reply.data()) {
        m_reply = nullptr;
        AbortLater(reply);
    }
}

void uXMLHTTP::saveBody() const
{
    const QByteArray body = ResponseBody();
    if (m_savePath.isEmpty() || body.isEmpty())
        return;
    // Failures to write are absorbed: the answer arrived all the same.
    QFile::remove(m_savePath);
    QSaveFile file(m_savePath);
    // commit replaces the file only when every byte was written; otherwise QSaveFile throws its
    // temporary file away.
    if (file.open(QIODevice::WriteOnly) && file.write(body) == body.size())
        file.commit();
}
