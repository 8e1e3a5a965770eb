/*
 * Copies a list of files one at a time as a chain of zero-delay timer steps, so the event loop
 * runs between them. start queues nextFile, which announces the file and queues copyFile. copyFile
 * applies the rule and hands the pair to beginCopy, copySlice writes one slice per step, and
 * endCopy commits or cancels the save file, records any failure and queues the next file. stop
 * only clears m_running, which nextFile checks, so the file in hand still completes.
 */
#include "tools/copyrun.h"

#include "base/folders.h"
#include "base/showntext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>

QString CopyFailuresText(const QList<CopyFailure> &failures, qsizetype files)
{
    // %1 is the failure count and %2 the file total: 7 failures out of 20 files give the header, 5
    // lines and "……".
    QStringList lines{ShownText("CopyFiles", CopyFailedText).arg(failures.size()).arg(files)};
    for (const CopyFailure &failure : failures.first(qMin(failures.size(), CopyRun::MaxListed)))
        lines.append(
            ShownText("CopyFiles", CopyFailureLineText).arg(QFileInfo(failure.source).fileName(), failure.reason));
    if (failures.size() > CopyRun::MaxListed)
        lines.append(QStringLiteral("……"));
    return lines.join(QLatin1Char('\n'));
}

CopyRun::CopyRun(QStringList sources, QString destinationFolder, CopyRule rule, QObject *parent)
    : QObject(parent)
    , m_sources(std::move(sources))
    , m_destination(WithTrailingSeparator(destinationFolder))
    , m_rule(rule)
{
}

// An unfinished QSaveFile discards its temporary file.
CopyRun::~CopyRun() = default;

void CopyRun::start()
{
    // A second start while running, or any start after finished, does nothing, so a run is used
    // once.
    if (m_running || m_done)
        return;
    m_running = true;
    m_position = 0;
    // Queued rather than called, so start returns before the first signal is emitted.
    QTimer::singleShot(0, this, &CopyRun::nextFile);
}

void CopyRun::nextFile()
{
    // Reached after the last file or once stop has cleared m_running.
    if (!m_running || m_position >= m_sources.size()) {
        finish();
        return;
    }
    // The position is raised before the skip below, so a skipped file still takes its number.
    ++m_position;
    emit fileStarted(m_position);
    const SplitPath split = SplitCopyPath(m_sources.at(m_position - 1));
    // A source already in the destination folder would be copied onto itself, so it is passed over
    // with no failure.
    if (split.folder.compare(m_destination, PathCaseSensitivity()) == 0) {
        QTimer::singleShot(0, this, &CopyRun::nextFile);
        return;
    }
    emit fileShown(JoinName(split.base, split.extension));
    // The window's events (a press on "停止") run before the copy starts.
    QTimer::singleShot(0, this, &CopyRun::copyFile);
}

void CopyRun::copyFile()
{
    const QString source = m_sources.at(m_position - 1);
    const SplitPath split = SplitCopyPath(source);
    QString target = m_destination + JoinName(split.base, split.extension);
    if (QFileInfo::exists(target)) {
        // The facts are read only when the target exists. With Overwrite, an unreadable source
        // still reaches beginCopy and fails there with the open error.
        switch (DecideCopyAction(m_rule, ReadFileFacts(source), ReadFileFacts(target))) {
        case CopyAction::Skip:
            QTimer::singleShot(0, this, &CopyRun::nextFile);
            return;
        case CopyAction::Overwrite:
            break;
        case CopyAction::Rename:
            // false means the source is gone and its failure is already recorded, so the chain
            // moves on; on true beginCopy has taken over the chain.
            if (!复制相同文件自动重命名(source, m_destination))
                QTimer::singleShot(0, this, &CopyRun::nextFile);
            return;
        }
    }
    beginCopy(source, target);
}

bool CopyRun::复制相同文件自动重命名(const QString &source, const QString &destinationFolder)
{
    if (!QFileInfo(source).isFile()) {
        m_failures.append({source, ShownText("CopyFiles", SourceGoneText)});
        return false;
    }
    beginCopy(source, FreeBracketedTarget(source, destinationFolder, [](const QString &path) {
                  return QFileInfo::exists(path);
              }));
    return true;
}

void CopyRun::beginCopy(const QString &source, const QString &target)
{
    // Both objects are replaced before either is opened, so a failed open still leaves endCopy a
    // reader name to report and a writer to cancel.
    m_reader = std::make_unique<QFile>(source);
    m_writer = std::make_unique<QSaveFile>(target);
    if (!m_reader->open(QIODevice::ReadOnly)) {
        endCopy(m_reader->errorString());
        return;
    }
    if (!m_writer->open(QIODevice::WriteOnly)) {
        endCopy(m_writer->errorString());
        return;
    }
    // The byte count restarts for each file.
    m_written = 0;
    copySlice();
}

void CopyRun::copySlice()
{
    const QByteArray slice = m_reader->read(SliceBytes);
    if (slice.isEmpty()) {
        // An empty read ends the copy: at the end with no error it is a success, otherwise the
        // read error is reported. An empty source becomes an empty file.
        endCopy(m_reader->atEnd() && m_reader->error() == QFileDevice::NoError ? QString() : m_reader->errorString());
        return;
    }
    // A short write counts as a failure.
    if (m_writer->write(slice) != slice.size()) {
        endCopy(m_writer->errorString());
        return;
    }
    m_written += slice.size();
    // A slot connected to sliceCopied may delete this run, and the guard stops the method from
    // touching it afterwards.
    const QPointer<CopyRun> alive(this);
    emit sliceCopied(m_written);
    if (!alive)
        return;
    // Each slice is its own event, so a 10 MiB file takes ten slice steps with the window's events
    // between them.
    QTimer::singleShot(0, this, &CopyRun::copySlice);
}

void CopyRun::endCopy(const QString &failure)
{
    QString reason = failure;
    // A clean read still fails if buffered data cannot be flushed.
    if (reason.isEmpty() && !m_writer->flush())
        reason = m_writer->errorString();
    if (reason.isEmpty()) {
        // The source's time is set before commit, so the target carries it under its final name.
        const QDateTime modified = QFileInfo(m_reader->fileName()).lastModified();
        m_writer->setFileTime(modified, QFileDevice::FileModificationTime);
        if (!m_writer->commit())
            reason = m_writer->errorString();
    } else {
        // cancelWriting, followed by the reset below, discards the temporary file and leaves any
        // existing target untouched.
        m_writer->cancelWriting();
    }
    if (!reason.isEmpty())
        m_failures.append({m_reader->fileName(), reason});
    m_writer.reset();
    m_reader.reset();
    QTimer::singleShot(0, this, &CopyRun::nextFile);
}

void CopyRun::finish()
{
    if (m_done)
        return;
    m_done = true;
    // running() reports false once the run has ended.
    m_running = false;
    emit finished();
}
