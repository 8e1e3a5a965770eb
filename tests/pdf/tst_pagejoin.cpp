/*
 * Tests joining numbered page files (prefix-NNN.pdf) into one PDF per prefix. Each test fills a
 * fresh temporary folder with pages and optional patent records, then runs a PageJoinBatch, or
 * PageJoinProcess objects directly, with either the built merge program or a small shell script
 * set as the program. It then checks the per-group outcome texts, the joined file's pages, title,
 * outline and information, and which pages and records stay or move to the trash. Most tests end
 * by checking that no dot-named work entries are left in the folder. init and cleanup bracket
 * every test, so each test starts from empty settings and an empty folder.
 */
#include "record/patentrecordfile.h"
#include "base/regularfile.h"
#include "base/terminationsignals.h"
#include "pdf/ocrshare.h"
#include "pdf/pagejoinbatch.h"
#include "pdf/pagejoinprocess.h"
#include "support/pdfreader.h"
#include "support/pdfsamples.h"
#include "support/readonlyfolder.h"
#include "support/scannedpage.h"
#include "support/testmain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Builds a path under PATENTDL_BIN_DIR. If the variable is unset the result is "/" plus the name,
// and starting that program would fail.
QString Bin(const QString &name)
{
    return qEnvironmentVariable("PATENTDL_BIN_DIR") + QLatin1Char('/') + name;
}

// Files trash folder under the generic data location, in the freedesktop trash layout. Tests
// create it so that moving pages to the trash has a place to go.
QString TrashFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash/files/");
}

// Reads /Title from the document information dictionary with QPDF. Any std::exception thrown while
// opening or reading gives an empty string, so a bad file fails the QCOMPARE instead of aborting
// the test run.
QString DocumentTitle(const QString &path)
{
    try {
        QPDF pdf;
        pdf.processFile(path.toLocal8Bit().constData());
        return QString::fromStdString(pdf.getTrailer().getKey("/Info").getKey("/Title").getUTF8Value());
    } catch (const std::exception &) {
        return {};
    }
}
}

// QtTest runs the private slots in declaration order, calling init before and cleanup after each
// one, so no test depends on files left by another.
class PageJoinTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    // Gives the owner full rights back before the folder is deleted, because unwritableFolder
    // leaves it read-only and the delete would otherwise fail.
    void cleanup();
    void outcomesOfAFolder();
    void thousandPagesInPageOrder();
    void overwriteReplacesTheOldOutput();
    void trashOnlyAfterASuccessfulJoin();
    void pagesTheTrashDoesNotTakeAreNamed();
    void joinedFileThatIsNotWholeKeepsThePages_data();
    void joinedFileThatIsNotWholeKeepsThePages();
    void recordsGiveTheJoinedFileItsOutlineAndInformation();
    void nothingIsReadOrWrittenThroughWhatIsNoFile_data();
    void nothingIsReadOrWrittenThroughWhatIsNoFile();
    void unfinishedPatentsWait();
    void unwritableFolder();
    void stopLeavesNothingBehind();
    void terminationSignalStopsTheRun();
    void textLayerWithItsProgress();
    void pageWithoutLayerIsNamed();
    void pageThatTakesTooLongIsJoinedWithoutALayer();
    void layersAtOnceShareOneMemoryBudget();

private:
    // QVERIFY in a void helper returns only from the helper: a failed write is reported, but the
    // calling test goes on.
    void page(const QString &name, const QByteArray &bytes);
    // The default content is a one-page PDF whose marker is the base name, e.g. "b-001.pdf" gets
    // marker "b-001". PageMarkers later reads these markers back to check page order.
    void page(const QString &name) { page(name, MakePdf({QFileInfo(name).completeBaseName()})); }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Returns one "outcome detail" string per group, in group order. It gives "not started" or
    // "not finished" instead, so a QCOMPARE on the list still reports what went wrong.
    QStringList run(PageJoinBatch &batch, const PageJoinBatch::Options &options);
    // Lists only dot-named entries, which is where the batch's work folders show up. An empty list
    // means no work folder or partial output was left.
    QStringList leftovers() const;
    // A merge program that says it started and then waits to be ended.
    QString hangingProgram();
    // A merge program that ends well, its output a copy of `joined`.
    QString copyingProgram(const QByteArray &joined);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void PageJoinTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>(TestHome() + QStringLiteral("/join-XXXXXX"));
    QVERIFY(m_dir->isValid());
}

void PageJoinTest::cleanup()
{
    QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_dir.reset();
}

void PageJoinTest::page(const QString &name, const QByteArray &bytes)
{
    QVERIFY(WriteBytes(path(name), bytes));
}

// "outcome detail" per group, in group order.
QStringList PageJoinTest::run(PageJoinBatch &batch, const PageJoinBatch::Options &options)
{
    // Always sets the built merge program, replacing any program set before. Tests that need a
    // script program therefore call start themselves instead of using run.
    batch.setProgram(Bin(QStringLiteral("patentdl-merge")));
    QSignalSpy finished(&batch, &PageJoinBatch::finished);
    if (!batch.start(m_dir->path(), options))
        return {QStringLiteral("not started")};
    if (!finished.wait(30000))
        return {QStringLiteral("not finished")};
    QStringList shown;
    for (const PageJoinResult &result : batch.results())
        shown << (OutcomeText(result.outcome) + QLatin1Char(' ') + ResultDetailText(result)).trimmed();
    return shown;
}

QStringList PageJoinTest::leftovers() const
{
    return QDir(m_dir->path())
        .entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString PageJoinTest::hangingProgram()
{
    // The script sits in the test folder without a dot name and without a .pdf ending, so
    // leftovers does not list it.
    const QString script = path(QStringLiteral("hang.sh"));
    // The last argument is the output: write half of it, then wait.
    const QByteArray text =
        "#!/bin/sh\nfor last; do :; done\necho half > \"$last\"\ntouch \"$last.started\"\nexec sleep 600\n";
    // An empty path is returned when the write fails, so setProgram then gets an empty program.
    if (!WriteBytes(script, text))
        return {};
    // Only the owner's execute bit is needed, since the batch runs the script as this same user.
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// made.bin and copy.sh are not dot-named, so they never appear in leftovers. The script copies
// made.bin over its last argument, whatever the other arguments are.
QString PageJoinTest::copyingProgram(const QByteArray &joined)
{
    const QString made = path(QStringLiteral("made.bin"));
    const QString script = path(QStringLiteral("copy.sh"));
    if (!WriteBytes(made, joined)
        || !WriteBytes(script, "#!/bin/sh\nfor last; do :; done\ncp '" + QFile::encodeName(made) + "' \"$last\"\n"))
        return {};
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return script;
}

// The groups come back sorted by prefix: b, clash, cut, gap, html, there, zero, which is seven
// results. Their outcomes add up to the summary: done 1 (b), missing 1 (gap), unfit 2 (html,
// zero), existing 1 (there) and error 2 (clash, cut).
void PageJoinTest::outcomesOfAFolder()
{
    for (const char *name : {"b-002.pdf", "b-001.pdf", "b-003.pdf"})
        page(QString::fromLatin1(name));
    // Scanning lists the bracketed copy as skipped, so it does not form a group.
    page(QStringLiteral("b-001[001].pdf")); // renamed copy: skipped
    page(QStringLiteral("gap-001.pdf"));
    page(QStringLiteral("gap-004.pdf"));
    page(QStringLiteral("html-001.pdf"));
    page(QStringLiteral("html-002.pdf"), "<html><body>Not found</body></html>"); // a web page saved as .pdf
    page(QStringLiteral("zero-001.pdf"), QByteArray());                          // a zero-byte page
    page(QStringLiteral("clash-001.pdf"));
    // "clash-001" and "clash-0001" both give page 1, so the clash group fails with both names
    // listed.
    page(QStringLiteral("clash-0001.pdf"));
    page(QStringLiteral("there-001.pdf"));
    page(QStringLiteral("there.pdf"), "keep me");
    const QByteArray whole = MakePdf({"cut-001"});
    // Cutting just before "endstream" leaves a file that starts like a PDF but cannot be merged.
    // Its error text therefore comes from the merge program.
    page(QStringLiteral("cut-001.pdf"), whole.left(whole.indexOf("endstream"))); // passes the check, cannot be read

    PageJoinBatch batch;
    const QStringList shown = run(batch, {});
    QCOMPARE(batch.scan().skipped, QStringList{"b-001[001].pdf"});
    QCOMPARE(shown.size(), 7);
    QVERIFY2(shown.at(0).startsWith(QStringLiteral("完成 ")), qPrintable(shown.at(0))); // b
    QVERIFY2(shown.at(0).endsWith(QStringLiteral(" KB")), qPrintable(shown.at(0)));
    QCOMPARE(shown.at(1), QStringLiteral("出错 页码重复或为0：clash-0001.pdf, clash-001.pdf"));
    QVERIFY2(shown.at(2).startsWith(QStringLiteral("出错 ")),
             qPrintable(shown.at(2))); // cut: the merge program's message
    // gap has pages 1 and 4, so the missing range is reported as "2-3".
    QCOMPARE(shown.at(3), QStringLiteral("缺页 2-3"));
    QCOMPARE(shown.at(4), QStringLiteral("不合格 html-002.pdf"));
    QCOMPARE(shown.at(5), QStringLiteral("已存在 there.pdf"));
    QCOMPARE(shown.at(6), QStringLiteral("不合格 zero-001.pdf"));
    QCOMPARE(batch.summary(), QStringLiteral("共7组：完成1，缺页1，不合格2，已存在1，出错2"));

    // The pages were written as 002, 001, 003, yet the joined file holds them in page-number
    // order.
    QCOMPARE(PageMarkers(path(QStringLiteral("b.pdf"))), (QStringList{"b-001", "b-002", "b-003"}));
    QCOMPARE(DocumentTitle(path(QStringLiteral("b.pdf"))), QStringLiteral("b"));
    // The size shown in the result is the actual size of the joined file on disk.
    QCOMPARE(QFileInfo(path(QStringLiteral("b.pdf"))).size(), batch.results().at(0).bytes);
    // A group that does not finish as done leaves no joined file behind.
    for (const char *name : {"gap.pdf", "html.pdf", "zero.pdf", "clash.pdf", "cut.pdf"})
        QVERIFY2(!QFile::exists(path(QString::fromLatin1(name))), name);
    QFile kept(path(QStringLiteral("there.pdf")));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("keep me"));
    // Without trashPages, the pages of a joined group stay where they are.
    QVERIFY(QFile::exists(path(QStringLiteral("b-001.pdf"))));
    QCOMPARE(leftovers(), QStringList());
}

void PageJoinTest::thousandPagesInPageOrder()
{
    // A title with characters beyond Latin-1, and 1,000 pages: 999 sorts after 1000 by name.
    const QString prefix = QStringLiteral("装置-EP1");
    // The width 3 pads 1..999 to three digits, but 1000 gets four. Sorted by name, "999" would
    // come after "1000", so the order checked here must come from the page number.
    for (int number = 1; number <= 1000; ++number)
        page(prefix + QStringLiteral("-%1.pdf").arg(number, 3, 10, QLatin1Char('0')),
             MakePdf({QStringLiteral("P%1").arg(number)}));
    PageJoinBatch batch;
    const QStringList shown = run(batch, {});
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("完成")), qPrintable(shown.first()));
    const QStringList pages = PageMarkers(path(prefix + QStringLiteral(".pdf")));
    QCOMPARE(pages.size(), 1000);
    QCOMPARE(pages.at(0), QStringLiteral("P1"));
    // Index 998 is the 999th page and 999 is the last, which proves that 1000 follows 999.
    QCOMPARE(pages.at(998), QStringLiteral("P999"));
    QCOMPARE(pages.at(999), QStringLiteral("P1000"));
    QCOMPARE(DocumentTitle(path(prefix + QStringLiteral(".pdf"))), prefix);
}

void PageJoinTest::overwriteReplacesTheOldOutput()
{
    page(QStringLiteral("x-001.pdf"));
    // x.pdf is a plain file with text content; with overwrite set, it is replaced by the joined
    // PDF instead of giving "已存在".
    page(QStringLiteral("x.pdf"), "old");
    PageJoinBatch batch;
    PageJoinBatch::Options options;
    options.overwrite = true;
    const QStringList shown = run(batch, options);
    QVERIFY2(shown.first().startsWith(QStringLiteral("完成")), qPrintable(shown.first()));
    QCOMPARE(PageMarkers(path(QStringLiteral("x.pdf"))), QStringList{"x-001"});
}

void PageJoinTest::trashOnlyAfterASuccessfulJoin()
{
    QVERIFY(QDir().mkpath(TrashFolder())); // as a desktop has it
    page(QStringLiteral("trashok-001.pdf"));
    page(QStringLiteral("trashok-002.pdf"));
    page(QStringLiteral("trashbad-001.pdf"));
    page(QStringLiteral("trashbad-002.pdf"), "<html></html>");
    // trashgap has only page 2, so it is missing page 1 and is never joined.
    page(QStringLiteral("trashgap-002.pdf"));
    const QByteArray whole = MakePdf({"c"});
    page(QStringLiteral("trashcut-001.pdf"), whole.left(whole.indexOf("endstream")));
    // The record goes with the pages it belongs to, and only then.
    PatentRecordFile record;
    record.number = QStringLiteral("EP1");
    QCOMPARE(WritePatentRecord(path(QStringLiteral("trashok.json")), record), QString());
    // trashbad's record must stay, because its html page keeps the group from joining.
    QCOMPARE(WritePatentRecord(path(QStringLiteral("trashbad.json")), record), QString());
    PageJoinBatch batch;
    PageJoinBatch::Options options;
    options.trashPages = true;
    const QStringList shown = run(batch, options);
    QCOMPARE(shown.size(), 4);
    QVERIFY(shown.at(3).startsWith(QStringLiteral("完成"))); // trashok
    QVERIFY(!QFile::exists(path(QStringLiteral("trashok-001.pdf"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("trashok-002.pdf"))));
    QVERIFY(QFile::exists(TrashFolder() + QStringLiteral("trashok-002.pdf")));
    QVERIFY(!QFile::exists(path(QStringLiteral("trashok.json"))));
    QVERIFY(QFile::exists(TrashFolder() + QStringLiteral("trashok.json")));
    QVERIFY(QFile::exists(path(QStringLiteral("trashbad.json"))));
    QCOMPARE(PageMarkers(path(QStringLiteral("trashok.pdf"))), (QStringList{"trashok-001", "trashok-002"}));
    // Every group that was not joined keeps its pages.
    for (const char *name : {"trashbad-001.pdf", "trashbad-002.pdf", "trashgap-002.pdf", "trashcut-001.pdf"})
        QVERIFY2(QFile::exists(path(QString::fromLatin1(name))), name);
}

// A trash that takes nothing: the patent is joined, its pages and record
// stay, and its result names the first of them.
void PageJoinTest::pagesTheTrashDoesNotTakeAreNamed()
{
    // The test needs a trash folder that refuses writes. It is skipped where a read-only folder
    // does not refuse this process.
    if (!ReadOnlyFolder::KeepsOut())
        QSKIP("read-only folders do not keep this process out");
    QVERIFY(QDir().mkpath(TrashFolder()));
    page(QStringLiteral("s-001.pdf"));
    page(QStringLiteral("s-002.pdf"));
    PatentRecordFile record;
    record.number = QStringLiteral("EP1");
    QCOMPARE(WritePatentRecord(path(QStringLiteral("s.json")), record), QString());
    PageJoinBatch batch;
    PageJoinBatch::Options options;
    options.trashPages = true;
    QStringList shown;
    {
        // The lock on the trash holds only for the run; it is released when the block ends.
        const ReadOnlyFolder locked(TrashFolder());
        shown = run(batch, options);
    }
    const QString joined = path(QStringLiteral("s.pdf"));
    // The note names only the first file that stayed, with the count of all of them: 3 here, two
    // pages and the record.
    QCOMPARE(shown,
             QStringList{QStringLiteral("完成 ") + JoinedSizeText(QFileInfo(joined).size())
                         + QStringLiteral("；未能移到回收站：s-001.pdf（共 3 个文件）")});
    // stayed holds full paths, the pages in page order and then the record.
    QCOMPARE(batch.results().first().stayed,
             (QStringList{path(QStringLiteral("s-001.pdf")), path(QStringLiteral("s-002.pdf")),
                          path(QStringLiteral("s.json"))}));
    for (const char *name : {"s-001.pdf", "s-002.pdf", "s.json"})
        QVERIFY2(QFile::exists(path(QString::fromLatin1(name))), name);
    QCOMPARE(PageMarkers(joined), (QStringList{"s-001", "s-002"}));
}

void PageJoinTest::joinedFileThatIsNotWholeKeepsThePages_data()
{
    QTest::addColumn<QByteArray>("joined");
    QTest::addColumn<int>("found");
    const QByteArray whole = MakePdf({"w-001", "w-002"});
    // found is the number of pages the joined file reads back as. Both cut-off copies read as 0
    // pages, and a one-page file reads as 1 where 2 are expected.
    QTest::newRow("cut short, as a full disk leaves it") << whole.left(whole.size() / 2) << 0;
    QTest::newRow("cut before its last line") << whole.left(whole.lastIndexOf("startxref")) << 0;
    QTest::newRow("a page short") << MakePdf({"w-001"}) << 1;
}

// The merge program says it joined, but its file does not read whole with
// every page: the group is an error, nothing takes the output's place, and
// no page or record goes to the trash.
void PageJoinTest::joinedFileThatIsNotWholeKeepsThePages()
{
    QFETCH(QByteArray, joined);
    QFETCH(int, found);
    QVERIFY(QDir().mkpath(TrashFolder()));
    page(QStringLiteral("w-001.pdf"));
    page(QStringLiteral("w-002.pdf"));
    PatentRecordFile record;
    record.number = QStringLiteral("EP1");
    QCOMPARE(WritePatentRecord(path(QStringLiteral("w.json")), record), QString());
    PageJoinBatch batch;
    PageJoinBatch::Options options;
    options.trashPages = true;
    // The copying script claims success however broken its copy is. Only the batch's own check of
    // the joined file can catch the fault.
    const QString program = copyingProgram(joined);
    QVERIFY(!program.isEmpty());
    batch.setProgram(program);
    QSignalSpy finished(&batch, &PageJoinBatch::finished);
    QVERIFY(batch.start(m_dir->path(), options));
    QVERIFY(finished.wait(30000));
    QCOMPARE(batch.results().size(), 1);
    QCOMPARE(batch.results().first().outcome, GroupOutcome::Error);
    QCOMPARE(batch.results().first().detail, QStringLiteral("合并后的文件不完整：读出 %1 页，应为 2 页").arg(found));
    for (const char *name : {"w-001.pdf", "w-002.pdf", "w.json"})
        QVERIFY2(QFile::exists(path(QString::fromLatin1(name)))
                     && !QFile::exists(TrashFolder() + QString::fromLatin1(name)),
                 name);
    // The bad output never takes w.pdf's place, and leftovers shows its work folder was removed.
    QVERIFY(!QFile::exists(path(QStringLiteral("w.pdf"))));
    QCOMPARE(leftovers(), QStringList());
}

// The record beside the pages gives the joined file its outline and
// information; a damaged one is noted and the join goes on as without one.
void PageJoinTest::recordsGiveTheJoinedFileItsOutlineAndInformation()
{
    // Four pages, so a section whose start page is past page 4 cannot get an outline entry.
    for (int n = 1; n <= 4; ++n)
        page(QStringLiteral("rec-%1.pdf").arg(n, 3, 10, QLatin1Char('0')));
    PatentRecordFile record;
    record.number = QStringLiteral("WO2010050748");
    record.title = QStringLiteral("Mount (quick) \\ caméra 快速");
    record.applicants = {QStringLiteral("ACME [GB]"), QStringLiteral("株式会社 [JP]")};
    record.ipc = {QStringLiteral("G03B17/56"), QStringLiteral("F16M11/04")};
    record.cpc = {QStringLiteral("G03B17/56"), QStringLiteral("F16M13/00")};
    record.hasSections = true;
    // The outline check expects BIBLIOGRAPHY@1, ABSTRACT@1, DESCRIPTION@2, claims@3 and
    // NEW_PART@4. Claims is given before ABSTRACT here but lands after DESCRIPTION, so entries are
    // ordered by page. DRAWINGS (page 5), SEARCH_REPORT (0), AMENDED_CLAIMS (empty) and OTHER
    // ("two") are left out, and the lowercase "claims" still gets its translated name.
    record.sections = {
        {QStringLiteral("BIBLIOGRAPHY"), QStringLiteral("1")},  {QStringLiteral("claims"), QStringLiteral("3")},
        {QStringLiteral("ABSTRACT"), QStringLiteral("1")},      {QStringLiteral("DESCRIPTION"), QStringLiteral("2")},
        {QStringLiteral("DRAWINGS"), QStringLiteral("5")},      {QStringLiteral("SEARCH_REPORT"), QStringLiteral("0")},
        {QStringLiteral("AMENDED_CLAIMS"), QStringLiteral("")}, {QStringLiteral("NEW_PART"), QStringLiteral("4")},
        {QStringLiteral("OTHER"), QStringLiteral("two")}};
    QCOMPARE(WritePatentRecord(path(QStringLiteral("rec.json")), record), QString());
    page(QStringLiteral("bad-001.pdf"));
    // A record cut off in the middle of its JSON. The note carries its name with an empty reason,
    // and its group joins as if it had no record.
    page(QStringLiteral("bad.json"), "{\"format\": 1, \"number\": ");
    page(QStringLiteral("plain-001.pdf"));

    PageJoinBatch batch;
    const QStringList shown = run(batch, {});
    // The groups in order are bad, plain and rec.
    QCOMPARE(shown.size(), 3);
    QVERIFY2(shown.at(0).startsWith(QStringLiteral("完成"))
                 && shown.at(0).contains(RecordIgnoredText.arg(QStringLiteral("bad.json"), QString())),
             qPrintable(shown.at(0)));
    QVERIFY(!shown.at(1).contains(QStringLiteral("专利记录"))); // none: nothing to say
    QVERIFY2(shown.at(2).startsWith(QStringLiteral("完成")) && !shown.at(2).contains(QStringLiteral("专利记录")),
             qPrintable(shown.at(2)));

    const PdfFacts joined = ReadPdfFacts(path(QStringLiteral("rec.pdf")));
    QCOMPARE(joined.outline,
             QStringList({QStringLiteral("著录项目@1"), QStringLiteral("摘要@1"), QStringLiteral("说明书@2"),
                          QStringLiteral("权利要求书@3"), QStringLiteral("NEW_PART@4")}));
    // Title is the number and the title joined by a space. The backslash and brackets must come
    // back unchanged from the PDF string.
    QCOMPARE(joined.info.value(QStringLiteral("Title")), QStringLiteral("WO2010050748 Mount (quick) \\ caméra 快速"));
    QCOMPARE(joined.info.value(QStringLiteral("Author")), QStringLiteral("ACME [GB]; 株式会社 [JP]"));
    QCOMPARE(joined.info.value(QStringLiteral("Subject")), record.title);
    // The IPC codes come first, then the CPC codes; G03B17/56 is in both and shows once.
    QCOMPARE(joined.info.value(QStringLiteral("Keywords")), QStringLiteral("G03B17/56; F16M11/04; F16M13/00"));
    // Without a usable record the title falls back to the prefix, and there is no outline.
    QCOMPARE(DocumentTitle(path(QStringLiteral("bad.pdf"))), QStringLiteral("bad"));
    QVERIFY(ReadPdfFacts(path(QStringLiteral("bad.pdf"))).outline.isEmpty());
    QCOMPARE(DocumentTitle(path(QStringLiteral("plain.pdf"))), QStringLiteral("plain"));
    // The records stay beside the joined files.
    QVERIFY(QFile::exists(path(QStringLiteral("rec.json"))));
    QVERIFY(leftovers().isEmpty());
}

void PageJoinTest::nothingIsReadOrWrittenThroughWhatIsNoFile_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("keep what is there") << false;
    QTest::newRow("overwrite") << true;
}

// A link where the joined file goes, a FIFO or a device where a page or a
// record is read: the join neither writes through the link nor waits on the
// FIFO nor reads the device without end.
void PageJoinTest::nothingIsReadOrWrittenThroughWhatIsNoFile()
{
    // The groups in order are fifo, link, pipe and zero, which matches the indices checked below.
    QFETCH(bool, overwrite);
    QTemporaryDir outside(TestHome() + QStringLiteral("/outside-XXXXXX"));
    const QString target = outside.filePath(QStringLiteral("written-here.pdf"));
    page(QStringLiteral("link-001.pdf"));
    // The link's target does not exist, so writing through the link would create a file outside
    // the test folder. The check on target below catches that in both rows.
    QVERIFY(QFile::link(target, path(QStringLiteral("link.pdf")))); // dangling
    page(QStringLiteral("fifo-001.pdf"));
    // A FIFO with no writer: opening it for reading would block, so the group must be judged
    // without opening it.
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("fifo-002.pdf"))).constData(), 0600), 0);
    page(QStringLiteral("zero-001.pdf"));
    // A record that is a link to an endless device; reading it whole would never end.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path(QStringLiteral("zero.json"))));
    page(QStringLiteral("pipe-001.pdf"));
    QCOMPARE(::mkfifo(QFile::encodeName(path(QStringLiteral("pipe.json"))).constData(), 0600), 0);

    PageJoinBatch batch;
    PageJoinBatch::Options options;
    options.overwrite = overwrite;
    const QStringList shown = run(batch, options);
    QCOMPARE(shown.size(), 4);
    // Its second page is never read, and the patent is not joined without it.
    QCOMPARE(shown.at(0), QStringLiteral("不合格 fifo-002.pdf；") + NotRegularFileText);
    // With overwrite the link itself is replaced by the joined file. Without overwrite the link
    // counts as an existing output and is left as it is.
    if (overwrite) {
        // Replaced as a link: the link goes, its target is never written.
        QVERIFY2(shown.at(1).startsWith(QStringLiteral("完成")), qPrintable(shown.at(1)));
        QVERIFY(!QFileInfo(path(QStringLiteral("link.pdf"))).isSymLink());
    } else {
        QCOMPARE(shown.at(1), QStringLiteral("已存在 link.pdf"));
        QVERIFY(QFileInfo(path(QStringLiteral("link.pdf"))).isSymLink());
    }
    QVERIFY(!QFile::exists(target));
    // Both groups with an odd record still join, and their notes give the record name with the
    // not-a-regular-file reason.
    QVERIFY2(shown.at(2).startsWith(QStringLiteral("完成"))
                 && shown.at(2).contains(RecordIgnoredText.arg(QStringLiteral("pipe.json"), NotRegularFileText)),
             qPrintable(shown.at(2)));
    QVERIFY2(shown.at(3).startsWith(QStringLiteral("完成"))
                 && shown.at(3).contains(RecordIgnoredText.arg(QStringLiteral("zero.json"), NotRegularFileText)),
             qPrintable(shown.at(3)));
    QCOMPARE(leftovers(), QStringList());
}

void PageJoinTest::unfinishedPatentsWait()
{
    page(QStringLiteral("a-001.pdf"));
    page(QStringLiteral("b-001.pdf"));
    PageJoinBatch batch;
    PageJoinBatch::Options options;
    // The predicate gets each prefix; "a" is held back, so its group shows "未完成" and no a.pdf is
    // written.
    options.unfinished = [](const QString &prefix) { return prefix == QLatin1String("a"); };
    const QStringList shown = run(batch, options);
    QCOMPARE(shown.first(), QStringLiteral("未完成"));
    QVERIFY(shown.at(1).startsWith(QStringLiteral("完成")));
    QVERIFY(!QFile::exists(path(QStringLiteral("a.pdf"))));
}

void PageJoinTest::unwritableFolder()
{
    // Folder permissions do not stop root, so the test is skipped there.
    if (::geteuid() == 0)
        QSKIP("the superuser writes into any folder");
    page(QStringLiteral("a-001.pdf"));
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::ExeOwner));
    PageJoinBatch batch;
    // The batch gives a single folder error instead of one result per group.
    QCOMPARE(run(batch, {}), QStringList{QStringLiteral("出错 ") + FolderNotWritableText});
}

void PageJoinTest::stopLeavesNothingBehind()
{
    page(QStringLiteral("a-001.pdf"));
    page(QStringLiteral("b-001.pdf"));
    PageJoinBatch batch;
    batch.setProgram(hangingProgram());
    PageJoinBatch::Options options;
    // One join at a time, so group b has not started when stop is called.
    options.parallel = 1;
    QSignalSpy finished(&batch, &PageJoinBatch::finished);
    QVERIFY(batch.start(m_dir->path(), options));
    // The program has written half an output in its work folder.
    QTRY_VERIFY(!leftovers().isEmpty());
    // The work folder is the first dot-named entry, and the merge program's output is joined.pdf
    // inside it. The marker proves the script has written half an output before stop.
    QTRY_VERIFY(QFile::exists(m_dir->filePath(leftovers().first() + QStringLiteral("/joined.pdf.started"))));
    batch.stop();
    // finished is counted right after stop with no wait, so stop emits it before returning.
    QCOMPARE(finished.size(), 1);
    // Both groups count as stopped, the running one and the one that never started.
    QCOMPARE(batch.summary(), QStringLiteral("共2组：已停止2"));
    QCOMPARE(leftovers(), QStringList());
    QVERIFY(!QFile::exists(path(QStringLiteral("a.pdf"))));
}

void PageJoinTest::terminationSignalStopsTheRun()
{
    page(QStringLiteral("a-001.pdf"));
    // Without the installed handler, SIGTERM would end the test process itself.
    QVERIFY(TerminationSignals::instance().install());
    PageJoinBatch batch;
    batch.setProgram(hangingProgram());
    QSignalSpy finished(&batch, &PageJoinBatch::finished);
    QVERIFY(batch.start(m_dir->path(), {}));
    QTRY_VERIFY(!leftovers().isEmpty());
    QTRY_VERIFY(QFile::exists(m_dir->filePath(leftovers().first() + QStringLiteral("/joined.pdf.started"))));
    ::raise(SIGTERM);
    // The signal is handled through the event loop, so QTRY waits for finished instead of checking
    // at once.
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(TerminationSignals::instance().receivedSignal(), SIGTERM);
    QCOMPARE(leftovers(), QStringList());
    QVERIFY(!QFile::exists(path(QStringLiteral("a.pdf"))));
}

// A text layer: each group under way says how far its recognition is; a
// joined file without a layer gets one in its place.
void PageJoinTest::textLayerWithItsProgress()
{
    QList<ScannedPage> first{{1200, 400, {{QStringLiteral("Spring clamp"), {}}}}};
    QList<ScannedPage> second{{1200, 400, {{QStringLiteral("Steel frame"), {}}}}};
    page(QStringLiteral("Clamp-EP1000003A1-001.pdf"), ScannedPdf(first));
    page(QStringLiteral("Clamp-EP1000003A1-002.pdf"), ScannedPdf(second));
    page(QStringLiteral("Old-US2010123456A1-001.pdf"), ScannedPdf(second));
    // The existing joined file comes back as done, not as already existing, and pdftotext below
    // shows it gained the text of its one page.
    page(QStringLiteral("Old-US2010123456A1.pdf"), ScannedPdf(second)); // joined before, no layer
    PageJoinBatch batch;
    QSignalSpy progress(&batch, &PageJoinBatch::groupProgress);
    PageJoinBatch::Options options;
    options.ocr = true;
    const QStringList shown = run(batch, options);
    QCOMPARE(shown.size(), 2);
    for (const QString &outcome : shown)
        QVERIFY2(outcome.startsWith(QStringLiteral("完成")), qPrintable(outcome));
    QStringList texts;
    for (const QList<QVariant> &signal : progress)
        texts << QString::number(signal.at(0).toInt()) + QLatin1Char(' ') + signal.at(1).toString();
    // The progress signal carries the group's index, so the Clamp group's index is taken from scan
    // order instead of being assumed.
    const int clamp = batch.scan().groups.at(0).prefix.startsWith(QLatin1String("Clamp")) ? 0 : 1;
    QVERIFY2(texts.contains(QStringLiteral("%1 识别文字 2/2 页").arg(clamp)), qPrintable(texts.join(QLatin1Char(','))));
    const auto text = [this](const QString &name) {
        QProcess process;
        // pdftotext must be on PATH; if it is missing, the text is empty and the compares fail.
        process.start(QStringLiteral("pdftotext"), {path(name), QStringLiteral("-")});
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput()).simplified();
    };
    QCOMPARE(text(QStringLiteral("Clamp-EP1000003A1.pdf")), QStringLiteral("Spring clamp Steel frame"));
    QCOMPARE(text(QStringLiteral("Old-US2010123456A1.pdf")), QStringLiteral("Steel frame"));
    QCOMPARE(leftovers(), QStringList());
}

// A page the recogniser cannot do gets no layer, and the result names it.
void PageJoinTest::pageWithoutLayerIsNamed()
{
    QList<ScannedPage> scan{{1200, 400, {{QStringLiteral("Spring clamp"), {}}}}};
    page(QStringLiteral("Big-EP1000005A1-001.pdf"), ScannedPdf(scan));
    QByteArray huge = ScannedPdf(scan);
    // Only the page box is enlarged. The recogniser fails on page 2 alone, and the result names
    // "page 2".
    huge.replace("/MediaBox [0 0 288.00 96.00]", "/MediaBox [0 0 20000 20000]");
    page(QStringLiteral("Big-EP1000005A1-002.pdf"), huge);
    PageJoinBatch batch;
    PageJoinBatch::Options options;
    options.ocr = true;
    const QStringList shown = run(batch, options);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().startsWith(QStringLiteral("完成"))
                 && shown.first().contains(PageJoinProcess::NoLayerText.arg(QStringLiteral("page 2: "))),
             qPrintable(shown.first()));
}

// A page the recogniser cannot get through in its time budget (two seconds
// here, 120 by default): the recogniser is ended, and the patent is joined
// without a layer, saying why.
void PageJoinTest::pageThatTakesTooLongIsJoinedWithoutALayer()
{
    page(QStringLiteral("Slow-EP1000006A1-001.pdf"), NestedFormsPdf());
    // PATENTDL_OCR_PAGE_SECONDS is read as the per-page time budget, here 2 seconds.
    qputenv("PATENTDL_OCR_PAGE_SECONDS", "2");
    struct Budget
    {
        // Unsets the variable on scope exit, even when a failed QCOMPARE returns early, so later
        // tests get the default budget.
        ~Budget() { qunsetenv("PATENTDL_OCR_PAGE_SECONDS"); }
    } budget;
    PageJoinBatch batch;
    PageJoinBatch::Options options;
    options.ocr = true;
    const QStringList shown = run(batch, options);
    QCOMPARE(shown.size(), 1);
    QVERIFY2(
        shown.first().startsWith(QStringLiteral("完成"))
            && shown.first().endsWith(PageJoinProcess::NoLayerText.arg(QStringLiteral("a page took more than 2 s"))),
        qPrintable(shown.first()));
    QVERIFY(QFileInfo::exists(path(QStringLiteral("Slow-EP1000006A1.pdf"))));
    QCOMPARE(leftovers(), QStringList());
}

// Five patents' layers at once: together they are given no more memory
// than one budget, each at least a recogniser's share; those that find it
// taken wait for a share to come back, and every one gets its layer.
void PageJoinTest::layersAtOnceShareOneMemoryBudget()
{
    // Each script run appends "+N" when it starts and "-N" when it ends, N being its --memory
    // value. The lines from runs that overlap are interleaved.
    const QString log = path(QStringLiteral("shares.log"));
    const QString ocr = path(QStringLiteral("ocr.sh"));
    // Says what memory it was given when it starts and when it ends; its
    // layer is a copy of the joined file.
    QVERIFY(WriteBytes(ocr,
                       "#!/bin/sh\nwhile [ $# -gt 2 ]; do\n  [ \"$1\" = --memory ] && memory=$2\n  shift\ndone\n"
                       "echo \"+$memory\" >> '"
                           + QFile::encodeName(log)
                           + "'\nsleep 0.3\ncp \"$1\" \"$2\"\n"
                             "echo \"-$memory\" >> '"
                           + QFile::encodeName(log) + "'\n"));
    QFile::setPermissions(ocr, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The vector keeps each PageJoinProcess alive until the test returns. finished is captured by
    // reference and counted from each process's finished signal.
    std::vector<std::unique_ptr<PageJoinProcess>> joins;
    int finished = 0;
    for (int i = 0; i < 5; ++i) {
        // Both %1 take i, e.g. i = 3 gives "P3-EP1000013A1".
        const QString prefix = QStringLiteral("P%1-EP100001%1A1").arg(i);
        page(prefix + QStringLiteral("-001.pdf"));
        page(prefix + QStringLiteral("-002.pdf"));
        auto join = std::make_unique<PageJoinProcess>();
        join->setProgram(Bin(QStringLiteral("patentdl-merge")));
        join->setOcrProgram(ocr);
        connect(join.get(), &PageJoinProcess::finished, this, [&finished](const PageJoinResult &result) {
            // A QCOMPARE in the lambda returns only from the lambda; the count then stays short
            // and the wait below fails.
            QCOMPARE(result.outcome, GroupOutcome::Done);
            QCOMPARE(result.note, QString());
            ++finished;
        });
        PageJoinJob job;
        job.title = prefix;
        job.inputs = QStringList{path(prefix + QStringLiteral("-001.pdf")), path(prefix + QStringLiteral("-002.pdf"))};
        job.output = path(prefix + QStringLiteral(".pdf"));
        job.ocrLanguages = QStringLiteral("eng");
        join->start(job);
        joins.push_back(std::move(join));
    }
    // The memory log is read only after all five have finished, so every "+" line has its "-"
    // line.
    QTRY_COMPARE_WITH_TIMEOUT(finished, 5, 30000);
    QFile shares(log);
    QVERIFY(shares.open(QIODevice::ReadOnly));
    int given = 0;
    int most = 0;
    int started = 0;
    for (const QByteArray &line : shares.readAll().split('\n')) {
        if (line.isEmpty())
            continue;
        const int memory = line.mid(1).toInt();
        QVERIFY2(memory >= OcrShareMiB, line.constData());
        // given is the running total of memory in use. For lines +a, +b, -a it goes a, a+b, b, and
        // most ends as a+b.
        given += line.startsWith('+') ? memory : -memory;
        started += line.startsWith('+') ? 1 : 0;
        most = qMax(most, given);
    }
    // Each of the five layers ran the recogniser exactly once, and the peak total never went over
    // the one budget.
    QCOMPARE(started, 5);
    QVERIFY2(most <= OcrMemoryMiB, qPrintable(QString::number(most)));
}

PATENTDL_TEST_MAIN(PageJoinTest)
#include "tst_pagejoin.moc"
