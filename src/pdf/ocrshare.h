#pragma once

#include <QObject>

// What the OCR program may take of the machine, for all the text layers
// this program lays at once: one recogniser thread a processor core, and
// OcrMemoryMiB of memory in all, however many cores there are. The OCR
// program keeps within the memory it is given (--memory).
inline constexpr int OcrMemoryMiB = 512;
// The least share a run starts with: one recogniser of three languages
// reading an ordinary page, and what its program holds besides.
inline constexpr int OcrShareMiB = 128;

struct OcrShare
{
    int threads = 0; // 0: no share
    int memoryMiB = 0;
};

// The shares of the runs under way. Each run takes its share when it starts
// and gives it back when it ends; while less than OcrShareMiB is free, a run
// waits for returned().
class OcrShares final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OcrShares)
public:
    static OcrShares &instance();

    // For a file of `pages` pages: a thread a page, as many as are free but
    // at least one, and OcrShareMiB a thread, as much as is free; no share
    // while less than OcrShareMiB is free.
    OcrShare take(int pages);
    void giveBack(const OcrShare &share);

signals:
    // A share came back: a run that waits for one may try again.
    void returned();

private:
    OcrShares() = default;

    int m_threads = 0;
    int m_memoryMiB = 0;
};
