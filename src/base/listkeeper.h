#pragma once

#include "base/keptfile.h"

#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>

class QAbstractItemModel;

// Keeps a list in its session file between runs. Changes are written at
// most every 2 seconds while something changed: the list's snapshot is taken
// on the window's thread and encoded and written on a worker
// (WriteFileAtomically: a link at the path is replaced, never followed), so
// the window never waits for the disk. saveNow() is the exit path's
// write. A damaged, unreadable or newer file is renamed aside
// (FILE.broken-TIME) and never overwritten in place.
class ListKeeper final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ListKeeper)

public:
    // The messages, each with %1: the file set aside, or the write error.
    struct Texts
    {
        QString damaged;
        QString newer;
        QString notKept;
    };
    // Copies the list on the window's thread and returns the work that
    // encodes the copy, which runs on the worker.
    using Snapshot = std::function<std::function<QByteArray()>()>;

    // Copies a further part of the list (from the start when asked to start
    // over) and returns the encoding work once the copy is whole, nothing
    // while it is not. A long list is then copied over several turns of the
    // event loop, none of them long.
    using Slicer = std::function<std::optional<std::function<QByteArray()>>(bool startOver)>;

    ListKeeper(const QString &path, Texts texts, Snapshot snapshot, QObject *parent = nullptr);
    // Timed writes copy the list in slices; saveNow() still copies it whole.
    void setSlicer(Slicer slicer) { m_slicer = std::move(slicer); }
    // Waits for a write in flight; writes nothing more.
    ~ListKeeper() override;

    QString path() const { return m_path; }
    void setSaveDelayMs(int ms) { m_timer.setInterval(ms); }

    // Reads the file and hands its bytes to `apply`, which decodes them and,
    // when they are good, takes the rows in. A file that is missing gives
    // false and says nothing; one that cannot be read or that `apply` calls
    // damaged or newer is set aside, with its message.
    bool restore(const std::function<KeptFile::ReadStatus(const QByteArray &)> &apply);
    // Something in the list changed: a write follows within the delay.
    void changed();
    // Calls changed() on every change of the model's rows or their order.
    void watch(const QAbstractItemModel &model);
    // Writes the list now, on the calling thread, after any write in flight.
    bool saveNow();
    // True when the last write succeeded (or none was needed yet).
    bool keeping() const { return m_keeping; }

signals:
    void statusMessage(const QString &text);
    // After each write, on the window's thread, in the order the writes'
    // copies were taken.
    void saved(bool ok);

private:
    void onTimer();
    void sliceStep(bool startOver);
    void write(std::function<QByteArray()> encode);
    void onWritten(bool ok, const QString &error);
    // Hands on the writes that have landed, in the order they were taken.
    void deliverWritten();
    QString setAside();

    const QString m_path;
    const Texts m_texts;
    const Snapshot m_snapshot;
    Slicer m_slicer;
    bool m_slicing = false;
    QTimer m_timer;
    QThreadPool m_writer;
    QMutex m_writtenLock;
    QList<QString> m_written; // errors of landed writes not yet handed on (empty: written)
    bool m_dirty = false;
    bool m_keeping = true;
    bool m_blocked = false; // a damaged file could not be set aside: it stays untouched
};
