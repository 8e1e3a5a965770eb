/*
 * Runs one download at a time for DownloadMode 1. Inet下载当前文件 checks the row and Busy; Inet下载文件
 * resets the per-download state and enters Headers; send either waits on the request gate or
 * starts the transfer and the check timer. The reply's signals then move the phase on to Judging,
 * Streaming or Whole, and onFinished, onCheck or cancel end it through one of the fail helpers or
 * the completion paths. Every failure path shown here meets in finish, which returns the phase to
 * Idle, clears Busy and emits the end. m_reason keeps the first failure reason given for each
 * download.
 */
#include "download/singleengine.h"

#include "base/clock.h"
#include "base/runtimesettings.h"
#include "download/urls.h"
#include "download/clientstate.h"
#include "download/downloadend.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/failurereason.h"
#include "download/urlalternatives.h"
#include "net/networkpolicy.h"
#include "net/requeststeps.h"

#include <QNetworkReply>

namespace {
// Limits checked by onCheck: 30 s from sending for the answer to arrive, and 120 s without
// recorded progress once a body is being received.
constexpr double HeaderWaitSeconds = 30;
constexpr double StallSeconds = 120;

double now()
{
    return appClock().secondsSinceMidnight();
}
}

SingleEngine::SingleEngine(DownloadList &list, DownloadContext &context, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_context(context)
    , m_manager(&context.rules().requests())
    , m_status(list, context)
{
    // The check timer is started in send and stopped in finish, or while a request is held.
    connect(&m_check, &QTimer::timeout, this, &SingleEngine::onCheck);
}

SingleEngine::~SingleEngine()
{
    dropReply();
    m_transfer.discardBody(); // an unfinished body is no file: nothing is left behind
}

bool SingleEngine::Inet下载当前文件(int row)
{
    if (!m_list.isValidRow(row))
        return false;
    // Checked before anything is reset, so a call made while a download runs cannot overwrite the
    // running row's status or transfer; the row is queued again instead.
    if (stillExecuting() || m_context.busy()) {
        m_status.waitAgain(row);
        return false;
    }
    Inet下载文件(row);
    return true;
}

void SingleEngine::cancel()
{
    // Each phase picks the fail helper that fits what exists of the body: nothing yet in Headers
    // and Judging, a part file in Streaming, a buffer in Whole. The reason is given first so that
    // it wins over later ones.
    switch (m_phase) {
    case Phase::Idle:
        return;
    case Phase::Headers:
    case Phase::Judging:
        because(FailureReason::Cancelled);
        failWithoutBody();
        return;
    case Phase::Streaming:
        because(FailureReason::Cancelled);
        failStream(RowText::DownloadCancelled);
        return;
    case Phase::Whole:
        because(FailureReason::Cancelled);
        failWhole(RowText::DownloadCancelled);
        return;
    }
}

void SingleEngine::Inet下载文件(int row)
{
    const DownloadItem item = m_list.at(row);
    m_lastProgressTime = now();
    m_contentLength = 0;
    m_lastLength = 0;
    m_refusal = {};
    m_reason.clear();
    // Reset before the first send so that a previous row's length, refusal, reason or repeat count
    // cannot carry over into this one.
    m_repeats = 0;
    const QString address = 选择url(item.key);

    // Busy and the row's status are set before the address is checked, so even a bad address ends
    // through finish, which clears Busy and emits finished.
    m_phase = Phase::Headers;
    m_context.setBusy(true);
    m_status.begin(row);

    const QUrl url = DownloadAddress(address);
    if (!url.isValid()) {
        because(FailureReason::BadAddress);
        failWithoutBody();
        return;
    }
    const RuntimeSettings &settings = Runtime();
    ApplyProxy(m_manager, settings.proxyEnabled == 1, settings.proxyHost, settings.proxyPort);
    // A row without a stored referer sends the root of its address instead.
    send(url, item.referer.isEmpty() ? UrlRoot(address) : item.referer);
}

void SingleEngine::send(const QUrl &url, const QString &referer)
{
    m_phase = Phase::Headers;
    m_errorBody.clear();
    // A held request (the OPS token being renewed) keeps its row
    // downloading; the checks wait with it.
    const int generation = ++m_sendGeneration;
    // Each send bumps m_sendGeneration and the callback captures it, so a late callback for an
    // earlier send or another row does nothing. While the request is held, the timer is off, so
    // the header wait cannot fail the row; the callback either fails it or sends again.
    const bool held = m_context.rules().requests().holdRequest(
        url, this, [this, url, referer, generation](const QString &error) {
            // A row cancelled meanwhile, or another row's request since.
            if (m_phase != Phase::Headers || generation != m_sendGeneration)
                return;
            if (!error.isEmpty()) {
                dropReply();
                because(error);
                m_status.failedBeforeSending(error);
                finish(false, false);
            } else {
                send(url, referer);
            }
        });
    if (held) {
        m_check.stop();
        return;
    }
    // The reply's signals are connected as the transfer creates the reply; the start of the socket
    // connection is reported as resolved and then connecting.
    m_transfer.start(m_manager, DownloadRequest(url, referer, false), [this](QNetworkReply *reply) {
        connect(reply, &QNetworkReply::socketStartedConnecting, this, [this] {
            reportClientState(ClientResolved);
            reportClientState(ClientConnecting);
        });
        connect(reply, &QNetworkReply::encrypted, this, [this] { reportClientState(ClientConnected); });
        connect(reply, &QNetworkReply::requestSent, this, [this] {
            reportClientState(ClientConnected);
            reportClientState(ClientRequesting);
            reportClientState(ClientRequestSent);
        });
        connect(reply, &QNetworkReply::metaDataChanged, this, &SingleEngine::onMetaDataChanged);
        connect(reply, &QNetworkReply::readyRead, this, &SingleEngine::onReadyRead);
        connect(reply, &QNetworkReply::finished, this, &SingleEngine::onFinished);
    });
    // Restarted for every send, including repeats after a judged error answer, so each attempt
    // gets its own 30 s wait.
    m_requestTime = now();
    m_check.start(m_context.checkIntervalMs());
    reportClientState(ClientResolving);
}

void SingleEngine::onMetaDataChanged()
{
    // The headers of a redirect being followed are skipped; only the final answer's headers are
    // processed.
    if (m_phase == Phase::Headers && m_transfer.reply() && !IsFollowedRedirect(*m_transfer.reply()))
        processHeaders();
}

void SingleEngine::onReadyRead()
{
    if (m_phase == Phase::Judging) {
        const QByteArray piece = m_transfer.reply() ? m_transfer.reply()->readAll() : QByteArray();
        // Only the first ErrorAnswerRule::BodyBytes of an error body are kept; the rest is read
        // and dropped, so the buffer stops growing.
        m_errorBody += piece.left(ErrorAnswerRule::BodyBytes - m_errorBody.size());
        return;
    }
    reportClientState(ClientResponseReceived);
    if (m_phase == Phase::Streaming)
        readStream();
    else if (m_phase == Phase::Whole)
        readWhole();
}

void SingleEngine::onFinished()
{
    const QNetworkReply *reply = m_transfer.reply();
    if (!reply)
        return;
    if (m_phase == Phase::Judging) {
        judgeErrorAnswer();
        return;
    }
    const QNetworkReply::NetworkError error = reply->error();
    if (error == QNetworkReply::NoError)
        reportClientState(ClientCompleted);
    else
        reportClientState(ClientError);

    // The reply can finish before its headers have been handled, so they are handled here; a zero
    // status or a refused redirect fails the row without a body.
    if (m_phase == Phase::Headers) {
        // Headers of a redirect that was refused or went on too long are not
        // the file's headers.
        if (HttpStatus(*reply) == 0 || m_transfer.refusedRedirect()) {
            because(m_transfer.refusedRedirect() ? FailureReason::RedirectRefused : FailureReason::Of(*reply));
            failWithoutBody();
            return;
        }
        processHeaders();
        // processHeaders may have found an error answer, which is judged now that it has arrived
        // whole.
        if (m_phase == Phase::Judging) {
            judgeErrorAnswer();
            return;
        }
    }
    if (m_phase == Phase::Streaming) {
        readStream();
        // readStream drains what is left and may end the row itself, in which case there is
        // nothing more to do here.
        if (m_phase != Phase::Streaming)
            return;
        // A body that ends early (the connection closed or broke) is no file.
        if (error != QNetworkReply::NoError || (m_contentLength > 0 && m_transfer.written() < m_contentLength)) {
            because(error != QNetworkReply::NoError ? FailureReason::Of(*reply) : FailureReason::Incomplete);
            failStream(RowText::DownloadFailed);
        } else
            completeStream();
    } else if (m_phase == Phase::Whole) {
        readWhole();
        if (m_phase != Phase::Whole)
            return;
        if (error != QNetworkReply::NoError) {
            because(FailureReason::Of(*reply));
            failWhole(QString());
        } else {
            completeWhole();
        }
    }
}

void SingleEngine::judgeErrorAnswer()
{
    // The last bytes are drained into m_errorBody before the rule reads it.
    onReadyRead();
    const QNetworkReply &reply = *m_transfer.reply();
    const QUrl url = reply.url();
    // Any verdict other than Fail sends the same request again; the URL and the referer are read
    // from the old reply before dropReply releases it.
    if (m_context.rules().requests().judgeErrorAnswer(reply.request(), HttpStatus(reply), m_errorBody)
        == ErrorVerdict::Fail) {
        because(FailureReason::Of(reply));
        failWithoutBody();
        return;
    }
    ++m_repeats;
    m_refusal = {};
    const QString referer = QString::fromUtf8(reply.request().rawHeader("Referer"));
    dropReply();
    send(url, referer);
}

void SingleEngine::onCheck()
{
    const double time = now();
    switch (m_phase) {
    case Phase::Idle:
        m_check.stop();
        return;
    case Phase::Headers:
    case Phase::Judging:
        // Judging counts against the same 30 s from sending, since its body has to arrive within
        // that window too.
        if (SecondsApart(m_requestTime, time) > HeaderWaitSeconds) {
            because(FailureReason::TimedOut);
            failWithoutBody();
        }
        return;
    case Phase::Streaming:
    case Phase::Whole:
        // A body fails as stalled after 120 s without progress, or when the StallWatch reports a
        // stall given the bytes written and Runtime().stallMinimumBytes.
        if (SecondsApart(m_lastProgressTime, time) > StallSeconds
            || m_stall.stalled(time, m_transfer.written(), Runtime().stallMinimumBytes)) {
            because(FailureReason::Stalled);
            if (m_phase == Phase::Streaming)
                failStream(RowText::DownloadFailed);
            else
                failWhole(QString());
        } else if (!m_context.busy()) {
            cancel();
        }
        return;
    }
}

void SingleEngine::failStream(const QString &sizeText)
{
    // The reply is dropped before the body is discarded, so no data can reach the part file after
    // it is gone.
    dropReply();
    m_transfer.discardBody();
    failRow(sizeText);
}

void SingleEngine::because(const QString &reason)
{
    // The first reason wins: a cancel followed by a time-out still reports Cancelled.
    if (m_reason.isEmpty())
        m_reason = reason;
}

void SingleEngine::failRow(const QString &sizeText)
{
    m_status.failed(sizeText);
    finish(false, false);
}

void SingleEngine::failWhole(const QString &sizeText)
{
    dropReply();
    m_transfer.discardBody(); // nothing is written to the target
    m_status.wholeFailed(sizeText);
    finish(false, false); // what is at the target is not this row's
}

void SingleEngine::failWithoutBody()
{
    dropReply();
    m_status.failed();
    finish(false, false);
}

void SingleEngine::finish(bool done, bool correctType)
{
    // The phase becomes Idle before any signal goes out, but Busy is cleared only after
    // downloadEnded, rowFailed and loginPoint; finished comes last. A row of -1 skips rowFailed
    // and loginPoint.
    m_check.stop();
    const SingleRowStatus::End end = m_status.end(done, correctType);
    m_phase = Phase::Idle;
    emit m_context.downloadEnded(end.row);
    if (!done && end.row >= 0)
        emit m_context.rowFailed(end.row, m_reason);
    if (end.row >= 0)
        emit m_context.loginPoint({end.row, DownloadEnd::Single, end.type, m_refusal});
    m_context.setBusy(false);
    emit finished(end.row, done);
}

void SingleEngine::reportClientState(int state)
{
    m_status.clientState(state, m_transfer.reply());
}

void SingleEngine::dropReply(bool allReceived)
{
    const QNetworkReply *reply = m_transfer.reply();
    if (!reply)
        return;
    // A reply still open is reported as completed when everything arrived, otherwise as closing
    // and closed; it is then either let finish or aborted.
    if (!reply->isFinished()) {
        if (allReceived) {
            reportClientState(ClientCompleted);
        } else {
            reportClientState(ClientClosing);
            reportClientState(ClientClosed);
        }
    }
    m_transfer.dropReply(allReceived ? Transfer::Ending::LetFinish : Transfer::Ending::Abort);
}
