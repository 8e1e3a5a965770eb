#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class MergeListModel;
class MergeView;
class QProcess;
class QThread;
class WorkFolder;
struct JoinedPages;

// "开始合并": checks the list and the output path, copies the files under
// numbered names into a private work folder beside the output, runs the merge
// program on them without blocking, moves the joined file into place once it
// reads whole with every page of the copies (a full disk may cut it short:
// then it is no joined file), judges it by its size and offers to delete the
// sources. Every step reports through the view and the prompter; the work
// folder is gone after every ending, and those of merges that were killed
// (their lock held by no one) are removed from the output's folder when a
// merge starts.
class MergeRunner final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MergeRunner)
public:
    MergeRunner(MergeListModel &list, MergeView &view, QObject *parent = nullptr);
    ~MergeRunner() override;

    // patentdl-merge beside the running program.
    static QString DefaultProgram();
    void setProgram(const QString &program) { m_program = program; }
    QString program() const { return m_program; }

    bool isRunning() const { return m_running; }
    // The last status text given to the view.
    QString status() const { return m_status; }
    // Whether the last status is CompletedStatus.
    bool succeeded() const { return m_completed; }
    // The work folder of the merge under way (empty between merges).
    QString workFolder() const;

    // Starts a merge of the list's rows into outputPath; pre-checks the files
    // first when checkFirst. Refused while a merge runs. finished() follows
    // every start, possibly before this returns.
    void start(const QString &outputPath, bool checkFirst);
    // Ends a merge under way at once, as when the program is told to end:
    // the merge program is ended and the work folder removed, without a
    // message; finished() follows.
    void abort();

signals:
    void finished();

private:
    void setStatus(const QString &text, bool completed = false);
    void copyNext();
    void runProgram();
    void programEnded();
    void joinedCounted(const JoinedPages &pages);
    void endProcess(bool kill);
    void cleanUp();
    void failureEnding();
    void stop();
    void removeWorkFolder();
    QString workPath(const QString &name) const;

    MergeListModel &m_list;
    MergeView &m_view;
    QString m_program;
    QString m_status;
    bool m_completed = false;
    bool m_running = false;

    QString m_output;
    QStringList m_sources; // the rows' paths when the merge started
    int m_copied = 0;
    std::unique_ptr<WorkFolder> m_work;
    QPointer<QProcess> m_process;
    QPointer<QThread> m_count;
};
