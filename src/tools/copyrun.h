#pragma once

#include "tools/copyrules.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QSaveFile;

// Shown translated in the context "CopyFiles". %1 the files that failed, %2
// the files of the run; the first failures follow, one a line.
inline const QString CopyFailedText = QString::fromUtf8(
    QT_TRANSLATE_NOOP("CopyFiles", "%2 个文件中有 %1 个未能复制："));
// A failure's line: %1 the file's name, %2 why.
inline const QString CopyFailureLineText = QString::fromUtf8(QT_TRANSLATE_NOOP("CopyFiles", "%1：%2"));

// Why a file listed at the start is not copied when its turn comes.
inline const QString SourceGoneText = QString::fromUtf8(QT_TRANSLATE_NOOP("CopyFiles", "源文件已不存在"));

// A file the run could not copy, and why (the system's words).
struct CopyFailure
{
    QString source;
    QString reason;
};

// The copy dialog's message for failures: the count, then the first
// MaxListed, and "……" when there are more.
QString CopyFailuresText(const QList<CopyFailure> &failures, qsizetype files);

// One run of the copy dialog: copies the files in list order into the
// destination folder, settling existing names by the rule. Each file is
// copied in slices between which the window's events run, so a large file
// never freezes the window. A copy reaches its target name only when it is
// complete: one that fails or is abandoned leaves nothing behind, and an
// overwritten file stays as it was until its replacement is whole. The
// target keeps the source's modification time. A file skipped by the rule,
// or one already in the destination folder, is no failure; every other file
// that does not reach its target is one, with its reason.
class CopyRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyRun)
public:
    static constexpr qint64 SliceBytes = 1024 * 1024;
    static constexpr qsizetype MaxListed = 5;

    CopyRun(QStringList sources, QString destinationFolder, CopyRule rule, QObject *parent = nullptr);
    ~CopyRun() override;

    void start();
    // Ends the run after the file being copied.
    void stop() { m_running = false; }
    bool running() const { return m_running; }
    const QList<CopyFailure> &failures() const { return m_failures; }

signals:
    // position counts from 1.
    void fileStarted(int position);
    // The target name of the file being copied.
    void fileShown(const QString &name);
    // Bytes of the file in hand written so far, after each slice.
    void sliceCopied(qint64 bytes);
    // After the last file or a stop.
    void finished();

private:
    // Starts copying the source under the first free bracketed name in the
    // folder (a[001].pdf beside a.pdf); false when the source does not exist.
    bool 复制相同文件自动重命名(const QString &source, const QString &destinationFolder);
    void nextFile();
    void copyFile();
    void beginCopy(const QString &source, const QString &target);
    void copySlice();
    // Empty failure: the copy is whole and takes its target name.
    void endCopy(const QString &failure);
    void finish();

    QStringList m_sources;
    QString m_destination;
    CopyRule m_rule;
    int m_position = 0; // the file in hand, from 1
    qint64 m_written = 0;
    bool m_running = false;
    bool m_done = false;
    std::unique_ptr<QFile> m_reader;
    std::unique_ptr<QSaveFile> m_writer;
    QList<CopyFailure> m_failures;
};
