// patentdl merge-pages: each patent's page files in a folder joined into
// one PDF, as the window's "按专利合并页面..." does, but without a download
// list: what is on disk is joined. Its help says what it prints.
#include "base/tablines.h"
#include "base/terminationsignals.h"
#include "cli/commandline.h"
#include "pdf/ocrlanguages.h"
#include "pdf/ocrwatch.h"
#include "pdf/pagejoinbatch.h"
#include "pdf/pagejoinsettings.h"

#include <QCoreApplication>
#include <QDir>

namespace {
// Declared ahead so the Subcommand below can set its run to this function before the definition.
int runMergePages(const CommandLine &line);

const Subcommand &mergePagesCommand()
{
    // A function-local static is built on the first call, so the namespace-scope registrar can use
    // it during static initialisation.
    static const Subcommand command{
        .name = QStringLiteral("merge-pages"),
        .usage = QStringLiteral("merge-pages [--overwrite] [--trash-pages] [--ocr] [--ocr-languages L] DIR"),
        .summary = QStringLiteral("join each patent's page files in DIR into one PDF"),
        .run = runMergePages,
        .options = {{QStringLiteral("overwrite"),
                     {},
                     QStringLiteral("replace joined files that exist (default: keep them)")},
                    {QStringLiteral("trash-pages"),
                     {},
                     QStringLiteral("move the page files of each joined patent to the trash (default: keep them)")},
                    {QStringLiteral("ocr"),
                     {},
                     QStringLiteral("lay a searchable text layer over each joined file, and over an existing one "
                                    "without (default: off)")},
                    {QStringLiteral("ocr-languages"), QStringLiteral("L"),
                     QStringLiteral("recognise the languages L, such as eng+deu; implies --ocr (default: the join's "
                                    "setting, else each patent's office's)"),
                     QStringLiteral("names such as eng+deu")}},
        .notes = {
            QStringLiteral("Joins the page files directly in DIR (<prefix>-<NNN>.pdf) into one <prefix>.pdf per "
                           "patent and prints one line per group, STATUS<TAB>OUTPUT<TAB>PAGES (ok, gap, bad, "
                           "exists, error; PAGES the number of page files), and skip<TAB>FILE<TAB> for each "
                           "file that looks like a page of no group. Details of gap, bad and error go to stderr. "
                           "A language that is not installed is said first and the files are joined without a "
                           "layer, as is a file with a page that takes more than %1 s to recognise.")
                .arg(OcrPageSeconds),
            QStringLiteral("Exit status: 0 when every group is ok or exists and, with --trash-pages, every "
                           "file of each joined patent went to the trash (a file that stayed is named on stderr), "
                           "1 otherwise, 2 on a usage error, 130 or 143 when ended by SIGINT or SIGTERM (nothing "
                           "half-written is left).")}};
    return command;
}

// Runs during static initialisation and hands a copy of the command to the registry, which keeps
// it in name order.
const Subcommand::Registrar registrar(mergePagesCommand());

int runMergePages(const CommandLine &line)
{
    PageJoinBatch::Options options;
    options.overwrite = line.isSet(QStringLiteral("overwrite"));
    options.trashPages = line.isSet(QStringLiteral("trash-pages"));
    options.ocr = line.isSet(QStringLiteral("ocr"));
    // A valid list switches OCR on even without --ocr. An invalid list ends the run as a usage
    // error before the folder is looked at.
    if (line.isSet(QStringLiteral("ocr-languages"))) {
        const QString languages = line.value(QStringLiteral("ocr-languages"));
        if (!IsOcrLanguageList(languages))
            return line.usageError(
                QStringLiteral("--ocr-languages takes names such as eng+deu, not %1").arg(languages));
        options.ocr = true;
        options.ocrLanguages = languages;
    }
    // The options are checked before the folder, so a bad language list is reported even when no
    // folder is given.
    const QStringList positional = line.positional();
    if (positional.size() > 1)
        return line.usageError(QStringLiteral("one folder only; %1 is a second").arg(positional.at(1)));
    if (positional.isEmpty())
        return line.usageError(QStringLiteral("no folder of page files"));
    const QString folder = positional.constFirst();
    // With OCR on but no list given, the stored setting is read. If that is empty too, the
    // installed-language check below is skipped.
    if (options.ocr && options.ocrLanguages.isEmpty())
        options.ocrLanguages = ReadOcrLanguages();
    // A missing language turns OCR off for the whole run and is reported once. The groups are
    // still joined.
    if (options.ocr && !options.ocrLanguages.isEmpty()) {
        const QString missing = MissingOcrLanguage(options.ocrLanguages);
        if (!missing.isEmpty()) {
            PrintErr(QStringLiteral("patentdl merge-pages: ") + missing);
            options.ocr = false;
        }
    }

    // Installed before the batch starts, so a signal during the join is caught and turned into the
    // exit status after the event loop ends.
    TerminationSignals &signalWatch = TerminationSignals::instance();
    signalWatch.install();

    PageJoinBatch batch;
    // Cleared by any group that is neither Done nor Exists, and by any group with files left in
    // stayed; it decides between exit status 0 and 1.
    bool allFine = true;
    // Index of the next group to report; groups are reported strictly in scan order.
    int printed = 0;
    // Lines come out in group order, each as soon as its group and all before
    // it have ended.
    auto printReady = [&] {
        const PageScan &scan = batch.scan();
        while (printed < scan.groups.size()) {
            const PageJoinResult &result = batch.results().at(printed);
            // Join means this group has not ended yet, so later groups that have ended wait behind
            // it. For example, with group 0 still Join and group 1 Done, nothing prints; when
            // group 0 ends, both lines print together.
            if (result.outcome == GroupOutcome::Join)
                break;
            // An outcome with an empty word prints nothing, but it still advances printed and
            // still counts toward allFine.
            const QString word = OutcomeWord(result.outcome);
            if (!word.isEmpty()) {
                const QString output = QDir::toNativeSeparators(batch.outputPath(printed));
                // The third field counts the group's page files, not the pages of the joined
                // output.
                PrintOut(TabSeparatedLine({word, output, QString::number(scan.groups.at(printed).files.size())}));
                // Only outcomes other than ok and exists get a detail line on stderr; a note is
                // printed for any outcome.
                if (result.outcome != GroupOutcome::Done && result.outcome != GroupOutcome::Exists)
                    PrintErr(output + QStringLiteral(": ") + OutcomeText(result.outcome) + QLatin1Char(' ')
                             + result.detail);
                if (!result.note.isEmpty())
                    PrintErr(output + QStringLiteral(": ") + result.note);
            }
            // Files left in stayed make even an ok group fail the run.
            if ((result.outcome != GroupOutcome::Done && result.outcome != GroupOutcome::Exists)
                || !result.stayed.isEmpty())
                allFine = false;
            ++printed;
        }
    };
    // Runs on every groupEnded, so each line appears as soon as the order allows.
    QObject::connect(&batch, &PageJoinBatch::groupEnded, &batch, printReady);
    // Queued, so quit runs from the event loop. A finished signal emitted before exec starts then
    // still ends exec rather than being lost.
    QObject::connect(&batch, &PageJoinBatch::finished, QCoreApplication::instance(), &QCoreApplication::quit,
                     Qt::QueuedConnection);
    // An unreadable folder ends the run with status 1 before any line is printed.
    if (!batch.start(folder, options)) {
        PrintErr(QStringLiteral("patentdl: cannot read folder %1").arg(folder));
        return 1;
    }
    // Printed once start has scanned the folder, before the event loop runs. The empty third field
    // gives the trailing tab of skip<TAB>FILE<TAB>.
    for (const QString &name : batch.scan().skipped)
        PrintOut(TabSeparatedLine(
            {QStringLiteral("skip"), QDir::toNativeSeparators(QDir(batch.folder()).filePath(name)), {}}));
    QCoreApplication::exec();

    // A received signal outranks the group outcomes when the exit status is chosen.
    if (const int signalNumber = signalWatch.receivedSignal())
        return TerminationSignals::ExitStatusFor(signalNumber);
    return allFine ? 0 : 1;
}
}
