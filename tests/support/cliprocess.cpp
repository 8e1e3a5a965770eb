/*
 * Runs the built patentdl, found under PATENTDL_BIN_DIR, as a child process and collects its exit
 * code and its UTF-8 output. The input is written and the write channel closed before the wait, so
 * a child that reads standard input sees its end instead of blocking until the timeout.
 */
#include "support/cliprocess.h"

#include "base/eventwait.h"

#include <QProcess>

QString PatentdlProgram()
{
    return qEnvironmentVariable("PATENTDL_BIN_DIR") + QStringLiteral("/patentdl");
}

CliRun RunPatentdl(const QStringList &args, const QByteArray &input, const QProcessEnvironment &extra, int timeoutMs,
                   const QString &workingDirectory)
{
    QProcess process;
    if (!workingDirectory.isEmpty())
        process.setWorkingDirectory(workingDirectory);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("QT_QPA_PLATFORM"));
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // extra is inserted after the removals, so a caller can still put back any of the removed
    // variables.
    env.insert(extra);
    process.setProcessEnvironment(env);
    process.start(PatentdlProgram(), args);
    process.write(input);
    process.closeWriteChannel();
    WaitProcessingEvents([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    CliRun result;
    // If the child is still running at the timeout, it is killed and reaped for up to 5 s, and the
    // default CliRun is returned.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        return result;
    }
    // A crash also yields -1, the same as a timeout.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}
