#pragma once

#include "download/downloadengine.h"
#include "net/downloadclient.h"
#include "download/rowref.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>

#include <array>

class Downloader;
class DownloadList;
class DownloadContext;

// DownloadMode 2: up to six Downloader slots, numbered 1 to 6, each created
// for one download and removed when it ends. Slot 0 stands for the
// design-time instance: it is counted but never downloads. The handlers turn
// a slot's events into changes of the row it works on.
class ParallelEngine final : public QObject, public DownloadEngine
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ParallelEngine)

public:
    static constexpr int MaxSlots = 6;

    ParallelEngine(DownloadList &list, DownloadContext &context, QObject *parent = nullptr);
    ~ParallelEngine() override;

    // 多线程下载: creates the slot, marks the row as downloading and starts
    // reading address into path. Nothing happens for a slot number outside 1
    // to 6 or a slot that is already working.
    void 多线程下载(int slot, int row, const QString &address, const QString &path);

    void startRow(int slot, int row, const QString &address, const QString &path) override
    {
        多线程下载(slot, row, address, path);
    }
    // ControlExists for a slot.
    bool slotExists(int slot) const override;
    // Slots that exist, the design-time instance not included.
    int runningSlots() const override;
    // The row the slot works on, -1 when none (or it left the list).
    int slotRow(int slot) const;
    Downloader *downloader(int slot) const;

    // Switches the slot's watchdog off, cancels its read, removes its name
    // reservation when no body replaced it, and destroys it. A slot that does
    // not exist is skipped.
    void removeSlot(int slot);
    void removeAllSlots();
    void stopAll() override { removeAllSlots(); }

    void setDownloadClient(DownloadClient *client) override { m_manager.setClient(client); }
    void onSlotFreed(QObject *receiver, std::function<void(int slot)> freed) override
    {
        connect(this, &ParallelEngine::slotFreed, receiver, std::move(freed), Qt::QueuedConnection);
    }
signals:
    // A slot's download ended (completed, too big or failed) and the slot is
    // free again; emitted after the handler's last step.
    void slotFreed(int slot);

private:
    void onProgress(int slot, qint64 bytesRead, qint64 bytesTotal);
    void onComplete(int slot, qint64 bytesRead, qint64 bytesTotal, const QString &path);
    void onError(int slot);
    // State 3, "大文件，跳过"; the slot is removed.
    void skipTooBig(int slot, int row);
    void writeProgress(int row, qint64 bytesRead, qint64 bytesTotal);

    DownloadList &m_list;
    DownloadContext &m_context;
    ClientNetworkManager m_manager;
    std::array<QPointer<Downloader>, MaxSlots + 1> m_slots;
    std::array<RowRef, MaxSlots + 1> m_rows;
};
