// patentdl ocr [--languages L] IN.pdf OUT.pdf
//
// Writes OUT.pdf: IN.pdf with a searchable text layer over every page that
// carries no text yet (patentdl-ocr, a process of its own). The languages
// are Tesseract's names joined by '+'; without --languages they follow the
// publication number IN's name ends with (EP and WO: eng+deu+fra). OUT.pdf
// is never half-written and IN.pdf never changed. Exit status 0 when OUT.pdf
// was written, 1 when not, 2 on a usage error, 130 or 143 when ended by
// SIGINT or SIGTERM.
#include "app/terminationsignals.h"
#include "cli/subcommands.h"
#include "pdf/ocrlanguages.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>

namespace {
int runOcr(const QStringList &args);

const Subcommand &ocrCommand()
{
    static const Subcommand command{QStringLiteral("ocr"), QStringLiteral("ocr [--languages L] IN.pdf OUT.pdf"),
                                    QStringLiteral("add a searchable text layer to scanned pages"), false, runOcr};
    return command;
}

const Subcommand::Registrar registrar(ocrCommand());

int runOcr(const QStringList &args)
{
    QString languages;
    QStringList files;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (optionsEnded || !arg.startsWith(QLatin1String("--"))) {
            files.append(arg);
        } else if (arg == QLatin1String("--")) {
            optionsEnded = true;
        } else if (arg == QLatin1String("--languages")) {
            if (i + 1 >= args.size())
                return UsageError(ocrCommand(), QStringLiteral("--languages needs names such as eng+deu"));
            languages = args.at(++i);
            if (!IsOcrLanguageList(languages))
                return UsageError(ocrCommand(), QStringLiteral("--languages takes names such as eng+deu, not %1").arg(languages));
        } else {
            return UsageError(ocrCommand(), QStringLiteral("unknown option %1").arg(arg));
        }
    }
    if (files.size() != 2)
        return UsageError(ocrCommand(), QStringLiteral("an input and an output PDF are needed"));
    if (languages.isEmpty())
        languages = OcrLanguagesForFile(files.at(0));

    TerminationSignals::instance().install();
    QProcess ocr;
    ocr.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&ocr, &QProcess::finished, &loop, &QEventLoop::quit);
    // The recogniser ends between pages and removes what it wrote.
    QObject::connect(&TerminationSignals::instance(), &TerminationSignals::received, &ocr, [&ocr] { ocr.terminate(); });
    ocr.start(OcrProgram(), {QStringLiteral("--languages"), languages, QStringLiteral("--threads"),
                             QString::number(qMax(1, QThread::idealThreadCount())), files.at(0), files.at(1)});
    if (!ocr.waitForStarted()) {
        PrintErr(QStringLiteral("patentdl ocr: cannot start %1").arg(OcrProgram()));
        return 1;
    }
    loop.exec();
    if (const int signal = TerminationSignals::instance().receivedSignal())
        return TerminationSignals::ExitStatusFor(signal);
    return ocr.exitStatus() == QProcess::NormalExit ? ocr.exitCode() : 1;
}
}
