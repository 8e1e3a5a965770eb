/*
 * Runs every page group of a folder through PlanGroup and PageJoinProcess without blocking the
 * thread. start scans the folder, gives each group a Join result meaning "not ended yet", and
 * queues pump on the event loop. pump decides groups in order: those PlanGroup rules out end at
 * once, and the rest go to pooled join processes, at most m_parallel at a time. Each process's
 * finished queues pump again. endGroup records each outcome, and finished comes once all groups
 * have ended, or from stop, which marks the undecided groups Stopped.
 */
#include "pdf/pagejoinbatch.h"

#include "record/patentrecordfile.h"
#include "base/placefile.h"
#include "base/showntext.h"
#include "base/terminationsignals.h"
#include "pdf/mergerunner.h"
#include "pdf/ocrlanguages.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

namespace {
// Groups that need no merge program are decided in slices this long, so a
// folder of thousands of patents never freezes the window.
constexpr int SliceMs = 20;
constexpr int MaxParallel = 4;

// "完成2": an outcome's word with how many groups came to it.
QString OutcomeCountText(GroupOutcome outcome, qsizetype count)
{
    const int n = int(count);
    switch (outcome) {
    case GroupOutcome::Done:
        // %n lets a translation pick plural forms by n.
        return QCoreApplication::translate("PageJoinSummary", "完成%n", nullptr, n);
    case GroupOutcome::Gap:
        return QCoreApplication::translate("PageJoinSummary", "缺页%n", nullptr, n);
    case GroupOutcome::Bad:
        return QCoreApplication::translate("PageJoinSummary", "不合格%n", nullptr, n);
    case GroupOutcome::Exists:
        return QCoreApplication::translate("PageJoinSummary", "已存在%n", nullptr, n);
    case GroupOutcome::Error:
        return QCoreApplication::translate("PageJoinSummary", "出错%n", nullptr, n);
    case GroupOutcome::Unfinished:
        return QCoreApplication::translate("PageJoinSummary", "未完成%n", nullptr, n);
    case GroupOutcome::Stopped:
        return QCoreApplication::translate("PageJoinSummary", "已停止%n", nullptr, n);
    case GroupOutcome::Join:
        break;
    }
    // Only Join reaches here, and PageJoinSummary's order never includes it.
    return OutcomeText(outcome) + QString::number(count);
}
}

PageJoinBatch::PageJoinBatch(QObject *parent)
    : QObject(parent)
    , m_program(MergeRunner::DefaultProgram())
{
    // On a termination signal, busy merge programs are aborted and finished still comes.
    connect(&TerminationSignals::instance(), &TerminationSignals::received, this, &PageJoinBatch::stop);
}

PageJoinBatch::~PageJoinBatch()
{
    // The processes remove their work folders as they go.
    qDeleteAll(m_busy);
    // A process still busy is deleted too; its destructor aborts it and removes its work folder.
    qDeleteAll(m_idle);
}

QString PageJoinBatch::outputPath(int group) const
{
    return QDir(m_folder).filePath(m_scan.groups.at(group).outputName());
}

QString PageJoinBatch::summary() const
{
    return PageJoinSummary(m_results);
}

bool PageJoinBatch::start(const QString &folder, const Options &options)
{
    // A second start while running changes nothing.
    if (m_running)
        return false;
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable())
        return false;
    QDir dir(folder);
    // Hidden files take part in grouping; folders never do.
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    m_folder = info.absoluteFilePath();
    m_options = options;
    // A page that is no regular file (a FIFO, a device) stays in its group,
    // so the patent is not joined without it; the join never reads it.
    m_scan = GroupPageFiles(dir.entryList());
    // Join in every slot marks each group as undecided; stop relies on this to find the groups to
    // mark Stopped.
    m_results = QList<PageJoinResult>(m_scan.groups.size(), PageJoinResult{GroupOutcome::Join, {}, 0});
    m_next = 0;
    m_ended = 0;
    m_parallel = options.parallel > 0 ? options.parallel : qBound(1, QThread::idealThreadCount(), MaxParallel);
    m_running = true;
    // Set before queueing, so a process ending before pump runs does not queue a second pump.
    m_pumpQueued = true;
    // Queued rather than called, so start returns true before any groupEnded or finished, even for
    // an empty folder.
    QTimer::singleShot(0, this, &PageJoinBatch::pump);
    return true;
}

void PageJoinBatch::pump()
{
    m_pumpQueued = false;
    if (!m_running)
        return;
    QElapsedTimer slice;
    slice.start();
    // Groups decided without a process take no slot, so a slice can end many of them while the
    // busy processes run.
    while (m_next < m_scan.groups.size() && m_busy.size() < m_parallel) {
        // After 20 ms, pump re-queues itself and returns, letting the event loop handle input
        // between slices.
        if (slice.elapsed() >= SliceMs) {
            m_pumpQueued = true;
            QTimer::singleShot(0, this, &PageJoinBatch::pump);
            return;
        }
        const int group = m_next++;
        const PageGroup &pages = m_scan.groups.at(group);
        // With no unfinished callback, the patent counts as finished.
        const bool unfinished = m_options.unfinished && m_options.unfinished(pages.prefix);
        const GroupVerdict verdict = PlanGroup(pages, PathTaken(outputPath(group)), m_options.overwrite, unfinished);
        // A joined file there already may still lack its text layer.
        if (verdict.outcome == GroupOutcome::Join || (verdict.outcome == GroupOutcome::Exists && m_options.ocr))
            startJoin(group);
        else
            endGroup(group, PageJoinResult{verdict.outcome, verdict.detail, 0});
        // A slot on groupEnded, or a join ending at once, may call stop, which has already emitted
        // finished.
        if (!m_running)
            return;
    }
    // With processes still busy, the last one's finished queues the pump that emits finished.
    if (m_busy.isEmpty() && m_next >= m_scan.groups.size()) {
        m_running = false;
        emit finished();
    }
}

void PageJoinBatch::startJoin(int group)
{
    PageJoinProcess *join = m_idle.isEmpty() ? new PageJoinProcess(this) : m_idle.takeLast();
    join->setProgram(m_program);
    // Drops the lambdas of the process's previous group, which captured another group index.
    join->disconnect(this);
    m_busy.append(join);
    connect(join, &PageJoinProcess::ocrProgress, this, [this, group](int done, int total) {
        emit groupProgress(group, ShownText("PageJoinProcess", PageJoinProcess::RecognisingText).arg(done).arg(total));
    });
    // Connected before start, since a join may finish before start returns.
    connect(join, &PageJoinProcess::finished, this, [this, join, group](const PageJoinResult &result) {
        m_busy.removeOne(join);
        m_idle.append(join);
        endGroup(group, result);
        // At most one pump is ever pending.
        if (m_running && !m_pumpQueued) {
            m_pumpQueued = true;
            QTimer::singleShot(0, this, &PageJoinBatch::pump);
        }
    });
    const PageGroup &pages = m_scan.groups.at(group);
    PageJoinJob job;
    job.title = pages.prefix;
    for (const QString &file : pages.files)
        job.inputs.append(QDir(m_folder).filePath(file));
    job.output = outputPath(group);
    job.record = PatentRecordPath(m_folder, pages.prefix);
    job.overwrite = m_options.overwrite;
    job.trashPages = m_options.trashPages;
    if (m_options.ocr)
        job.ocrLanguages = m_options.ocrLanguages.isEmpty() ? OcrLanguagesForFile(job.output) : m_options.ocrLanguages;
    join->start(job);
}

void PageJoinBatch::endGroup(int group, const PageJoinResult &result)
{
    m_results[group] = result;
    ++m_ended;
    emit groupEnded(group);
}

void PageJoinBatch::stop()
{
    if (!m_running)
        return;
    m_running = false;
    // Disconnected first, so an aborted process's lambdas never end its group a second time.
    for (PageJoinProcess *join : std::as_const(m_busy)) {
        join->disconnect(this);
        join->abort();
        m_idle.append(join);
    }
    m_busy.clear();
    // Both busy and undispatched groups still hold Join, and each becomes Stopped with its own
    // groupEnded.
    for (int group = 0; group < m_results.size(); ++group) {
        if (m_results.at(group).outcome == GroupOutcome::Join)
            endGroup(group, PageJoinResult{GroupOutcome::Stopped, {}, 0});
    }
    m_next = int(m_scan.groups.size());
    // Emitted here, because any pump still queued returns at once once m_running is false.
    emit finished();
}

QString PageJoinSummary(const QList<PageJoinResult> &results)
{
    // Join is left out, so undecided groups add no count.
    static const GroupOutcome order[] = {GroupOutcome::Done,   GroupOutcome::Gap,   GroupOutcome::Bad,
                                         GroupOutcome::Exists, GroupOutcome::Error, GroupOutcome::Unfinished,
                                         GroupOutcome::Stopped};
    QStringList parts;
    for (GroupOutcome outcome : order) {
        const auto count = std::count_if(results.cbegin(), results.cend(),
                                         [outcome](const PageJoinResult &r) { return r.outcome == outcome; });
        if (count > 0)
            parts.append(OutcomeCountText(outcome, count));
    }
    const int groups = int(results.size());
    if (parts.isEmpty())
        return QCoreApplication::translate("PageJoinSummary", "共%n组", nullptr, groups);
    //: The separator between the outcome counts of the summary.
    const QString separator = QCoreApplication::translate("PageJoinSummary", "，");
    // Done, Done, Gap gives "共3组：完成2，缺页1".
    return QCoreApplication::translate("PageJoinSummary", "共%n组：%1", nullptr, groups).arg(parts.join(separator));
}
