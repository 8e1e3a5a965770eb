#include "pdf/ocrlanguages.h"
#include "search/democatalogue.h"
#include "search/demopages.h"
#include "support/childprocesses.h"
#include "support/filesizelimit.h"
#include "support/scannedpage.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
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
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

QString Bin(const QString &name)
{
    return qEnvironmentVariable("PATENTDL_BIN_DIR") + QLatin1Char('/') + name;
}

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
    const Run run = RunProgram(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                              QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<std::pair<QString, QRectF>> words;
    for (auto match = word.globalMatch(run.out); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        words.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return words;
}

QByteArray renderedGrey(const QString &pdf)
{
    QProcess process;
    process.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-gray"), pdf});
    process.waitForFinished(60000);
    return process.readAllStandardOutput();
}
}

void OcrToolTest::init()
{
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
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList OcrToolTest::othersThan(const QStringList &names) const
{
    QStringList others = QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString &name : names)
        others.removeAll(name);
    return others;
}

void OcrToolTest::layerIsFoundWhereTheWordsAreDrawn()
{
    QList<ScannedPage> pages{{1200, 700, {{QStringLiteral("Sprocket holder comprising"), {}}, {QStringLiteral("a spring clamp"), {}}}}};
    const QByteArray scanned = ScannedPdf(pages);
    write(QStringLiteral("in.pdf"), scanned);
    QVERIFY(wordsOf(path(QStringLiteral("in.pdf")), 1).isEmpty()); // nothing to find before

    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")), {path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.isEmpty(), qPrintable(run.err));
    QCOMPARE(read(QStringLiteral("in.pdf")), scanned); // the input is never changed

    const auto words = wordsOf(path(QStringLiteral("out.pdf")), 1);
    QStringList found;
    for (const auto &[text, box] : words)
        found << text;
    QCOMPARE(found.join(QLatin1Char(' ')), QStringLiteral("Sprocket holder comprising a spring clamp"));
    // Where "clamp" is drawn, in points (300 dpi picture on a page of 72 dpi).
    const QRect drawn = pages[0].lines[1].where;
    const QRectF drawnPt(drawn.x() * 0.24, drawn.y() * 0.24, drawn.width() * 0.24, drawn.height() * 0.24);
    const QRectF clamp = words.last().second;
    QVERIFY2(clamp.right() > drawnPt.right() - 6 && clamp.right() < drawnPt.right() + 6,
             qPrintable(QStringLiteral("clamp ends at %1, drawn to %2").arg(clamp.right()).arg(drawnPt.right())));
    QVERIFY2(clamp.center().y() > drawnPt.top() - 3 && clamp.center().y() < drawnPt.bottom() + 3,
             qPrintable(QStringLiteral("clamp at y %1, drawn %2-%3").arg(clamp.center().y()).arg(drawnPt.top()).arg(drawnPt.bottom())));
    // The picture renders the same with the layer.
    QCOMPARE(renderedGrey(path(QStringLiteral("out.pdf"))), renderedGrey(path(QStringLiteral("in.pdf"))));
    QCOMPARE(othersThan({QStringLiteral("in.pdf"), QStringLiteral("out.pdf")}), QStringList());

    // Run again on its own output: every page has text now, nothing is added.
    const Run again = RunProgram(Bin(QStringLiteral("patentdl-ocr")), {path(QStringLiteral("out.pdf")), path(QStringLiteral("again.pdf"))});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(wordsOf(path(QStringLiteral("again.pdf")), 1).size(), words.size());
}

void OcrToolTest::typedPagesAreLeftAsTheyAre()
{
    QList<ScannedPage> pages{{1200, 400, {{QStringLiteral("Scanned words"), {}}}}};
    write(QStringLiteral("in.pdf"), ScannedPdf(pages, true));
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")),
                               {QStringLiteral("--threads"), QStringLiteral("2"), QStringLiteral("--progress"),
                                path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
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
    const bool sideways = turned != 180;
    QList<ScannedPage> pages{{sideways ? 700 : 1400, sideways ? 1400 : 700,
                              {{QStringLiteral("Spring loaded clamping device"), {}}, {QStringLiteral("with a steel frame"), {}}},
                              turned}};
    const QByteArray scanned = ScannedPdf(pages);
    write(QStringLiteral("in.pdf"), scanned);
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")), {path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
    const Run text = RunProgram(QStringLiteral("pdftotext"), {path(QStringLiteral("out.pdf")), QStringLiteral("-")});
    // Each line reads the right way (where a turned line starts is the
    // text extractor's guess).
    const QString found = text.out.simplified();
    QVERIFY2(found.contains(QStringLiteral("clamping device")) && found.contains(QStringLiteral("with a steel frame"))
                 && found.contains(QStringLiteral("Spring")),
             qPrintable(found + run.err));
    QCOMPARE(renderedGrey(path(QStringLiteral("out.pdf"))), renderedGrey(path(QStringLiteral("in.pdf"))));
}

// A page far larger than any scan is refused, not rendered: the rest of the
// file still gets its layer.
void OcrToolTest::oversizedPageIsRefused()
{
    QList<ScannedPage> pages{{1200, 400, {{QStringLiteral("Normal page"), {}}}}};
    QByteArray pdf = ScannedPdf(pages, true);
    // The typed page becomes 20,000 x 20,000 points, and loses its text.
    pdf.replace("/MediaBox [0 0 288 168]", "/MediaBox [0 0 20000 20000]");
    pdf.replace("(Typed text) Tj", "(          ) Tj");
    write(QStringLiteral("in.pdf"), pdf);
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")), {path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
    QVERIFY2(run.err.startsWith(QStringLiteral("patentdl-ocr: page 1: ")) && run.err.contains(QStringLiteral("more than the limit of 150 million")),
             qPrintable(run.err));
    QStringList words;
    for (const auto &[text, box] : wordsOf(path(QStringLiteral("out.pdf")), 2))
        words << text;
    QCOMPARE(words, QStringList({QStringLiteral("Normal"), QStringLiteral("page")}));
}

void OcrToolTest::badInputWritesNothing_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("input"); // empty: a scanned page
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("language not installed") << QStringList{"--languages", "eng+xyz"} << QByteArray() << 1
                                            << "the OCR language xyz is not installed (install the Debian package tesseract-ocr-xyz)";
    QTest::newRow("language with a path") << QStringList{"--languages", "../x"} << QByteArray() << 2
                                          << "--languages takes names such as eng+deu, not ../x";
    QTest::newRow("no language folder") << QStringList{"--tessdata", "/nonexistent/tessdata"} << QByteArray() << 1
                                        << "the Tesseract language folder /nonexistent/tessdata does not exist";
    QTest::newRow("not a PDF") << QStringList() << QByteArray("<html>not a pdf</html>") << 1 << "cannot be read: ";
    QTest::newRow("no pages") << QStringList() << QByteArray("%PDF-1.4\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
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
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")), options << path(QStringLiteral("in.pdf")) << path(QStringLiteral("out.pdf")));
    QCOMPARE(run.exitCode, exitCode);
    QVERIFY2(run.err.startsWith(QStringLiteral("patentdl-ocr: ") + message), qPrintable(run.err));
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
    process.start(Bin(QStringLiteral("patentdl-ocr")), {QStringLiteral("--progress"), path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(process.canReadLine(), 60000); // a page is done
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(60000));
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
    const mode_t previous = ::umask(mode_t(mask)); // the child's, as a shell would hand it on
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")), {path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    ::umask(previous);
    QCOMPARE(run.exitCode, 0);
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path(QStringLiteral("out.pdf"))).constData(), &status), 0);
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
    QCOMPARE(RunProgram(Bin(QStringLiteral("patentdl")), {QStringLiteral("ocr"), path(QStringLiteral("in.pdf")), whole}).exitCode, 0);
    const qint64 size = QFileInfo(whole).size();
    QVERIFY(QFile::remove(whole));
    QVERIFY(QDir().mkdir(path(QStringLiteral("tmp"))));
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    process.setProcessEnvironment(environment);
    LimitFileSize(process, less < 0 ? 0 : size - less);
    process.start(Bin(QStringLiteral("patentdl")), {QStringLiteral("ocr"), path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), 1);
    QVERIFY2(err.endsWith(QStringLiteral("patentdl-ocr: cannot be written: no space left on the disk for %1\n")
                              .arg(path(QStringLiteral("out.pdf")))),
             qPrintable(err));
    // Tesseract says nothing when it cannot write a page's layer; it is named.
    QCOMPARE(err.contains(QStringLiteral("patentdl-ocr: page 1: its layer was not written whole in ") + path(QStringLiteral("tmp"))),
             !layerFits);
    QCOMPARE(othersThan({QStringLiteral("in.pdf")}), QStringList());
    QCOMPARE(QDir(path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList());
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
    QVERIFY(QDir().mkpath(tmp + QStringLiteral("/patentdl-ocr-stale")));
    write(QStringLiteral("tmp/patentdl-ocr-stale/page-0.pdf"), "half");
    QVERIFY(QDir().mkpath(tmp + QStringLiteral("/patentdl-ocr-held")));
    HeldLock lock(tmp + QStringLiteral("/patentdl-ocr-held/lock"));
    QVERIFY(lock.held());

    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), tmp);
    process.setProcessEnvironment(environment);
    process.start(Bin(QStringLiteral("patentdl")), {QStringLiteral("ocr"), path(QStringLiteral("in.pdf")), path(QStringLiteral("out.pdf"))});
    QVERIFY(process.waitForStarted());
    const auto entries = [&tmp] { return QDir(tmp).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    const auto recognising = [&entries] {
        QStringList own = entries();
        own.removeAll(QStringLiteral("patentdl-ocr-held"));
        own.removeAll(QStringLiteral("patentdl-ocr-stale"));
        return !own.isEmpty(); // the recogniser's folder
    };
    QTRY_VERIFY_WITH_TIMEOUT(recognising(), 60000);
    QTRY_VERIFY(!ChildrenOf(pid_t(process.processId())).isEmpty());
    const pid_t recogniser = ChildrenOf(pid_t(process.processId())).first();
    struct EndRecogniser
    {
        pid_t pid;
        ~EndRecogniser() { ::kill(pid, SIGKILL); } // whatever the test found
    } endRecogniser{recogniser};
    ::kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(process.waitForFinished(20000));
    QTRY_VERIFY_WITH_TIMEOUT(ProcessEnded(recogniser), 60000);
    QCOMPARE(othersThan({QStringLiteral("in.pdf")}), QStringList());
    QCOMPARE(entries(), QStringList{QStringLiteral("patentdl-ocr-held")});
}

// "patentdl ocr": an EP publication is read in English, German and French.
void OcrToolTest::commandLineTakesTheLanguagesFromTheNumber()
{
    QList<ScannedPage> pages{{1200, 400, {{QStringLiteral("Federnde Klemme"), {}}}}};
    write(QStringLiteral("Klemme-EP1000003A1.pdf"), ScannedPdf(pages));
    const QString output = path(QStringLiteral("searchable.pdf"));
    const Run run = RunProgram(Bin(QStringLiteral("patentdl")), {QStringLiteral("ocr"), path(QStringLiteral("Klemme-EP1000003A1.pdf")), output});
    QCOMPARE(run.exitCode, 0);
    QStringList words;
    for (const auto &[text, box] : wordsOf(output, 1))
        words << text;
    QCOMPARE(words, QStringList({QStringLiteral("Federnde"), QStringLiteral("Klemme")}));
    QCOMPARE(RunProgram(Bin(QStringLiteral("patentdl")), {QStringLiteral("ocr"), QStringLiteral("--languages"), QStringLiteral("eng/../x"),
                                                          path(QStringLiteral("Klemme-EP1000003A1.pdf")), output})
                 .exitCode,
             2);
}

void OcrToolTest::languagesByOffice_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("languages");
    QTest::newRow("EP") << "Klemme-EP1000003A1.pdf" << "eng+deu+fra";
    QTest::newRow("WO") << "/x/Holder-WO2010050748A2.pdf" << "eng+deu+fra";
    QTest::newRow("DE") << "Halter-DE102010001234A1.pdf" << "deu";
    QTest::newRow("AT") << "Halter-AT512345B1.pdf" << "deu";
    QTest::newRow("CH") << "Halter-CH700123A2.pdf" << "deu";
    QTest::newRow("FR") << "Support-FR2912345A1.pdf" << "fra";
    QTest::newRow("CN") << "支架-CN101234567A.pdf" << "chi_sim";
    QTest::newRow("US") << "Holder-US2010123456A1.pdf" << "eng";
    QTest::newRow("no number") << "scan.pdf" << "eng";
}

void OcrToolTest::languagesByOffice()
{
    QFETCH(QString, file);
    QFETCH(QString, languages);
    QCOMPARE(OcrLanguagesForFile(file), languages);
    QVERIFY(IsOcrLanguageList(languages));
}

// The demo service's pages are scans like the office's: the text layer
// finds their heading and sentences.
void OcrToolTest::demoPagesAreSearchableOnceRead()
{
    const quint32 seed = DemoPageSeed(QStringLiteral("1000003"), 2);
    write(QStringLiteral("page.pdf"), DemoPages::scannedPagePdf(QStringLiteral("EP1000003 A1 - page 2 of 5"), seed));
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-ocr")), {path(QStringLiteral("page.pdf")), path(QStringLiteral("out.pdf"))});
    QCOMPARE(run.exitCode, 0);
    const Run text = RunProgram(QStringLiteral("pdftotext"), {path(QStringLiteral("out.pdf")), QStringLiteral("-")});
    const QString found = text.out.simplified();
    QVERIFY2(found.contains(QStringLiteral("EP1000003")) && found.contains(QStringLiteral("page 2 of 5")), qPrintable(found));
    // Recognition is not perfect ("A1" may read "Al"): nearly every word.
    const QStringList words = DemoPages::scannedPageLines(seed).join(QLatin1Char(' ')).split(QLatin1Char(' '));
    QStringList left = found.split(QLatin1Char(' '));
    int hits = 0;
    for (const QString &word : words)
        hits += left.removeOne(word) ? 1 : 0;
    QVERIFY2(hits >= words.size() * 9 / 10, qPrintable(QStringLiteral("%1 of %2 words: %3").arg(hits).arg(words.size()).arg(found)));
}

PATENTDL_TEST_MAIN(OcrToolTest)
#include "tst_ocrtool.moc"
