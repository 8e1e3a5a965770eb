// Joins 1,000 one-page PDFs and 20 multi-page PDFs with patentdl-merge, with
// "qpdf --empty --pages ... --" and with poppler's pdfunite, and prints each
// time against qpdf's from the same run. Every output is checked with
// "qpdf --check" and its page count with pdfinfo.
//
// usage: bench_merge [rounds]   (default 5; the median round counts)
#include "scannedpdf.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// seconds stays -1 when the tool was not run or a round failed; line() then prints only the note.
struct Outcome
{
    double seconds = -1;
    bool valid = false;
    QString note;
};

// The exit code, or -1 when the program did not end normally.
int RunCode(const QString &program, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, args);
    // waitForFinished(-1) waits with no time limit; it returns false when the process could not
    // start, which gives -1.
    if (!process.waitForFinished(-1))
        return -1;
    // Output is read even when the caller does not want it, with stdout and stderr merged into one
    // channel.
    if (output)
        *output = process.readAll();
    else
        process.readAll();
    // A crash gives -1 rather than whatever exitCode holds.
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

bool Run(const QString &program, const QStringList &args, QByteArray *output = nullptr)
{
    return RunCode(program, args, output) == 0;
}

int PageCount(const QString &pdf)
{
    QByteArray info;
    if (!Run(QStringLiteral("pdfinfo"), {pdf}, &info))
        return -1;
    // From a pdfinfo line such as "Pages:          40" this captures 40; no match or a failed
    // pdfinfo gives -1.
    const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromLatin1(info));
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

Outcome Measure(const QString &program, const QStringList &args, const QString &output, int expectedPages, int rounds)
{
    Outcome outcome;
    QList<double> times;
    for (int round = 0; round < rounds; ++round) {
        // Removing the output first makes each round write a fresh file, so a file left from
        // earlier cannot pass the checks.
        QFile::remove(output);
        QElapsedTimer timer;
        timer.start();
        // One failed round ends the measurement with seconds left at -1.
        if (!Run(program, args)) {
            outcome.note = QStringLiteral("failed");
            return outcome;
        }
        times.append(timer.nsecsElapsed() / 1e9);
    }
    std::sort(times.begin(), times.end());
    // After sorting, index size / 2 is the median for an odd count, index 2 of 5; for an even
    // count it is the upper middle.
    outcome.seconds = times.at(times.size() / 2);
    // qpdf --check: 0 clean, 3 warnings only, 2 errors.
    QByteArray check;
    // Only the last round's output is checked and its pages counted.
    const int checked = RunCode(QStringLiteral("qpdf"), {QStringLiteral("--check"), output}, &check);
    const int pages = PageCount(output);
    outcome.valid = checked == 0 && pages == expectedPages;
    // Any code other than 0 or 3, including -1 from RunCode, is reported as errors.
    const char *verdict = checked == 0 ? "ok" : checked == 3 ? "warnings" : "errors";
    outcome.note = QStringLiteral("%1 pages, qpdf --check %2").arg(pages).arg(QLatin1String(verdict));
    return outcome;
}

void Scenario(const QString &title, const QStringList &inputs, int expectedPages, const QString &folder, int rounds)
{
    const QString merge = QCoreApplication::applicationDirPath() + QStringLiteral("/patentdl-merge");
    // %1 becomes 1, 2 or 3, one output per tool; both scenarios write to the same names in the
    // same folder.
    const QString out = folder + QStringLiteral("/out-%1.pdf");
    std::printf("\n%s (%lld files, %d pages)\n", qPrintable(title), qlonglong(inputs.size()), expectedPages);

    const Outcome ours = Measure(merge, inputs + QStringList{out.arg(1)}, out.arg(1), expectedPages, rounds);
    const Outcome qpdf = Measure(QStringLiteral("qpdf"),
                                 QStringList{"--empty", "--pages"} + inputs + QStringList{"--", out.arg(2)}, out.arg(2),
                                 expectedPages, rounds);
    Outcome unite;
    // pdfunite is optional: when it cannot be found, its default Outcome keeps seconds at -1 and
    // its line prints the note.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfunite")).isEmpty())
        unite = Measure(QStringLiteral("pdfunite"), inputs + QStringList{out.arg(3)}, out.arg(3), expectedPages,
                        rounds);
    else
        unite.note = QStringLiteral("not installed");

    auto line = [&](const char *name, const Outcome &outcome) {
        if (outcome.seconds < 0) {
            std::printf("  %-16s %s\n", name, qPrintable(outcome.note));
            return;
        }
        std::printf("  %-16s %8.3f s  %5.2fx qpdf  %s\n", name, outcome.seconds,
                    qpdf.seconds > 0 ? outcome.seconds / qpdf.seconds : 0.0, qPrintable(outcome.note));
    };
    line("patentdl-merge", ours);
    line("qpdf --pages", qpdf);
    line("pdfunite", unite);
    // For example qpdf at 2.00 s lets ours pass up to 2.20 s; a failed qpdf measurement fails the
    // target.
    const bool pass = ours.valid && qpdf.seconds > 0 && ours.seconds <= 1.1 * qpdf.seconds;
    std::printf("  target <= 1.10x qpdf with a valid output: %s\n", pass ? "met" : "NOT MET");
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 5;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;

    QStringList single;
    // Names are zero-padded to four digits: i = 7 gives page0007.pdf.
    for (int i = 0; i < 1000; ++i) {
        single << dir.filePath(QStringLiteral("page%1.pdf").arg(i, 4, 10, QLatin1Char('0')));
        QFile file(single.last());
        // Each file gets its own seed, i here and 5000 + i below, so no two inputs share one.
        if (!file.open(QIODevice::WriteOnly) || file.write(MakeScannedPdf(1, 20000, quint32(i))) < 0)
            return 1;
    }
    QStringList multi;
    for (int i = 0; i < 20; ++i) {
        multi << dir.filePath(QStringLiteral("doc%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
        QFile file(multi.last());
        if (!file.open(QIODevice::WriteOnly) || file.write(MakeScannedPdf(40, 30000, quint32(5000 + i))) < 0)
            return 1;
    }
    std::printf("median of %d rounds; ratios against qpdf of the same run\n", rounds);
    Scenario(QStringLiteral("1,000 one-page PDFs"), single, 1000, dir.path(), rounds);
    // 800 is 20 files times the first argument, 40, given to MakeScannedPdf; the one-page case
    // likewise expects 1000 × 1.
    Scenario(QStringLiteral("20 multi-page PDFs"), multi, 800, dir.path(), rounds);
    // Returns 0 whatever the targets show; the verdicts are only printed.
    return 0;
}
