#pragma once

#include "download/downloadengine.h"
#include "download/refusal.h"
#include "download/singlerowstatus.h"
#include "download/stallwatch.h"
#include "download/transfer.h"
#include "net/downloadclient.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QTimer>

class DownloadList;
class DownloadContext;

// DownloadMode 1: one row at a time over one HTTP connection, through the
// named proxy when it is enabled. Inet下载当前文件 starts a download and
// returns; the reply's signals and a one-second check carry it to its end,
// and until then the engine is "still executing" (the scheduler keeps Busy
// set). The body streams into a part file beside the target as it arrives
// and takes the target's name once complete; a body that ends any other way
// leaves no file under the target's name. The engine runs the transfer;
// what the row and the status panels show of it is m_status's to write.
class SingleEngine final : public QObject, public DownloadEngine
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleEngine)

public:
    SingleEngine(DownloadList &list, DownloadContext &context, QObject *parent = nullptr);
    ~SingleEngine() override;

    // Starts the row, unless a download is still running or Busy is set: the
    // row then goes back to waiting with Size "等待重新下载". True when
    // started.
    bool Inet下载当前文件(int row);

    int runningSlots() const override { return m_phase != Phase::Idle ? 1 : 0; }
    bool slotExists(int slot) const override { return slot == 1 && stillExecuting(); }
    void startRow(int, int row, const QString &, const QString &) override { Inet下载当前文件(row); }
    // The row being downloaded, -1 when idle or when it left the list.
    int currentRow() const { return stillExecuting() ? m_status.row() : -1; }

    // The stop command's cancel: a running download ends at once, as
    // cancelled ("下载取消" once the body had begun).
    void cancel();
    void stopAll() override { cancel(); }

    void setDownloadClient(DownloadClient *client) override { m_manager.setClient(client); }
    void onSlotFreed(QObject *receiver, std::function<void(int slot)> freed) override
    {
        connect(
            this, &SingleEngine::finished, receiver, [freed](int, bool) { freed(1); }, Qt::QueuedConnection);
    }

signals:
    // The download of the row ended: done (downloaded, or skipped as too
    // big) or failed. row is -1 when the row left the list meanwhile.
    void finished(int row, bool done);

private:
    // Judging: an error answer whose body the installed rule reads first.
    enum class Phase { Idle, Headers, Judging, Streaming, Whole };

    // Starts the download of the row; its end comes through finished().
    void Inet下载文件(int row);
    // Sends the row's request, or has it wait while the send gate holds it.
    void send(const QUrl &url, const QString &referer);
    void onMetaDataChanged();
    void onReadyRead();
    void onFinished();
    void onCheck();
    // Asks the installed rule about an error answer that has arrived whole:
    // the request goes again, or the row fails.
    void judgeErrorAnswer();
    void processHeaders();
    void beginStream(const QString &path);
    void beginWhole(const QString &path);
    void readStream();
    void readWhole();
    // A body without a declared length that outgrew the size limit ends the
    // row as too big: true when it did.
    bool skipWhenTooBig();
    void completeStream();
    void completeWhole();
    void failStream(const QString &sizeText);
    // State 4 with the size text; the file is already dealt with.
    // The first reason given counts: later failures follow from it.
    void because(const QString &reason);
    void failRow(const QString &sizeText);
    void failWhole(const QString &sizeText);
    void failWithoutBody();
    void finish(bool done, bool correctType);

    void reportClientState(int state);
    void dropReply(bool allReceived = false);
    void noteGrowth();

    DownloadList &m_list;
    DownloadContext &m_context;
    ClientNetworkManager m_manager;
    QTimer m_check;
    SingleRowStatus m_status;

    Phase m_phase = Phase::Idle;
    Transfer m_transfer{*this}; // the reply, and the streamed or whole body until it is complete
    double m_contentLength = 0;
    qint64 m_lastLength = 0;
    StallWatch m_stall;
    double m_lastProgressTime = 0;
    double m_requestTime = 0;
    Refusal m_refusal;
    QString m_reason; // why the row failed, once it is known
    QByteArray m_errorBody;
    int m_repeats = 0;
    int m_sendGeneration = 0;
};
