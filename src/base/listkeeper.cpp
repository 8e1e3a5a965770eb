/*
 * Keeps a list's file in step with the list. restore() reads the file and hands its bytes to a
 * decoder, and a file that fails is set aside. changed() marks the list dirty and starts a
 * single-shot timer; onTimer() then takes a copy, either whole through the snapshot or slice by
 * slice through the slicer over several event-loop turns. write() queues the encoding and writing
 * on a one-thread pool. Each landed write appends its error under m_writtenLock and queues
 * deliverWritten() back on this object's thread, which passes the results to onWritten() in order.
 * m_blocked stops all writing once a bad file could not be renamed away.
 */
#include "base/listkeeper.h"

#include "base/atomicwrite.h"
#include "base/regularfile.h"

#include <QAbstractItemModel>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The default delay between the first change and the write; setSaveDelayMs() replaces it.
constexpr int SaveDelayMs = 2000;
// Far beyond a million rows' list (about 800 MB).
constexpr qint64 LongestKeptFileBytes = 8LL * 1024 * 1024 * 1024;

// Writes bytes to path atomically, in a folder made when missing; an empty
// text on success.
QString writeAtomically(const QString &path, const QByteArray &bytes)
{
    // The folder is made first, so that the session file can be written into a folder that does
    // not exist yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    return WriteFileAtomically(path, bytes);
}
}

ListKeeper::ListKeeper(const QString &path, Texts texts, Snapshot snapshot, QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_texts(std::move(texts))
    , m_snapshot(std::move(snapshot))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(SaveDelayMs);
    connect(&m_timer, &QTimer::timeout, this, &ListKeeper::onTimer);
    m_writer.setMaxThreadCount(1); // writes land in the order they were taken
}

ListKeeper::~ListKeeper()
{
    // Waits for the pool, so a write in flight finishes before m_written and m_writtenLock are
    // destroyed.
    m_writer.waitForDone();
}

bool ListKeeper::restore(const std::function<KeptFile::ReadStatus(const QByteArray &)> &apply)
{
    const QFileInfo info(m_path);
    // A dangling link counts as present, so it is set aside rather than passed over.
    if (!info.exists() && !info.isSymLink())
        return false;
    // Only a regular file is read: a FIFO put there would hold the window
    // for ever. Anything else counts as damaged and is set aside.
    const std::optional<QByteArray> bytes = ReadRegularFile(m_path, LongestKeptFileBytes);
    // A file that could not be read as a regular file within the bound counts as damaged, and
    // apply is never called for it.
    const KeptFile::ReadStatus status = bytes ? apply(*bytes) : KeptFile::ReadStatus::Damaged;
    if (status == KeptFile::ReadStatus::Ok)
        return true;
    const QString aside = setAside();
    // When the rename failed, the message names the original file, which then stays where it is.
    const QString shown = aside.isEmpty() ? QFileInfo(m_path).fileName() : QFileInfo(aside).fileName();
    emit statusMessage((status == KeptFile::ReadStatus::NewerVersion ? m_texts.newer : m_texts.damaged).arg(shown));
    return false;
}

QString ListKeeper::setAside()
{
    // The suffix holds the current local time down to milliseconds.
    const QString aside = m_path + QStringLiteral(".broken-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    if (QFile::rename(m_path, aside))
        return aside;
    // With the bad file left in place, m_blocked keeps onTimer() and saveNow() from writing over
    // it for the rest of this object's life.
    m_blocked = true;
    return {};
}

void ListKeeper::changed()
{
    m_dirty = true;
    // Further changes do not restart a running timer, so a steady stream of changes still gives
    // one write per delay instead of putting it off for ever.
    if (!m_timer.isActive())
        m_timer.start();
}

void ListKeeper::watch(const QAbstractItemModel &model)
{
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&model, signal, this, &ListKeeper::changed);
    connect(&model, &QAbstractItemModel::dataChanged, this, &ListKeeper::changed);
    connect(&model, &QAbstractItemModel::modelReset, this, &ListKeeper::changed);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &ListKeeper::changed);
}

void ListKeeper::onTimer()
{
    // A copy in slices still under way: changes since go in the next write.
    if (!m_dirty || m_blocked || m_slicing)
        return;
    // Cleared before the copy is taken, so any change during a sliced copy sets it again and is
    // written next time.
    m_dirty = false;
    if (!m_slicer) {
        write(m_snapshot());
        return;
    }
    m_slicing = true;
    sliceStep(true);
}

void ListKeeper::sliceStep(bool startOver)
{
    if (!m_slicing)
        return; // saveNow() wrote the list meanwhile
    // startOver is true only for the first slice of a copy; each later step continues that copy.
    std::optional<std::function<QByteArray()>> encode = m_slicer(startOver);
    if (!encode) {
        // Each slice runs in its own event-loop turn. A saveNow() in between clears m_slicing, and
        // the pending step then returns at once.
        QTimer::singleShot(0, this, [this] { sliceStep(false); });
        return;
    }
    m_slicing = false;
    write(std::move(*encode));
    // onTimer() skipped the changes that came during slicing, so the timer is started again here
    // for them.
    if (m_dirty && !m_timer.isActive())
        m_timer.start();
}

void ListKeeper::write(std::function<QByteArray()> encode)
{
    // The path is copied into the task, and this is captured for m_written and the queued
    // delivery; the destructor's wait keeps it valid.
    m_writer.start([this, encode = std::move(encode), path = m_path] {
        const QString error = writeAtomically(path, encode());
        {
            const QMutexLocker lock(&m_writtenLock);
            m_written.append(error);
        }
        // Queued, so that onWritten() and its signals run on this object's thread and not on the
        // worker.
        QMetaObject::invokeMethod(this, &ListKeeper::deliverWritten, Qt::QueuedConnection);
    });
}

void ListKeeper::deliverWritten()
{
    QList<QString> written;
    {
        const QMutexLocker lock(&m_writtenLock);
        // Swapping under the lock keeps it held only briefly, so the signal handlers called by
        // onWritten() run while no worker waits on it.
        written.swap(m_written);
    }
    // One queued call can deliver several results; the calls that follow it then find the list
    // empty.
    for (const QString &error : std::as_const(written))
        onWritten(error.isEmpty(), error);
}

bool ListKeeper::saveNow()
{
    m_slicing = false;
    m_timer.stop();
    // Waiting and delivering first keeps saved() in the order the copies were taken, with this
    // write last.
    m_writer.waitForDone();
    deliverWritten();
    if (m_blocked)
        return false;
    m_dirty = false;
    // Here m_snapshot() copies the list and its result encodes it, both on the calling thread.
    const QString error = writeAtomically(m_path, m_snapshot()());
    onWritten(error.isEmpty(), error);
    return error.isEmpty();
}

void ListKeeper::onWritten(bool ok, const QString &error)
{
    // Only changes between success and failure are announced. The first failure shows notKept, the
    // first success after a failure clears the message, and repeated results stay silent.
    if (!ok && m_keeping)
        emit statusMessage(m_texts.notKept.arg(error));
    else if (ok && !m_keeping)
        emit statusMessage(QString());
    m_keeping = ok;
    emit saved(ok);
}
