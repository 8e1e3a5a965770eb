// "patentdl merge-pages" on 200 patents of 15 one-page files each, against
// running "qpdf --empty --pages ... --" once per patent from a shell loop,
// both in the same run; prints the wall times and their ratio (aim: at most
// 1.2 times the loop's). Every output is counted back with pdfinfo.
//
// usage: bench_merge_pages [rounds]   (default 3; the median round counts)
#include "scannedpdf.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {
// These give 200 × 15 = 3000 one-page input files. GoodOutputs checks each output's page count
// against PagesEach.
constexpr int Patents = 200;
constexpr int PagesEach = 15;

QString Prefix(int patent)
{
    // The prefix names both the page files and the output. For example, patent 7 gives "Patent
    // title 7-EP1000007" and "Patent title 7-EP1000007.pdf". The prefix holds spaces, so the shell
    // script quotes every name in single quotes.
    return QStringLiteral("Patent title %1-EP%2").arg(patent).arg(1000000 + patent);
}

void RemoveOutputs(const QString &folder)
{
    // Removing the outputs before each timed run means neither contender finds the other's files.
    // It also keeps those files from being counted for the wrong one.
    for (int patent = 0; patent < Patents; ++patent)
        QFile::remove(folder + QLatin1Char('/') + Prefix(patent) + QStringLiteral(".pdf"));
}

// Seconds, or -1 when the program failed.
double Time(const QString &program, const QStringList &args)
{
    QProcess process;
    // Both streams go to the null device, so neither program's output is kept or printed.
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    // waitForFinished(-1) has no timeout. A failed start, a crash or a nonzero exit all give -1,
    // and main checks for that.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    // The time is in seconds and includes starting the process, for both contenders alike.
    return timer.nsecsElapsed() / 1e9;
}

// Outputs with PagesEach pages, counted with pdfinfo.
int GoodOutputs(const QString &folder)
{
    int good = 0;
    for (int patent = 0; patent < Patents; ++patent) {
        QProcess info;
        info.start(QStringLiteral("pdfinfo"), {folder + QLatin1Char('/') + Prefix(patent) + QStringLiteral(".pdf")});
        info.waitForFinished(-1);
        const auto match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)"))
                               .match(QString::fromLatin1(info.readAllStandardOutput()));
        // A missing or broken output gives no "Pages:" line, so it is not counted.
        if (match.hasMatch() && match.captured(1).toInt() == PagesEach)
            ++good;
    }
    return good;
}

// The list is taken by value, so sorting leaves the caller's list as it was. With an even count,
// the upper middle is taken: with 4 rounds, index 2.
double Median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for a non-number. qMax keeps at least one round, so Median never indexes an
    // empty list.
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString folder = dir.path();

    // The loop a user would write: one qpdf per patent, pages in order.
    QByteArray script = "set -e\ncd \"$1\"\n";
    // The inputs and the script are made in one pass, so the names the script lists are the names
    // written.
    for (int patent = 0; patent < Patents; ++patent) {
        const QByteArray prefix = Prefix(patent).toUtf8();
        script += "qpdf --empty --pages";
        for (int page = 1; page <= PagesEach; ++page) {
            // Page numbers are zero-padded to three digits, so page 7 becomes "…-007.pdf".
            const QByteArray name = prefix + "-" + QByteArray::number(page).rightJustified(3, '0') + ".pdf";
            script += " '" + name + "'";
            QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
            if (!file.open(QIODevice::WriteOnly)
                || file.write(MakeScannedPdf(1, 20000, quint32(patent * 100 + page))) < 0)
                return 1;
        }
        // "--" ends the --pages list. The last name is the output file.
        script += " -- '" + prefix + ".pdf'\n";
    }
    // This keeps loop.sh out of the folder that holds the page files and that merge-pages is
    // pointed at.
    QTemporaryDir scriptDir;
    const QString loop = scriptDir.filePath(QStringLiteral("loop.sh"));
    QFile scriptFile(loop);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script) < 0)
        return 1;
    // The file is closed, which flushes the script before sh reads it.
    scriptFile.close();

    const QString patentdl = QCoreApplication::applicationDirPath() + QStringLiteral("/patentdl");
    QList<double> ours, peer;
    int oursGood = 0, peerGood = 0;
    for (int round = 0; round < rounds; ++round) {
        RemoveOutputs(folder);
        ours.append(Time(patentdl, {QStringLiteral("merge-pages"), folder}));
        // Only the last round's counts are kept and printed.
        oursGood = GoodOutputs(folder);
        RemoveOutputs(folder);
        // The script gets the folder as $1. Under set -e the first failing qpdf stops the loop, so
        // Time reports -1.
        peer.append(Time(QStringLiteral("/bin/sh"), {loop, folder}));
        peerGood = GoodOutputs(folder);
    }
    // Any failed round voids the whole run.
    if (ours.contains(-1) || peer.contains(-1)) {
        std::printf("a run failed (merge-pages %s, qpdf loop %s)\n", ours.contains(-1) ? "failed" : "ok",
                    peer.contains(-1) ? "failed" : "ok");
        return 1;
    }
    const double oursTime = Median(ours);
    const double peerTime = Median(peer);
    std::printf("%d patents of %d one-page files, median of %d rounds\n", Patents, PagesEach, rounds);
    std::printf("  patentdl merge-pages   %8.3f s  %5.2fx the loop  %d/%d outputs of %d pages\n", oursTime,
                oursTime / peerTime, oursGood, Patents, PagesEach);
    std::printf("  qpdf loop              %8.3f s                %d/%d outputs of %d pages\n", peerTime, peerGood,
                Patents, PagesEach);
    // The exit code is 0 whether or not the target is met. Only a failed run or failed setup
    // returns 1.
    const bool met = oursTime <= 1.2 * peerTime && oursGood == Patents;
    std::printf("  target <= 1.20x the qpdf loop with every output whole: %s\n", met ? "met" : "NOT MET");
    return 0;
}
