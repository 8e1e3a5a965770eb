// patentdl merge: PDF files joined into one as the merge window's "开始合并"
// does, without a window; its help says what it prints.
#include "base/prompter.h"
#include "base/terminationsignals.h"
#include "base/stderrprompter.h"
#include "cli/commandline.h"
#include "pdf/mergelist.h"
#include "pdf/mergerunner.h"
#include "pdf/mergeview.h"
#include "pdf/recyclebin.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
int runMerge(const CommandLine &line);

const Subcommand &mergeCommand()
{
    static const Subcommand command{
        .name = QStringLiteral("merge"),
        .usage = QStringLiteral("merge --output OUT.pdf [--check] [--delete-sources] IN.pdf..."),
        .summary = QStringLiteral("join PDF files into one, as the merge window does"),
        .run = runMerge,
        .options = {{QStringLiteral("output"), QStringLiteral("OUT.pdf"),
                     QStringLiteral("write the joined file to OUT.pdf (required)"), QStringLiteral("a file name")},
                    {QStringLiteral("check"),
                     {},
                     QStringLiteral("check the files first, as the window's option does (default: off)")},
                    {QStringLiteral("delete-sources"),
                     {},
                     QStringLiteral("delete the joined files afterwards (default: keep them)")}},
        .notes = {
            QStringLiteral("Every message the window would show goes to stderr, the final status line to "
                           "stdout. A file listed twice is joined once."),
            QStringLiteral("Exit status: 0 when the merge completed (and with --delete-sources every joined "
                           "file went), 1 otherwise, with a line on stderr for each file that stayed; 2 on a usage "
                           "error, 130 or 143 when ended by SIGINT or SIGTERM (the merge program is ended and its "
                           "work folder removed first).")}};
    return command;
}

const Subcommand::Registrar registrar(mergeCommand());

// The window's delete, with every file that stayed on a line of its own.
class CommandLineMergeView final : public MergeView
{
public:
    // RecycleRows gives back the paths that stayed; only when none stayed is the window's success
    // message shown, otherwise each remaining file gets its own stderr line.
    void deleteSourceFiles(MergeListModel &list, const QList<int> &rows) override
    {
        m_stayed = RecycleRows(list, rows);
        if (m_stayed.isEmpty()) {
            ReportDeleted(m_stayed); // "删除文件完毕!"
            return;
        }
        for (const QString &path : std::as_const(m_stayed))
            PrintErr(QStringLiteral("patentdl merge: cannot delete %1").arg(QDir::toNativeSeparators(path)));
    }
    // Also true when no deletion ran at all (no --delete-sources), since the list starts empty.
    bool allDeleted() const { return m_stayed.isEmpty(); }

private:
    QStringList m_stayed;
};

int runMerge(const CommandLine &line)
{
    // isSet is checked first because value() cannot tell a missing option apart from an empty one.
    if (!line.isSet(QStringLiteral("output")))
        return line.usageError(QStringLiteral("--output OUT.pdf is required"));
    QString output = line.value(QStringLiteral("output"));
    const bool check = line.isSet(QStringLiteral("check"));
    const bool deleteSources = line.isSet(QStringLiteral("delete-sources"));
    const QStringList inputs = line.positional();
    if (inputs.isEmpty())
        return line.usageError(QStringLiteral("no file to join"));

    // Names are taken from the working folder, as a shell user means them;
    // the merge rules then see full paths, as the window gives them.
    if (!output.isEmpty())
        output = QDir::cleanPath(QDir::current().absoluteFilePath(output));

    MergeListModel list;
    // Each input is resolved against the working folder before it reaches the list, as the window
    // would give full paths.
    for (const QString &input : std::as_const(inputs))
        list.addPath(QFileInfo(input).absoluteFilePath());

    TerminationSignals &signalWatch = TerminationSignals::instance();
    signalWatch.install();
    StderrPrompter messages(deleteSources);
    // The prompter lives on this stack frame, so it is unset after the run, before it goes out of
    // scope.
    setPrompter(&messages);
    CommandLineMergeView view;
    MergeRunner runner(list, view);
    // Queued, so quit arrives through the event loop. If start() ends without running, isRunning()
    // is false and exec() is skipped entirely.
    QObject::connect(&runner, &MergeRunner::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    runner.start(output, check);
    if (runner.isRunning())
        QCoreApplication::exec();
    setPrompter(nullptr);

    // A stop returns its status before the status line is printed, so an ended merge prints no
    // result on stdout.
    if (const int signalNumber = signalWatch.receivedSignal())
        return TerminationSignals::ExitStatusFor(signalNumber);
    PrintOut(runner.status());
    // Success needs both a completed merge and, with --delete-sources, every source deleted;
    // without that option allDeleted() is always true.
    return runner.succeeded() && view.allDeleted() ? 0 : 1;
}
}
