#include "pdf/pagejoinprocess.h"

#include "app/placefile.h"
#include "app/regularfile.h"
#include "pdf/mergeoutput.h"
#include "pdf/mergerunner.h"
#include "pdf/pdfcheck.h"
#include "pdf/recordinfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
const QString JoinedName = QStringLiteral("joined.pdf");
const QString InfoName = QStringLiteral("info.txt");

// Flushes the file to the disk, so that nothing is deleted on the strength of
// a file that only the cache holds.
bool SyncFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    return file.flush();
#endif
}

// The merge program's last line on stderr without its name.
QString ProgramMessage(const QByteArray &errors, int exitCode)
{
    QStringList lines = QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return QStringLiteral("exit %1").arg(exitCode);
    QString line = lines.last().trimmed();
    const QString name = QStringLiteral("patentdl-merge: ");
    if (line.startsWith(name))
        line = line.mid(name.size());
    return line;
}
}

QString ResultDetailText(const PageJoinResult &result)
{
    if (result.note.isEmpty())
        return result.detail;
    return result.detail.isEmpty() ? result.note : result.detail + QStringLiteral("；") + result.note;
}

PageJoinProcess::PageJoinProcess(QObject *parent)
    : QObject(parent)
    , m_program(MergeRunner::DefaultProgram())
{
}

PageJoinProcess::~PageJoinProcess()
{
    abort();
}

QString PageJoinProcess::workFolder() const
{
    return m_work ? m_work->path() : QString();
}

void PageJoinProcess::start(const PageJoinJob &job)
{
    if (m_running)
        return;
    m_running = true;
    m_job = job;
    m_note.clear();

    for (const QString &page : std::as_const(job.inputs)) {
        // A FIFO or a device would never end the check; only regular files
        // are read.
        if (!IsRegularFile(page)) {
            m_note = NotRegularFileText;
            finish(GroupOutcome::Bad, QFileInfo(page).fileName());
            return;
        }
        if (!PassesPdfCheck(page)) {
            finish(GroupOutcome::Bad, QFileInfo(page).fileName());
            return;
        }
    }
    // A link in the output's place counts as a file there, dangling or not:
    // the joined file is never written through it.
    if (PathTaken(job.output) && !job.overwrite) {
        finish(GroupOutcome::Exists, QFileInfo(job.output).fileName());
        return;
    }
    if (!QFileInfo(m_program).isExecutable()) {
        finish(GroupOutcome::Error, NoMergeProgramText);
        return;
    }
    const QString folder = QFileInfo(job.output).absolutePath();
    m_work = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.patentdl-join-XXXXXX"));
    if (!m_work->isValid()) {
        m_work.reset();
        finish(GroupOutcome::Error, FolderNotWritableText);
        return;
    }

    QStringList arguments{QStringLiteral("--title"), job.title};
    arguments += recordArguments();
    arguments += job.inputs;
    arguments.append(m_work->filePath(JoinedName));
    auto *process = new QProcess(this);
    m_process = process;
    process->setProgram(m_program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, &PageJoinProcess::programEnded);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            endProcess();
            finish(GroupOutcome::Error, NoMergeProgramText);
        }
    });
    process->start();
}

void PageJoinProcess::programEnded()
{
    if (!m_process)
        return;
    const bool normal = m_process->exitStatus() == QProcess::NormalExit && m_process->exitCode() == 0;
    const QString message = ProgramMessage(m_process->readAllStandardError(), m_process->exitCode());
    endProcess();

    const QString joined = m_work->filePath(JoinedName);
    if (!normal || !QFileInfo::exists(joined)) {
        finish(GroupOutcome::Error, normal ? NoJoinedFileText : message);
        return;
    }
    if (m_job.trashPages && !SyncFile(joined)) {
        finish(GroupOutcome::Error, FolderNotWritableText);
        return;
    }
    if (m_job.overwrite) {
        // One rename replaces an older output: never a moment without a file.
        const QString failure = ReplaceWithJoined(joined, m_job.output);
        if (!failure.isEmpty()) {
            finish(GroupOutcome::Error, failure);
            return;
        }
    } else if (!RenameWithoutReplacing(joined, m_job.output)) {
        // Someone put a file (or a link) there meanwhile: it stays.
        if (PathTaken(m_job.output))
            finish(GroupOutcome::Exists, QFileInfo(m_job.output).fileName());
        else
            finish(GroupOutcome::Error, FolderNotWritableText);
        return;
    }
    const qint64 bytes = QFileInfo(m_job.output).size();
    if (m_job.trashPages) {
        for (const QString &page : std::as_const(m_job.inputs))
            QFile::moveToTrash(page);
        if (!m_job.record.isEmpty() && QFileInfo::exists(m_job.record))
            QFile::moveToTrash(m_job.record);
    }
    finish(GroupOutcome::Done, JoinedSizeText(bytes), bytes);
}

void PageJoinProcess::finish(GroupOutcome outcome, const QString &detail, qint64 bytes)
{
    if (m_work) {
        m_work->remove();
        m_work.reset();
    }
    m_running = false;
    emit finished(PageJoinResult{outcome, detail, bytes, m_note});
}

// "--info FILE" with what the patent's record gives the joined file; nothing
// without a record. A record that cannot be used is noted, never a failure.
QStringList PageJoinProcess::recordArguments()
{
    if (m_job.record.isEmpty())
        return {};
    QString problem;
    const std::optional<PatentRecordFile> record = ReadPatentRecord(m_job.record, &problem);
    if (!record) {
        if (!problem.isEmpty())
            m_note = RecordIgnoredText.arg(QFileInfo(m_job.record).fileName(), problem);
        return {};
    }
    const QString path = m_work->filePath(InfoName);
    QFile info(path);
    const QByteArray text = JoinInfoText(JoinedInfoOf(*record));
    if (!info.open(QIODevice::WriteOnly) || info.write(text) != text.size()) {
        m_note = RecordIgnoredText.arg(QFileInfo(m_job.record).fileName(), info.errorString());
        return {};
    }
    return {QStringLiteral("--info"), path};
}

void PageJoinProcess::endProcess()
{
    if (!m_process)
        return;
    m_process->disconnect(this);
    if (m_process->state() != QProcess::NotRunning) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    m_process->deleteLater();
    m_process = nullptr;
}

void PageJoinProcess::abort()
{
    endProcess();
    if (m_work) {
        m_work->remove();
        m_work.reset();
    }
    m_running = false;
}
