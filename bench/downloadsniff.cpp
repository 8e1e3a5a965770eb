// CorrectFileType over 10,000 small files (plus a few large ones), against a
// plain QFile::readAll of the same files as the peer. Prints the time ratio
// and the most bytes read from any one file, which must stay within 10241
// from the start plus 128 from the end.
#include "download/downloadlist.h"
#include "download/sniff.h"
#include "download/typecorrection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr int SmallFiles = 10000;
constexpr int LargeFiles = 20;
constexpr qint64 LargeSize = qint64(16) << 20; // sparse, cheap to make
// 10,369 bytes: the most CorrectFileType may read from one file, compared against the largest
// per-file change in SniffStats::bytesRead.
constexpr qint64 ReadLimit = 10241 + 128;

// Builds one file's content: a start chosen by kind (0 a PDF header, 1 an HTML page, 2 a fixed
// ten-byte start, anything else plain text) padded with spaces to length; a length below the
// start's size leaves the start alone.
QByteArray content(int kind, int length)
{
    QByteArray start;
    switch (kind) {
    case 0:
        start = "%PDF-1.4\n";
        break;
    case 1:
        start = "<html><head><title>Please log in</title></head><body>";
        break;
    case 2:
        start = QByteArray("PK\x03\x04\x14\x00\x06\x00\x08\x00", 10);
        break;
    default:
        start = "plain bytes nobody knows";
        break;
    }
    return start + QByteArray(qMax(0, length - int(start.size())), ' ');
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QString folder = dir.path() + QLatin1Char('/');

    DownloadList list;
    QStringList paths;
    QRandomGenerator random(3);
    qint64 totalBytes = 0;
    for (int i = 0; i < SmallFiles + LargeFiles; ++i) {
        // Ten files share a number: i = 1234 gives EP1000123-004.
        const QString name = QStringLiteral("EP%1-%2").arg(1000000 + i / 10).arg(i % 10, 3, 10, QLatin1Char('0'));
        // Every file is named .pdf whatever its content, so for kinds 1 to 3 the name and the
        // bytes disagree.
        const QString path = folder + name + QStringLiteral(".pdf");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(content(random.bounded(4), 512 + random.bounded(40 * 1024)));
        // The last twenty files are stretched to 16 MiB after their content is written, so their
        // start keeps the written bytes.
        if (i >= SmallFiles)
            file.resize(LargeSize);
        totalBytes += file.size();
        file.close();
        paths << path;

        // Row i of the list describes paths[i]; measure relies on this to use one index for both.
        DownloadItem item;
        item.key = QStringLiteral("https://example.test/") + name;
        item.name = name;
        item.type = QStringLiteral("pdf");
        item.folder = folder;
        item.state = DownloadState::Done;
        list.append(item);
    }

    std::printf("%d small files (0.5-40 KB) and %d sparse files of %lld MB, %.1f MB in all\n\n", SmallFiles, LargeFiles,
                LargeSize >> 20, double(totalBytes) / 1048576.0);

    qint64 mostFromOneFile = 0;
    // Runs three passes over first to end: readAll as the peer, the sniff alone, then
    // CorrectFileType; mostFromOneFile keeps the largest per-file read across both calls.
    const auto measure = [&](const char *what, int first, int end) {
        // Peer first, so both run on a warm cache.
        QElapsedTimer timer;
        timer.start();
        qint64 peerBytes = 0;
        for (int i = first; i < end; ++i) {
            QFile file(paths.at(i));
            if (file.open(QIODevice::ReadOnly))
                peerBytes += file.readAll().size();
        }
        const double peerMs = double(timer.nsecsElapsed()) / 1e6;

        timer.restart();
        for (int i = first; i < end; ++i)
            打开文件判断文件类型(paths.at(i));
        const double sniffMs = double(timer.nsecsElapsed()) / 1e6;

        SniffStats stats;
        int corrected = 0;
        timer.restart();
        for (int row = first; row < end; ++row) {
            // The change in bytesRead over one call is that one file's cost, since stats
            // accumulates over the whole range.
            const qint64 before = stats.bytesRead;
            corrected += CorrectFileType(list, row, &stats) ? 1 : 0;
            mostFromOneFile = qMax(mostFromOneFile, stats.bytesRead - before);
        }
        const double oursMs = double(timer.nsecsElapsed()) / 1e6;

        std::printf("%s\n", what);
        std::printf("  CorrectFileType      %9.1f ms  %9.2f MB read  %d renamed\n", oursMs,
                    double(stats.bytesRead) / 1048576.0, corrected);
        std::printf("    sniffing alone     %9.1f ms\n", sniffMs);
        std::printf("  QFile::readAll peer  %9.1f ms  %9.2f MB read\n", peerMs, double(peerBytes) / 1048576.0);
        // The bytes ratio compares what CorrectFileType read with the full size the peer read.
        std::printf("  ratio: time %.3f, bytes %.4f\n", oursMs / peerMs, double(stats.bytesRead) / double(peerBytes));
    };
    measure("10,000 small files", 0, SmallFiles);
    measure("large files", SmallFiles, SmallFiles + LargeFiles);
    std::printf("\nmost bytes read from one file: %lld (limit %lld): %s\n", mostFromOneFile, ReadLimit,
                mostFromOneFile <= ReadLimit ? "within the limit" : "OVER THE LIMIT");
    // The exit code is 0 only when no file went past ReadLimit, so a script can fail on it.
    return mostFromOneFile <= ReadLimit ? 0 : 1;
}
