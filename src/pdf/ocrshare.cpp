/*
 * Keeps one process-wide tally of the threads and memory handed to OCR runs. A share is added on
 * take and subtracted on giveBack.
 */
#include "pdf/ocrshare.h"

#include <QThread>

OcrShares &OcrShares::instance()
{
    static OcrShares shares;
    return shares;
}

OcrShare OcrShares::take(int pages)
{
    const int freeMiB = OcrMemoryMiB - m_memoryMiB;
    if (freeMiB < OcrShareMiB)
        return {};
    OcrShare share;
    // With 8 cores, 6 taken and 10 pages, a run gets 2 threads. With every core taken it still
    // gets 1.
    share.threads = qMax(1, qMin(qMax(1, QThread::idealThreadCount()) - m_threads, pages));
    // Memory is capped by what is free: 2 threads would want 256 MiB, but with 128 free they get
    // 128.
    share.memoryMiB = int(qMin(qint64(freeMiB), qint64(share.threads) * OcrShareMiB));
    m_threads += share.threads;
    m_memoryMiB += share.memoryMiB;
    return share;
}

void OcrShares::giveBack(const OcrShare &share)
{
    if (share.threads == 0)
        return;
    m_threads = qMax(0, m_threads - share.threads);
    m_memoryMiB = qMax(0, m_memoryMiB - share.memoryMiB);
    emit returned();
}
