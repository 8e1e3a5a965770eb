// patentdl check [--pdf] FILE...: the sniffed type of files, or the merge
// window's check of PDFs; its help says what it prints.
#include "base/tablines.h"
#include "base/terminationsignals.h"
#include "cli/commandline.h"
#include "download/sniff.h"
#include "pdf/pdfcheck.h"

namespace {
int runCheck(const CommandLine &line);

// Built once as a function-local static, so the reference handed to the registrar stays valid
// until the program ends.
const Subcommand &checkCommand()
{
    static const Subcommand command{
        .name = QStringLiteral("check"),
        .usage = QStringLiteral("check [--pdf] FILE..."),
        .summary = QStringLiteral("print the content type of files, or check PDFs"),
        .run = runCheck,
        .options = {{QStringLiteral("pdf"),
                     {},
                     QStringLiteral("check PDFs as the merge window does (default: print the type)")}},
        .notes = {QStringLiteral("One line per file on stdout. Without --pdf: TYPE<TAB>PATH, TYPE being the "
                                 "sniffed type word or \"-\" when unknown or missing. With --pdf: ok, bad or skip "
                                 "(a name whose extension is not pdf), a tab and the path."),
                  QStringLiteral("Exit status: 0, 1 when any line is bad, 2 on a usage error, 130 or 143 when "
                                 "stopped by SIGINT or SIGTERM.")}};
    return command;
}

// A namespace-scope object, so it is built during static initialisation; the command comes from
// the local static, which exists whatever order the files are initialised in.
const Subcommand::Registrar registrar(checkCommand());

QString pdfVerdict(const QString &path)
{
    // The extension is tested first and case is ignored: "a.PDF" is checked, while "notes.txt"
    // gives "skip" without SniffFileTypeReduced being called.
    if (ExtensionOf(path).toLower() != QLatin1String("pdf"))
        return QStringLiteral("skip");
    // "ok" only when the reduced type is exactly "pdf"; any other word, empty included, gives
    // "bad".
    return SniffFileTypeReduced(path) == QLatin1String("pdf") ? QStringLiteral("ok") : QStringLiteral("bad");
}

int runCheck(const CommandLine &line)
{
    const bool pdf = line.isSet(QStringLiteral("pdf"));
    const QStringList files = line.positional();
    if (files.isEmpty())
        return line.usageError(QStringLiteral("no file to check"));

    bool anyBad = false;
    for (const QString &path : std::as_const(files)) {
        // SIGINT or SIGTERM ends the run between two files.
        if (TerminationSignals::instance().receivedSignal())
            break;
        QString verdict;
        if (pdf) {
            verdict = pdfVerdict(path);
            // Only "bad" lines in a --pdf run lead to exit status 1; "skip" lines don't count.
            anyBad = anyBad || verdict == QLatin1String("bad");
        } else {
            verdict = 打开文件判断文件类型(path);
            // The type word comes from 打开文件判断文件类型; when it is empty it becomes "-" so that every
            // line keeps its two columns.
            if (verdict.isEmpty())
                verdict = QStringLiteral("-");
        }
        PrintOut(TabSeparatedLine({verdict, path}));
    }
    return anyBad ? 1 : 0;
}
}
