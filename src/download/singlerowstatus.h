#pragma once

#include "download/downloaditem.h"
#include "download/rowref.h"

#include <QString>

#include <functional>

class DownloadList;
class DownloadContext;
class QNetworkReply;

// What the single-connection engine shows of its download: the row's State,
// Size, Received and Percent texts, status panel 2 ("正在下载:" /
// "完成下载:" + Name) and panel 3 (the client's state). Once the row has left
// the list its writes are dropped; panel 2 keeps the Name last written.
class SingleRowStatus
{
public:
    SingleRowStatus(DownloadList &list, DownloadContext &context);

    // A start refused while another download runs: the row waits again with
    // Size "等待重新下载".
    void waitAgain(int row);

    // Follows the row from here to end(); shows "正在下载:" + Name.
    void begin(int row);
    int row() const { return m_row.row(); }
    // The row's item; once the row has left the list, an empty one with the
    // Name last written.
    DownloadItem item() const;

    // Panel 3 with the state's text; the reply (when there is one) gives the
    // response code and text. A state repeated shows nothing new.
    void clientState(int state, const QNetworkReply *reply);

    // The target is known: Name, Folder and Type as prepared.
    void targetPrepared(const DownloadItem &prepared);
    // The body is in place at path: the row's file from now on.
    void wrote(const QString &path);
    // Size as the Content-Length declares it (unknown at 0), nothing received.
    void streamBegins(double contentLength);
    // A body without a declared length, read whole: the size is unknown.
    void wholeBegins();
    // Received and, when Size holds a length, Percent of it.
    void streamProgress(qint64 received);

    // Done, with Size taking the received count when it was unknown.
    void streamDone();
    // Done with the file's size and the count received.
    void wholeDone(qint64 fileSize, qint64 received);
    // Counted as done: "大文件，跳过".
    void tooBigSkipped();

    // Failed; the texts the failure leaves are these.
    void failed();
    void failed(const QString &sizeText);
    // Failed before anything was sent, for the reason given (Percent).
    void failedBeforeSending(const QString &reason);
    void failedWithoutFolder(const QString &name);
    void cannotReplace(qint64 existingLength);
    // A whole body that failed shows no Received or Percent.
    void wholeFailed(const QString &sizeText);

    // The common end of every download: the file's type corrected when asked
    // (and the row is still there), "完成下载:" + Name, the completion time,
    // the cues. The row is let go; its number then (-1 when it left the list)
    // and its Type are returned for the engine's announcements.
    struct End
    {
        int row = -1;
        QString type;
    };
    End end(bool done, bool correctType);

private:
    Q_DISABLE_COPY_MOVE(SingleRowStatus)

    void modifyRow(const std::function<void(DownloadItem &)> &change);

    DownloadList &m_list;
    DownloadContext &m_context;
    RowRef m_row;
    QString m_name; // the row's Name as last written, for the panel text
    int m_clientState = -1;
};
