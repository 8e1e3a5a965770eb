/*
 * Runs up to MaxSlots downloads at once, each in a numbered slot from 1 that holds a Downloader
 * and a reference to its list row. 多线程下载 fills a slot and starts the transfer. The downloader's
 * signals, routed by slot number, update the row's progress and end it as done, failed or skipped
 * as too big. Every ending frees the slot through removeSlot, stamps the context's completion and
 * emits slotFreed so the caller can reuse the slot. An end by completion or error with the row
 * still listed also reports through the context's signals.
 */
#include "download/parallelengine.h"

#include "base/runtimesettings.h"
#include "download/soundcues.h"
#include "download/downloader.h"
#include "download/downloadend.h"
#include "download/downloadlist.h"
#include "download/downloadcontext.h"
#include "download/failurereason.h"
#include "download/percenttext.h"
#include "download/rowendtext.h"
#include "download/transfer.h"
#include "net/networkpolicy.h"
#include "download/typecorrection.h"

ParallelEngine::ParallelEngine(DownloadList &list, DownloadContext &context, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_context(context)
    , m_manager(&context.rules().requests())
{
    UseSystemProxy(m_manager);
}

ParallelEngine::~ParallelEngine()
{
    // Slot 0 is never used; downloaders still in a slot are deleted directly, without the cleanup
    // removeSlot does.
    for (int slot = 1; slot <= MaxSlots; ++slot)
        delete m_slots[size_t(slot)];
}

void ParallelEngine::多线程下载(int slot, int row, const QString &address, const QString &path)
{
    // An out-of-range or busy slot, or a row not in the list, is ignored without any signal.
    if (slot < 1 || slot > MaxSlots || slotExists(slot) || !m_list.isValidRow(row))
        return;
    auto *downloader = new Downloader(slot, m_manager, m_context.rules().requests(), m_context.checkIntervalMs(),
                                      m_context.reservations(), this);
    m_slots[size_t(slot)] = downloader;
    // slotRow gives -1 when this reference no longer yields a row, which the handlers read as the
    // row having left the list.
    m_rows[size_t(slot)] = RowRef(m_list, row);
    // Each lambda captures the slot number, so every downloader shares the same handlers.
    connect(downloader, &Downloader::DownloadProgress, this,
            [this, slot](qint64 read, qint64 total, const QString &) { onProgress(slot, read, total); });
    connect(downloader, &Downloader::DownloadComplete, this,
            [this, slot](qint64 read, qint64 total, const QString &path) { onComplete(slot, read, total, path); });
    connect(downloader, &Downloader::DownloadError, this,
            [this, slot](const QString &, const QString &) { onError(slot); });
    connect(downloader, &Downloader::DownloadTooBig, this, [this, slot](const QString &) {
        if (const int row = slotRow(slot); row >= 0)
            skipTooBig(slot, row);
        else
            onComplete(slot, 0, 0, {}); // the row left the list: the slot is freed all the same
    });
    connect(downloader, &Downloader::answered, this,
            [this](const QNetworkReply &reply) { NoteAnswer(m_context.pacing(), reply); });

    m_context.setBusy(true);
    // Fields left from a previous attempt are cleared before the transfer begins.
    m_list.modify(row, [](DownloadItem &item) {
        item.state = DownloadState::Downloading;
        item.size.clear();
        item.received.clear();
        item.percent.clear();
    });
    m_context.locate(row);
    downloader->BeginDownload(address, path, m_list.at(row).referer);
}

bool ParallelEngine::slotExists(int slot) const
{
    return slot >= 1 && slot <= MaxSlots && m_slots[size_t(slot)];
}

int ParallelEngine::runningSlots() const
{
    int count = 0;
    for (int slot = 1; slot <= MaxSlots; ++slot)
        count += slotExists(slot) ? 1 : 0;
    return count;
}

int ParallelEngine::slotRow(int slot) const
{
    // Returns -1 for a bad or empty slot as well as for a row that is gone.
    if (slot < 1 || slot > MaxSlots || !slotExists(slot))
        return -1;
    return m_rows[size_t(slot)].row();
}

Downloader *ParallelEngine::downloader(int slot) const
{
    return slotExists(slot) ? m_slots[size_t(slot)].data() : nullptr;
}

void ParallelEngine::removeSlot(int slot)
{
    if (!slotExists(slot))
        return;
    Downloader *downloader = m_slots[size_t(slot)];
    // The slot is emptied before cleanup, so any handler reached during it finds the slot free.
    m_slots[size_t(slot)] = nullptr;
    m_rows[size_t(slot)].clear();
    downloader->CancelAsyncRead();
    // A row that ends without its body (failed, too big, stopped) leaves no
    // two-byte file under its name.
    downloader->removeReservation();
    // After this, nothing more from this downloader reaches the engine.
    disconnect(downloader, nullptr, this, nullptr);
    // Its own signal may be on the stack.
    downloader->deleteLater();
}

void ParallelEngine::removeAllSlots()
{
    for (int slot = 1; slot <= MaxSlots; ++slot)
        removeSlot(slot);
}

void ParallelEngine::writeProgress(int row, qint64 bytesRead, qint64 bytesTotal)
{
    m_list.modify(row, [&](DownloadItem &item) {
        item.size = QString::number(bytesTotal);
        item.received = QString::number(bytesRead);
        item.percent = PercentText(bytesRead, bytesTotal);
    });
}

void ParallelEngine::onProgress(int slot, qint64 bytesRead, qint64 bytesTotal)
{
    const int row = slotRow(slot);
    // Progress with an unknown total, or with more read than the total, is not written.
    if (row < 0 || bytesTotal <= 0 || bytesTotal < bytesRead)
        return;
    writeProgress(row, bytesRead, bytesTotal);
    // The size limit is judged on the announced total, so an oversized file is skipped at its
    // first progress report.
    if (ExceedsSizeLimit(double(bytesTotal)))
        skipTooBig(slot, row);
}

void ParallelEngine::skipTooBig(int slot, int row)
{
    m_list.modify(row, [](DownloadItem &item) {
        item.state = DownloadState::Done;
        item.percent = RowText::TooBigSkipped;
    });
    // The row ends Done, keeping whatever Size and Received were last written; no downloadEnded or
    // loginPoint is emitted for it.
    m_context.markCompletion();
    removeSlot(slot);
    emit slotFreed(slot);
}

void ParallelEngine::onComplete(int slot, qint64 bytesRead, qint64 bytesTotal, const QString &path)
{
    const int row = slotRow(slot);
    if (row < 0) {
        // The row left the list: the file is written, the slot is freed.
        removeSlot(slot);
        m_context.markCompletion();
        emit slotFreed(slot);
        return;
    }
    // The same guard as in onProgress: only a known total that is not below the bytes read is
    // written.
    if (bytesTotal > 0 && bytesTotal >= bytesRead)
        writeProgress(row, bytesRead, bytesTotal);
    // Completeness is judged by the Percent text that PercentText gave for the last written
    // progress.
    const bool complete = m_list.at(row).percent == RowText::Complete;
    // Read before removeSlot schedules the downloader's deletion.
    const QString reason = slotExists(slot) ? m_slots[size_t(slot)]->failureReason() : QString();
    // Only a complete body is put in place under the path.
    if (complete)
        m_list.modify(row, [&path](DownloadItem &item) { item.written = path; });
    m_list.setState(row, complete ? DownloadState::Done : DownloadState::Failed);
    removeSlot(slot);
    // A body that fell short left nothing: what is at the target then is not
    // this row's to rename.
    if (complete)
        CorrectFileType(m_list, row);

    const DownloadItem &item = m_list.at(row);
    m_context.showStatus(2, RowEndedText(item.name, item.state == DownloadState::Failed));
    if (IsWebPageType(item.type))
        m_context.playCue(CueWebPage);
    if (item.state == DownloadState::Failed)
        m_context.playCue(CueDownloadFailed);
    emit m_context.downloadEnded(row);
    if (item.state == DownloadState::Failed)
        emit m_context.rowFailed(row, reason.isEmpty() ? FailureReason::Incomplete : reason);
    // LoginPanel may start an automatic login from here; for parallel ends it stamps the
    // completion again when that login finishes.
    emit m_context.loginPoint({row, DownloadEnd::Parallel, item.type, {}});
    m_context.markCompletion();
    emit slotFreed(slot);
}

void ParallelEngine::onError(int slot)
{
    const int row = slotRow(slot);
    // All three are read while the downloader is still in its slot.
    const Refusal refusal = slotExists(slot) ? m_slots[size_t(slot)]->refusal() : Refusal{};
    const QString text = slotExists(slot) ? m_slots[size_t(slot)]->failureText() : QString();
    const QString reason = slotExists(slot) ? m_slots[size_t(slot)]->failureReason() : QString();
    if (row >= 0) {
        m_list.modify(row, [&text](DownloadItem &item) {
            item.state = DownloadState::Failed;
            // An empty failure text keeps the Percent already shown.
            if (!text.isEmpty())
                item.percent = text;
        });
        m_context.showStatus(2, RowEndedText(m_list.at(row).name, true));
    }
    removeSlot(slot);
    if (row >= 0) {
        emit m_context.rowFailed(row, reason);
        // The refusal is passed on to the login point along with the end.
        emit m_context.loginPoint({row, DownloadEnd::Parallel, m_list.at(row).type, refusal});
    }
    m_context.markCompletion();
    emit slotFreed(slot);
}
