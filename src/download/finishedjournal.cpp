/*
 * Keeps an append-only file of finished rows: a header, then length-prefixed records that each
 * hold one row encoded as a one-row kept list. start() writes a fresh file atomically and opens a
 * descriptor for appending. append() adds one record, and forgetThrough() drops leading records by
 * truncating to the header or rewriting the rest. m_records mirrors the records on disk and
 * m_first numbers the first of them. read() is static and never touches an open journal.
 */
#include "download/finishedjournal.h"

#include "base/atomicwrite.h"
#include "base/keptfile.h"
#include "base/regularfile.h"
#include "download/keptlistfile.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr quint32 Magic = 0x50444A4C; // "PDJL"
constexpr quint32 Version = 1;
constexpr qsizetype HeaderBytes = 8;

// The caller must ensure four bytes are present at this position.
quint32 bigEndian(const char *at)
{
    const auto *p = reinterpret_cast<const quint8 *>(at);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

void putBigEndian(QByteArray &out, quint32 n)
{
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
}

QByteArray header()
{
    QByteArray bytes;
    putBigEndian(bytes, Magic);
    putBigEndian(bytes, Version);
    return bytes;
}

// A 100-byte body becomes a 104-byte record.
QByteArray record(const DownloadItem &row)
{
    const QByteArray body = KeptListFile::encode({row});
    QByteArray bytes;
    bytes.reserve(4 + body.size());
    putBigEndian(bytes, quint32(body.size()));
    return bytes.append(body);
}

}

FinishedJournal::FinishedJournal(QString path)
    : m_path(std::move(path))
{
}

FinishedJournal::~FinishedJournal()
{
    close();
}

FinishedJournal::ReadResult FinishedJournal::read(const QString &path)
{
    ReadResult result;
    const QFileInfo info(path);
    // A missing file that is not even a dangling link reads as Ok with no rows.
    if (!info.exists() && !info.isSymLink())
        return result;
    if (!IsRegularFile(path)) {
        result.status = ReadStatus::NotRegular;
        return result;
    }
    const std::optional<QByteArray> bytes = ReadRegularFile(path, MaxBytes);
    if (!bytes || bytes->size() < HeaderBytes || bigEndian(bytes->constData()) != Magic) {
        result.status = ReadStatus::Damaged;
        return result;
    }
    // Versions up to this code's own are parsed; a higher one yields no rows at all.
    if (bigEndian(bytes->constData() + 4) > Version) {
        result.status = ReadStatus::NewerVersion;
        return result;
    }
    const char *data = bytes->constData();
    qsizetype at = HeaderBytes;
    while (at < bytes->size()) {
        // The comparison is 64-bit, so a huge length cannot overflow. With 50 bytes left, a length
        // of 46 fits, but 47 is Damaged.
        if (bytes->size() - at < 4 || bigEndian(data + at) > quint64(bytes->size() - at - 4)) {
            result.status = ReadStatus::Damaged; // the last record, cut short
            break;
        }
        const qsizetype length = qsizetype(bigEndian(data + at));
        const KeptListFile::ReadResult one = KeptListFile::decode(QByteArray::fromRawData(data + at + 4, length));
        if (one.status == KeptListFile::ReadStatus::Ok && one.rows.size() == 1)
            result.rows.append(one.rows.first());
        else
            result.status = ReadStatus::Damaged; // this record only
        // A bad record is still skipped by its length, so the records after it are read.
        at += 4 + length;
    }
    return result;
}

bool FinishedJournal::start(const QList<DownloadItem> &rows)
{
    // This is set before the write, so if the write fails, later append() calls retry the rewrite.
    m_started = true;
    m_first = 0;
    m_records.clear();
    for (const DownloadItem &row : rows)
        m_records.append(record(row));
    return rewrite();
}

bool FinishedJournal::rewrite()
{
    // The old descriptor would keep pointing at the file being replaced.
    close();
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    // Written whole beside it, then put in its place: a kill meanwhile leaves
    // the old journal, whose records are all still wanted. Whatever stands
    // there is replaced, a link included, never its target.
    QByteArray bytes = header();
    for (const QByteArray &one : std::as_const(m_records))
        bytes.append(one);
    if (!WriteFileAtomically(m_path, bytes).isEmpty())
        return false;
    // Never through a link, never blocking on a FIFO put there meanwhile.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    struct stat status
    { };
    // A non-regular object is closed, so this returns false.
    if (m_fd >= 0 && (::fstat(m_fd, &status) != 0 || !S_ISREG(status.st_mode)))
        close();
    return m_fd >= 0;
}

bool FinishedJournal::append(const DownloadItem &row)
{
    // Before start(), there is nothing to rewrite from, so the row is refused.
    if (m_fd < 0 && !(m_started && rewrite()))
        return false;
    QByteArray bytes = record(row);
    // The end is taken before writing so that a partial record can be cut back. If truncation
    // fails, closing makes the next append rebuild the file from m_records.
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (!WriteAllToFile(m_fd, bytes.constData(), bytes.size())) {
        // Disk full: a cut record would hide nothing but itself, yet none is
        // better.
        if (end >= 0 && ::ftruncate(m_fd, end) != 0)
            close();
        return false;
    }
    // The record joins m_records only once it is written whole, keeping the list equal to the
    // file.
    m_records.append(std::move(bytes));
    return true;
}

void FinishedJournal::forgetThrough(quint64 count)
{
    // Counts already forgotten, including repeated ones, change nothing.
    if (count <= m_first)
        return;
    // Clamped to the records held. For example, with m_first 10, 3 records and count 20, gone is 3
    // and m_first becomes 13.
    const qsizetype gone = qsizetype(qMin<quint64>(count - m_first, quint64(m_records.size())));
    m_records.remove(0, gone);
    m_first += quint64(gone);
    if (m_fd < 0)
        return;
    if (m_records.isEmpty()) {
        // Truncating to the header leaves a valid empty journal without a rewrite.
        if (::ftruncate(m_fd, HeaderBytes) != 0)
            close();
        return;
    }
    // Rows finished while the list was being written stay journaled.
    rewrite();
}

void FinishedJournal::close()
{
    // Resetting to -1 makes repeated calls and the destructor's call do nothing.
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}
