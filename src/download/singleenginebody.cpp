/*
 * Carries one single-connection download from its response headers to the end of its row.
 * processHeaders decides whether the answer goes to judging, fails, is skipped as too big, or is
 * written. A declared length or an OK status leads to streaming; anything else is read whole.
 * beginStream and beginWhole open the body file at the prepared target, set m_phase, start the
 * stall watch and read what has already arrived. After that, readStream or readWhole is called
 * again for each new batch of data. They keep m_lastLength and m_lastProgressTime current. The
 * failing paths record a reason with because() before they close, and every text the row shows
 * goes through m_status.
 */
#include "download/singleengine.h"

#include "base/clock.h"
#include "base/folders.h"
#include "download/clientstate.h"
#include "download/downloadcontext.h"
#include "download/failurereason.h"
#include "download/refusal.h"
#include "download/responseheaders.h"
#include "download/transferfiles.h"
#include "net/networkpolicy.h"
#include "net/requeststeps.h"

#include <QFileInfo>
#include <QNetworkReply>

namespace {
double now()
{
    // Seconds since midnight from the program clock; the stall watch and the growth time both use
    // this scale.
    return appClock().secondsSinceMidnight();
}
}

void SingleEngine::processHeaders()
{
    const QNetworkReply &reply = *m_transfer.reply();
    const QString headers = RawHeaderText(reply);
    // The refusal is taken from the reply before any branch, so it is set even when the headers
    // lead straight to failure.
    m_refusal = RefusalOf(reply);
    // Every answer feeds the context's pacing, error or not.
    NoteAnswer(m_context.pacing(), reply);
    // An HTTP error answer goes to judging instead of failing, but only when headers exist, fewer
    // than ErrorAnswerRule::MaxRepeats repeats have been made, and the request rules judge error
    // answers for this URL. Nothing is dropped here.
    if (!headers.isEmpty() && IsHttpErrorStatus(HttpStatus(reply)) && m_repeats < ErrorAnswerRule::MaxRepeats
        && m_context.rules().requests().judgesErrorAnswer(reply.url())) {
        m_phase = Phase::Judging;
        return;
    }
    // Missing headers, an error status and oversized headers all fail before any body file exists;
    // the oversized case takes the reason even when the status is an error too.
    if (headers.isEmpty() || IsHttpErrorStatus(HttpStatus(reply)) || headers.size() > MaxHeaderBytes) {
        because(headers.size() > MaxHeaderBytes ? FailureReason::HeadersTooLong : FailureReason::Of(reply));
        failWithoutBody();
        return;
    }
    reportClientState(ClientReceiving);

    const ResponseFacts facts = ReadResponseFacts(headers);
    // Two framings of one body: which one is the file cannot be known.
    if (facts.framingConflict) {
        because(FailureReason::TwoFramings);
        failWithoutBody();
        return;
    }
    m_contentLength = facts.contentLength;
    // A declared length over the limit skips the row as done without opening any file.
    if (ExceedsSizeLimit(m_contentLength)) {
        dropReply();
        m_status.tooBigSkipped();
        finish(true, false);
        return;
    }

    DownloadItem item = m_status.item();
    // PrepareTarget works on a copy of the row's item; its name, folder and type reach the row
    // only through targetPrepared.
    const PreparedTarget target = PrepareTarget(item, facts.extension, m_context.policy());
    // With no folder the row gets only the new name, since targetPrepared is not reached.
    if (target.outcome == PreparedTarget::NoFolder) {
        because(FailureReason::NoFolder);
        dropReply();
        m_status.failedWithoutFolder(item.name);
        finish(false, false);
        return;
    }
    m_status.targetPrepared(item);
    // This check comes after targetPrepared, so the row already shows the prepared name when it
    // reports the existing file's length.
    if (target.outcome == PreparedTarget::CannotReplace) {
        because(RowText::CannotReplace);
        dropReply();
        m_status.cannotReplace(target.existingLength);
        finish(false, false);
        return;
    }

    // Either a positive declared length or facts.statusOk is enough to stream; for example, a
    // length of 0 with statusOk false is read whole.
    if (m_contentLength > 0 || facts.statusOk)
        beginStream(target.path);
    else
        beginWhole(target.path);
}

void SingleEngine::beginStream(const QString &path)
{
    // Size is shown before the file opens, so a failed open still leaves the declared size on the
    // row.
    m_status.streamBegins(m_contentLength);
    if (!m_transfer.openBody(path)) {
        dropReply();
        because(FailureReason::NotWritten);
        failRow(RowText::DownloadFailed);
        return;
    }
    // The phase changes only after the open succeeds; the stall watch starts at zero bytes because
    // nothing is written yet.
    m_phase = Phase::Streaming;
    m_stall.start(now(), 0);
    readStream();
}

void SingleEngine::beginWhole(const QString &path)
{
    m_status.wholeBegins();
    if (!m_transfer.openBody(path)) {
        dropReply();
        because(FailureReason::NotWritten);
        failRow(RowText::DownloadFailed);
        return;
    }
    m_phase = Phase::Whole;
    m_stall.start(now(), 0);
    readWhole();
}

void SingleEngine::readStream()
{
    // A negative count means the write failed; a count of 0 only means nothing new arrived.
    if (m_transfer.readBody() < 0) {
        because(FailureReason::NotWritten);
        failStream(RowText::DownloadFailed); // disk full or gone
        return;
    }
    const qint64 written = m_transfer.written();
    // Progress and its time move only on growth, so calls that bring no data leave the stall clock
    // alone.
    if (written > m_lastLength) {
        noteGrowth();
        m_status.streamProgress(written);
    }
    // With a declared length, completion is reached by count; without one, the running count is
    // held against the size limit.
    if (m_contentLength > 0) {
        if (written >= m_contentLength) {
            completeStream();
            return;
        }
    } else if (skipWhenTooBig()) {
        return;
    }
    // Cancellation is checked last, so data already read in this call is written before the
    // download fails.
    if (!m_context.busy()) {
        because(FailureReason::Cancelled);
        failStream(RowText::DownloadCancelled);
    }
}

bool SingleEngine::skipWhenTooBig()
{
    // Example: with a limit of 1 MB, 1048577 bytes gives 1.000001 MB, which exceeds the limit.
    if (!ExceedsSizeLimit(double(m_transfer.written())))
        return false;
    // What the limit allows stays under the target's name, never more; the
    // row counts as skipped.
    dropReply();
    // A cut body never takes the place of a file that was there (overwrite).
    const qint64 kept = FileExists(m_transfer.target()) ? 0 : SizeLimitBytes();
    // Truncation, then commit; if any step fails, the part file is thrown away instead.
    if (kept > 0 && m_transfer.keepOnly(kept) && m_transfer.commitBody()) {
        m_status.wrote(m_transfer.target());
        m_status.streamProgress(m_transfer.written()); // the row says how much stayed
    } else {
        m_transfer.discardBody(); // an empty file is no part of any file
    }
    m_status.tooBigSkipped();
    finish(true, false);
    return true;
}

void SingleEngine::readWhole()
{
    if (m_transfer.readBody() < 0) {
        because(FailureReason::NotWritten);
        failWhole(QString());
        return;
    }
    // A body read whole has no declared length, so every pass checks the size limit.
    if (m_transfer.written() > m_lastLength)
        noteGrowth();
    if (skipWhenTooBig())
        return;
    if (!m_context.busy()) {
        because(FailureReason::Cancelled);
        failWhole(RowText::DownloadCancelled);
    }
}

void SingleEngine::noteGrowth()
{
    m_lastLength = m_transfer.written();
    m_lastProgressTime = now();
}

void SingleEngine::completeStream()
{
    // An empty body is no document, and a body longer than its declared
    // length is not the body that was declared.
    const qint64 written = m_transfer.written();
    // Reached only when written is at least the declared length, so here the inequality means a
    // longer body; for example, 1000 declared and 1000 written passes.
    if (written < 1 || (m_contentLength > 0 && double(written) != m_contentLength)) {
        because(written < 1 ? FailureReason::Empty : FailureReason::LongerThanDeclared);
        failStream(RowText::DownloadFailed);
        return;
    }
    dropReply(true);
    // commitBody resets the part file whether its commit succeeds or not.
    if (!m_transfer.commitBody()) {
        because(FailureReason::NotWritten);
        failRow(RowText::DownloadFailed);
        return;
    }
    // The path is recorded before the row is marked done.
    m_status.wrote(m_transfer.target());
    m_status.streamDone();
    finish(true, true);
}

void SingleEngine::completeWhole()
{
    dropReply();
    // The short circuit means an empty body never reaches the commit and takes the Empty reason.
    if (m_transfer.written() < 1 || !m_transfer.commitBody()) {
        because(m_transfer.written() < 1 ? FailureReason::Empty : FailureReason::NotWritten);
        failWhole(QString());
        return;
    }
    m_status.wrote(m_transfer.target());
    // The size comes from the file on disk, the received count from the bytes written.
    m_status.wholeDone(QFileInfo(m_transfer.target()).size(), m_transfer.written());
    finish(true, true);
}
