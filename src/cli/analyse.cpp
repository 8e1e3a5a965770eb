// patentdl analyse: patent-list lines (as "patentdl harvest" prints them)
// analysed as "分析全部" does, into the download rows of "patentdl download";
// its help says what it prints.
#include "base/folders.h"
#include "base/linereader.h"
#include "base/prompter.h"
#include "base/terminationsignals.h"
#include "browser/webengine/webenginepane.h"
#include "base/stderrprompter.h"
#include "cli/commandline.h"
#include "cli/opsquotaline.h"
#include "cli/pacingoptions.h"
#include "download/downloadlist.h"
#include "download/listfile.h"
#include "search/analyser.h"
#include "search/opsbiblio.h"
#include "search/opsconnection.h"
#include "search/patentlines.h"
#include "search/patentlist.h"
#include "shell/programservices.h"

namespace {
// Declared ahead so that the command description below can name it.
int runAnalyse(const CommandLine &line);

const Subcommand &analyseCommand()
{
    // Built once, on the first call; its options are the folder, then the shared pacing options,
    // then the full-text switch.
    static const Subcommand command{
        .name = QStringLiteral("analyse"),
        .usage = QStringLiteral("analyse --folder DIR [--timeout S] [--delay S] [--full-text] [FILE]"),
        .summary = QStringLiteral("analyse patent-list lines into page PDF downloads"),
        .needsGui = true,
        .run = runAnalyse,
        .options = QList<CommandOption>{{QStringLiteral("folder"), QStringLiteral("DIR"),
                                         QStringLiteral("the save folder the rows name (required)"),
                                         QStringLiteral("a folder")}}
            + PacingCommandOptions()
            + QList<CommandOption>{{QStringLiteral("full-text"),
                                    {},
                                    QStringLiteral("also keep the claims and description of OPS rows in "
                                                   "<prefix>.fulltext.json (default: off)")}},
        .notes = {
            QStringLiteral("Reads patent-list lines from FILE, or stdin without one or for -, and prints the queued "
                           "download rows: KEY<TAB>NAME<TAB>TYPE<TAB>FOLDER<TAB>REFERER. Each patent's status "
                           "goes to stderr as STATUS<TAB>NUMBERANDDATE<TAB>TITLE as it is found. Rows of Open "
                           "Patent Services (from \"patentdl ops-search\") are analysed through that service "
                           "with the credentials in PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET."),
            QStringLiteral("Exit status: 0, 1 when a patent's analysis failed or no patent was read, 2 on a "
                           "usage error, 130 or 143 when stopped by SIGINT or SIGTERM (the rows queued so far "
                           "are printed).")}};
    return command;
}

// Constructed during static initialization, so the command is registered before main runs.
const Subcommand::Registrar registrar(analyseCommand());

// The patent-list lines of FILE, or of stdin without one or for "-", as
// they come and within the bound of a list file; what was read when a
// signal ends the wait for stdin. Lines that are no row are reported.
std::optional<QList<PatentRecord>> readRecords(const QString &path)
{
    // Used for messages only: no path and "-" both mean stdin.
    const QString shown = path.isEmpty() || path == QLatin1String("-") ? QStringLiteral("stdin") : path;
    LineReader reader;
    // Prints the reader's problem under the shown name and gives no records, which the caller
    // turns into exit status 1.
    const auto failed = [&reader, &shown]() -> std::optional<QList<PatentRecord>> {
        PrintErr(QStringLiteral("patentdl analyse: %1: %2").arg(shown, reader.problem()));
        return std::nullopt;
    };
    // Opens "-" when no path is given; input beyond the list-file size bound is refused.
    if (!reader.open(path.isEmpty() ? QStringLiteral("-") : path, ListFileMaxBytes(), StandardInput::Allowed))
        return failed();
    QList<PatentRecord> records;
    QByteArray bytes;
    for (;;) {
        switch (reader.next(bytes)) {
        case LineReader::Step::Line: {
            const QString line = QString::fromUtf8(bytes);
            // Blank and whitespace-only lines are skipped without a message.
            if (line.trimmed().isEmpty())
                continue;
            // A bad line is reported by its number and reading goes on, so one bad line does not
            // end the command.
            if (const std::optional<PatentRecord> record = ParsePatentRecordLine(line))
                records.append(*record);
            else
                PrintErr(
                    QStringLiteral(
                        "patentdl analyse: line %1 skipped: not eight or nine tab-separated fields with an address")
                        .arg(reader.lineNumber()));
            continue;
        }
        case LineReader::Step::Failed:
            return failed();
        case LineReader::Step::End:
        // Stopped means a signal ended the wait for stdin; the records read so far come back as at
        // a normal end, and the caller checks the signal.
        case LineReader::Step::Stopped:
            return records;
        }
    }
}

int runAnalyse(const CommandLine &line)
{
    // Declared first, so it is destroyed last on every return path, after all the other locals.
    const OpsQuotaLineAtEnd quotaAtEnd;
    const QString folder = line.value(QStringLiteral("folder"));
    const bool fullText = line.isSet(QStringLiteral("full-text"));
    PacingOptions pacing;
    // Checked before the positional and folder rules, so when there are several errors this one is
    // shown.
    if (const QString problem = ReadPacingOptions(line, pacing); !problem.isEmpty())
        return line.usageError(problem);
    const QStringList positional = line.positional();
    if (positional.size() > 1)
        return line.usageError(QStringLiteral("one input file only; %1 is a second").arg(positional.at(1)));
    const QString input = positional.value(0);
    // A folder made of spaces only counts as missing.
    if (folder.trimmed().isEmpty())
        return line.usageError(QStringLiteral("--folder DIR is required"));

    const std::optional<QList<PatentRecord>> records = readRecords(input);
    if (!records)
        return 1;
    // A signal during reading stops the command with that signal's status before any of the
    // partial records is analysed.
    if (const int signal = TerminationSignals::instance().receivedSignal()) {
        PrintErr(QStringLiteral("patentdl analyse: stopped by signal %1 before any analysis began").arg(signal));
        return TerminationSignals::ExitStatusFor(signal);
    }
    PatentList patents;
    patents.addRecords(*records);
    // Also reached when the input was empty or when every line was skipped.
    if (patents.isEmpty()) {
        PrintErr(QStringLiteral("patentdl analyse: no patents to analyse"));
        return 1;
    }

    StderrPrompter messages;
    // The prompter is a local, so every return from here on clears it first and leaves no pointer
    // to it once it is gone.
    setPrompter(&messages);
    // Rows without a folder would be saved wherever the engine's path rule
    // puts them; a folder that cannot be made ends the command instead.
    if (EnsureFolder(folder).isEmpty()) {
        setPrompter(nullptr);
        PrintErr(QStringLiteral("patentdl analyse: cannot create the folder %1").arg(folder));
        return 1;
    }
    // Credentials are demanded only when some row's detail address belongs to OPS; other lists
    // need none.
    bool anyOpsRow = false;
    for (int row = 0; row < patents.count(); ++row)
        anyOpsRow = anyOpsRow || IsOpsDetailUrl(patents.at(row).detailUrl);
    if (anyOpsRow && !TakeOpsCredentialsFromEnvironment()) {
        setPrompter(nullptr);
        PrintErr(QStringLiteral("patentdl analyse: OPS rows need PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET"));
        return 1;
    }
    DownloadList downloads;
    WebEnginePane pane;
    // Takes the pane and the list by pointer; declared after both, it is destroyed before them.
    PatentAnalyser analyser(&pane, &patents);
    analyser.timeoutSeconds = pacing.timeoutSeconds;
    analyser.delaySeconds = pacing.delaySeconds;
    analyser.fetchFullText = fullText;
    // Always answers with the given folder, so the analyser never asks.
    analyser.askSaveFolder = [&folder]() -> std::optional<QString> { return folder; };
    analyser.opsClient = [] { return ProgramServices::program().ops().client(); };
    analyser.downloadList = [&downloads] { return &downloads; };
    // The list is the connection's context, so the printer cannot outlive the list.
    QObject::connect(&patents, &PatentList::dataChanged, &patents,
                     [&patents](const QModelIndex &from, const QModelIndex &to) {
                         for (int row = from.row(); row <= to.row(); ++row) {
                             const PatentRecord &record = patents.at(row);
                             // Prints only when the changed columns span the status column and the
                             // status is set; e.g. rows 3 to 5 changed in columns 0 to the status
                             // column print three lines, while a change to later columns alone
                             // prints none.
                             if (from.column() <= PatentList::StatusColumn && to.column() >= PatentList::StatusColumn
                                 && !record.status.isEmpty())
                                 PrintErr(record.status + QLatin1Char('\t') + record.numberAndDate + QLatin1Char('\t')
                                          + record.title);
                         }
                     });
    // SIGINT or SIGTERM ends the analysis as "停止" does; the rows queued so
    // far are printed.
    QObject::connect(&TerminationSignals::instance(), &TerminationSignals::received, &analyser,
                     [&analyser] { analyser.stop(); });
    // A signal that came after the earlier check skips the run, so nothing is queued and the
    // signal's status is returned.
    if (!TerminationSignals::instance().receivedSignal())
        analyser.run(AnalysisSelection::All);
    // Cleared before printing, since messages is destroyed at the return.
    setPrompter(nullptr);

    // Rows are printed only after the run has returned, in the download list's order.
    for (int row = 0; row < downloads.count(); ++row)
        PrintOut(DownloadRowLine(downloads.at(row)));
    // A signal's status wins over failures: a stopped run with failed patents still exits with the
    // signal's status, not 1.
    if (const int signal = TerminationSignals::instance().receivedSignal())
        return TerminationSignals::ExitStatusFor(signal);
    // Any failed patent gives status 1, even when other rows were queued.
    for (int row = 0; row < patents.count(); ++row) {
        if (patents.at(row).status == PatentStatus::Failed)
            return 1;
    }
    return 0;
}
}
