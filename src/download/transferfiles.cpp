#include "download/transferfiles.h"

#include "base/filenames.h"
#include "base/folders.h"
#include "base/placefile.h"
#include "base/regularfile.h"
#include "download/downloaditem.h"
#include "download/naming.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool IsReadOnlyFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir() && !(info.permissions() & QFileDevice::WriteOwner);
}

namespace {
const QByteArray PlaceholderBytes("\x01\x00", 2);
}

bool ReservePlaceholder(const QString &path, bool *created)
{
    if (created)
        *created = false;
    if (FileExists(path))
        return true;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return FileExists(path);
    const bool written = file.write(PlaceholderBytes) == PlaceholderBytes.size();
    file.close();
    if (created)
        *created = written;
    return FileExists(path);
}

bool IsReservation(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() != PlaceholderBytes.size())
        return false;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, PlaceholderBytes.size());
    return bytes && *bytes == PlaceholderBytes;
}

void RemovePlaceholder(const QString &path)
{
    if (IsReservation(path))
        QFile::remove(path);
}

PreparedTarget PrepareTarget(DownloadItem &item, const QString &extension, DuplicatePolicy policy)
{
    PreparedTarget target;
    CleanNameAndType(item);
    const QString folder = EnsureFolder(item.folder);
    if (folder.isEmpty()) {
        // Nowhere to put the file: never fall back to the root folder.
        target.outcome = PreparedTarget::NoFolder;
        return target;
    }
    item.folder = WithTrailingSeparator(folder);
    if (!extension.isEmpty())
        item.type = extension;
    target.path = TargetPath(item);
    if (policy == DuplicatePolicy::Rename) {
        const SaveTarget free = 重命名保存路径(item.folder, item.name, item.type, DuplicatePolicy::Rename);
        target.path = free.path;
        item.name = free.name;
    }
    // The old file stays until a whole body takes its place; one the user
    // may not write is never replaced.
    if (FileExists(target.path) && IsReadOnlyFile(target.path)) {
        target.outcome = PreparedTarget::CannotReplace;
        target.existingLength = QFileInfo(target.path).size();
    }
    return target;
}

QString ByteCountText(double bytes)
{
    if (bytes == double(qint64(bytes)))
        return QString::number(qint64(bytes));
    return QString::number(bytes, 'g', 15);
}

namespace {
constexpr char PartSuffix[] = ".XXXXXX.part";

#ifndef Q_OS_WIN
// umask() can only be read by setting it, which would race with threads
// creating files: Linux shows it in /proc, elsewhere it is read once before
// any thread starts.
const mode_t StartupUmask = [] {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}();

mode_t currentUmask()
{
    // Read with plain calls: this runs once for every finished file.
    char status[4096];
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return StartupUmask;
    const ssize_t got = ::read(fd, status, sizeof status - 1);
    ::close(fd);
    if (got <= 0)
        return StartupUmask;
    status[got] = '\0';
    const char *line = std::strstr(status, "\nUmask:");
    if (!line)
        return StartupUmask;
    char *end = nullptr;
    const unsigned long mask = std::strtoul(line + 7, &end, 8);
    return end != line + 7 && mask <= 0777 ? mode_t(mask) : StartupUmask;
}
#endif
static_assert(sizeof(PartSuffix) - 1 == PartFileSuffixBytes, "names leave room for the part file's suffix");
}

PartFile::PartFile(const QString &target)
    : m_target(target)
    , m_file(target + QLatin1String(PartSuffix))
{
}

PartFile::~PartFile()
{
    discard();
}

bool PartFile::open()
{
    return m_file.open();
}

qint64 PartFile::writeFrom(QIODevice &source)
{
    constexpr qint64 MaxPieceBytes = 1024 * 1024;
    qint64 total = 0;
    while (source.bytesAvailable() > 0) {
        const qint64 wanted = qMin(source.bytesAvailable(), MaxPieceBytes);
        if (m_piece.size() < wanted)
            m_piece.resize(qsizetype(wanted));
        const qint64 got = source.read(m_piece.data(), wanted);
        if (got <= 0)
            break;
        if (!m_file.isOpen() || m_file.write(m_piece.constData(), got) != got)
            return -1;
        m_written += got;
        total += got;
    }
    return total;
}

bool PartFile::truncate(qint64 bytes)
{
    if (bytes >= m_written)
        return true;
    if (!m_file.isOpen() || !m_file.resize(bytes) || !m_file.seek(bytes))
        return false;
    m_written = bytes;
    return true;
}

bool PartFile::commit()
{
    if (!m_file.isOpen() || !m_file.flush())
        return false;
#ifndef Q_OS_WIN
    // A temporary file is made for its owner alone; the finished file gets
    // what any new file gets under the user's umask.
    if (::fchmod(m_file.handle(), 0666 & ~currentUmask()) != 0)
        return false;
#endif
    const QString part = m_file.fileName();
#ifdef Q_OS_WIN
    m_file.close();
    const bool moved = ::MoveFileExW(reinterpret_cast<const wchar_t *>(part.utf16()),
                                     reinterpret_cast<const wchar_t *>(m_target.utf16()), MOVEFILE_REPLACE_EXISTING);
#else
    // Renaming over an existing file makes some file systems (ext4) start
    // writing the whole new file out inside the call, which stalls the event
    // loop for a large file: the old file goes first, so the rename replaces
    // nothing. A file that appears in between is replaced after all.
    if (FileExists(m_target))
        QFile::remove(m_target);
    const QByteArray from = QFile::encodeName(part);
    const bool moved = RenameWithoutReplacing(part, m_target)
        || std::rename(from.constData(), QFile::encodeName(m_target).constData()) == 0;
#endif
    if (!moved)
        return false;
    m_file.setAutoRemove(false);
    m_file.close();
    return true;
}

void PartFile::discard()
{
    if (m_file.autoRemove())
        m_file.remove(); // closes it too
}
