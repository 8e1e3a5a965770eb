/*
 * Keeps each run's append-only, flock-locked record of name reservations, and lets a later run
 * clear what ended runs left. open runs lazily on the first reservation: it makes a hidden,
 * uniquely named temporary, locks it, then renames it to its journal name. append writes one whole
 * record or cuts the file back. clearEnded locks each journal it can, replays it through
 * stillReserved, removes the named reservations and then the journal.
 */
#include "download/reservationjournal.h"

#include "base/atomicwrite.h"
#include "base/regularfile.h"
#include "base/settingskeys.h"
#include "download/transferfiles.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char Reserved = '+';
constexpr char Released = '-';
const QString Suffix = QStringLiteral(".reserved");
// Far more than a run reserves; a larger file is no journal of ours.
constexpr qint64 MaxBytes = 64LL * 1024 * 1024;

// The paths a journal names as reserved and not let go since.
QSet<QString> stillReserved(const QByteArray &bytes)
{
    QSet<QString> paths;
    qsizetype at = 0;
    // A record needs the op byte and four length bytes; a shorter tail is a record cut off
    // mid-header and ends the replay.
    while (bytes.size() - at >= 5) {
        const char op = bytes.at(at);
        const auto *p = reinterpret_cast<const quint8 *>(bytes.constData() + at + 1);
        // Big-endian: the bytes 00 00 01 02 give 258.
        const quint32 length = (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
        if (quint64(length) > quint64(bytes.size() - at - 5))
            break; // cut by the kill
        const QString path = QString::fromUtf8(bytes.constData() + at + 5, qsizetype(length));
        // A later '-' cancels an earlier '+' for the same path, so a path that was reserved and
        // then released drops out. An unknown op byte ends the replay, and what was read so far is
        // kept.
        if (op == Reserved)
            paths.insert(path);
        else if (op == Released)
            paths.remove(path);
        else
            break;
        at += 5 + qsizetype(length);
    }
    return paths;
}
}

QString ReservationJournal::defaultFolder()
{
    return ProgramDataFolder() + QStringLiteral("/reservations");
}

ReservationJournal::ReservationJournal(QString folder)
    : m_folder(std::move(folder))
{
}

ReservationJournal::~ReservationJournal()
{
    // Only an opened journal has a file. It is unlinked before close, so the lock is held until
    // the name is gone and a clearing run never finds it unlocked.
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
}

bool ReservationJournal::open()
{
    // Opening is tried once. After that failure, or after append gives up the descriptor, every
    // record is refused without touching the file system again.
    if (m_tried)
        return m_fd >= 0;
    m_tried = true;
    if (!QDir().mkpath(m_folder))
        return false;
    // Locked before it takes its name: a run clearing ended journals never
    // sees this one unlocked.
    QByteArray name = QFile::encodeName(QStringLiteral("%1/.%2-XXXXXX").arg(m_folder).arg(::getpid()));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    const QString temporary = QFile::decodeName(name);
    // The journal name drops the dot and adds Suffix, so ".123-ab12CD" becomes
    // "<folder>/123-ab12CD.reserved".
    const QString path = m_folder + QLatin1Char('/') + temporary.section(QLatin1Char('/'), -1).mid(1) + Suffix;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 || ::rename(name.constData(), QFile::encodeName(path).constData()) != 0) {
        ::unlink(name.constData());
        ::close(fd);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

bool ReservationJournal::append(char op, const QString &path)
{
    if (!open())
        return false;
    // A 10-byte UTF-8 path makes a 15-byte record: op, four length bytes, then the path.
    const QByteArray utf8 = path.toUtf8();
    QByteArray record;
    record.reserve(5 + utf8.size());
    const auto length = quint32(utf8.size());
    record.append(op)
        .append(char(length >> 24))
        .append(char(length >> 16))
        .append(char(length >> 8))
        .append(char(length));
    record.append(utf8);
    // A record that went only half way names nothing; the next one starts
    // where it began.
    const off_t end = ::lseek(m_fd, 0, SEEK_END);
    if (WriteAllToFile(m_fd, record.constData(), record.size()))
        return true;
    // If the cut-back also fails, the descriptor is closed and no later record is written, since
    // open does not try again.
    if (end >= 0 && ::ftruncate(m_fd, end) != 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    return false;
}

bool ReservationJournal::reserving(const QString &path)
{
    return append(Reserved, path);
}

void ReservationJournal::released(const QString &path)
{
    // A release never opens a journal by itself: nothing is recorded when no reservation was.
    if (m_fd >= 0)
        append(Released, path);
}

int ReservationJournal::clearEnded(const QString &folder)
{
    int removed = 0;
    const QDir dir(folder);
    for (const QString &name : dir.entryList({QLatin1Char('*') + Suffix}, QDir::Files)) {
        const QString path = dir.filePath(name);
        // O_NOFOLLOW skips a link that carries a journal's name, and O_NONBLOCK keeps the open
        // from waiting on a special file.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat status
        { };
        // Its run still holds the lock: the reservations are alive.
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        ::close(fd);
        // When ReadRegularFile gives nothing, no reservation is removed; only the journal goes.
        const std::optional<QByteArray> bytes = ReadRegularFile(path, MaxBytes);
        for (const QString &reserved : stillReserved(bytes.value_or(QByteArray()))) {
            // A named path is removed only when IsReservation accepts it, and counted only when
            // the removal succeeds.
            if (IsReservation(reserved) && QFile::remove(reserved))
                ++removed;
        }
        QFile::remove(path);
    }
    return removed;
}
