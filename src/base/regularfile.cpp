/*
 * Reads files the program did not write, but only regular files, and words the size bound for
 * messages. IsRegularFile stats the path and follows links. ReadRegularFile opens without waiting
 * on Unix, checks the type of what was opened, and reads in 64 KiB pieces while holding the total
 * to maxBytes. A failure returns nullopt, with the reason in *problem when the caller passes one.
 */
#include "base/regularfile.h"
#include "base/showntext.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

bool IsRegularFile(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat facts
    { };
    return ::stat(QFile::encodeName(path).constData(), &facts) == 0 && S_ISREG(facts.st_mode);
#else
    const QFileInfo info(path);
    return info.isFile();
#endif
}

QString BoundSizeText(qint64 bytes)
{
    constexpr qint64 GiB = qint64(1) << 30;
    // Whole gibibytes show as GB; anything else is whole MB rounded down, or KB below 1 MiB. 1.5
    // GiB gives "1536 MB", and 1536 bytes give "1 KB".
    if (bytes >= GiB && bytes % GiB == 0)
        return QStringLiteral("%1 GB").arg(bytes / GiB);
    return bytes >= 1024 * 1024 ? QStringLiteral("%1 MB").arg(bytes / 1024 / 1024)
                                : QStringLiteral("%1 KB").arg(bytes / 1024);
}

QString FileTooLargeText(qint64 maxBytes)
{
    return QCoreApplication::translate("RegularFile", "文件过大(超过%1)").arg(BoundSizeText(maxBytes));
}

std::optional<QByteArray> ReadRegularFile(const QString &path, qint64 maxBytes, QString *problem)
{
    const auto refuse = [problem](const QString &why) -> std::optional<QByteArray> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QFile file;
#ifdef Q_OS_UNIX
    // Opened without waiting (a FIFO would block here), then judged by what
    // was opened, so that nothing can be swapped in between.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return refuse(QString::fromLocal8Bit(std::strerror(errno)));
    struct stat facts
    { };
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(fd);
        return refuse(ShownText("RegularFile", NotRegularFileText));
    }
    // AutoCloseHandle makes the QFile close the descriptor when it goes out of scope.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return refuse(file.errorString());
    }
#else
    file.setFileName(path);
    if (!QFileInfo(path).isFile())
        return refuse(ShownText("RegularFile", NotRegularFileText));
    if (!file.open(QIODevice::ReadOnly))
        return refuse(file.errorString());
#endif
    if (file.size() > maxBytes)
        return refuse(FileTooLargeText(maxBytes));
    // Read to its end in pieces: a file that grows meanwhile is still held
    // to the bound.
    QByteArray bytes;
    // The reserve uses the size seen at opening; growth beyond it is still caught by the check in
    // the loop.
    bytes.reserve(qsizetype(file.size()));
    QByteArray piece(64 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = file.read(piece.data(), piece.size());
        if (got < 0)
            return refuse(file.errorString());
        if (got == 0)
            break;
        // Checked before appending, so bytes never holds more than maxBytes.
        if (bytes.size() + got > maxBytes)
            return refuse(FileTooLargeText(maxBytes));
        bytes.append(piece.constData(), qsizetype(got));
    }
    return bytes;
}
