// patentdl analyse: patent-list lines (as "patentdl harvest" prints them)
// analysed as "分析全部" does, into the download rows of "patentdl download";
// its help says what it prints.
#include "app/folders.h"
#include "app/prompter.h"
#include "browser/webenginepane.h"
#include "cli/stderrprompter.h"
#include "cli/commandline.h"
#include "cli/pacingoptions.h"
#include "download/downloadlist.h"
#include "search/analyser.h"
#include "search/opsbiblio.h"
#include "search/opssession.h"
#include "search/patentlines.h"
#include "search/patentlist.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {
int runAnalyse(const CommandLine &line);

const Subcommand &analyseCommand()
{
    static const Subcommand command{
        .name = QStringLiteral("analyse"),
        .usage = QStringLiteral("analyse --folder DIR [--timeout S] [--delay S] [--full-text] [FILE]"),
        .summary = QStringLiteral("analyse patent-list lines into page PDF downloads"),
        .needsGui = true,
        .run = runAnalyse,
        .options = QList<CommandOption>{{QStringLiteral("folder"), QStringLiteral("DIR"),
                                         QStringLiteral("the save folder the rows name (required)"), QStringLiteral("a folder")}}
            + PacingCommandOptions()
            + QList<CommandOption>{{QStringLiteral("full-text"), {},
                                    QStringLiteral("also keep the claims and description of OPS rows in "
                                                   "<prefix>.fulltext.json (default: off)")}},
        .notes = {QStringLiteral("Reads patent-list lines from FILE, or stdin without one, and prints the queued "
                                 "download rows: KEY<TAB>NAME<TAB>TYPE<TAB>FOLDER<TAB>REFERER. Each patent's status "
                                 "goes to stderr as STATUS<TAB>NUMBERANDDATE<TAB>TITLE as it is found. Rows of Open "
                                 "Patent Services (from \"patentdl ops-search\") are analysed through that service "
                                 "with the credentials in PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET."),
                  QStringLiteral("Exit status: 0, 1 when a patent's analysis failed or no patent was read, 2 on a "
                                 "usage error.")}};
    return command;
}

const Subcommand::Registrar registrar(analyseCommand());


std::optional<QString> readInput(const QString &path)
{
    QFile file;
    if (path.isEmpty()) {
        if (!file.open(stdin, QIODevice::ReadOnly))
            return std::nullopt;
    } else {
        file.setFileName(path);
        if (!file.open(QIODevice::ReadOnly))
            return std::nullopt;
    }
    return QString::fromUtf8(file.readAll());
}

int runAnalyse(const CommandLine &line)
{
    const QString folder = line.value(QStringLiteral("folder"));
    const bool fullText = line.isSet(QStringLiteral("full-text"));
    PacingOptions pacing;
    if (const QString problem = ReadPacingOptions(line, pacing); !problem.isEmpty())
        return line.usageError(problem);
    const QStringList positional = line.positional();
    if (positional.size() > 1)
        return line.usageError(QStringLiteral("one input file only; %1 is a second").arg(positional.at(1)));
    const QString input = positional.value(0);
    if (folder.trimmed().isEmpty())
        return line.usageError(QStringLiteral("--folder DIR is required"));

    const std::optional<QString> text = readInput(input);
    if (!text) {
        PrintErr(QStringLiteral("patentdl analyse: cannot read %1").arg(input.isEmpty() ? QStringLiteral("stdin") : input));
        return 1;
    }
    PatentList patents;
    QList<PatentRecord> records;
    const QStringList lines = text->split(QLatin1Char('\n'));
    for (int n = 0; n < lines.size(); ++n) {
        if (lines.at(n).trimmed().isEmpty())
            continue;
        if (const std::optional<PatentRecord> record = ParsePatentRecordLine(lines.at(n)))
            records.append(*record);
        else
            PrintErr(QStringLiteral("patentdl analyse: line %1 skipped: not eight or nine tab-separated fields with an address").arg(n + 1));
    }
    patents.addRecords(records);
    if (patents.isEmpty()) {
        PrintErr(QStringLiteral("patentdl analyse: no patents to analyse"));
        return 1;
    }

    StderrPrompter messages;
    setPrompter(&messages);
    // Rows without a folder would be saved wherever the engine's path rule
    // puts them; a folder that cannot be made ends the command instead.
    if (EnsureFolder(folder).isEmpty()) {
        setPrompter(nullptr);
        PrintErr(QStringLiteral("patentdl analyse: cannot create the folder %1").arg(folder));
        return 1;
    }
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
    PatentAnalyser analyser(&pane, &patents);
    analyser.timeoutSeconds = pacing.timeoutSeconds;
    analyser.delaySeconds = pacing.delaySeconds;
    analyser.fetchFullText = fullText;
    analyser.askSaveFolder = [&folder]() -> std::optional<QString> { return folder; };
    analyser.downloadList = [&downloads] { return &downloads; };
    QObject::connect(&patents, &PatentList::dataChanged, &patents, [&patents](const QModelIndex &from, const QModelIndex &to) {
        for (int row = from.row(); row <= to.row(); ++row) {
            const PatentRecord &record = patents.at(row);
            if (from.column() <= PatentList::StatusColumn && to.column() >= PatentList::StatusColumn && !record.status.isEmpty())
                PrintErr(record.status + QLatin1Char('\t') + record.numberAndDate + QLatin1Char('\t') + record.title);
        }
    });
    analyser.run(AnalysisSelection::All);
    setPrompter(nullptr);

    for (int row = 0; row < downloads.count(); ++row)
        PrintOut(DownloadRowLine(downloads.at(row)));
    for (int row = 0; row < patents.count(); ++row) {
        if (patents.at(row).status == PatentStatus::Failed)
            return 1;
    }
    return 0;
}
}
