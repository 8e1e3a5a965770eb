#include "pdf/pagejoinprocess.h"

#include "base/placefile.h"
#include "base/regularfile.h"
#include "base/showntext.h"
#include "pdf/helperprocess.h"
#include "pdf/joinedpages.h"
#include "pdf/mergeoutput.h"
#include "pdf/mergerunner.h"
#include "pdf/ocrlanguages.h"
#include "pdf/ocrshare.h"
#include "pdf/pdfcheck.h"
#include "pdf/recordinfo.h"
#include "pdf/recyclebin.h"
#include "pdf/workfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <csignal>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
const QString InfoName = QStringLiteral("info.txt");
const std::string WorkFolderPrefix = ".patentdl-join-";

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

// One of the texts of pagejoinprocess.h as the user sees it.
QString Shown(const QString &text)
{
    return ShownText("PageJoinProcess", text);
}
}

QString ResultDetailText(const PageJoinResult &result)
{
    if (result.note.isEmpty())
        return result.detail;
    if (result.detail.isEmpty())
        return result.note;
    //: A group's detail, then a note about it.
    return QCoreApplication::translate("PageJoinProcess", "%1；%2").arg(result.detail, result.note);
}

PageJoinProcess::PageJoinProcess(QObject *parent)
    : QObject(parent)
    , m_program(MergeRunner::DefaultProgram())
    , m_ocrProgram(OcrProgram())
{
}

PageJoinProcess::~PageJoinProcess()
{
    abort();
    // A count under way reads files that are about to go; it takes a moment.
    if (m_count)
        m_count->wait();
}

QString PageJoinProcess::workFolder() const
{
    return m_work ? QFile::decodeName(QByteArray::fromStdString(m_work->path())) : QString();
}

QString PageJoinProcess::workPath(const QString &name) const
{
    return QFile::decodeName(QByteArray::fromStdString(m_work->filePath(QFile::encodeName(name).toStdString())));
}

void PageJoinProcess::start(const PageJoinJob &job)
{
    if (m_running)
        return;
    m_running = true;
    m_job = job;
    m_note.clear();
    m_layered = -1;
    // An output there already: with a layer asked for, it may only lack that.
    m_layerOnly = PathTaken(job.output) && !job.overwrite && !job.ocrLanguages.isEmpty() && IsRegularFile(job.output);
    if (!job.ocrLanguages.isEmpty()) {
        const QString missing = MissingOcrLanguage(job.ocrLanguages);
        if (!missing.isEmpty()) {
            m_job.ocrLanguages.clear(); // the join goes on without a layer
            m_note = missing;
            if (m_layerOnly) {
                finish(GroupOutcome::Exists, QFileInfo(job.output).fileName());
                return;
            }
            m_layerOnly = false;
        }
    }
    if (m_layerOnly) {
        if (!makeWorkFolder())
            return;
        startOcr(job.output);
        return;
    }

    for (const QString &page : std::as_const(job.inputs)) {
        // A FIFO or a device would never end the check; only regular files
        // are read.
        if (!IsRegularFile(page)) {
            m_note = ShownText("RegularFile", NotRegularFileText);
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
        finish(GroupOutcome::Error, Shown(NoMergeProgramText));
        return;
    }
    if (!makeWorkFolder())
        return;

    QStringList arguments{QStringLiteral("--title"), job.title};
    arguments += recordArguments();
    arguments += job.inputs;
    arguments.append(workPath(JoinedName));
    auto *process = new QProcess(this);
    m_process = process;
    // Killed with this program: its half-written file dies with the work folder.
    EndWithThisProgram(*process, SIGKILL);
    process->setProgram(m_program);
    process->setArguments(arguments);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, &PageJoinProcess::programEnded);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart) {
            endProcess();
            finish(GroupOutcome::Error, Shown(NoMergeProgramText));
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

    const QString joined = workPath(JoinedName);
    if (!normal || !QFileInfo::exists(joined)) {
        finish(GroupOutcome::Error, normal ? Shown(NoJoinedFileText) : message);
        return;
    }
    countPages(joined, m_job.inputs, &PageJoinProcess::joinedCounted);
}

void PageJoinProcess::countPages(const QString &file, const QStringList &inputs,
                                 void (PageJoinProcess::*done)(const JoinedPages &))
{
    m_count = StartCountingJoinedPages(this, file, inputs, [this, done](const JoinedPages &pages) {
        m_count = nullptr;
        (this->*done)(pages);
    });
}

// Nothing is placed, and no page trashed, on the strength of a joined file
// that does not read whole: a full disk may have cut it short.
void PageJoinProcess::joinedCounted(const JoinedPages &pages)
{
    if (!pages.whole()) {
        finish(GroupOutcome::Error, IncompleteJoinDetail(pages));
        return;
    }
    if (!m_job.ocrLanguages.isEmpty()) {
        startOcr(workPath(JoinedName));
        return;
    }
    place(workPath(JoinedName));
}

void PageJoinProcess::place(const QString &joined)
{
    if (m_job.trashPages && !SyncFile(joined)) {
        finish(GroupOutcome::Error, Shown(FolderNotWritableText));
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
            finish(GroupOutcome::Error, Shown(FolderNotWritableText));
        return;
    }
    const qint64 bytes = QFileInfo(m_job.output).size();
    if (m_job.trashPages)
        trashPages();
    finish(GroupOutcome::Done, JoinedSizeText(bytes), bytes);
}

void PageJoinProcess::trashPages()
{
    QStringList files = m_job.inputs;
    if (!m_job.record.isEmpty() && QFileInfo::exists(m_job.record))
        files.append(m_job.record);
    m_stayed = SendToRecycleBin(files);
    if (m_stayed.isEmpty())
        return;
    const QString stayed = Shown(PagesStayedText).arg(QFileInfo(m_stayed.constFirst()).fileName()).arg(m_stayed.size());
    m_note = m_note.isEmpty() ? stayed : QCoreApplication::translate("PageJoinProcess", "%1；%2").arg(m_note, stayed);
}

bool PageJoinProcess::makeWorkFolder()
{
    const QString folder = QFileInfo(m_job.output).absolutePath();
    const std::string native = QFile::encodeName(folder).toStdString();
    if (!m_tidiedFolders.contains(folder)) {
        m_tidiedFolders.insert(folder);
        RemoveStaleWorkFolders(native, WorkFolderPrefix);
    }
    m_work = std::make_unique<WorkFolder>();
    if (!m_work->create(native, WorkFolderPrefix)) {
        m_work.reset();
        finish(GroupOutcome::Error, Shown(FolderNotWritableText));
        return false;
    }
    return true;
}

void PageJoinProcess::finish(GroupOutcome outcome, const QString &detail, qint64 bytes)
{
    endCount();
    m_work.reset();
    m_running = false;
    emit finished(PageJoinResult{outcome, detail, bytes, m_note, std::exchange(m_stayed, {})});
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
            m_note = Shown(RecordIgnoredText).arg(QFileInfo(m_job.record).fileName(), problem);
        return {};
    }
    const QString path = workPath(InfoName);
    QFile info(path);
    const QByteArray text = JoinInfoText(JoinedInfoOf(*record));
    if (!info.open(QIODevice::WriteOnly) || info.write(text) != text.size()) {
        m_note = Shown(RecordIgnoredText).arg(QFileInfo(m_job.record).fileName(), info.errorString());
        return {};
    }
    return {QStringLiteral("--info"), path};
}

void PageJoinProcess::endProcess()
{
    endChild(m_process);
}

// Ends a helper program at once; nothing it says reaches this object again.
void PageJoinProcess::endChild(QPointer<QProcess> &child)
{
    if (!child)
        return;
    child->disconnect(this);
    if (child->state() != QProcess::NotRunning) {
        child->kill();
        child->waitForFinished(2000);
    }
    child->deleteLater();
    child = nullptr;
}

// A count under way says nothing more; it ends on its own.
void PageJoinProcess::endCount()
{
    if (m_count)
        m_count->disconnect(this);
}

void PageJoinProcess::abort()
{
    endProcess();
    endOcr();
    endCount();
    m_work.reset();
    m_running = false;
}
