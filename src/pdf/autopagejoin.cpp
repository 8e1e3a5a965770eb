/*
 * Joins a patent's downloaded files into one PDF once every row of it is done. List signals feed
 * rowsInserted, which records each row's name, and rowsChanged, which spots rows newly Done and
 * queues their patent. A zero-delay timer then runs check once for the batch, and check turns
 * complete patents into PageJoinJobs. startNext runs one job at a time on m_join, and joinEnded
 * reports it and starts the next. m_doneKeys keeps a row from triggering twice, and m_joined does
 * the same for a patent.
 */
#include "pdf/autopagejoin.h"

#include "pdf/ocrlanguages.h"

#include "record/patentrecordfile.h"
#include "base/settingskeys.h"
#include "base/terminationsignals.h"
#include "download/downloadlist.h"
#include "pdf/pagejoinsettings.h"
#include "pdf/pagerows.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

AutoPageJoin::AutoPageJoin(DownloadList &list, QObject *parent)
    : QObject(parent)
    , m_list(list)
    , m_join(new PageJoinProcess(this))
{
    connect(&m_list, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex &, int first, int last) { rowsInserted(first, last); });
    connect(&m_list, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight) {
                rowsChanged(topLeft.row(), bottomRight.row());
            });
    connect(m_join, &PageJoinProcess::finished, this, &AutoPageJoin::joinEnded);
    connect(m_join, &PageJoinProcess::ocrProgress, this, [this](int done, int total) {
        emit statusText(AutoJoinRecognisingText(QFileInfo(m_current).fileName(), done, total));
    });
    // A termination signal aborts the join under way.
    connect(&TerminationSignals::instance(), &TerminationSignals::received, m_join, &PageJoinProcess::abort);
    // Rows present at construction count as inserted, so their names are known; m_enabled is still
    // false here, so none of them is marked done.
    rowsInserted(0, m_list.count() - 1);
}

AutoPageJoin::~AutoPageJoin() = default;

void AutoPageJoin::setEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    m_doneKeys.clear();
    if (!enabled)
        return;
    for (int row = 0; row < m_list.count(); ++row) {
        // Rows already Done when this is switched on are marked as seen, so only rows that reach
        // Done afterwards start a join.
        if (m_list.at(row).state == DownloadState::Done)
            m_doneKeys.insert(m_list.at(row).key);
    }
}

void AutoPageJoin::rowsInserted(int first, int last)
{
    for (int row = first; row <= last; ++row) {
        const DownloadItem &item = m_list.at(row);
        m_queuedNames.insert(item.key, item.name);
        if (m_enabled && item.state == DownloadState::Done)
            m_doneKeys.insert(item.key);
    }
}

void AutoPageJoin::rowsChanged(int first, int last)
{
    if (!m_enabled)
        return;
    for (int row = first; row <= last && row < m_list.count(); ++row) {
        const DownloadItem &item = m_list.at(row);
        if (item.state != DownloadState::Done) {
            // A row that leaves Done is forgotten, so when it reaches Done again its patent is
            // looked at again.
            m_doneKeys.remove(item.key);
            continue;
        }
        if (m_doneKeys.contains(item.key))
            continue;
        m_doneKeys.insert(item.key);
        const auto page = RowPageName(m_list, row, m_queuedNames);
        if (!page)
            continue;
        // The folder is cleaned so that one folder written two ways gives one Patent.
        const Patent patent{QDir::cleanPath(QDir::fromNativeSeparators(item.folder)), page->prefix};
        if (m_joined.contains(patent) || m_toCheck.contains(patent))
            continue;
        m_toCheck.append(patent);
        // Rows often end several at a time (skipped files): look once.
        if (!m_checkQueued) {
            m_checkQueued = true;
            // Deferred to the event loop, so rows changed in the same pass are looked at together.
            QTimer::singleShot(0, this, &AutoPageJoin::check);
        }
    }
}

void AutoPageJoin::check()
{
    m_checkQueued = false;
    // Taking the list leaves it empty for the next batch; when this is switched off, the taken
    // patents are dropped.
    const QList<Patent> patents = std::exchange(m_toCheck, {});
    if (!m_enabled)
        return;
    const PageJoinOptions options = ReadPageJoinOptions();
    for (const Patent &patent : patents) {
        if (m_joined.contains(patent))
            continue;
        const QStringList files = PatentFilesWhenComplete(m_list, patent.folder, patent.prefix, m_queuedNames);
        // An incomplete patent is not marked joined, so a later row reaching Done queues it again.
        if (files.isEmpty())
            continue;
        // Marked before the job runs, so the patent is not joined again whatever the outcome.
        m_joined.insert(patent);
        PageJoinJob job;
        job.title = patent.prefix;
        job.inputs = files;
        job.output = QDir(patent.folder).filePath(patent.prefix + QStringLiteral(".pdf"));
        job.record = PatentRecordPath(patent.folder, patent.prefix);
        job.overwrite = options.overwrite;
        job.trashPages = options.trashPages;
        if (options.ocr) {
            const QString languages = ReadOcrLanguages();
            // When the languages setting is empty, the languages are chosen for the output file.
            job.ocrLanguages = languages.isEmpty() ? OcrLanguagesForFile(job.output) : languages;
        }
        m_pending.append(job);
    }
    startNext();
}

void AutoPageJoin::startNext()
{
    if (m_join->isRunning() || m_pending.isEmpty())
        return;
    const PageJoinJob job = m_pending.takeFirst();
    m_current = job.output;
    m_join->start(job);
}

void AutoPageJoin::joinEnded(const PageJoinResult &result)
{
    const QString output = std::exchange(m_current, {});
    const QString name = QFileInfo(output).fileName();
    emit joined(output, result);
    if (result.outcome == GroupOutcome::Done)
        emit statusText(AutoJoinDoneText(name, ResultDetailText(result)));
    else
        emit statusText(AutoJoinFailedText(name, result));
    // The next job starts from the event loop, after this finished handler has returned.
    QTimer::singleShot(0, this, &AutoPageJoin::startNext);
}

QString AutoJoinRecognisingText(const QString &outputName, int done, int total)
{
    return QCoreApplication::translate("AutoPageJoin", "正在自动合并：%1 识别文字 %2/%3 页")
        .arg(outputName, QString::number(done), QString::number(total));
}

QString AutoJoinDoneText(const QString &outputName, const QString &sizeText)
{
    return QCoreApplication::translate("AutoPageJoin", "已自动合并：%1 %2").arg(outputName, sizeText);
}

QString AutoJoinFailedText(const QString &outputName, const PageJoinResult &result)
{
    const QString detail = ResultDetailText(result);
    // Without detail, the text has no third part.
    if (detail.isEmpty())
        return QCoreApplication::translate("AutoPageJoin", "自动合并未完成：%1 %2")
            .arg(outputName, OutcomeText(result.outcome));
    return QCoreApplication::translate("AutoPageJoin", "自动合并未完成：%1 %2 %3")
        .arg(outputName, OutcomeText(result.outcome), detail);
}
