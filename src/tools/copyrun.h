#pragma once

#include "tools/copyrules.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QFile;
class QSaveFile;

// One run of the copy dialog: copies the files in list order into the
// destination folder, settling existing names by the rule. Each file is
// copied in slices between which the window's events run, so a large file
// never freezes the window. A copy reaches its target name only when it is
// complete: one that fails or is abandoned leaves nothing behind, and an
// overwritten file stays as it was until its replacement is whole. The
// target keeps the source's modification time.
class CopyRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CopyRun)
public:
    static constexpr qint64 SliceBytes = 1024 * 1024;

    CopyRun(QStringList sources, QString destinationFolder, CopyRule rule, QObject *parent = nullptr);
    ~CopyRun() override;

    void start();
    // Ends the run after the file being copied.
    void stop() { m_running = false; }
    bool running() const { return m_running; }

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
    void endCopy(bool complete);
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
};
