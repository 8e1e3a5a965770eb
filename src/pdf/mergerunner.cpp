/*
 * Runs one merge as a chain of steps driven by the event loop. start checks its inputs and makes
 * the work folder, copyNext copies in time slices, and runProgram launches the helper without
 * waiting. programEnded then counts the joined pages on a thread, and joinedCounted moves the
 * result into place, judges it and offers deletion. Every ending path reaches stop, which emits
 * finished, except the refused pre-check, which emits it itself. m_running keeps a second start
 * out. m_process and m_count are QPointers, so they read null once their objects are gone.
 */
#include "pdf/mergerunner.h"

#include "base/folders.h"
#include "base/programfiles.h"
#include "base/prompter.h"
#include "base/terminationsignals.h"
#include "pdf/helperprocess.h"
#include "pdf/joinedpages.h"
#include "pdf/mergelist.h"
#include "pdf/mergeoutput.h"
#include "pdf/mergeview.h"
#include "pdf/pdfcheck.h"
#include "pdf/workfolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QTimer>

#include <csignal>

namespace {
// Inside the work folder this name cannot clash with the copies, whose names are digits only.
const QString JoinedName = QStringLiteral("All11All.pdf");
// The same prefix is passed to both RemoveStaleWorkFolders and WorkFolder::create, so the two look
// for the same folder names.
const std::string WorkFolderPrefix = ".patentdl-merge-";
// Copying yields to the window this often, so a long list never freezes it.
constexpr int CopySliceMs = 30;

bool SameFile(const QString &a, const QString &b)
{
    const QString canonical = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path. The emptiness test keeps two missing paths from
    // counting as the same file.
    return !canonical.isEmpty() && canonical == QFileInfo(b).canonicalFilePath();
}
}

MergeRunner::MergeRunner(MergeListModel &list, MergeView &view, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_view(view)
    , m_program(DefaultProgram())
{
    // A termination signal goes through abort, so the helper is ended and the work folder removed
    // before the program quits.
    connect(&TerminationSignals::instance(), &TerminationSignals::received, this, &MergeRunner::abort);
}

MergeRunner::~MergeRunner()
{
    if (m_process) {
        // Disconnecting first keeps programEnded and failureEnding from running on an object that
        // is being destroyed. The process is deleted directly because no event loop may run after
        // this.
        m_process->disconnect(this);
        m_process->kill();
        m_process->waitForFinished(2000);
        delete m_process;
    }
    // A count under way reads files that are about to go; it takes a moment.
    if (m_count) {
        m_count->disconnect(this);
        // This blocks until the counting thread ends, since it reads the copies inside the work
        // folder removed below.
        m_count->wait();
    }
    removeWorkFolder();
}

QString MergeRunner::DefaultProgram()
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("patentdl-merge.exe");
#else
    const QString name = QStringLiteral("patentdl-merge");
#endif
    const QString found = FindHelperProgram(name);
    // Not found: the name beside patentdl, so the message names where it belongs.
    return found.isEmpty() ? QCoreApplication::applicationDirPath() + QLatin1Char('/') + name : found;
}

QString MergeRunner::workFolder() const
{
    return m_work ? QFile::decodeName(QByteArray::fromStdString(m_work->path())) : QString();
}

QString MergeRunner::workPath(const QString &name) const
{
    // m_work must be set: this is only called between the work folder's creation and its removal.
    return QFile::decodeName(QByteArray::fromStdString(m_work->filePath(QFile::encodeName(name).toStdString())));
}

void MergeRunner::setStatus(const QString &text, bool completed)
{
    m_status = text;
    // Any status set without the flag clears succeeded(), so only CompletedStatus leaves it true.
    m_completed = completed;
    m_view.setStatus(text);
}

void MergeRunner::start(const QString &outputPath, bool checkFirst)
{
    // A start during a merge returns here without emitting finished and without changing any
    // state.
    if (m_running)
        return;
    // The path is remembered even when the list is empty and nothing is merged.
    m_view.rememberOutputPath(outputPath);
    if (m_list.rowCount() == 0) {
        emit finished();
        return;
    }
    m_running = true;
    m_output = outputPath;
    // This snapshot fixes which files are copied and summed, whatever happens to the list later.
    m_sources = m_list.keys();
    m_view.setMergeButtonEnabled(false);
    setStatus(ShownMergeText(MergeText::Ready));

    for (const QString &source : std::as_const(m_sources)) {
        if (!FileExists(source)) {
            prompter().error(ShownMergeText(MergeText::SourceMissing));
            failureEnding();
            return;
        }
    }
    const QString problem = OutputPathProblem(outputPath);
    if (!problem.isEmpty()) {
        prompter().error(problem);
        failureEnding();
        return;
    }
    const QString folder = OutputFolderOf(outputPath);
    // Folder trouble ends through stop, so no failure message is shown and the status stays at
    // Ready.
    if (!FolderExists(folder) && EnsureFolder(folder).isEmpty()) {
        prompter().error(ShownMergeText(MergeText::BadFolder));
        stop();
        return;
    }
    // A refused check re-enables the button and emits finished itself, without stop, leaving the
    // status at Ready.
    if (checkFirst && !CheckAllPdf(m_list, m_view)) {
        m_view.setMergeButtonEnabled(true);
        prompter().error(ShownMergeText(MergeText::CheckRefused));
        m_running = false;
        emit finished();
        return;
    }
    if (!FileExists(m_program)) {
        failureEnding();
        return;
    }
    m_view.showProgressPanel(ShownMergeText(MergeText::Panel));

    // A fresh private folder beside the output: nobody else can plant files
    // in it, and the joined file reaches the output by a rename on the same
    // file system.
    const std::string nativeFolder = QFile::encodeName(folder).toStdString();
    RemoveStaleWorkFolders(nativeFolder, WorkFolderPrefix);
    m_work = std::make_unique<WorkFolder>();
    if (!m_work->create(nativeFolder, WorkFolderPrefix)) {
        m_work.reset();
        prompter().error(ShownMergeText(MergeText::BadFolder));
        m_view.hideProgressPanel();
        stop();
        return;
    }
    m_copied = 0;
    // Copying begins on the next event-loop turn, so start returns first and finished comes later.
    QTimer::singleShot(0, this, &MergeRunner::copyNext);
}

void MergeRunner::copyNext()
{
    // abort resets m_work, so a copy step still queued after an abort does nothing.
    if (!m_work)
        return;
    QElapsedTimer slice;
    slice.start();
    while (m_copied < m_sources.size()) {
        const QString copy = workPath(NumberedCopyName(m_copied + 1));
        // QFile::copy does not overwrite, so an old file under this name must be removed, or a
        // failed copy would leave it in place.
        QFile::remove(copy);
        // A copy that fails is left out; the merge program then finds the
        // input missing and writes nothing.
        QFile::copy(m_sources.at(m_copied), copy);
        ++m_copied;
        // The loop yields only when more files remain. The last file always falls through to
        // runProgram in the same call.
        if (slice.elapsed() >= CopySliceMs && m_copied < m_sources.size()) {
            QTimer::singleShot(0, this, &MergeRunner::copyNext);
            return;
        }
    }
    runProgram();
}

void MergeRunner::runProgram()
{
    setStatus(ShownMergeText(MergeText::Merging));
    QStringList arguments;
    for (int position = 1; position <= m_sources.size(); ++position)
        arguments.append(workPath(NumberedCopyName(position)));
    const QString joined = workPath(JoinedName);
    // The helper receives the copies in list order, with the joined path last.
    arguments.append(joined);
    // Removing the old file means a joined file found later can only have been written by this
    // run.
    QFile::remove(joined);

    auto *process = new QProcess(this);
    m_process = process;
    EndWithThisProgram(*process, SIGKILL);
    process->setProgram(m_program);
    process->setArguments(arguments);
    // All three streams are null devices, so the helper's output is discarded and never read.
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    connect(process, &QProcess::finished, this, &MergeRunner::programEnded);
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // Only a failed start is handled here; the other errors are left to the finished handler.
        if (error == QProcess::FailedToStart)
            failureEnding();
    });
    process->start();
}

void MergeRunner::programEnded()
{
    // The process has already ended, so it is only disconnected and deleted later, not killed.
    endProcess(false);
    const QString joined = workPath(JoinedName);
    if (!FileExists(joined)) {
        setStatus(ShownMergeText(MergeText::NoJoinedFile));
        cleanUp();
        return;
    }
    QStringList copies;
    for (int position = 1; position <= m_sources.size(); ++position)
        copies.append(workPath(NumberedCopyName(position)));
    // The copies are passed along so the count can be held against their pages. m_count is cleared
    // before joinedCounted runs, so abort and the destructor never wait on a thread that has
    // finished.
    m_count = StartCountingJoinedPages(this, joined, copies, [this](const JoinedPages &pages) {
        m_count = nullptr;
        joinedCounted(pages);
    });
}

void MergeRunner::joinedCounted(const JoinedPages &pages)
{
    // Cut short (a full disk) or missing pages: as if nothing was joined, and
    // the output stays as it was.
    if (!pages.whole()) {
        setStatus(ShownMergeText(MergeText::NoJoinedFile));
        cleanUp();
        return;
    }
    // The rename comes before the size test, so a failed rename leaves the output as it was.
    if (!ReplaceWithJoined(workPath(JoinedName), m_output).isEmpty()) {
        failureEnding();
        return;
    }

    qint64 sourcesTotal = 0;
    for (const QString &source : std::as_const(m_sources)) {
        const QFileInfo info(source);
        // A source that has vanished by now ends in failure, although the output has already been
        // replaced.
        if (!info.isFile()) {
            failureEnding();
            return;
        }
        sourcesTotal += info.size();
    }
    const qint64 joinedSize = QFileInfo(m_output).size();
    // A suspicious size keeps the joined file at the output, but the status is not the completed
    // one.
    if (!JoinedSizePlausible(sourcesTotal, joinedSize, int(m_sources.size()))) {
        setStatus(ShownMergeText(MergeText::Suspicious));
        cleanUp();
        return;
    }
    setStatus(CompletedStatus(joinedSize), true);

    const QPointer<MergeRunner> self(this);
    const bool deleteSources = prompter().ask(ShownMergeText(MergeText::AskDelete));
    // The question may run a nested event loop. The QPointer catches this runner's deletion during
    // it, and m_running catches an abort.
    if (!self || !m_running)
        return;
    if (deleteSources) {
        // The joined file may have replaced one of the listed files; that
        // one is the result and stays.
        QList<int> rows;
        // This walks the list's current rows, not m_sources, because the view deletes by row.
        for (int row = 0; row < m_list.rowCount(); ++row) {
            if (!SameFile(m_list.item(row).key, m_output))
                rows.append(row);
        }
        m_view.deleteSourceFiles(m_list, rows);
    }
    cleanUp();
}

// This is the quiet ending, used both for success and for a result that is missing or doubtful; no
// error message is shown.
void MergeRunner::cleanUp()
{
    removeWorkFolder();
    m_view.refreshFileList();
    m_view.hideProgressPanel();
    stop();
}

void MergeRunner::failureEnding()
{
    endProcess(false);
    removeWorkFolder();
    setStatus(ShownMergeText(MergeText::FailedStatus));
    m_view.hideProgressPanel();
    prompter().error(ShownMergeText(MergeText::FailedMessage));
    stop();
}

void MergeRunner::abort()
{
    if (!m_running)
        return;
    endProcess(true);
    // The counting thread is only disconnected, not waited for, so its callback never reaches this
    // runner.
    if (m_count)
        m_count->disconnect(this); // it ends on its own
    removeWorkFolder();
    m_view.hideProgressPanel();
    stop();
}

void MergeRunner::stop()
{
    m_view.setMergeButtonEnabled(true);
    m_running = false;
    emit finished();
}

void MergeRunner::removeWorkFolder()
{
    m_work.reset();
}

void MergeRunner::endProcess(bool kill)
{
    if (!m_process)
        return;
    // Disconnecting before the kill keeps the finished signal the kill causes from reaching
    // programEnded.
    m_process->disconnect(this);
    if (kill) {
        m_process->kill();
        m_process->waitForFinished(2000);
    }
    // deleteLater is used because this can run inside a handler of this process's own signal.
    m_process->deleteLater();
    m_process = nullptr;
}
