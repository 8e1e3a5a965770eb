// Keeping the download list: 100,000 rows (or as many as the first argument
// says) saved to the session file and restored into a list, next to writing
// the same rows as plain tab-separated text with QSaveFile. Aims for 100,000
// rows: saved in under 200 ms, restored in under 1 s; for more, the same per
// row. Then what journaling a finished row costs: 10,000 rows marked done in
// a watched list, with the journal and without, next to writing one small
// file per row (the least a finished download costs).
#include "download/downloadlist.h"
#include "download/keptdownloadlist.h"
#include "download/keptlistfile.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {
// A plain int rather than constexpr because main may replace it from the first argument before
// fill runs.
int Rows = 100000;

void fill(DownloadList &list)
{
    for (int i = 0; i < Rows; ++i) {
        DownloadItem item;
        item.key =
            QStringLiteral(
                "https://worldwide.espacenet.com/data/publicationDetails/originalDocument?CC=EP&NR=%1A1&KC=A1&FT=D&pageNumber=%2")
                .arg(1000000 + i / 20)
                .arg(i % 20 + 1);
        item.name = QStringLiteral("小部件支架及其制造方法-EP%1A1-%2")
                        .arg(1000000 + i / 20)
                        .arg(i % 20 + 1, 3, 10, QLatin1Char('0'));
        item.type = QStringLiteral("pdf");
        item.folder = QStringLiteral("/home/user/12345/");
        item.referer = QStringLiteral(
                           "https://worldwide.espacenet.com/publicationDetails/originalDocument?CC=EP&NR=%1A1")
                           .arg(1000000 + i / 20);
        // States cycle 1, 2, 3, 4 by row, so the kept file holds each of these values in equal
        // numbers.
        item.state = DownloadState(i % 4 + 1);
        item.size = QStringLiteral("123456");
        item.received = QStringLiteral("123456");
        item.percent = QStringLiteral("100%");
        list.append(item);
    }
}

// Microseconds per row to mark `count` rows done.
double finishRows(DownloadList &list, int count)
{
    QElapsedTimer timer;
    timer.start();
    for (int row = 0; row < count; ++row)
        list.setState(row, DownloadState::Done);
    // Nanoseconds divided by 1e3 give microseconds, then by count a per-row figure; count is at
    // least 1 here because Rows is.
    return timer.nsecsElapsed() / 1e3 / count;
}

// Puts the rows back to Waiting so that each timed pass moves every row from Waiting to Done.
void markWaiting(DownloadList &list, int count)
{
    for (int row = 0; row < count; ++row)
        list.setState(row, DownloadState::Waiting);
}

// Microseconds per file for count files of 4 KB, each written through QSaveFile and committed on
// its own.
double writeSmallFiles(const QString &folder, int count)
{
    const QByteArray page(4096, 'p');
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        QSaveFile file(QStringLiteral("%1/%2.pdf").arg(folder).arg(i));
        file.open(QIODevice::WriteOnly);
        file.write(page);
        file.commit();
    }
    return timer.nsecsElapsed() / 1e3 / count;
}

// Milliseconds to join the same ten fields of each row with tabs, build the whole text in memory
// and write it once through QSaveFile; building is inside the timing.
double writeTsv(const DownloadList &list, const QString &path)
{
    QElapsedTimer timer;
    timer.start();
    QSaveFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray text;
    for (int row = 0; row < list.count(); ++row) {
        const DownloadItem &item = list.at(row);
        text += QStringList{item.key,     item.name,
                            item.type,    item.folder,
                            item.referer, QString::number(int(item.state)),
                            item.size,    item.received,
                            item.percent, item.selected ? QStringLiteral("1") : QStringLiteral("0")}
                    .join(QLatin1Char('\t'))
                    .toUtf8();
        text += '\n';
    }
    file.write(text);
    file.commit();
    return timer.nsecsElapsed() / 1e6;
}
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // qMax keeps Rows at least 1 for a zero, negative or non-numeric argument, so scale and the
    // per-row divisions stay positive.
    if (argc > 1)
        Rows = qMax(1, QByteArray(argv[1]).toInt());
    // The aims grow with the row count: 250,000 rows give scale 2.5, so save under 500 ms and
    // restore under 2,500 ms.
    const double scale = Rows / 100000.0;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("downloadlist.session"));
    DownloadList list;
    fill(list);

    // Each of the three runs keeps the lowest time seen so far.
    double best = 1e9;
    double bestTsv = 1e9;
    double bestRestore = 1e9;
    for (int run = 0; run < 3; ++run) {
        // A fresh session each run writes the same list to path; the reader below restores it into
        // an empty list.
        KeptDownloadList session(list, path);
        QElapsedTimer timer;
        timer.start();
        session.saveNow();
        best = qMin(best, timer.nsecsElapsed() / 1e6);
        bestTsv = qMin(bestTsv, writeTsv(list, dir.filePath(QStringLiteral("rows.tsv"))));

        DownloadList restored;
        KeptDownloadList reader(restored, path);
        timer.restart();
        const int rows = reader.restore();
        bestRestore = qMin(bestRestore, timer.nsecsElapsed() / 1e6);
        // A restore that returns a different row count ends the bench with exit code 1.
        if (rows != Rows) {
            std::fprintf(stderr, "restored %d rows of %d\n", rows, Rows);
            return 1;
        }
    }
    // Journaling: the same rows finishing with and without a journal.
    const int finishing = qMin(Rows, 10000);
    double bare = 1e9;
    double journaled = 1e9;
    for (int run = 0; run < 3; ++run) {
        markWaiting(list, finishing);
        bare = qMin(bare, finishRows(list, finishing));
        markWaiting(list, finishing);
        KeptDownloadList session(list, path);
        // Only this pass has the session watching the list, so its difference from the bare pass
        // is the journal's cost per row.
        session.watch();
        journaled = qMin(journaled, finishRows(list, finishing));
        // Drops the list's connections to this session, so the next iteration's bare pass runs
        // with nothing watching.
        list.disconnect(&session);
    }
    QTemporaryDir files;
    const double smallFile = writeSmallFiles(files.path(), finishing);

    std::printf("save %d rows:    %7.1f ms (aim < %.0f ms)\n", Rows, best, 200 * scale);
    std::printf("plain TSV:        %7.1f ms   ratio save/TSV %.2f\n", bestTsv, best / bestTsv);
    std::printf("restore %d rows: %7.1f ms (aim < %.0f ms)   ratio restore/TSV %.2f\n", Rows, bestRestore, 1000 * scale,
                bestRestore / bestTsv);
    // For example 2 us bare, 5 us journaled and 60 us a file give 3 us a row, 0.050 of a small
    // file.
    std::printf("a row finishing: %7.1f us without the journal, %.1f us with it: the journal %.1f us a row, "
                "%.3f of writing a 4 KB file (%.1f us)\n",
                bare, journaled, journaled - bare, (journaled - bare) / smallFile, smallFile);
    // Exit 0 only when both the save and the restore meet their scaled aims.
    return best < 200 * scale && bestRestore < 1000 * scale ? 0 : 1;
}
