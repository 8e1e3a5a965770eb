#include "download/downloader.h"

#include "base/clock.h"
#include "base/folders.h"
#include "base/runtimesettings.h"
#include "download/downloadcontext.h"
#include "download/failurereason.h"
#include "download/reservationjournal.h"
#include "download/responseheaders.h"
#include "net/networkpolicy.h"
#include "net/sourcerules.h"
#include "download/transferfiles.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>

namespace {
constexpr double WatchdogSeconds = 300;
// The headers' deadline, from the moment the request is sent, as the
// single-connection engine has it.
constexpr double HeaderWaitSeconds = 30;

double now()
{
    return appClock().secondsSinceMidnight();
}
}

Downloader::Downloader(int number, QNetworkAccessManager &manager, const SourceRuleBook &rules, int checkIntervalMs,
                       std::shared_ptr<ReservationJournal> reservations, QObject *parent)
    : QObject(parent)
    , m_number(number)
    , m_manager(manager)
    , m_rules(rules)
    , m_reservations(std::move(reservations))
{
    m_watchdog.setInterval(checkIntervalMs);
    connect(&m_watchdog, &QTimer::timeout, this, &Downloader::onWatchdog);
}

Downloader::~Downloader()
{
    m_transfer.dropReply();
    m_transfer.discardBody();
    removeReservation();
}

void Downloader::BeginDownload(const QString &address, const QString &path, const QString &referer)
{
    Q_UNUSED(referer)
    m_saveFile = path;
    // A read-only file is the user's and is never replaced.
    if (IsReadOnlyFile(path)) {
        because(FailureReason::ReadOnlyTarget);
        failLater(CannotDownload);
        return;
    }
    // Recorded before it is made, so that a kill in between leaves nothing
    // unnamed; a name that was taken already is let go at once.
    const bool recorded = m_reservations && !FileExists(path) && m_reservations->reserving(path);
    const bool reserved = ReservePlaceholder(path, &m_reserved);
    if (recorded && !m_reserved)
        m_reservations->released(path);
    if (!reserved) {
        because(FailureReason::NotWritten);
        failLater(CannotDownload);
        return;
    }
    m_lastProgressTime = now();
    m_watchdog.start();

    static const QRegularExpression escapedAmpersand(QStringLiteral("&amp;"),
                                                     QRegularExpression::CaseInsensitiveOption);
    m_url = QString(address).replace(escapedAmpersand, QStringLiteral("&")).trimmed();
    const QUrl url = DownloadAddress(m_url);
    if (!url.isValid() || !m_transfer.openBody(path)) {
        because(url.isValid() ? FailureReason::NotWritten : FailureReason::BadAddress);
        failLater(CannotDownload);
        return;
    }
    startRequest();
}

void Downloader::startRequest()
{
    m_judging = false;
    m_errorBody.clear();
    // A held request (the OPS token being renewed) keeps its row
    // downloading; the watchdog waits with it.
    const int generation = m_sendGeneration;
    const bool held = m_rules.holdRequest(DownloadAddress(m_url), this, [this, generation](const QString &error) {
        if (generation != m_sendGeneration)
            return;
        if (!error.isEmpty()) {
            m_failureText = error;
            because(error);
            fail(CannotDownload);
            return;
        }
        m_lastProgressTime = now();
        m_watchdog.start();
        sendRequest();
    });
    if (held)
        m_watchdog.stop();
    else
        sendRequest();
}

void Downloader::sendRequest()
{
    m_declaredLength = 0;
    m_headersIn = false;
    m_sentTime = now(); // a request held for the token or a light is not yet sent
    m_transfer.start(m_manager, DownloadRequest(DownloadAddress(m_url), QString(), true), [this](QNetworkReply *reply) {
        connect(reply, &QNetworkReply::metaDataChanged, this, &Downloader::onMetaDataChanged);
        connect(reply, &QNetworkReply::readyRead, this, &Downloader::onReadyRead);
        connect(reply, &QNetworkReply::finished, this, &Downloader::onFinished);
    });
}

void Downloader::CancelAsyncRead()
{
    ++m_sendGeneration; // a held request stays unsent
    m_watchdog.stop();
    m_transfer.dropReply();
    m_transfer.discardBody();
}

void Downloader::removeReservation()
{
    if (!m_reserved)
        return;
    m_reserved = false;
    RemovePlaceholder(m_saveFile);
    if (m_reservations)
        m_reservations->released(m_saveFile);
}

void Downloader::onMetaDataChanged()
{
    // A reply that broke off is judged when it finishes: the headers seen
    // may be those of a redirect.
    QNetworkReply *reply = m_transfer.reply();
    if (!reply || IsFollowedRedirect(*reply))
        return;
    if (HttpStatus(*reply) != 0)
        emit answered(*reply);
    // A slot of answered may have cancelled the read.
    reply = m_transfer.reply();
    if (!reply || reply->error() != QNetworkReply::NoError)
        return;
    if (IsHttpErrorStatus(HttpStatus(*reply))) {
        m_refusal = RefusalOf(*reply);
        if (m_repeats < ErrorAnswerRule::MaxRepeats && m_rules.judgesErrorAnswer(reply->url())) {
            m_judging = true;
            return;
        }
        because(FailureReason::Of(*reply));
        fail(CannotDownload);
        return;
    }
    const QString headers = RawHeaderText(*reply);
    const ResponseFacts facts = ReadResponseFacts(headers);
    // Two framings of one body: which one is the file cannot be known.
    if (facts.framingConflict || headers.size() > MaxHeaderBytes) {
        because(facts.framingConflict ? FailureReason::TwoFramings : FailureReason::HeadersTooLong);
        fail(CannotDownload);
        return;
    }
    m_declaredLength = qint64(facts.contentLength);
    m_headersIn = true;
    m_stall.start(now(), m_transfer.written());
    // The first report comes with the headers, so a file that is too big is
    // known before any of its body is read.
    onProgress(0, declaredLength());
}

void Downloader::onReadyRead()
{
    if (m_judging) {
        QNetworkReply *reply = m_transfer.reply();
        const QByteArray piece = reply ? reply->readAll() : QByteArray();
        m_errorBody += piece.left(ErrorAnswerRule::BodyBytes - m_errorBody.size());
        return;
    }
    if (m_transfer.readBody() < 0) {
        because(FailureReason::NotWritten);
        fail(CannotDownload);
        return;
    }
    // A body without a declared length is held to the size limit as it
    // arrives: nothing of it is kept.
    if (ExceedsSizeLimit(double(m_transfer.written()))) {
        CancelAsyncRead();
        emit DownloadTooBig(m_saveFile);
        return;
    }
    // Reported from the data itself: Qt's own progress signal is throttled
    // and says nothing about a burst followed by silence.
    if (m_transfer.reply() && m_transfer.written() != m_bytesRead)
        onProgress(m_transfer.written(), declaredLength());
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
    if (!m_transfer.reply())
        return;
    onReadyRead();
    const QNetworkReply *reply = m_transfer.reply();
    if (!reply)
        return;
    if (m_judging) {
        judgeErrorAnswer();
        return;
    }
    const QNetworkReply::NetworkError error = reply->error();
    const bool refused = IsHttpErrorStatus(HttpStatus(*reply)) || m_transfer.refusedRedirect();
    const qint64 total = declaredLength();
    if (refused && m_refusal.status == 0)
        m_refusal = RefusalOf(*reply);
    const int status = HttpStatus(*reply);
    const QString reason = m_transfer.refusedRedirect() ? FailureReason::RedirectRefused : FailureReason::Of(*reply);
    m_transfer.dropReply();
    const qint64 written = m_transfer.written();
    if (IsLostRequest(error, status) && written == 0 && !m_retried) {
        // The connection closed before the file's answer came (a kept-alive
        // connection that the server or an aborted transfer had just closed):
        // the request is sent once more instead of failing a row that the
        // server never saw.
        m_retried = true;
        startRequest();
        return;
    }
    m_watchdog.stop();

    if (refused || (error != QNetworkReply::NoError && (total <= 0 || written <= 0))) {
        because(reason);
        fail(CannotDownload);
        return;
    }
    // Without a length the body read to its end is the whole body: it takes
    // the place of a second, whole-body fetch.
    const bool whole = total <= 0 || written <= 0;
    if (whole && written < 1) {
        because(FailureReason::Empty);
        fail(CannotDownload);
        return;
    }
    // A body cut short is no file: it is discarded (the reservation goes
    // with the slot) and the short count fails the row. One longer than
    // declared is not the declared body either.
    if (!whole && written < total) {
        because(error != QNetworkReply::NoError ? reason : FailureReason::Incomplete);
        m_transfer.discardBody();
        emit DownloadComplete(written, total, m_saveFile);
        return;
    }
    if (!whole && written > total) {
        because(FailureReason::LongerThanDeclared);
        fail(CannotDownload);
        return;
    }
    if (!m_transfer.commitBody()) {
        because(FailureReason::NotWritten);
        fail(CannotDownload);
        return;
    }
    if (std::exchange(m_reserved, false) && m_reservations)
        m_reservations->released(m_saveFile); // the body took its place
    if (whole)
        emit DownloadComplete(written, written, m_saveFile);
    else
        emit DownloadComplete(written, total, m_saveFile);
}

void Downloader::judgeErrorAnswer()
{
    const QNetworkReply &reply = *m_transfer.reply();
    const ErrorVerdict verdict = m_rules.judgeErrorAnswer(reply.request(), HttpStatus(reply), m_errorBody);
    const QString reason = FailureReason::Of(reply); // the reply goes next
    m_transfer.dropReply();
    if (verdict == ErrorVerdict::Repeat) {
        ++m_repeats;
        m_refusal = {};
        startRequest();
        return;
    }
    because(reason);
    fail(CannotDownload);
}

void Downloader::onWatchdog()
{
    const double time = now();
    const bool late = m_headersIn ? m_stall.stalled(time, m_transfer.written(), Runtime().stallMinimumBytes)
                                  : m_transfer.reply() && SecondsApart(time, m_sentTime) > HeaderWaitSeconds;
    if (late) {
        because(m_headersIn ? FailureReason::Stalled : FailureReason::TimedOut);
        CancelAsyncRead();
        emit DownloadError(TimedOut, m_saveFile);
        return;
    }
    if (m_bytesRead != m_lastSeenBytes) {
        m_lastSeenBytes = m_bytesRead;
        m_lastProgressTime = now();
        return;
    }
    if (SecondsApart(now(), m_lastProgressTime) >= WatchdogSeconds) {
        because(FailureReason::TimedOut);
        CancelAsyncRead();
        emit DownloadError(TimedOut, m_saveFile);
    }
}

void Downloader::because(const QString &reason)
{
    if (m_reason.isEmpty())
        m_reason = reason;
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
