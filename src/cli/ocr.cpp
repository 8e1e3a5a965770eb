// patentdl ocr: a searchable text layer over a PDF's scanned pages, laid by
// patentdl-ocr, a process of its own; its help says the rest.
#include "base/terminationsignals.h"
#include "cli/commandline.h"
#include "pdf/helperprocess.h"
#include "pdf/ocrlanguages.h"
#include "pdf/ocrshare.h"
#include "pdf/ocrwatch.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QThread>

#include <csignal>

namespace {
// Declared ahead so the Subcommand below can set its run to this function.
int runOcr(const CommandLine &line);

const Subcommand &ocrCommand()
{
    // Built on the first call, which the namespace-scope registrar makes during static
    // initialisation.
    static const Subcommand command{
        .name = QStringLiteral("ocr"),
        .usage = QStringLiteral("ocr [--languages L] IN.pdf OUT.pdf"),
        .summary = QStringLiteral("add a searchable text layer to scanned pages"),
        .run = runOcr,
        .options = {{QStringLiteral("languages"), QStringLiteral("L"),
                     QStringLiteral("recognise the languages L, Tesseract's names joined by + (default: by the "
                                    "publication number IN's name ends with; EP and WO: eng+deu+fra)"),
                     QStringLiteral("names such as eng+deu")}},
        .notes = {QStringLiteral("Writes OUT.pdf: IN.pdf with a text layer over every page that carries no text yet. "
                                 "OUT.pdf is never half-written and IN.pdf never changed."),
                  QStringLiteral("A page that takes more than %1 s (a picture that cannot be rendered in time) ends "
                                 "the run; OUT.pdf is not written then.")
                      .arg(OcrPageSeconds),
                  QStringLiteral("Exit status: 0 when OUT.pdf was written, 1 when not, 2 on a usage error, 130 or 143 "
                                 "when ended by SIGINT or SIGTERM.")}};
    return command;
}

// Adds this command to the name-sorted registry during static initialisation.
const Subcommand::Registrar registrar(ocrCommand());

int runOcr(const CommandLine &line)
{
    // Checked only when the option is given. When it is absent or empty, the list is derived from
    // the input file's name below.
    QString languages = line.value(QStringLiteral("languages"));
    if (line.isSet(QStringLiteral("languages")) && !IsOcrLanguageList(languages))
        return line.usageError(QStringLiteral("--languages takes names such as eng+deu, not %1").arg(languages));
    const QStringList files = line.positional();
    // Exactly two paths are accepted: input, then output.
    if (files.size() != 2)
        return line.usageError(QStringLiteral("an input and an output PDF are needed"));
    if (languages.isEmpty())
        languages = OcrLanguagesForFile(files.at(0));

    // Installed before the child starts, so a signal during recognition reaches the handler
    // connected below.
    TerminationSignals::instance().install();
    QProcess ocr;
    // Its progress keeps a page's time budget; nothing of it is printed.
    ocr.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Standard output is read and discarded as it arrives, so a full pipe cannot stall the child.
    QObject::connect(&ocr, &QProcess::readyReadStandardOutput, &ocr, [&ocr] { ocr.readAllStandardOutput(); });
    const OcrPageWatch *watch = new OcrPageWatch(ocr);
    QEventLoop loop;
    // The loop ends once the child exits, whether normally, crashed, or after EndOcrProgram.
    QObject::connect(&ocr, &QProcess::finished, &loop, &QEventLoop::quit);
    // The recogniser ends at once and removes what it wrote.
    QObject::connect(&TerminationSignals::instance(), &TerminationSignals::received, &ocr,
                     [&ocr] { EndOcrProgram(ocr); });
    // Also when this program is killed outright.
    EndWithThisProgram(ocr, SIGTERM);
    // qMax keeps the thread count at least 1. Both paths go to the child unchanged, input first.
    ocr.start(OcrProgram(),
              {QStringLiteral("--languages"), languages, QStringLiteral("--threads"),
               QString::number(qMax(1, QThread::idealThreadCount())), QStringLiteral("--memory"),
               QString::number(OcrMemoryMiB), QStringLiteral("--progress"), files.at(0), files.at(1)});
    // A program that cannot be started gives status 1 without entering the loop.
    if (!ocr.waitForStarted()) {
        PrintErr(QStringLiteral("patentdl ocr: cannot start %1").arg(OcrProgram()));
        return 1;
    }
    loop.exec();
    // A signal outranks the child's own exit code.
    if (const int signal = TerminationSignals::instance().receivedSignal())
        return TerminationSignals::ExitStatusFor(signal);
    // An overrun page is reported as nothing written, with status 1.
    if (watch->overrun()) {
        PrintErr(QStringLiteral("patentdl ocr: %1; nothing was written").arg(OcrPageWatch::OverrunText()));
        return 1;
    }
    // A normal exit passes the child's code through; a crash gives 1.
    return ocr.exitStatus() == QProcess::NormalExit ? ocr.exitCode() : 1;
}
}
