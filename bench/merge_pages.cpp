// "patentdl merge-pages" on 200 patents of 15 one-page files each, against
// running "qpdf --empty --pages ... --" once per patent from a shell loop,
// both in the same run; prints the wall times and their ratio (aim: at most
// 1.2 times the loop's). Every output is counted back with pdfinfo.
//
// usage: bench_merge_pages [rounds]   (default 3; the median round counts)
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
constexpr int Patents = 200;
constexpr int PagesEach = 15;

// A one-page PDF: a line of text over a grey image of about imageBytes
// compressed bytes, the way a scanned patent page comes.
QByteArray MakePage(int imageBytes, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray out = "%PDF-1.5\n%\xE2\xE3\xCF\xD3\n";
    QList<qsizetype> offsets;
    auto object = [&](const QByteArray &body) {
        offsets.append(out.size());
        out += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
    };
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [4 0 R] /Count 1 >>");
    object("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> "
           "/XObject << /Im1 6 0 R >> >> /Contents 5 0 R >>");
    const QByteArray content = "q 595 0 0 842 0 0 cm /Im1 Do Q BT /F1 12 Tf 40 40 Td (page) Tj ET\n";
    object("<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    QByteArray pixels(imageBytes, Qt::Uninitialized);
    random.fillRange(reinterpret_cast<quint32 *>(pixels.data()), pixels.size() / 4);
    const QByteArray image = qCompress(pixels, 1).mid(4);
    object("<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(imageBytes / 100)
           + " /Height 100 /ColorSpace /DeviceGray /BitsPerComponent 8 /Filter /FlateDecode /Length "
           + QByteArray::number(image.size()) + " >>\nstream\n" + image + "\nendstream");
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets)
        out += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

QString Prefix(int patent)
{
    return QStringLiteral("Patent title %1-EP%2").arg(patent).arg(1000000 + patent);
}

void RemoveOutputs(const QString &folder)
{
    for (int patent = 0; patent < Patents; ++patent)
        QFile::remove(folder + QLatin1Char('/') + Prefix(patent) + QStringLiteral(".pdf"));
}

// Seconds, or -1 when the program failed.
double Time(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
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
        const auto match =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(QString::fromLatin1(info.readAllStandardOutput()));
        if (match.hasMatch() && match.captured(1).toInt() == PagesEach)
            ++good;
    }
    return good;
}

double Median(QList<double> times)
{
    std::sort(times.begin(), times.end());
    return times.at(times.size() / 2);
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 3;
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString folder = dir.path();

    // The loop a user would write: one qpdf per patent, pages in order.
    QByteArray script = "set -e\ncd \"$1\"\n";
    for (int patent = 0; patent < Patents; ++patent) {
        const QByteArray prefix = Prefix(patent).toUtf8();
        script += "qpdf --empty --pages";
        for (int page = 1; page <= PagesEach; ++page) {
            const QByteArray name = prefix + "-" + QByteArray::number(page).rightJustified(3, '0') + ".pdf";
            script += " '" + name + "'";
            QFile file(folder + QLatin1Char('/') + QString::fromUtf8(name));
            if (!file.open(QIODevice::WriteOnly) || file.write(MakePage(20000, quint32(patent * 100 + page))) < 0)
                return 1;
        }
        script += " -- '" + prefix + ".pdf'\n";
    }
    QTemporaryDir scriptDir;
    const QString loop = scriptDir.filePath(QStringLiteral("loop.sh"));
    QFile scriptFile(loop);
    if (!scriptFile.open(QIODevice::WriteOnly) || scriptFile.write(script) < 0)
        return 1;
    scriptFile.close();

    const QString patentdl = QCoreApplication::applicationDirPath() + QStringLiteral("/patentdl");
    QList<double> ours, peer;
    int oursGood = 0, peerGood = 0;
    for (int round = 0; round < rounds; ++round) {
        RemoveOutputs(folder);
        ours.append(Time(patentdl, {QStringLiteral("merge-pages"), folder}));
        oursGood = GoodOutputs(folder);
        RemoveOutputs(folder);
        peer.append(Time(QStringLiteral("/bin/sh"), {loop, folder}));
        peerGood = GoodOutputs(folder);
    }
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
    std::printf("  qpdf loop              %8.3f s                %d/%d outputs of %d pages\n", peerTime, peerGood, Patents,
                PagesEach);
    const bool met = oursTime <= 1.2 * peerTime && oursGood == Patents;
    std::printf("  target <= 1.20x the qpdf loop with every output whole: %s\n", met ? "met" : "NOT MET");
    return 0;
}
