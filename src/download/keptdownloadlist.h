#pragma once

#include "download/downloaditem.h"
#include "download/finishedjournal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QQueue>
#include <QString>

class DownloadList;
class ListKeeper;

// Keeps the download list in the session file between runs, through a
// ListKeeper (delayed writes on a worker, damaged files set aside), and the
// rows finished since its last write in a journal beside it
// ("<file>.journal"), so that rows that finished just before a kill come
// back done instead of being fetched again.
class KeptDownloadList final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KeptDownloadList)

public:
    // The session file in the program's data folder.
    static QString defaultPath();

    KeptDownloadList(DownloadList &list, const QString &path, QObject *parent = nullptr);
    // Waits for a write in flight; writes nothing more.
    ~KeptDownloadList() override;

    QString path() const;
    void setSaveDelayMs(int ms);

    // Appends the kept rows to the list (rows whose Key is already there are
    // skipped). A row the journal says finished after the list's last write
    // comes back done, as it finished, when its file is there. Any other row
    // kept while downloading comes back waiting, after the partial file at
    // its target is removed; the name reservations of runs that were killed
    // are cleared first (ReservationJournal). The number of rows
    // restored; the reason for nothing, or for a journal set aside, goes to
    // statusMessage().
    int restore();
    // Writes the list now, on the calling thread, after any write in flight.
    bool saveNow();
    // Starts watching the list for changes and journaling finished rows.
    void watch();
    // True when the last write succeeded (or none was needed yet).
    bool keeping() const;

    // Translated when they are said.
    inline static const QString DamagedText = QStringLiteral(
        QT_TRANSLATE_NOOP("KeptDownloadList", "上次的下载列表文件已损坏，已改名为 %1，列表从空开始"));
    inline static const QString NewerText = QStringLiteral(
        QT_TRANSLATE_NOOP("KeptDownloadList", "上次的下载列表来自较新版本的程序，未载入，已改名为 %1"));
    inline static const QString NotKeptText = QStringLiteral(
        QT_TRANSLATE_NOOP("KeptDownloadList", "下载列表无法保存：%1，关闭后不会保留"));
    inline static const QString JournalDamagedText = QStringLiteral(
        QT_TRANSLATE_NOOP("KeptDownloadList", "上次的下载完成记录已损坏，已改名为 %1，完好的记录已载入"));
    inline static const QString JournalNewerText = QStringLiteral(
        QT_TRANSLATE_NOOP("KeptDownloadList", "上次的下载完成记录来自较新版本的程序，未载入，已改名为 %1"));
    inline static const QString JournalNotRegularText = QStringLiteral(
        QT_TRANSLATE_NOOP("KeptDownloadList", "上次的下载完成记录不是普通文件，未载入，已改名为 %1"));

signals:
    void statusMessage(const QString &text);
    // After each write, on the window's thread.
    void saved(bool ok);

private:
    // Rows copied for a timed write in one turn of the event loop.
    static constexpr int SliceRows = 25000;

    // The journal's rows, last record per Key; a journal that is not whole
    // is set aside, with its message.
    QHash<QString, DownloadItem> readJournal();
    void onSaved(bool ok);

    DownloadList &m_list;
    ListKeeper *m_keeper;
    // The copy in slices and the list's shape (rows added, removed or
    // reordered) it was begun on: a new shape starts it over.
    QList<DownloadItem> m_slice;
    quint64 m_shape = 0;
    quint64 m_sliceShape = 0;
    FinishedJournal m_journal;
    // Journal rows restored into the list, journaled again until a write of
    // the list holds them.
    QList<DownloadItem> m_carried;
    // How many journal records each write of the list in flight holds, in
    // the order of the writes; and that count for the copy in slices.
    QQueue<quint64> m_writesJournaled;
    quint64 m_sliceJournaled = 0;
};
