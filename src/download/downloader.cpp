#include "download/downloader.h"

#include "app/clock.h"
#include "download/downloadsession.h"
#include "net/networkpolicy.h"
#include "download/transferfiles.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {
constexpr double WatchdogSeconds = 300;

double now()
{
    return appClock().secondsSinceMidnight();
}
}

Downloader::Downloader(int number, QNetworkAccessManager &manager, int checkIntervalMs, QObject *parent)
    : QObject(parent)
    , m_number(number)
    , m_manager(manager)
{
    m_watchdog.setInterval(checkIntervalMs);
    connect(&m_watchdog, &QTimer::timeout, this, &Downloader::onWatchdog);
}

Downloader::~Downloader()
{
    dropReply();
    m_body.reset();
    removeReservation();
}

void Downloader::BeginDownload(const QString &address, const QString &path, const QString &referer)
{
    Q_UNUSED(referer)
    m_saveFile = path;
    // A read-only file is the user's and is never replaced.
    if (IsReadOnlyFile(path) || !ReservePlaceholder(path, &m_reserved)) {
        failLater(CannotDownload);
        return;
    }
    m_lastProgressTime = now();
    m_watchdog.start();

    static const QRegularExpression escapedAmpersand(QStringLiteral("&amp;"),
                                                     QRegularExpression::CaseInsensitiveOption);
    m_url = QString(address).replace(escapedAmpersand, QStringLiteral("&")).trimmed();
    const QUrl url = DownloadAddress(m_url);
    m_body = std::make_unique<PartFile>(path);
    if (!url.isValid() || !m_body->open()) {
        failLater(CannotDownload);
        return;
    }
    startRequest();
}

void Downloader::startRequest()
{
    m_reply = m_manager.get(DownloadRequest(DownloadAddress(m_url), QString(), true));
    m_reply->setReadBufferSize(DownloadReadBufferBytes);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Downloader::onMetaDataChanged);
    connect(m_reply, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &Downloader::onFinished);
}

void Downloader::CancelAsyncRead()
{
    m_watchdog.stop();
    dropReply();
    m_body.reset(); // an uncommitted temporary file is removed
}

void Downloader::removeReservation()
{
    if (!m_reserved)
        return;
    m_reserved = false;
    RemovePlaceholder(m_saveFile);
}

void Downloader::onMetaDataChanged()
{
    // A reply that broke off is judged when it finishes: the headers seen
    // may be those of a redirect.
    if (!m_reply || IsFollowedRedirect(*m_reply))
        return;
    if (HttpStatus(*m_reply) != 0)
        emit answered(*m_reply);
    if (!m_reply || m_reply->error() != QNetworkReply::NoError)
        return;
    if (IsHttpErrorStatus(HttpStatus(*m_reply))) {
        m_refusal = RefusalOf(*m_reply);
        fail(CannotDownload);
        return;
    }
    // The first report comes with the headers, so a file that is too big is
    // known before any of its body is read.
    onProgress(0, declaredLength());
}

qint64 Downloader::declaredLength() const
{
    const QVariant length = m_reply ? m_reply->header(QNetworkRequest::ContentLengthHeader) : QVariant();
    return length.isValid() ? length.toLongLong() : 0;
}

void Downloader::onReadyRead()
{
    if (m_reply && m_body) {
        const qint64 got = m_body->writeFrom(*m_reply);
        if (got < 0) {
            fail(CannotDownload);
            return;
        }
        m_written += got;
    }
    // Reported from the data itself: Qt's own progress signal is throttled
    // and says nothing about a burst followed by silence.
    if (m_reply && m_written != m_bytesRead)
        onProgress(m_written, declaredLength());
}

void Downloader::onProgress(qint64 received, qint64 total)
{
    if (total <= 0)
        return;
    m_bytesTotal = total;
    m_bytesRead = received;
    emit DownloadProgress(received, total, m_saveFile);
}

void Downloader::onFinished()
{
    if (!m_reply)
        return;
    onReadyRead();
    if (!m_reply)
        return;
    const QNetworkReply::NetworkError error = m_reply->error();
    const bool refused = IsHttpErrorStatus(HttpStatus(*m_reply)) || error == QNetworkReply::InsecureRedirectError
        || error == QNetworkReply::TooManyRedirectsError;
    const qint64 total = declaredLength();
    if (refused && m_refusal.status == 0)
        m_refusal = RefusalOf(*m_reply);
    const int status = HttpStatus(*m_reply);
    dropReply();
    if (IsLostRequest(error, status) && m_written == 0 && !m_retried) {
        // The connection closed before the file's answer came (a kept-alive
        // connection that the server or an aborted transfer had just closed):
        // the request is sent once more instead of failing a row that the
        // server never saw.
        m_retried = true;
        startRequest();
        return;
    }
    m_watchdog.stop();

    if (refused) {
        fail(CannotDownload);
        return;
    }
    if (error != QNetworkReply::NoError && (total <= 0 || m_written <= 0)) {
        fail(CannotDownload);
        return;
    }
    // Without a length the body read to its end is the whole body: it takes
    // the place of a second, whole-body fetch.
    const bool whole = total <= 0 || m_written <= 0;
    if (whole && m_written < 1) {
        fail(CannotDownload);
        return;
    }
    // A body cut short still replaces the reservation; the short count
    // fails the row.
    if (!m_body->commit()) {
        m_body.reset();
        fail(CannotDownload);
        return;
    }
    m_body.reset();
    m_reserved = false; // the body took its place
    if (whole)
        emit DownloadComplete(m_written, m_written, m_saveFile);
    else
        emit DownloadComplete(m_written, total, m_saveFile);
}

void Downloader::onWatchdog()
{
    if (m_bytesRead != m_lastSeenBytes) {
        m_lastSeenBytes = m_bytesRead;
        m_lastProgressTime = now();
        return;
    }
    if (SecondsApart(now(), m_lastProgressTime) >= WatchdogSeconds) {
        CancelAsyncRead();
        emit DownloadError(TimedOut, m_saveFile);
    }
}

void Downloader::failLater(const QString &description)
{
    QTimer::singleShot(0, this, [this, description] { fail(description); });
}

void Downloader::fail(const QString &description)
{
    CancelAsyncRead();
    emit DownloadError(description, m_saveFile);
}

void Downloader::dropReply()
{
    if (m_reply) {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        disconnect(reply, nullptr, this, nullptr);
        AbortLater(reply);
    }
}
