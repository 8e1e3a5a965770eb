/*
 * Two helpers for child programs. One ties a child's life to this process on Linux. The other
 * reduces a child's stderr to a one-line message.
 */
#include "pdf/helperprocess.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>
#include <QThread>

#ifdef Q_OS_LINUX
#include <sys/prctl.h>
#include <unistd.h>
#endif

void EndWithThisProgram(QProcess &process, int signal)
{
    Q_ASSERT(!QCoreApplication::instance() || QThread::currentThread() == QCoreApplication::instance()->thread());
#ifdef Q_OS_LINUX
    // Taken in the parent before start, so the child can compare its getppid() against it.
    const pid_t parent = ::getpid();
    // Runs in the child between fork and exec: system calls only.
    process.setChildProcessModifier([parent, signal] {
        // When the parent ended before prctl ran, the child has already been re-parented and
        // getppid() differs, so it exits with 127 instead of running on.
        if (::prctl(PR_SET_PDEATHSIG, signal) != 0 || ::getppid() != parent)
            ::_exit(127);
    });
#else
    Q_UNUSED(process)
    Q_UNUSED(signal)
#endif
}

QString ProgramMessage(const QByteArray &errors, int exitCode, const QString &program)
{
    // "patentdl-merge: bad file\n" gives "bad file". Empty stderr with exit code 2 gives "exit 2".
    QStringList lines = QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return QStringLiteral("exit %1").arg(exitCode);
    QString line = lines.last().trimmed();
    const QString name = program + QStringLiteral(": ");
    if (line.startsWith(name))
        line = line.mid(name.size());
    return line;
}
