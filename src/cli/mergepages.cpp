// patentdl merge-pages [--overwrite] [--trash-pages] [--ocr] [--ocr-languages L] DIR
//
// Joins the page files directly in DIR ("<prefix>-<NNN>.pdf") into one
// "<prefix>.pdf" per patent, as the window's "按专利合并页面..." does, but
// without a download list: what is on disk is joined. Prints one line per
// group, STATUS<TAB>OUTPUT<TAB>PAGES (ok, gap, bad, exists, error; PAGES the
// number of page files), and skip<TAB>FILE<TAB> for each file that looks like
// a page of no group. Details of gap, bad and error go to stderr. Exit 0
// when every group is ok or exists, 1 otherwise, 2 on a usage error, 130 or
// 143 when ended by SIGINT or SIGTERM (nothing half-written is left).
// --ocr lays a searchable text layer over each joined file (and over an
// existing one that has none) in the languages of --ocr-languages (which
// implies --ocr), else the join's setting, else each patent's office's; a
// language that is not installed is said first and the files are joined
// without a layer.
#include "app/tablines.h"
#include "app/terminationsignals.h"
#include "cli/subcommands.h"
#include "pdf/ocrlanguages.h"
#include "pdf/pagejoinbatch.h"
#include "pdf/pagejoinsettings.h"

#include <QCoreApplication>
#include <QDir>

namespace {
int runMergePages(const QStringList &args);

const Subcommand &mergePagesCommand()
{
    static const Subcommand command{QStringLiteral("merge-pages"),
                                    QStringLiteral("merge-pages [--overwrite] [--trash-pages] [--ocr] [--ocr-languages L] DIR"),
                                    QStringLiteral("join each patent's page files in DIR into one PDF"), false,
                                    runMergePages};
    return command;
}

const Subcommand::Registrar registrar(mergePagesCommand());

int runMergePages(const QStringList &args)
{
    PageJoinBatch::Options options;
    QString folder;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--overwrite")) {
            options.overwrite = true;
        } else if (arg == QLatin1String("--trash-pages")) {
            options.trashPages = true;
        } else if (arg == QLatin1String("--ocr")) {
            options.ocr = true;
        } else if (arg == QLatin1String("--ocr-languages")) {
            if (i + 1 >= args.size() || !IsOcrLanguageList(args.at(i + 1)))
                return UsageError(mergePagesCommand(), QStringLiteral("--ocr-languages takes names such as eng+deu, not %1")
                                                           .arg(i + 1 < args.size() ? args.at(i + 1) : QString()));
            options.ocr = true;
            options.ocrLanguages = args.at(++i);
        } else if (arg.startsWith(QLatin1Char('-')))
            return UsageError(mergePagesCommand(), QStringLiteral("unknown option %1").arg(arg));
        else if (!folder.isEmpty())
            return UsageError(mergePagesCommand(), QStringLiteral("one folder only; %1 is a second").arg(arg));
        else
            folder = arg;
    }
    if (folder.isEmpty())
        return UsageError(mergePagesCommand(), QStringLiteral("no folder of page files"));
    if (options.ocr && options.ocrLanguages.isEmpty())
        options.ocrLanguages = ReadOcrLanguages();
    if (options.ocr && !options.ocrLanguages.isEmpty()) {
        const QString missing = MissingOcrLanguage(options.ocrLanguages);
        if (!missing.isEmpty()) {
            PrintErr(QStringLiteral("patentdl merge-pages: ") + missing);
            options.ocr = false;
        }
    }

    TerminationSignals &signalWatch = TerminationSignals::instance();
    signalWatch.install();

    PageJoinBatch batch;
    bool allFine = true;
    int printed = 0;
    // Lines come out in group order, each as soon as its group and all before
    // it have ended.
    auto printReady = [&] {
        const PageScan &scan = batch.scan();
        while (printed < scan.groups.size()) {
            const PageJoinResult &result = batch.results().at(printed);
            if (result.outcome == GroupOutcome::Join)
                break;
            const QString word = OutcomeWord(result.outcome);
            if (!word.isEmpty()) {
                const QString output = QDir::toNativeSeparators(batch.outputPath(printed));
                PrintOut(TabSeparatedLine({word, output, QString::number(scan.groups.at(printed).files.size())}));
                if (result.outcome != GroupOutcome::Done && result.outcome != GroupOutcome::Exists)
                    PrintErr(output + QStringLiteral(": ") + OutcomeText(result.outcome) + QLatin1Char(' ') + result.detail);
                if (!result.note.isEmpty())
                    PrintErr(output + QStringLiteral(": ") + result.note);
            }
            if (result.outcome != GroupOutcome::Done && result.outcome != GroupOutcome::Exists)
                allFine = false;
            ++printed;
        }
    };
    QObject::connect(&batch, &PageJoinBatch::groupEnded, &batch, printReady);
    QObject::connect(&batch, &PageJoinBatch::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    if (!batch.start(folder, options)) {
        PrintErr(QStringLiteral("patentdl: cannot read folder %1").arg(folder));
        return 1;
    }
    for (const QString &name : batch.scan().skipped)
        PrintOut(TabSeparatedLine({QStringLiteral("skip"), QDir::toNativeSeparators(QDir(batch.folder()).filePath(name)), {}}));
    QCoreApplication::exec();

    if (const int signalNumber = signalWatch.receivedSignal())
        return TerminationSignals::ExitStatusFor(signalNumber);
    return allFine ? 0 : 1;
}
}
