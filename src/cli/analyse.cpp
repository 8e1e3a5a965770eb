// patentdl analyse --folder DIR [--timeout S] [--delay S] [--full-text] [FILE]
//
// Reads patent-list lines as "patentdl harvest" prints them (from FILE, or
// stdin without one), analyses every patent as "分析全部" does with DIR as the
// save folder, and prints the queued download rows in the list-file format of
// "patentdl download": KEY<TAB>NAME<TAB>TYPE<TAB>FOLDER<TAB>REFERER. Each
// patent's status goes to stderr as STATUS<TAB>NUMBERANDDATE<TAB>TITLE as it
// is found. The search service is SearchServiceHost (patentdl --search-host
// URL for one run). Rows of Open Patent Services (from "patentdl ops-search")
// are analysed through that service with the credentials in
// PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET; --full-text also keeps their
// claims and description in "<prefix>.fulltext.json". Exit status 1 when a patent's analysis failed or no
// patent was read, 2 on a usage error.
#include "app/folders.h"
#include "app/prompter.h"
#include "browser/webenginepane.h"
#include "cli/stderrprompter.h"
#include "cli/subcommands.h"
#include "download/downloadlist.h"
#include "search/analyser.h"
#include "search/opsbiblio.h"
#include "search/opssession.h"
#include "search/pacingoptions.h"
#include "search/patentlines.h"
#include "search/patentlist.h"

#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {
int runAnalyse(const QStringList &args);

const Subcommand &analyseCommand()
{
    static const Subcommand command{QStringLiteral("analyse"),
                                    QStringLiteral("analyse --folder DIR [--timeout S] [--delay S] [--full-text] [FILE]"),
                                    QStringLiteral("analyse patent-list lines into page PDF downloads"), true,
                                    runAnalyse};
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

int runAnalyse(const QStringList &args)
{
    QString folder;
    QString input;
    bool fullText = false;
    PacingOptions pacing;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (arg == QLatin1String("--folder")) {
            if (i + 1 >= args.size())
                return UsageError(analyseCommand(), QStringLiteral("--folder needs a folder"));
            folder = args.at(++i);
        } else if (arg == QLatin1String("--full-text")) {
            fullText = true;
        } else if (ReadPacingOption(args, i, pacing)) {
            if (!pacing.valid)
                return UsageError(analyseCommand(), pacing.problem);
        } else if (arg.startsWith(QLatin1String("--"))) {
            return UsageError(analyseCommand(), QStringLiteral("unknown option %1").arg(arg));
        } else if (input.isEmpty()) {
            input = arg;
        } else {
            return UsageError(analyseCommand(), QStringLiteral("one input file only; %1 is a second").arg(arg));
        }
    }
    if (folder.trimmed().isEmpty())
        return UsageError(analyseCommand(), QStringLiteral("--folder DIR is required"));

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
