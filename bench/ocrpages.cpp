// bench_ocrpages FOLDER PAGES [SEED]: writes PAGES scanned pages of known
// words (A4 at 300 dpi, bi-level, no text) as the page files of one patent,
// "Bench-EP1000001A1-NNN.pdf", and the words each page holds, one page a
// line, to FOLDER/words.txt. bench/ocr.sh joins and recognises them.
#include "support/scannedpage.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cstdio>

namespace {
// This is the pool the pages draw their words from. words.txt records the words each page got.
const char *const Words[] = {
    "holder",    "clamp",   "frame",   "spring",  "bearing",  "shaft",     "housing",  "lever",      "bracket",
    "sensor",    "signal",  "circuit", "device",  "method",   "according", "wherein",  "comprising", "arranged",
    "between",   "surface", "portion", "element", "first",    "second",    "third",    "connected",  "mounted",
    "rotatable", "member",  "opening", "channel", "valve",    "piston",    "cylinder", "pressure",   "chamber",
    "outlet",    "inlet",   "layer",   "coating", "material", "polymer",   "steel",    "aluminium",  "plate",
    "groove",    "flange",  "collar",  "sleeve",  "axis",     "radial",    "axial"};
}

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fputs("usage: bench_ocrpages FOLDER PAGES [SEED]\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // toInt gives 0 for a non-number, which writes no pages and leaves words.txt empty.
    const int pages = QByteArray(argv[2]).toInt();
    // Without a seed the run uses 1, so repeated runs give the same pages and words.
    QRandomGenerator random(argc > 3 ? QByteArray(argv[3]).toUInt() : 1);
    QFile words(folder.filePath(QStringLiteral("words.txt")));
    if (!words.open(QIODevice::WriteOnly))
        return 1;
    for (int page = 1; page <= pages; ++page) {
        // Each file is built from its own one-element list, so every file holds exactly one page.
        QList<ScannedPage> one{{2480, 3508, {}}};
        QStringList all;
        // Each page has 26 lines of 7 words. The first line also starts with the page number, for
        // example "3.", so it has 8 tokens.
        for (int line = 0; line < 26; ++line) {
            QStringList text;
            if (line == 0)
                text << QStringLiteral("%1.").arg(page);
            for (int word = 0; word < 7; ++word)
                text << QLatin1String(Words[random.bounded(int(std::size(Words)))]);
            one[0].lines.append({text.join(QLatin1Char(' ')), {}});
            all << text;
        }
        // The page number is padded to three digits: page 12 becomes "Bench-EP1000001A1-012.pdf".
        QFile file(folder.filePath(QStringLiteral("Bench-EP1000001A1-%1.pdf").arg(page, 3, 10, QLatin1Char('0'))));
        if (!file.open(QIODevice::WriteOnly))
            return 1;
        file.write(ScannedPdf(one));
        // Line N of words.txt belongs to page N. It holds the same tokens in order, including the
        // page number.
        words.write(all.join(QLatin1Char(' ')).toUtf8() + '\n');
    }
    return 0;
}
