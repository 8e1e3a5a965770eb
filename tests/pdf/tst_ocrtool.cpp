/*
 * Runs patentdl-ocr, and patentdl's "ocr" command, on generated scanned PDFs, then checks the text
 * layer with pdftotext and the rendering with pdftoppm. The tests cover where words are found,
 * typed and turned pages, size and picture limits, stops by signal or time budget, memory use, bad
 * input, the umask, full disks, the cleanup of working folders and recogniser processes, and the
 * languages chosen from a patent number. init gives each test a fresh temporary folder. The write
 * and read helpers use path, and othersThan lists leftover files, which most tests require to be
 * none. Several tests point TMPDIR at a folder inside that folder, so the working folders made
 * there can be checked too.
 */
#include "support/pdfreader.h"
#include "support/pdfsamples.h"
#include "pdf/ocrlanguages.h"
#include "demo/democatalogue.h"
#include "demo/demopages.h"
#include "support/childprocesses.h"
#include "support/filesizelimit.h"
#include "support/scannedpage.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>

// patentdl-ocr: a text layer over scanned pages, found by a search where the
// words are drawn; pictures untouched, typed pages left alone, bad input
// refused with a clear message and nothing half-written.
class OcrToolTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void layerIsFoundWhereTheWordsAreDrawn();
    void typedPagesAreLeftAsTheyAre();
    void turnedPagesReadTheRightWay_data();
    void turnedPagesReadTheRightWay();
    void oversizedPageIsRefused();
    void pictureThatClaimsTooMuchIsNotDrawn_data();
    void pictureThatClaimsTooMuchIsNotDrawn();
    void stopEndsTheRunWhileAPageRenders_data();
    void stopEndsTheRunWhileAPageRenders();
    void pageThatTakesTooLongEndsTheRun();
    void memoryFollowsWhatRecognitionNeeds_data();
    void memoryFollowsWhatRecognitionNeeds();
    void badInputWritesNothing_data();
    void badInputWritesNothing();
    void stopLeavesNoFile();
    void outputFollowsTheUmask_data();
    void outputFollowsTheUmask();
    void fullDiskWritesNothing_data();
    void fullDiskWritesNothing();
    void killedRunEndsTheRecogniserAndIsTidiedAfter();
    void commandLineTakesTheLanguagesFromTheNumber();
    void languagesByOffice_data();
    void languagesByOffice();
    void demoPagesAreSearchableOnceRead();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const;
    QByteArray read(const QString &name) const;
    // Files in the folder besides the ones named.
    QStringList othersThan(const QStringList &names) const;

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {
// exitCode -1 means the program did not exit normally.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
// Clang reports ThreadSanitizer through __has_feature and GCC through __SANITIZE_THREAD__; either
// one sets UnderThreadSanitizer, which skips one case of the stop test.
#define PATENTDL_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__) || defined(PATENTDL_THREAD_SANITIZER)
constexpr bool UnderThreadSanitizer = true;
#else
constexpr bool UnderThreadSanitizer = false;
#endif

QString Bin(const QString &name)
{
    return qEnvironmentVariable("PATENTDL_BIN_DIR") + QLatin1Char('/') + name;
}

// Waits up to 120 s, then takes the exit code only after a normal exit (-1 otherwise), together
// with whatever output the program wrote.
Run RunProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(120000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

// Each word pdftotext finds with its box in points: "word x1 y1 x2 y2".
QList<std::pair<QString, QRectF>> wordsOf(const QString &pdf, int page)
{
    // -bbox makes pdftotext list each word in a <word> element with its box, -f and -l limit the
    // listing to one page, and "-" sends it to stdout.
    const Run run = RunProgram(QStringLiteral("pdftotext"),
                               {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    // Captures 1 to 4 are xMin, yMin, xMax and yMax, and capture 5 is the word; the box is built
    // from its two corners. The expression is static, so it is compiled once.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<std::pair<QString, QRectF>> words;
    for (auto match = word.globalMatch(run.out); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        words.append({m.captured(5),
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

// Returns what pdftoppm writes to stdout for all pages at 60 dpi in grey; equal bytes for two
// files mean that the layer changed nothing visible.
QByteArray renderedGrey(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-gray"), pdf});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}
}

void OcrToolTest::init()
{
    // A fresh folder for each test; isValid fails the test early if the folder cannot be made.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void OcrToolTest::write(const QString &name, const QByteArray &bytes) const
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray OcrToolTest::read(const QString &name) const
{
    QFile file(path(name));
    // A missing file reads as empty bytes.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList OcrToolTest::othersThan(const QStringList &names) const
{
    // Only files are listed, not folders, but hidden files count too, so a hidden leftover is
    // caught.
    QStringList others = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        others.removeAll(name);
    return others;
}

void OcrToolTest::layerIsFoundWhereTheWordsAreDrawn()
{
    QList<ScannedPage> pages{
        {1200, 700, {{QStringLiteral("Sprocket holder comprising"), {}}, {QStringLiteral("a spring clamp"), {}}}}};
    const QByteArray scanned = ScannedPdf(pages);
    write(QStringLiteral("in.pdf"), scanned);
    QVERIFY(wordsOf(path(QStringLiteral("in.pdf")), 1).isEmpty()); // nothing to find before

    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")),
                               {path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(read(QStringLiteral("in.pdf")), scanned); // the input is never changed

    const auto words = wordsOf(path(QStringLiteral("out.pdf")), 1);
    QStringList found;
    for (const auto &[text, box] : words)
        found << text;
    // The words come out in reading order across both lines, joined with single spaces.
    QCOMPARE(found.join(QLatin1Char(' ')), QStringLiteral("Sprocket holder comprising a spring clamp"));
    // Where "clamp" is drawn, in points (300 dpi picture on a page of 72 dpi).
    const QRect drawn = pages[0].lines[1].where;
    // 0.24 = 72 / 300 turns picture pixels into points; for example, a box 100 pixels wide is 24
    // points.
    const QRectF drawnPt(drawn.x() * 0.24, drawn.y() * 0.24, drawn.width() * 0.24, drawn.height() * 0.24);
    const QRectF clamp = words.last().second;
    // The word's right edge must lie within 6 points of the drawn line's right edge, and its
    // vertical centre within the drawn line's height plus 3 points on either side.
    QVERIFY2(clamp.right() > drawnPt.right() - 6 && clamp.right() < drawnPt.right() + 6,
             qPrintable(QStringLiteral("clamp ends at %1, drawn to %2").arg(clamp.right()).arg(drawnPt.right())));
    QVERIFY2(clamp.center().y() > drawnPt.top() - 3 && clamp.center().y() < drawnPt.bottom() + 3,
             qPrintable(QStringLiteral("clamp at y %1, drawn %2-%3")
                            .arg(clamp.center().y())
                            .arg(drawnPt.top())
                            .arg(drawnPt.bottom())));
    // The picture renders the same with the layer.
    QCOMPARE(renderedGrey(path(QStringLiteral("out.pdf"))), renderedGrey(path(QStringLiteral("in.pdf"))));
    // The run leaves no temporary file beside the input and the output.
    QCOMPARE(othersThan({QStringLiteral("in.pdf"), QStringLiteral("out.pdf")}), QStringList());

    // Run again on its own output: every page has text now, nothing is added.
    const Run again = RunProgram(Bin(QStringLiteral("patentdl-ocr")),
                                 {path(QStringLiteral("out.pdf")), path(QStringLiteral("again.pdf"))});
    QCOMPARE(again.exitCode, 0);
    // The second run adds no words: the count matches the count after the first run.
    QCOMPARE(wordsOf(path(QStringLiteral("again.pdf")), 1).size(), words.size());
}

void OcrToolTest::typedPagesAreLeftAsTheyAre()
{
    // ScannedPdf(pages, true) puts a typed page first and the scanned page second, as the checks
    // of pages 1 and 2 show.
    QList<ScannedPage> pages{{1200, 400, {{QStringLiteral("Scanned words"), {}}}}};
    write(QStringLiteral("in.pdf"), ScannedPdf(pages, true));
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")),
                               {QStringLiteral("--threads"), QStringLiteral("2"), QStringLiteral("--progress"),
                                path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
    // With --progress each page prints "page N TOTAL" and the end prints "layered L TOTAL": here 1
    // of 2 pages got a layer, because the typed page was left alone.
    QCOMPARE(run.out, QStringLiteral("page 1 2\npage 2 2\nlayered 1 2\n"));
    QStringList typed;
    for (const auto &[text, box] : wordsOf(path(QStringLiteral("out.pdf")), 1))
        typed << text;
    QCOMPARE(typed, QStringList({QStringLiteral("Typed"), QStringLiteral("text")})); // not doubled
    QStringList scanned;
    for (const auto &[text, box] : wordsOf(path(QStringLiteral("out.pdf")), 2))
        scanned << text;
    QCOMPARE(scanned, QStringList({QStringLiteral("Scanned"), QStringLiteral("words")}));
}

void OcrToolTest::turnedPagesReadTheRightWay_data()
{
    QTest::addColumn<int>("turned");
    QTest::newRow("sideways, bottom to top") << 90;
    QTest::newRow("upside down") << 180;
    QTest::newRow("sideways, top to bottom") << 270;
}

void OcrToolTest::turnedPagesReadTheRightWay()
{
    QFETCH(int, turned);
    // Sideways turns swap the picture's width and height, so the text still fits a 1400 x 700 area
    // once it is turned.
    const bool sideways = turned != 180;
    QList<ScannedPage> pages{
        {sideways ? 700 : 1400,
         sideways ? 1400 : 700,
         {{QStringLiteral("Spring loaded clamping device"), {}}, {QStringLiteral("with a steel frame"), {}}},
         turned}};
    const QByteArray scanned = ScannedPdf(pages);
    write(QStringLiteral("in.pdf"), scanned);
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")),
                               {path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err)); // the orientation's notes go nowhere
    const Run text = RunProgram(QStringLiteral("pdftotext"), {path(QStringLiteral("out.pdf")), QStringLiteral("-")});
    // Each line reads the right way (where a turned line starts is the
    // text extractor's guess).
    const QString found = text.out.simplified();
    QVERIFY2(found.contains(QStringLiteral("clamping device")) && found.contains(QStringLiteral("with a steel frame"))
                 && found.contains(QStringLiteral("Spring")),
             qPrintable(found + run.err));
    // The rendering of the output equals the rendering of the input.
    QCOMPARE(renderedGrey(path(QStringLiteral("out.pdf"))), renderedGrey(path(QStringLiteral("in.pdf"))));
}

// A page far larger than any scan is refused, not rendered: the rest of the
// file still gets its layer.
void OcrToolTest::oversizedPageIsRefused()
{
    QList<ScannedPage> pages{{1200, 400, {{QStringLiteral("Normal page"), {}}}}};
    // Both replacements must match the bytes ScannedPdf writes for the typed page. At even one
    // pixel per point, 20000 x 20000 is 400 million pixels, over the limit of 150 million.
    QByteArray pdf = ScannedPdf(pages, true);
    // The typed page becomes 20,000 x 20,000 points, and loses its text.
    pdf.replace("/MediaBox [0 0 288 168]", "/MediaBox [0 0 20000 20000]");
    // The text is blanked, so the page no longer counts as typed and comes up for recognition.
    pdf.replace("(Typed text) Tj", "(          ) Tj");
    write(QStringLiteral("in.pdf"), pdf);
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")),
                               {path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
    // The refusal is a warning on stderr that names page 1; the run still exits 0.
    QVERIFY2(run.err.startsWith(QStringLiteral("patentdl-ocr: page 1: "))
                 && run.err.contains(QStringLiteral("more than the limit of 150 million")),
             qPrintable(run.err));
    QStringList words;
    for (const auto &[text, box] : wordsOf(path(QStringLiteral("out.pdf")), 2))
        words << text;
    // Page 2 still gets its layer.
    QCOMPARE(words, QStringList({QStringLiteral("Normal"), QStringLiteral("page")}));
}

void OcrToolTest::pictureThatClaimsTooMuchIsNotDrawn_data()
{
    // "where" tells ClaimingPicturePdf where to put the claiming picture, and "what" is how the
    // message names it.
    QTest::addColumn<QByteArray>("where");
    QTest::addColumn<QString>("what");
    QTest::newRow("a picture of the page's") << QByteArray("page") << "a picture";
    QTest::newRow("a picture inside a form") << QByteArray("form") << "a picture";
    QTest::newRow("the soft mask of a small picture") << QByteArray("mask") << "a picture's mask";
    QTest::newRow("an inline picture") << QByteArray("inline") << "an inline picture";
}

// A few bytes that claim a picture of a million pixels square would keep the
// renderer busy for hours: the page is refused before it is drawn, as one
// too large is, and the file is written all the same.
void OcrToolTest::pictureThatClaimsTooMuchIsNotDrawn()
{
    QFETCH(QByteArray, where);
    QFETCH(QString, what);
    // 1000000 x 1000000 claims 10^12 pixels, against a limit of 150 million.
    write(QStringLiteral("in.pdf"), ClaimingPicturePdf(where, 1000000, 1000000));
    QProcess process;
    process.start(Bin(QStringLiteral("patentdl-ocr")),
                  {QStringLiteral("--progress"), path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(
        QString::fromUtf8(process.readAllStandardError()),
        QStringLiteral("patentdl-ocr: page 1: %1 of 1000000 x 1000000 pixels, more than the limit of 150 million\n")
            .arg(what));
    // Page 1 is counted as done but "layered 0 1" shows that it got no layer, and the file is
    // written all the same.
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("page 1 1\nlayered 0 1\n"));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("out.pdf"))));
}

void OcrToolTest::stopEndsTheRunWhileAPageRenders_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("options");
    // The same stop is checked for the standalone tool with two threads and for patentdl's "ocr"
    // command.
    QTest::newRow("patentdl-ocr") << "patentdl-ocr" << QStringList{"--threads", "2"};
    QTest::newRow("patentdl ocr") << "patentdl" << QStringList{"ocr"};
}

// SIGTERM while a page is being rendered (its forms draw a rectangle 40^6
// times, which no dictionary declares), which poppler cannot cut short: the
// run ends at once all the same, exit 143, nothing written, the temporary
// folder gone, no recogniser left running.
void OcrToolTest::stopEndsTheRunWhileAPageRenders()
{
    QFETCH(QString, program);
    QFETCH(QStringList, options);
    if (program == QLatin1String("patentdl") && UnderThreadSanitizer)
        QSKIP("ThreadSanitizer holds back the signal handlers of a Qt program once it has started a child");
    QList<ScannedPage> pages{{1200, 700, {{QStringLiteral("Spring clamp"), {}}}}};
    // Page 1 is an ordinary scan and page 2 the slow page of nested forms.
    write(QStringLiteral("in.pdf"), JoinedPdf({ScannedPdf(pages), NestedFormsPdf()}));
    const QString tmp = path(QStringLiteral("tmp"));
    QVERIFY(QDir().mkdir(tmp));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // TMPDIR points into the test folder, so the tool's working folders can be watched and checked
    // for emptiness afterwards.
    environment.insert(QStringLiteral("TMPDIR"), tmp);
    process.setProcessEnvironment(environment);
    process.start(Bin(program), options << path(QStringLiteral("in.pdf")) << path(QStringLiteral("out.pdf")));
    QVERIFY(process.waitForStarted());
    // The first page's layer is written: the second one, begun with it, is
    // being rendered.
    const auto firstPageDone = [&tmp] {
        // page-0.pdf is numbered from 0, so it is page 1's layer.
        const QStringList work = QDir(tmp).entryList({QStringLiteral("patentdl-ocr-*")}, QDir::Dirs);
        return !work.isEmpty()
            && QFileInfo::exists(tmp + QLatin1Char('/') + work.first() + QStringLiteral("/page-0.pdf"));
    };
    QTRY_VERIFY_WITH_TIMEOUT(firstPageDone(), 60000);
    // The children are gathered before the signal, since they cannot be found through the run's
    // pid once it has ended.
    const QList<pid_t> helpers = ChildrenOf(pid_t(process.processId()));
    // Kills the children found when the test function returns, whether it passed or failed, so a
    // failed check leaves no recogniser running.
    struct EndHelpers
    {
        QList<pid_t> pids;
        ~EndHelpers()
        {
            for (pid_t pid : pids)
                ::kill(pid, SIGKILL); // whatever the test found
        }
    } endHelpers{helpers};
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY2(process.waitForFinished(5000), "still running 5 s after SIGTERM");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // 143 is 128 + 15, the exit code for SIGTERM, and it must come as a normal exit, so the tool
    // handles the signal and exits on its own.
    QCOMPARE(process.exitCode(), 143);
    for (pid_t helper : helpers)
        QTRY_VERIFY_WITH_TIMEOUT(ProcessEnded(helper), 5000);
    QCOMPARE(othersThan({QStringLiteral("in.pdf")}), QStringList());
    // The temporary folder is left empty, with no working folder in it.
    QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

// "patentdl ocr" keeps a page's time budget (two seconds here, 120 by
// default): a page that takes longer ends the run, which says so, and
// nothing is written.
void OcrToolTest::pageThatTakesTooLongEndsTheRun()
{
    // A single slow page; with the budget of 2 s set through PATENTDL_OCR_PAGE_SECONDS, it must
    // run out of time.
    write(QStringLiteral("in.pdf"), NestedFormsPdf());
    const QString tmp = path(QStringLiteral("tmp"));
    QVERIFY(QDir().mkdir(tmp));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), tmp);
    environment.insert(QStringLiteral("PATENTDL_OCR_PAGE_SECONDS"), QStringLiteral("2"));
    process.setProcessEnvironment(environment);
    process.start(Bin(QStringLiteral("patentdl")),
                  {QStringLiteral("ocr"), path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QVERIFY(process.waitForStarted());
    // Holds the process by reference and the parent pid taken at start; on return, if patentdl
    // still runs, its children are killed, so no recogniser outlives the test.
    struct EndRecogniser
    {
        QProcess &process;
        pid_t parent;
        ~EndRecogniser()
        {
            // Whatever the test found: a recogniser left running goes too.
            if (process.state() != QProcess::NotRunning) {
                for (pid_t pid : ChildrenOf(parent))
                    ::kill(pid, SIGKILL);
            }
        }
    } endRecogniser{process, pid_t(process.processId())};
    QVERIFY(process.waitForFinished(60000));
    // Exit 1, with a message that names the 2 s budget.
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("patentdl ocr: a page took more than 2 s; nothing was written\n"));
    QCOMPARE(othersThan({QStringLiteral("in.pdf"), QStringLiteral("tmp")}), QStringList());
    QCOMPARE(QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
}

void OcrToolTest::memoryFollowsWhatRecognitionNeeds_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QStringList>("options");
    // Four Letter pages at 300 dpi (2550 x 3300 pixels) for the sixteen-thread row.
    QList<ScannedPage> four;
    for (int i = 0; i < 4; ++i)
        four.append({2550, 3300, {{QStringLiteral("Page %1 of the claims").arg(i + 1), {}}}});
    // 10200 x 13200 on Letter: 1200 dpi (the data holds a white page).
    QTest::newRow("a picture that claims 1200 dpi")
        << ClaimingPicturePdf("page", 10200, 13200) << QStringList{"--threads", "1"};
    // Sixteen threads given --memory 192 read four pages, so the threads must share that budget.
    QTest::newRow("sixteen threads in 192 MiB")
        << ScannedPdf(four) << QStringList{"--threads", "16", "--memory", "192"};
}

// Against one recogniser reading an ordinary page (Letter at 300 dpi): a
// page whose picture claims more is read at no more than 400 dpi, and more
// threads share the memory they are given, so the peak stays near that of
// the ordinary page.
void OcrToolTest::memoryFollowsWhatRecognitionNeeds()
{
    QFETCH(QByteArray, input);
    QFETCH(QStringList, options);
    QList<ScannedPage> ordinary{{2550, 3300, {{QStringLiteral("An ordinary page of the claims"), {}}}}};
    write(QStringLiteral("ordinary.pdf"), ScannedPdf(ordinary));
    write(QStringLiteral("in.pdf"), input);
    // The baseline is the peak resident memory, in KiB, of one thread reading one ordinary page.
    const long baseline = PeakResidentKiB(Bin(QStringLiteral("patentdl-ocr")),
                                          {QStringLiteral("--threads"), QStringLiteral("1"),
                                           path(QStringLiteral("ordinary.pdf")),
                                           path(QStringLiteral("ordinary-out.pdf"))});
    QVERIFY(baseline > 0);
    const long peak = PeakResidentKiB(Bin(QStringLiteral("patentdl-ocr")),
                                      options << path(QStringLiteral("in.pdf")) << path(QStringLiteral("out.pdf")));
    QVERIFY(peak > 0);
    // Worked bound: with a baseline of 400,000 KiB, the peak must stay under 1,200,000 KiB.
    QVERIFY2(peak < 3 * baseline,
             qPrintable(QStringLiteral("%1 KiB against %2 KiB for the ordinary page").arg(peak).arg(baseline)));
}

void OcrToolTest::badInputWritesNothing_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input"); // empty: a scanned page
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    // A language that is not installed gives exit 1, but a malformed one, such as a name with a
    // path, is refused as a command-line error with exit 2.
    QTest::newRow("language not installed")
        << QStringList{"--languages", "eng+xyz"} << QByteArray() << 1
        << "the OCR language xyz is not installed (install the Debian package tesseract-ocr-xyz)";
    QTest::newRow("language with a path") << QStringList{"--languages", "../x"} << QByteArray() << 2
                                          << "--languages takes names such as eng+deu, not ../x";
    QTest::newRow("no language folder") << QStringList{"--tessdata", "/nonexistent/tessdata"} << QByteArray() << 1
                                        << "the Tesseract language folder /nonexistent/tessdata does not exist";
    // HTML input fails with the prefix "cannot be read: "; the rest of the message is not
    // compared.
    QTest::newRow("not a PDF") << QStringList() << QByteArray("<html>not a pdf</html>") << 1 << "cannot be read: ";
    // A minimal PDF whose page tree has no kids and a count of 0.
    QTest::newRow("no pages") << QStringList()
                              << QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
                                            "2 0 obj << /Type /Pages /Kids [] /Count 0 >> endobj\n"
                                            "trailer << /Root 1 0 R >>\n%%EOF\n")
                              << 1 << "the PDF has no pages";
    QTest::newRow("unknown option") << QStringList{"--fast"} << QByteArray() << 2 << "unknown option --fast";
}

void OcrToolTest::badInputWritesNothing()
{
    QFETCH(QStringList, options);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    QList<ScannedPage> pages{{600, 300, {{QStringLiteral("word"), {}}}}};
    write(QStringLiteral("in.pdf"), input.isEmpty() ? ScannedPdf(pages) : input);
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")),
                               options << path(QStringLiteral("in.pdf")) << path(QStringLiteral("out.pdf")));
    QCOMPARE(run.exitCode, exitCode);
    // Only the start of stderr is compared, from the "patentdl-ocr: " prefix on.
    QVERIFY2(run.err.startsWith(QStringLiteral("patentdl-ocr: ") + message), qPrintable(run.err));
    // Whatever the failure, nothing is written beside the input.
    QCOMPARE(othersThan({QStringLiteral("in.pdf")}), QStringList());
}

// SIGTERM between pages: exit 143, no output, nothing left beside it.
void OcrToolTest::stopLeavesNoFile()
{
    QList<ScannedPage> pages;
    for (int i = 0; i < 6; ++i)
        pages.append({1200, 700, {{QStringLiteral("Page %1 of the claims").arg(i + 1), {}}}});
    write(QStringLiteral("in.pdf"), ScannedPdf(pages));
    QProcess process;
    process.start(Bin(QStringLiteral("patentdl-ocr")),
                  {QStringLiteral("--progress"), path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QVERIFY(process.waitForStarted());
    // With --progress, a whole line on stdout means that one of the six pages is done.
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 60000); // a page is done
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(60000));
    // Exit 143, as after any SIGTERM the tool handles.
    QCOMPARE(process.exitCode(), 143);
    QCOMPARE(othersThan({QStringLiteral("in.pdf")}), QStringList());
}

void OcrToolTest::outputFollowsTheUmask_data()
{
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("permissions");
    QTest::newRow("umask 022: 0644, as every other output") << 022 << 0644;
    QTest::newRow("umask 077: 0600") << 077 << 0600;
}

void OcrToolTest::outputFollowsTheUmask()
{
    QFETCH(int, mask);
    QFETCH(int, permissions);
    QList<ScannedPage> pages{{600, 300, {{QStringLiteral("Valve seat"), {}}}}};
    write(QStringLiteral("in.pdf"), ScannedPdf(pages));
    // The umask is set in this process before the start, so the child inherits it, and it is put
    // back right after the run.
    const mode_t previous = ::umask(mode_t(mask)); // the child's, as a shell would hand it on
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")),
                               {path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    ::umask(previous);
    QCOMPARE(run.exitCode, 0);
    struct stat status
    { };
    QCOMPARE(::stat(QFile::encodeName(path(QStringLiteral("out.pdf"))).constData(), &status), 0);
    // Worked: 0666 & ~022 = 0644 and 0666 & ~077 = 0600, the modes of a file created with 0666
    // under each umask.
    QCOMPARE(int(status.st_mode & 0777), permissions);
}

void OcrToolTest::fullDiskWritesNothing_data()
{
    QTest::addColumn<int>("less"); // the bytes that fit: the output's size, less these; -1: none
    QTest::addColumn<bool>("layerFits");
    QTest::newRow("nothing fits") << -1 << false;
    QTest::newRow("all but the output's last byte fits") << 1 << true;
}

// "patentdl ocr" into a full disk: exit 1 with the reason, no output, nothing
// left beside it or in the temporary folder.
void OcrToolTest::fullDiskWritesNothing()
{
    QFETCH(int, less);
    QFETCH(bool, layerFits);
    QList<ScannedPage> pages{{1200, 400, {{QStringLiteral("Spring clamp"), {}}}}};
    write(QStringLiteral("in.pdf"), ScannedPdf(pages));
    const QString whole = path(QStringLiteral("whole.pdf"));
    // A first run with no limit gives the output's full size; that output is then removed, so
    // out.pdf starts absent.
    QCOMPARE(RunProgram(Bin(QStringLiteral("patentdl")), {QStringLiteral("ocr"), path(QStringLiteral("in.pdf")), whole})
                 .exitCode,
             0);
    const qint64 size = QFileInfo(whole).size();
    QVERIFY(QFile::remove(whole));
    QVERIFY(QDir().mkdir(path(QStringLiteral("tmp"))));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    process.setProcessEnvironment(environment);
    // With less set to -1 the limit is 0 bytes, so even the page's layer in tmp fails and is
    // named. With less set to 1 the layer fits and only the final output runs out of room.
    LimitFileSize(process, less < 0 ? 0 : size - less);
    process.start(Bin(QStringLiteral("patentdl")),
                  {QStringLiteral("ocr"), path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    // endsWith, because the patentdl-ocr message comes last, whatever comes before it.
    QVERIFY2(err.endsWith(QStringLiteral("patentdl-ocr: cannot be written: no space left on the disk for %1\n")
                              .arg(path(QStringLiteral("out.pdf")))),
             qPrintable(err));
    // Tesseract says nothing when it cannot write a page's layer; it is named.
    QCOMPARE(err.contains(QStringLiteral("patentdl-ocr: page 1: its layer was not written whole in ")
                          + path(QStringLiteral("tmp"))),
             !layerFits);
    QCOMPARE(othersThan({QStringLiteral("in.pdf")}), QStringList());
    QCOMPARE(QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// kill -9 of "patentdl ocr" while it recognises: the recogniser ends too,
// writes nothing and leaves nothing in the temporary folder; the temporary
// folder a killed recogniser left (its lock held by no one) goes when the
// next one starts, one whose lock is held stays.
void OcrToolTest::killedRunEndsTheRecogniserAndIsTidiedAfter()
{
    QList<ScannedPage> pages;
    for (int i = 0; i < 6; ++i)
        pages.append({1200, 700, {{QStringLiteral("Page %1 of the claims").arg(i + 1), {}}}});
    write(QStringLiteral("in.pdf"), ScannedPdf(pages));
    const QString tmp = path(QStringLiteral("tmp"));
    // patentdl-ocr-stale has no one holding its lock, while HeldLock holds the lock of
    // patentdl-ocr-held for the whole test.
    QVERIFY(QDir().mkpath(tmp + QStringLiteral("/patentdl-ocr-stale")));
    write(QStringLiteral("tmp/patentdl-ocr-stale/page-0.pdf"), "half");
    QVERIFY(QDir().mkpath(tmp + QStringLiteral("/patentdl-ocr-held")));
    HeldLock lock(tmp + QStringLiteral("/patentdl-ocr-held/lock"));
    QVERIFY(lock.held());

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), tmp);
    process.setProcessEnvironment(environment);
    process.start(Bin(QStringLiteral("patentdl")),
                  {QStringLiteral("ocr"), path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QVERIFY(process.waitForStarted());
    // Every entry of tmp, hidden ones included.
    const auto entries = [&tmp] { return QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    // Recognition has begun once tmp holds an entry other than the two prepared folders.
    const auto recognising = [&entries] {
        QStringList own = entries();
        own.removeAll(QStringLiteral("patentdl-ocr-held"));
        own.removeAll(QStringLiteral("patentdl-ocr-stale"));
        return !own.isEmpty(); // the recogniser's folder
    };
    QTRY_VERIFY_WITH_TIMEOUT(recognising(), 60000);
    QTRY_VERIFY(!ChildrenOf(pid_t(process.processId())).isEmpty());
    // The first child of patentdl is taken as the recogniser.
    const pid_t recogniser = ChildrenOf(pid_t(process.processId())).first();
    // Kills the recogniser on return, whatever happened, so none is left running if a check fails.
    struct EndRecogniser
    {
        pid_t pid;
        ~EndRecogniser() { ::kill(pid, SIGKILL); } // whatever the test found
    } endRecogniser{recogniser};
    ::kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(process.waitForFinished(20000));
    QTRY_VERIFY_WITH_TIMEOUT(ProcessEnded(recogniser), 60000);
    QCOMPARE(othersThan({QStringLiteral("in.pdf")}), QStringList());
    // Only the held folder is left: the stale folder and the recogniser's own folder are both
    // gone.
    QCOMPARE(entries(), QStringList{QStringLiteral("patentdl-ocr-held")});
}

// "patentdl ocr": an EP publication is read in English, German and French.
void OcrToolTest::commandLineTakesTheLanguagesFromTheNumber()
{
    // German words, which read correctly only if deu is among the languages chosen from the EP
    // number in the name.
    QList<ScannedPage> pages{{1200, 400, {{QStringLiteral("Federnde Klemme"), {}}}}};
    write(QStringLiteral("Klemme-EP1000003A1.pdf"), ScannedPdf(pages));
    const QString output = path(QStringLiteral("searchable.pdf"));
    const Run run = RunProgram(Bin(QStringLiteral("patentdl")),
                               {QStringLiteral("ocr"), path(QStringLiteral("Klemme-EP1000003A1.pdf")), output});
    QCOMPARE(run.exitCode, 0);
    QStringList words;
    for (const auto &[text, box] : wordsOf(output, 1))
        words << text;
    QCOMPARE(words, QStringList({QStringLiteral("Federnde"), QStringLiteral("Klemme")}));
    // A --languages value with a path in it is refused with exit 2, even when it starts with a
    // real language name.
    QCOMPARE(RunProgram(Bin(QStringLiteral("patentdl")),
                        {QStringLiteral("ocr"), QStringLiteral("--languages"), QStringLiteral("eng/../x"),
                         path(QStringLiteral("Klemme-EP1000003A1.pdf")), output})
                 .exitCode,
             2);
}

void OcrToolTest::languagesByOffice_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("languages");
    QTest::newRow("EP") << "Klemme-EP1000003A1.pdf"
                        << "eng+deu+fra";
    // The folder part of the path does not matter; the number in the file name decides.
    QTest::newRow("WO") << "/x/Holder-WO2010050748A2.pdf"
                        << "eng+deu+fra";
    QTest::newRow("DE") << "Halter-DE102010001234A1.pdf"
                        << "deu";
    QTest::newRow("AT") << "Halter-AT512345B1.pdf"
                        << "deu";
    QTest::newRow("CH") << "Halter-CH700123A2.pdf"
                        << "deu";
    QTest::newRow("FR") << "Support-FR2912345A1.pdf"
                        << "fra";
    QTest::newRow("CN") << "支架-CN101234567A.pdf"
                        << "chi_sim";
    QTest::newRow("US") << "Holder-US2010123456A1.pdf"
                        << "eng";
    // With no number in the name, the languages fall back to eng.
    QTest::newRow("no number") << "scan.pdf"
                               << "eng";
}

void OcrToolTest::languagesByOffice()
{
    QFETCH(QString, file);
    QFETCH(QString, languages);
    QCOMPARE(OcrLanguagesForFile(file), languages);
    // Every list chosen also passes IsOcrLanguageList.
    QVERIFY(IsOcrLanguageList(languages));
}

// The demo service's pages are scans like the office's: the text layer
// finds their heading and sentences.
void OcrToolTest::demoPagesAreSearchableOnceRead()
{
    // The seed comes from the number and the page, so the page drawn here and scannedPageLines
    // below describe the same lines.
    const quint32 seed = DemoPageSeed(QStringLiteral("1000003"), 2);
    write(QStringLiteral("page.pdf"), DemoPages::scannedPagePdf(QStringLiteral("EP1000003 A1 - page 2 of 5"), seed));
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")),
                               {path(QStringLiteral("page.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
    const Run text = RunProgram(QStringLiteral("pdftotext"), {path(QStringLiteral("out.pdf")), QStringLiteral("-")});
    const QString found = text.out.simplified();
    QVERIFY2(found.contains(QStringLiteral("EP1000003")) && found.contains(QStringLiteral("page 2 of 5")),
             qPrintable(found));
    // Recognition is not perfect ("A1" may read "Al"): nearly every word.
    const QStringList words = DemoPages::scannedPageLines(seed).join(QLatin1Char(' ')).split(QLatin1Char(' '));
    QStringList left = found.split(QLatin1Char(' '));
    int hits = 0;
    // removeOne takes each found word at most once, so a repeated word counts only as often as it
    // was recognised.
    for (const QString &word : words)
        hits += left.removeOne(word) ? 1 : 0;
    // Worked bound: of 50 expected words, at least 45 must be found, with integer division
    // rounding the bound down.
    QVERIFY2(hits >= words.size() * 9 / 10,
             qPrintable(QStringLiteral("%1 of %2 words: %3").arg(hits).arg(words.size()).arg(found)));
}

PATENTDL_TEST_MAIN(OcrToolTest)
#include "tst_ocrtool.moc"
