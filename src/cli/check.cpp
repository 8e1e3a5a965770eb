// patentdl check [--pdf] FILE...
//
// One line per file on stdout. Without --pdf: TYPE<TAB>PATH, TYPE being the
// sniffed type word or "-" when unknown or missing. With --pdf, the merge
// window's check: ok, bad or skip (a name whose extension is not pdf).
// Exit status 1 when any line is bad, 2 on a usage error, else 0.
#include "app/tablines.h"
#include "cli/subcommands.h"
#include "download/sniff.h"
#include "pdf/pdfcheck.h"

namespace {
int runCheck(const QStringList &args);

const Subcommand &checkCommand()
{
    static const Subcommand command{QStringLiteral("check"), QStringLiteral("check [--pdf] FILE..."),
                                    QStringLiteral("print the content type of files, or check PDFs"), false,
                                    runCheck};
    return command;
}

const Subcommand::Registrar registrar(checkCommand());

QString pdfVerdict(const QString &path)
{
    if (ExtensionOf(path).toLower() != QLatin1String("pdf"))
        return QStringLiteral("skip");
    return SniffFileTypeReduced(path) == QLatin1String("pdf") ? QStringLiteral("ok") : QStringLiteral("bad");
}

int runCheck(const QStringList &args)
{
    bool pdf = false;
    QStringList files;
    bool optionsEnded = false;
    for (const QString &arg : args) {
        if (!optionsEnded && arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && arg == QLatin1String("--pdf")) {
            pdf = true;
        } else if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg != QLatin1String("-")) {
            return UsageError(checkCommand(), QStringLiteral("unknown option %1").arg(arg));
        } else {
            files.append(arg);
        }
    }
    if (files.isEmpty())
        return UsageError(checkCommand(), QStringLiteral("no file to check"));

    bool anyBad = false;
    for (const QString &path : std::as_const(files)) {
        QString verdict;
        if (pdf) {
            verdict = pdfVerdict(path);
            anyBad = anyBad || verdict == QLatin1String("bad");
        } else {
            verdict = 打开文件判断文件类型(path);
            if (verdict.isEmpty())
                verdict = QStringLiteral("-");
        }
        PrintOut(TabSeparatedLine({verdict, path}));
    }
    return anyBad ? 1 : 0;
}
}
