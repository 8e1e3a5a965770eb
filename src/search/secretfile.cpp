/*
 * Reads, writes and removes a secret kept in a file of its own, with every refusal turned into a
 * SecretFileText message in *problem when a pointer is given. On Unix, ReadSecretFile looks at the
 * path with lstat, opens it without following links, then judges the opened descriptor with fstat
 * (type, owner, mode) before reading at most one byte past SecretFileMaxBytes; elsewhere it relies
 * on QFileInfo and ReadRegularFile. Both read paths end in secretOf, which drops one line end and
 * decodes UTF-8. WriteSecretFile writes a temporary file beside the path and renames it over the
 * path, so the path never holds a half-written secret.
 */
#include "search/secretfile.h"

#include "base/regularfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QStringDecoder>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace SecretFileText {
namespace {
// Native separators, so a message shows the path as the platform writes it, backslashes on
// Windows.
QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}
}

QString missing(const QString &path)
{
    return QCoreApplication::translate("SecretFile", "密码文件%1不存在").arg(shown(path));
}

QString link(const QString &path)
{
    return QCoreApplication::translate("SecretFile", "密码文件%1是符号链接，已拒绝读取").arg(shown(path));
}

QString notRegular(const QString &path)
{
    return QCoreApplication::translate("SecretFile", "密码文件%1不是普通文件，已拒绝读取").arg(shown(path));
}

QString notOwner(const QString &path)
{
    return QCoreApplication::translate("SecretFile", "密码文件%1不属于当前用户，已拒绝读取").arg(shown(path));
}

QString wrongMode(const QString &path, uint mode)
{
    // mode & 07777 drops the file-type bits and keeps the permission, setuid, setgid and sticky
    // bits, printed as four zero-padded octal digits: a regular file of mode 0100644 shows "0644".
    return QCoreApplication::translate("SecretFile", "密码文件%1的权限是%2，不是0600(只有本用户可以读写)，已拒绝读取")
        .arg(shown(path), QStringLiteral("%1").arg(mode & 07777, 4, 8, QLatin1Char('0')));
}

QString empty(const QString &path)
{
    return QCoreApplication::translate("SecretFile", "密码文件%1是空的").arg(shown(path));
}

QString tooLarge(const QString &path)
{
    return QCoreApplication::translate("SecretFile", "密码文件%1过大(超过%2)，已拒绝读取")
        .arg(shown(path), BoundSizeText(SecretFileMaxBytes));
}

QString notUtf8(const QString &path)
{
    return QCoreApplication::translate("SecretFile", "密码文件%1不是UTF-8文本，已拒绝读取").arg(shown(path));
}

QString unreadable(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("SecretFile", "无法读取密码文件%1：%2").arg(shown(path), reason);
}

QString unwritable(const QString &path, const QString &reason)
{
    return QCoreApplication::translate("SecretFile", "无法写入密码文件%1：%2").arg(shown(path), reason);
}
}

namespace {
// The common exit for every refusal: the reason is stored only when the caller passed a problem
// pointer; with nullptr the caller just gets nullopt.
std::optional<QString> refuse(QString *problem, const QString &why)
{
    if (problem)
        *problem = why;
    return std::nullopt;
}

// The secret out of the file's bytes: one line end at the end is dropped.
std::optional<QString> secretOf(QByteArray bytes, const QString &path, QString *problem)
{
    // bytes is taken by value, so chopping leaves the caller's buffer alone. Only one line end
    // goes: "abc\r\n" becomes "abc", "abc\n\n" becomes "abc\n", and a lone trailing "\r" stays
    // because the test is on '\n'.
    if (bytes.endsWith('\n'))
        bytes.chop(bytes.endsWith("\r\n") ? 2 : 1);
    // A file holding only "\n" passes the size checks with one byte but ends empty here and is
    // refused as empty.
    if (bytes.isEmpty())
        return refuse(problem, SecretFileText::empty(path));
    // One stateless decode of the whole buffer; hasError reports any invalid sequence anywhere in
    // it.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString secret = utf8(bytes);
    if (utf8.hasError())
        return refuse(problem, SecretFileText::notUtf8(path));
    return secret;
}

#ifdef Q_OS_UNIX
QString systemText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// write may put fewer bytes than asked, so the loop advances by what was put and retries on EINTR;
// a zero or negative result ends it with false, and the caller then reads errno for the reason.
bool writeAll(int fd, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        done += put;
    }
    return true;
}
#endif
}

std::optional<QString> ReadSecretFile(const QString &path, QString *problem)
{
#ifdef Q_OS_UNIX
    // encodeName gives the path in the file system's 8-bit encoding that the POSIX calls below
    // take.
    const QByteArray name = QFile::encodeName(path);
    struct stat named
    { };
    // lstat does not follow a link, so a link at the path is seen as a link rather than as its
    // target. ENOENT becomes the "missing" text, any other error the system's own wording.
    if (::lstat(name.constData(), &named) != 0)
        return refuse(problem,
                      errno == ENOENT ? SecretFileText::missing(path)
                                      : SecretFileText::unreadable(path, systemText(errno)));
    if (S_ISLNK(named.st_mode))
        return refuse(problem, SecretFileText::link(path));
    // A link put there since is refused by O_NOFOLLOW (ELOOP), a FIFO is
    // opened without waiting and then refused by what fstat says of it.
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ELOOP)
            return refuse(problem, SecretFileText::link(path));
        return refuse(problem,
                      errno == ENOENT ? SecretFileText::missing(path)
                                      : SecretFileText::unreadable(path, systemText(errno)));
    }
    // The guard closes the descriptor on every return below, refusals and success alike.
    const auto closeIt = qScopeGuard([fd] { ::close(fd); });
    struct stat facts
    { };
    // From here on the checks look at the opened descriptor, not the path, so whatever is renamed
    // onto the path afterwards does not change what is judged.
    if (::fstat(fd, &facts) != 0)
        return refuse(problem, SecretFileText::unreadable(path, systemText(errno)));
    if (!S_ISREG(facts.st_mode))
        return refuse(problem, SecretFileText::notRegular(path));
    // The owner is compared with the effective user id of this process.
    if (facts.st_uid != ::geteuid())
        return refuse(problem, SecretFileText::notOwner(path));
    // Only exactly 0600 passes: 0400 and 0700 are refused too, as is 0600 with a setuid, setgid or
    // sticky bit.
    if ((facts.st_mode & 07777) != 0600)
        return refuse(problem, SecretFileText::wrongMode(path, uint(facts.st_mode)));
    // One byte past the bound tells a file that is too long, however it
    // grows meanwhile.
    QByteArray bytes(SecretFileMaxBytes + 1, Qt::Uninitialized);
    qsizetype got = 0;
    // A short read does not mean the end, so the loop reads until read returns 0 or the buffer of
    // SecretFileMaxBytes + 1 bytes is full, retrying on EINTR. A 4096-byte file fills 4096, then
    // read returns 0 and it is accepted; a 5000-byte file stops at 4097 and is refused as too
    // large.
    while (got < bytes.size()) {
        const ssize_t piece = ::read(fd, bytes.data() + got, size_t(bytes.size() - got));
        if (piece < 0 && errno == EINTR)
            continue;
        if (piece < 0)
            return refuse(problem, SecretFileText::unreadable(path, systemText(errno)));
        if (piece == 0)
            break;
        got += piece;
    }
    if (got > SecretFileMaxBytes)
        return refuse(problem, SecretFileText::tooLarge(path));
    if (got == 0)
        return refuse(problem, SecretFileText::empty(path));
    // Drops the uninitialized tail of the buffer before decoding.
    bytes.truncate(got);
    return secretOf(bytes, path, problem);
#else
    const QFileInfo info(path);
    // The link test comes before exists, so a link whose target is gone is reported as a link
    // rather than as missing.
    if (info.isSymLink())
        return refuse(problem, SecretFileText::link(path));
    if (!info.exists())
        return refuse(problem, SecretFileText::missing(path));
    QString why;
    const std::optional<QByteArray> bytes = ReadRegularFile(path, SecretFileMaxBytes, &why);
    // Only ReadRegularFile's NotRegularFileText maps to the notRegular message; any other reason
    // it gives is wrapped as unreadable.
    if (!bytes)
        return refuse(problem,
                      why == NotRegularFileText ? SecretFileText::notRegular(path)
                                                : SecretFileText::unreadable(path, why));
    if (bytes->isEmpty())
        return refuse(problem, SecretFileText::empty(path));
    return secretOf(*bytes, path, problem);
#endif
}

bool WriteSecretFile(const QString &path, const QString &secret, QString *problem)
{
    // Every failure below goes through this, so *problem always names the file in the unwritable
    // message.
    const auto fail = [problem, &path](const QString &reason) {
        if (problem)
            *problem = SecretFileText::unwritable(path, reason);
        return false;
    };
    // mkpath creates any missing parent folders and also succeeds when the folder already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return fail(QCoreApplication::translate("SecretFile", "无法创建所在文件夹"));
    // The secret is written as plain UTF-8 with no line end added; ReadSecretFile returns the same
    // text.
    const QByteArray bytes = secret.toUtf8();
#ifdef Q_OS_UNIX
    // mkostemp creates the file new (O_EXCL) with mode 0600; fchmod states
    // the mode whatever the C library and the umask do.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    // mkostemp replaces the X's in temporary in place, so temporary then names the file actually
    // created, which the guard unlinks and rename moves. Being in the same folder as path keeps
    // the rename on one file system.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return fail(systemText(errno));
    bool closed = false;
    bool renamed = false;
    // On any failure the guard closes the descriptor unless close was already tried and unlinks
    // the temporary unless the rename succeeded, so a failed write leaves no temporary file
    // behind.
    const auto tidy = qScopeGuard([&] {
        if (!closed)
            ::close(fd);
        if (!renamed)
            ::unlink(temporary.constData());
    });
    // errno comes from whichever of the three calls failed; fsync puts the bytes on disk before
    // the file can replace the old one.
    if (::fchmod(fd, 0600) != 0 || !writeAll(fd, bytes) || ::fsync(fd) != 0)
        return fail(systemText(errno));
    // Set before close so a failing close is not tried a second time by the guard.
    closed = true;
    if (::close(fd) != 0)
        return fail(systemText(errno));
    // rename replaces whatever is at path in one step, a link itself rather than its target.
    if (::rename(temporary.constData(), QFile::encodeName(path).constData()) != 0)
        return fail(systemText(errno));
    renamed = true;
    return true;
#else
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return fail(file.errorString());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        return fail(file.errorString());
    return true;
#endif
}

bool RemoveSecretFile(const QString &path)
{
#ifdef Q_OS_UNIX
    // unlink removes a link, not what it points to; ENOENT counts as success because nothing is
    // left at the path.
    return ::unlink(QFile::encodeName(path).constData()) == 0 || errno == ENOENT;
#else
    // A failed remove still counts as success when nothing exists at the path afterwards.
    return QFile::remove(path) || !QFileInfo(path).exists();
#endif
}
