#pragma once

#include <QString>

#include <functional>
#include <memory>

class DownloadClient;
class DownloadList;
class DownloadContext;
class QObject;

// What the scheduler asks of a download engine, so that it can be run with
// fake engines as well as with the two real ones. An engine works on slots
// numbered from 1 (the single-connection engine has slot 1 only), each
// downloading one row of the list at a time.
class DownloadEngine
{
public:
    virtual ~DownloadEngine() = default;

    // Starts the row in a free slot. address and path are where the parallel
    // engine reads and writes; the single-connection engine takes both from
    // the row as it goes (alternatives, redirects, the answer's name).
    virtual void startRow(int slot, int row, const QString &address, const QString &path) = 0;
    // The slot is downloading.
    virtual bool slotExists(int slot) const = 0;
    // Slots downloading now; 0 when the engine is idle.
    virtual int runningSlots() const = 0;
    bool stillExecuting() const { return runningSlots() > 0; }
    // The count the window's rules read: slots with the design-time instance
    // (slot 0) included, so 1 means none is downloading.
    int CountDownloaderSlots() const { return runningSlots() + 1; }
    // The stop command: every running download ends at once, its row
    // failed or cancelled as the engine ends it.
    virtual void stopAll() = 0;
    // The cookies and User-Agent the downloads send.
    virtual void setDownloadClient(DownloadClient *client) = 0;
    // Calls freed(slot) on receiver's thread, queued, once a download has
    // ended (any outcome) and everything its end does has returned.
    virtual void onSlotFreed(QObject *receiver, std::function<void(int slot)> freed) = 0;
};

// The scheduler's two engines: DownloadMode 1's and DownloadMode 2's.
struct DownloadEngines
{
    std::unique_ptr<DownloadEngine> single;
    std::unique_ptr<DownloadEngine> parallel;
};

// Builds the engines over the scheduler's list and context.
using DownloadEngineFactory = std::function<DownloadEngines(DownloadList &list, DownloadContext &context)>;

// The real engines: SingleEngine and ParallelEngine.
DownloadEngines RealDownloadEngines(DownloadList &list, DownloadContext &context);
