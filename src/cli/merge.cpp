// patentdl merge --output OUT.pdf [--check] [--delete-sources] IN.pdf...
//
// Joins the files as the merge window's "开始合并" does, without a window:
// every message the window would show goes to stderr, the final status line
// to stdout. The question whether to delete the sources is answered No unless
// --delete-sources is given. A file listed twice is joined once, as in the
// window's list. Exit status 0 when the merge completed, 1 otherwise, 2 on a
// usage error, 130 or 143 when ended by SIGINT or SIGTERM (the merge program
// is ended and its work folder removed first).
#include "app/prompter.h"
#include "app/terminationsignals.h"
#include "cli/stderrprompter.h"
#include "cli/subcommands.h"
#include "pdf/mergelist.h"
#include "pdf/mergerunner.h"
#include "pdf/mergeview.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
int runMerge(const QStringList &args);

const Subcommand &mergeCommand()
{
    static const Subcommand command{
        QStringLiteral("merge"), QStringLiteral("merge --output OUT.pdf [--check] [--delete-sources] IN.pdf..."),
        QStringLiteral("join PDF files into one, as the merge window does"), false, runMerge};
    return command;
}

const Subcommand::Registrar registrar(mergeCommand());


int runMerge(const QStringList &args)
{
    QString output;
    bool haveOutput = false;
    bool check = false;
    bool deleteSources = false;
    QStringList inputs;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (optionsEnded) {
            inputs.append(arg);
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--output")) {
            if (i + 1 >= args.size())
                return UsageError(mergeCommand(), QStringLiteral("--output needs a file name"));
            output = args.at(++i);
            haveOutput = true;
        } else if (arg.startsWith(QLatin1String("--output="))) {
            output = arg.mid(9);
            haveOutput = true;
        } else if (arg == QLatin1String("--check")) {
            check = true;
        } else if (arg == QLatin1String("--delete-sources")) {
            deleteSources = true;
        } else if (arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            return UsageError(mergeCommand(), QStringLiteral("unknown option %1").arg(arg));
        } else {
            inputs.append(arg);
        }
    }
    if (!haveOutput)
        return UsageError(mergeCommand(), QStringLiteral("--output OUT.pdf is required"));
    if (inputs.isEmpty())
        return UsageError(mergeCommand(), QStringLiteral("no file to join"));

    // Names are taken from the working folder, as a shell user means them;
    // the merge rules then see full paths, as the window gives them.
    if (!output.isEmpty())
        output = QDir::cleanPath(QDir::current().absoluteFilePath(output));

    MergeListModel list;
    for (const QString &input : std::as_const(inputs))
        list.addPath(QFileInfo(input).absoluteFilePath());

    TerminationSignals &signalWatch = TerminationSignals::instance();
    signalWatch.install();
    StderrPrompter messages(deleteSources);
    setPrompter(&messages);
    MergeView view;
    MergeRunner runner(list, view);
    QObject::connect(&runner, &MergeRunner::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    runner.start(output, check);
    if (runner.isRunning())
        QCoreApplication::exec();
    setPrompter(nullptr);

    if (const int signalNumber = signalWatch.receivedSignal())
        return TerminationSignals::ExitStatusFor(signalNumber);
    PrintOut(runner.status());
    return runner.succeeded() ? 0 : 1;
}
}
