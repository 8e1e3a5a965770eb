#include "pdf/pagejoinprocess.h"

#include "app/placefile.h"
#include "app/regularfile.h"
#include "app/showntext.h"
#include "pdf/mergeoutput.h"
#include "pdf/mergerunner.h"
#include "pdf/ocrlanguages.h"
#include "pdf/pdfcheck.h"
#include "pdf/recordinfo.h"

#include <QCoreApplication>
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
const QString SearchableName = QStringLiteral("searchable.pdf");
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

// One of the texts of pagejoinprocess.h as the user sees it.
QString Shown(const QString &text)
{
    return ShownText("PageJoinProcess", text);
}

// A helper program's last line on stderr without its name.
QString ProgramMessage(const QByteArray &errors, int exitCode, const QString &program = QStringLiteral("patentdl-merge"))
{
    QStringList lines = QString::fromLocal8Bit(errors).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return QStringLiteral("exit %1").arg(exitCode);
    QString line = lines.last().trimmed();
    const QString name = program + QStringLiteral(": ");
    if (line.startsWith(name))
        line = line.mid(name.size());
    return line;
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
        const QString folder = QFileInfo(job.output).absolutePath();
        m_work = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.patentdl-join-XXXXXX"));
        if (!m_work->isValid()) {
            m_work.reset();
            finish(GroupOutcome::Error, Shown(FolderNotWritableText));
            return;
        }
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
    const QString folder = QFileInfo(job.output).absolutePath();
    m_work = std::make_unique<QTemporaryDir>(folder + QStringLiteral("/.patentdl-join-XXXXXX"));
    if (!m_work->isValid()) {
        m_work.reset();
        finish(GroupOutcome::Error, Shown(FolderNotWritableText));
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

    const QString joined = m_work->filePath(JoinedName);
    if (!normal || !QFileInfo::exists(joined)) {
        finish(GroupOutcome::Error, normal ? Shown(NoJoinedFileText) : message);
        return;
    }
    if (!m_job.ocrLanguages.isEmpty()) {
        startOcr(joined);
        return;
    }
    place(joined);
}

void PageJoinProcess::startOcr(const QString &input)
{
    if (!QFileInfo(m_ocrProgram).isExecutable()) {
        m_note = Shown(NoLayerText).arg(m_ocrProgram);
        if (m_layerOnly)
            finish(GroupOutcome::Exists, QFileInfo(m_job.output).fileName());
        else
            place(m_work->filePath(JoinedName));
        return;
    }
    m_ocrThreads = TakeOcrThreads();
    auto *process = new QProcess(this);
    m_ocr = process;
    // Its own temporary files go into the work folder, which a stop removes.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), m_work->path());
    environment.insert(QStringLiteral("OMP_THREAD_LIMIT"), QStringLiteral("1"));
    process->setProcessEnvironment(environment);
    process->setProgram(m_ocrProgram);
    process->setArguments({QStringLiteral("--languages"), m_job.ocrLanguages, QStringLiteral("--threads"),
                           QString::number(m_ocrThreads), QStringLiteral("--progress"), input, m_work->filePath(SearchableName)});
    process->setStandardInputFile(QProcess::nullDevice());
    connect(process, &QProcess::readyReadStandardOutput, this, &PageJoinProcess::readOcrOutput);
    connect(process, &QProcess::finished, this, &PageJoinProcess::ocrEnded);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            ocrEnded();
    });
    process->start();
}

void PageJoinProcess::readOcrOutput()
{
    if (!m_ocr)
        return;
    while (m_ocr->canReadLine()) {
        const QStringList words = QString::fromLatin1(m_ocr->readLine()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() == 3 && words.at(0) == QLatin1String("page"))
            emit ocrProgress(words.at(1).toInt(), words.at(2).trimmed().toInt());
        else if (words.size() == 3 && words.at(0) == QLatin1String("layered"))
            m_layered = words.at(1).toInt();
    }
}

void PageJoinProcess::ocrEnded()
{
    if (!m_ocr)
        return;
    readOcrOutput();
    const bool normal = m_ocr->exitStatus() == QProcess::NormalExit && m_ocr->exitCode() == 0
        && m_ocr->error() != QProcess::FailedToStart;
    const QByteArray errors = m_ocr->error() == QProcess::FailedToStart ? QByteArray() : m_ocr->readAllStandardError();
    const QString message = m_ocr->error() == QProcess::FailedToStart
        ? m_ocrProgram
        : ProgramMessage(errors, m_ocr->exitCode(), QStringLiteral("patentdl-ocr"));
    endOcr();
    const QString searchable = m_work->filePath(SearchableName);
    const bool layered = normal && QFileInfo::exists(searchable);
    // Written, but pages it could not do are named ("page 3: cannot be rendered").
    if (!layered || !errors.trimmed().isEmpty())
        m_note = Shown(NoLayerText).arg(message);
    if (m_layerOnly) {
        // Every page had text already, or no layer could be made: it stays.
        if (!layered || m_layered == 0) {
            finish(GroupOutcome::Exists, QFileInfo(m_job.output).fileName());
            return;
        }
        const QString failure = ReplaceWithJoined(searchable, m_job.output);
        if (!failure.isEmpty()) {
            finish(GroupOutcome::Error, failure);
            return;
        }
        const qint64 bytes = QFileInfo(m_job.output).size();
        finish(GroupOutcome::Done, JoinedSizeText(bytes), bytes);
        return;
    }
    place(layered ? searchable : m_work->filePath(JoinedName));
}

void PageJoinProcess::endOcr()
{
    if (m_ocrThreads > 0)
        ReturnOcrThreads(std::exchange(m_ocrThreads, 0));
    endChild(m_ocr);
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
            m_note = Shown(RecordIgnoredText).arg(QFileInfo(m_job.record).fileName(), problem);
        return {};
    }
    const QString path = m_work->filePath(InfoName);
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

void PageJoinProcess::abort()
{
    endProcess();
    endOcr();
    if (m_work) {
        m_work->remove();
        m_work.reset();
    }
    m_running = false;
}
