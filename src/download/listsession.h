#pragma once

#include "download/downloaditem.h"

#include <QObject>
#include <QString>

class DownloadList;
class ListKeeper;

// Keeps the download list in the session file between runs, through a
// ListKeeper (delayed writes on a worker, damaged files set aside).
class DownloadListSession final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadListSession)

public:
    // The session file in the program's data folder.
    static QString defaultPath();

    DownloadListSession(DownloadList &list, const QString &path, QObject *parent = nullptr);
    // Waits for a write in flight; writes nothing more.
    ~DownloadListSession() override;

    QString path() const;
    void setSaveDelayMs(int ms);

    // Appends the kept rows to the list (rows whose Key is already there are
    // skipped). A row kept while downloading comes back waiting, after the
    // partial file or two-byte reservation at its target is removed. The
    // number of rows restored; the reason for nothing goes to
    // statusMessage().
    int restore();
    // Writes the list now, on the calling thread, after any write in flight.
    bool saveNow();
    // Starts watching the list for changes.
    void watch();
    // True when the last write succeeded (or none was needed yet).
    bool keeping() const;

    inline static const QString DamagedText = QStringLiteral("上次的下载列表文件已损坏，已改名为 %1，列表从空开始");
    inline static const QString NewerText = QStringLiteral("上次的下载列表来自较新版本的程序，未载入，已改名为 %1");
    inline static const QString NotKeptText = QStringLiteral("下载列表无法保存：%1，关闭后不会保留");

signals:
    void statusMessage(const QString &text);
    // After each write, on the window's thread.
    void saved(bool ok);

private:
    // Rows copied for a timed write in one turn of the event loop.
    static constexpr int SliceRows = 25000;

    DownloadList &m_list;
    ListKeeper *m_keeper;
    // The copy in slices and the list's shape (rows added, removed or
    // reordered) it was begun on: a new shape starts it over.
    QList<DownloadItem> m_slice;
    quint64 m_shape = 0;
    quint64 m_sliceShape = 0;
};
