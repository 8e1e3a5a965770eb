#include "base/atomicwrite.h"

#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <QSaveFile>
#endif

#ifdef Q_OS_UNIX
namespace {
QString systemText(int error)
{
    // A process limit on file size is a full disk as far as the file goes.
    return QString::fromLocal8Bit(std::strerror(error == EFBIG ? ENOSPC : error));
}

QByteArray randomSuffix()
{
    static constexpr char Letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QByteArray suffix(".", 1);
    for (int i = 0; i < 6; ++i)
        suffix.append(Letters[QRandomGenerator::global()->bounded(int(sizeof Letters - 1))]);
    return suffix;
}

// The rename itself reaches the disk with its folder; a failure here is no
// failure of the write, which readers already see whole.
void syncFolder(const QString &path)
{
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
}

QString WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    const QByteArray target = QFile::encodeName(path);
    if (target.isEmpty())
        return systemText(ENOENT);
    // A name of our own, created new (O_EXCL never follows a link); 0666 so
    // that the umask decides, as it does for any new file.
    QByteArray temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        temporary = target + randomSuffix();
        fd = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return systemText(errno);
    bool isOpen = true;
    bool placed = false;
    const auto tidy = qScopeGuard([&] {
        if (isOpen)
            ::close(fd);
        if (!placed)
            ::unlink(temporary.constData());
    });
    struct stat old
    { };
    if (::lstat(target.constData(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);
    if (!WriteAllToFile(fd, bytes.constData(), bytes.size()) || ::fsync(fd) != 0)
        return systemText(errno);
    isOpen = false;
    if (::close(fd) != 0)
        return systemText(errno);
    // rename() replaces the name it is given: a link there goes, its target stays.
    if (::rename(temporary.constData(), target.constData()) != 0)
        return systemText(errno);
    placed = true;
    syncFolder(path);
    return {};
}
#else
QString WriteFileAtomically(const QString &path, const QByteArray &bytes)
{
    // A link at the path is taken away first: QSaveFile would write its target.
    const QFileInfo info(path);
    if (info.isSymLink() && !QFile::remove(path))
        return QFile(path).errorString();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return {};
}
#endif

bool WriteAllToFile(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size_t(size));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= n;
    }
    return true;
}
