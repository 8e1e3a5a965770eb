/*
 * Runs the built join programs against sample PDFs: patentdl-merge, which takes its inputs and
 * then the output, and patentdl's "merge" command, which takes --output. The tests check page
 * order, exit codes and messages, and that a failed or interrupted join leaves no partial file and
 * leaves an existing output untouched. Before each test, init writes a fresh folder of good,
 * broken, web-page, empty and encrypted samples, and path names files in that folder. The helpers
 * find the programs in PATENTDL_BIN_DIR, run one and gather its exit code and output, and write
 * encrypted copies with libqpdf. PageMarkers reads back each page's marker, such as A1, so every
 * join is checked page by page.
 */
#include "pdf/mergeoutput.h"
#include "support/pdfreader.h"
#include "support/pdfsamples.h"
#include "support/cliprocess.h"
#include "support/filesizelimit.h"
#include "support/readonlyfolder.h"
#include "support/testmain.h"

#include <qpdf/QPDFWriter.hh>

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
// Programs are looked up in the folder named by PATENTDL_BIN_DIR.
QString Bin(const QString &name)
{
    return qEnvironmentVariable("PATENTDL_BIN_DIR") + QLatin1Char('/') + name;
}

// exitCode stays -1 when the program timed out or did not exit normally, so any comparison with 0,
// 1 or 2 then fails.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

Run RunProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    Run run;
    // After 60 s, or after an abnormal exit, the run comes back with exitCode -1 and no output.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The sample re-written encrypted by libqpdf.
bool WriteEncrypted(const QString &path, const QByteArray &pdf, const char *userPassword)
{
    // Any qpdf exception thrown while reading the sample or writing the copy becomes false, which
    // the caller's QVERIFY reports.
    try {
        QPDF source;
        source.processMemoryFile("sample", pdf.constData(), size_t(pdf.size()));
        // The writer keeps the name and opens the file only in write(): the
        // bytes must live as long as the writer.
        const QByteArray fileName = path.toLocal8Bit();
        QPDFWriter writer(source, fileName.constData());
        // R6 encryption, with the given user password and "owner" as the owner password.
        writer.setR6EncryptionParameters(userPassword, "owner", true, true, true, true, true, true, qpdf_r3p_full,
                                         true);
        writer.write();
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
}

class MergeToolTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void joins_data();
    void joins();
    void failedJoinLeavesAnExistingOutputAlone();
    void fullDiskWritesNothing_data();
    void fullDiskWritesNothing();
    void thousandInputs();
    void wrongCommandLine();
    void commandLine_data();
    void commandLine();
    void commandLineDeletesSourcesOnlyWhenAsked();
    void commandLineSaysWhichSourcesStay_data();
    void commandLineSaysWhichSourcesStay();
    void commandLineTakesNamesFromTheWorkingFolder();
    void infoFileGivesOutlineAndInformation();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList strays() const;
    std::unique_ptr<QTemporaryDir> m_dir;
};

void MergeToolTest::init()
{
    // Each test gets its own folder under TestHome, so one test's outputs never meet another's;
    // the folder goes when the next init replaces m_dir.
    m_dir = std::make_unique<QTemporaryDir>(TestHome() + QStringLiteral("/tool-XXXXXX"));
    // a.pdf holds pages A1 and A2, b.pdf holds B1 and c.pdf holds C1; these markers let
    // PageMarkers check the order of a join.
    QVERIFY(WriteBytes(path(QStringLiteral("a.pdf")), MakePdf({"A1", "A2"})));
    QVERIFY(WriteBytes(path(QStringLiteral("b.pdf")), MakePdf({"B1"})));
    const QByteArray c = MakePdf({"C1"});
    QVERIFY(WriteBytes(path(QStringLiteral("c.pdf")), c));
    // Every offset of the cross-reference table points nowhere.
    QByteArray broken = c;
    // The offset "0000000015" becomes "0000009999", and a "9" is put before the startxref number,
    // so both the table and its start point past the real objects.
    broken.replace("0000000015", "0000009999").replace("startxref\n", "startxref\n9");
    QVERIFY(WriteBytes(path(QStringLiteral("badxref.pdf")), broken));
    // cut.pdf stops just before the first "endstream", so its content stream is never closed.
    QVERIFY(WriteBytes(path(QStringLiteral("cut.pdf")), c.left(c.indexOf("endstream"))));
    // An HTML page saved under a .pdf name.
    QVERIFY(WriteBytes(path(QStringLiteral("page.pdf")), "<html><body>Not found</body></html>"));
    QVERIFY(WriteBytes(path(QStringLiteral("empty.pdf")), QByteArray()));
    QVERIFY(WriteEncrypted(path(QStringLiteral("locked.pdf")), MakePdf({"L1"}), "secret"));
    // An empty user password gives a file that opens without a password but is still encrypted;
    // the row "encrypted, opens without a password" relies on it.
    QVERIFY(WriteEncrypted(path(QStringLiteral("ownerlocked.pdf")), MakePdf({"O1"}), ""));
}

// Hidden files matching ".*partial*" in the test folder; the tests expect none once a run has
// ended.
QStringList MergeToolTest::strays() const
{
    return QDir(m_dir->path()).entryList({QStringLiteral(".*partial*")}, QDir::Files | QDir::Hidden);
}

void MergeToolTest::joins_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("pages"); // empty: the join fails
    QTest::newRow("pages in argument order")
        << QStringList{"b.pdf", "a.pdf", "c.pdf"} << QStringList{"B1", "A1", "A2", "C1"};
    // The same input given twice is joined twice by patentdl-merge, not deduplicated.
    QTest::newRow("a file given twice gives its pages twice")
        << QStringList{"b.pdf", "b.pdf"} << QStringList{"B1", "B1"};
    // badxref.pdf is a copy of c.pdf, so its recovered page is C1.
    QTest::newRow("broken cross-reference table is rebuilt")
        << QStringList{"a.pdf", "badxref.pdf"} << QStringList{"A1", "A2", "C1"};
    QTest::newRow("encrypted, opens without a password")
        << QStringList{"ownerlocked.pdf", "b.pdf"} << QStringList{"O1", "B1"};
    QTest::newRow("encrypted with a password: fails") << QStringList{"a.pdf", "locked.pdf"} << QStringList{};
    QTest::newRow("cut off: fails") << QStringList{"a.pdf", "cut.pdf"} << QStringList{};
    QTest::newRow("web page named .pdf: fails") << QStringList{"page.pdf", "a.pdf"} << QStringList{};
    QTest::newRow("empty file: fails") << QStringList{"a.pdf", "empty.pdf"} << QStringList{};
    QTest::newRow("missing file: fails") << QStringList{"a.pdf", "nothere.pdf"} << QStringList{};
}

// The inputs come in order, with the output last. Success means exit 0 and an output whose pages
// match; failure means no output at all. Either way, no partial file may remain.
void MergeToolTest::joins()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, pages);
    QStringList args;
    for (const QString &input : inputs)
        args << path(input);
    const QString output = path(QStringLiteral("out.pdf"));
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-merge")), args << output);
    QCOMPARE(QFile::exists(output), !pages.isEmpty());
    QCOMPARE(run.exitCode == 0, !pages.isEmpty());
    if (!pages.isEmpty())
        QCOMPARE(PageMarkers(output), pages);
    QVERIFY(strays().isEmpty());
}

// A join that fails because page.pdf is not a PDF must exit 1 and leave the old output's bytes as
// they were.
void MergeToolTest::failedJoinLeavesAnExistingOutputAlone()
{
    const QString output = path(QStringLiteral("out.pdf"));
    QVERIFY(WriteBytes(output, "keep me"));
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-merge")), {path(QStringLiteral("page.pdf")), output});
    QCOMPARE(run.exitCode, 1);
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
}

void MergeToolTest::fullDiskWritesNothing_data()
{
    QTest::addColumn<double>("share"); // of the joined file that fits
    QTest::addColumn<int>("less");     // bytes less than that
    QTest::newRow("nothing fits") << 0.0 << 0;
    QTest::newRow("half fits") << 0.5 << 0;
    QTest::newRow("all but the last byte fits") << 1.0 << 1;
}

// The disk fills up while the joined file is written: the join fails and
// says why, nothing is left of it, and a file there before stays as it was.
void MergeToolTest::fullDiskWritesNothing()
{
    QFETCH(double, share);
    QFETCH(int, less);
    const QStringList inputs{path(QStringLiteral("a.pdf")), path(QStringLiteral("b.pdf")),
                             path(QStringLiteral("c.pdf"))};
    const QString whole = path(QStringLiteral("whole.pdf"));
    // A first join with no limit sets the size the joined file has.
    QCOMPARE(RunProgram(Bin(QStringLiteral("patentdl-merge")), QStringList(inputs) << whole).exitCode, 0);
    const qint64 size = QFileInfo(whole).size();
    const QString output = path(QStringLiteral("out.pdf"));
    QVERIFY(WriteBytes(output, "keep me"));

    QProcess process;
    // Worked limit: for a whole join of, say, 2000 bytes, the three rows give 0, 1000 and 1999
    // bytes, each less than the output needs, so every write runs out of room.
    LimitFileSize(process, qint64(double(size) * share) - less);
    process.start(Bin(QStringLiteral("patentdl-merge")), QStringList(inputs) << output);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    // The message names the output path exactly and ends with one newline.
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
             QStringLiteral("patentdl-merge: no space left on the disk for %1\n").arg(output));
    QFile file(output);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep me"));
    QVERIFY(strays().isEmpty());
}

void MergeToolTest::thousandInputs()
{
    // Through the whole merge: a thousand numbered copies, one command line.
    QStringList args{"merge", "--output", "sub/all.pdf"};
    // The pages are marked P1..P1000, so the order can be checked at the start, the middle and the
    // end.
    for (int i = 1; i <= 1000; ++i) {
        args << path(QStringLiteral("p%1.pdf").arg(i));
        QVERIFY(WriteBytes(args.last(), MakePdf({QStringLiteral("P%1").arg(i)})));
    }
    QProcess process;
    process.setWorkingDirectory(m_dir->path()); // the relative output lands here
    process.start(Bin(QStringLiteral("patentdl")), args);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    const QStringList pages = PageMarkers(path(QStringLiteral("sub/all.pdf")));
    QCOMPARE(pages.size(), 1000);
    QCOMPARE(pages.first(), QStringLiteral("P1"));
    QCOMPARE(pages.at(499), QStringLiteral("P500"));
    QCOMPARE(pages.last(), QStringLiteral("P1000"));
    // The "sub" folder, made by the run, holds only the output: no hidden entry is left beside it.
    QCOMPARE(QDir(path(QStringLiteral("sub"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{"all.pdf"});
}

// Exit 2 means the command line was refused. The cases are a lone input with no output, --title or
// --info with no value, --title with a single path, and --info given twice.
void MergeToolTest::wrongCommandLine()
{
    QCOMPARE(RunProgram(Bin(QStringLiteral("patentdl-merge")), {path(QStringLiteral("a.pdf"))}).exitCode, 2);
    QCOMPARE(RunProgram(Bin(QStringLiteral("patentdl-merge")), {"--title"}).exitCode, 2);
    QCOMPARE(
        RunProgram(Bin(QStringLiteral("patentdl-merge")), {"--title", "T", path(QStringLiteral("a.pdf"))}).exitCode, 2);
    QCOMPARE(RunProgram(Bin(QStringLiteral("patentdl-merge")), {"--info"}).exitCode, 2);
    QCOMPARE(RunProgram(Bin(QStringLiteral("patentdl-merge")),
                        {"--info", "i", "--info", "j", path(QStringLiteral("a.pdf")), path(QStringLiteral("o.pdf"))})
                 .exitCode,
             2);
    // An info file that cannot be read fails the join: nothing is written.
    const Run noInfo = RunProgram(
        Bin(QStringLiteral("patentdl-merge")),
        {"--info", path(QStringLiteral("none.txt")), path(QStringLiteral("a.pdf")), path(QStringLiteral("o.pdf"))});
    // An info file that cannot be read is a failed join (exit 1), not a command-line error.
    QCOMPARE(noInfo.exitCode, 1);
    QVERIFY(!QFile::exists(path(QStringLiteral("o.pdf"))));
    // Each of these patentdl merge command lines lacks --output, its value or any input, or has an
    // unknown option; each must exit 2 with a message that includes the usage line.
    for (const QStringList &args :
         {QStringList{"merge", "a.pdf"}, QStringList{"merge", "--output", "o.pdf"}, QStringList{"merge", "--output"},
          QStringList{"merge", "--frob", "--output", "o.pdf", "a.pdf"}}) {
        const Run run = RunProgram(Bin(QStringLiteral("patentdl")), args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(QStringLiteral("patentdl merge: "))
                     && run.err.contains(QStringLiteral("\nusage: patentdl merge --output OUT.pdf")),
                 qPrintable(run.err));
    }
}

void MergeToolTest::commandLine_data()
{
    QTest::addColumn<QStringList>("args"); // "@" stands for the test folder
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    QTest::addColumn<QStringList>("pages");
    // Every successful run prints the delete question on stderr; without --delete-sources the
    // answer is No, and nothing is deleted.
    const QString ask = MergeText::AskDelete + QLatin1Char('\n');
    // a.pdf is given twice but appears once in the expected pages (A1, A2, B1), unlike
    // patentdl-merge, which joins a repeated file twice.
    QTest::newRow("joined, the question answered No")
        << QStringList{"--output", "@/sub/x_all.pdf", "@/a.pdf", "@/b.pdf", "@/a.pdf"} << 0 << "" << ask
        << QStringList{"A1", "A2", "B1"};
    QTest::newRow("a listed file is missing")
        << QStringList{"@/a.pdf", "@/nothere.pdf", "--output", "@/x.pdf"} << 1 << MergeText::FailedStatus + "\n"
        << MergeText::SourceMissing + "\n" + MergeText::FailedMessage + "\n"
        << QStringList{};
    // With --check the inputs are looked at first: Ready goes to stdout and the refusal of
    // page.pdf goes to stderr.
    QTest::newRow("--check refuses a web page")
        << QStringList{"--check", "--output", "@/x.pdf", "@/a.pdf", "@/page.pdf"} << 1 << MergeText::Ready + "\n"
        << MergeText::CheckRefused + "\n"
        << QStringList{};
    // Without --check the refusal comes from the merge program, so only NoJoinedFile is printed
    // and stderr stays empty.
    QTest::newRow("without --check the merge program refuses it")
        << QStringList{"--output", "@/x.pdf", "@/a.pdf", "@/page.pdf"} << 1 << MergeText::NoJoinedFile + "\n"
        << "" << QStringList{};
}

void MergeToolTest::commandLine()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QFETCH(QStringList, pages);
    // Every "@" in the arguments becomes the test folder's path.
    args.replaceInStrings(QStringLiteral("@"), m_dir->path());
    const Run run = RunProgram(Bin(QStringLiteral("patentdl")), QStringList{"merge"} + args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.err, err);
    if (exitCode == 0) {
        // Only the ends of the success line are compared, the fixed prefix and the trailing " KB",
        // because the size between them varies.
        QVERIFY2(run.out.startsWith(MergeText::CompletedPrefix + QStringLiteral("文件大小：")), qPrintable(run.out));
        QVERIFY(run.out.endsWith(QStringLiteral(" KB\n")));
        QCOMPARE(PageMarkers(path(QStringLiteral("sub/x_all.pdf"))), pages);
        // a.pdf is still there, since the delete question was answered No.
        QVERIFY(QFile::exists(path(QStringLiteral("a.pdf"))));
    } else {
        QCOMPARE(run.out, out);
        QVERIFY(!QFile::exists(path(QStringLiteral("x.pdf"))));
    }
    // No hidden ".patentdl-merge-*" working folder may remain, whether the run succeeded or
    // failed.
    QCOMPARE(QDir(m_dir->path()).entryList({QStringLiteral(".patentdl-merge-*")}, QDir::Dirs | QDir::Hidden),
             QStringList());
}

// With --delete-sources the sources are moved to the trash under the generic data location, where
// b.pdf is looked for, rather than simply disappearing.
void MergeToolTest::commandLineDeletesSourcesOnlyWhenAsked()
{
    const Run run = RunProgram(Bin(QStringLiteral("patentdl")),
                               {"merge", "--delete-sources", "--output", path(QStringLiteral("j.pdf")),
                                path(QStringLiteral("a.pdf")), path(QStringLiteral("b.pdf"))});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, MergeText::AskDelete + QStringLiteral("\n删除文件完毕!\n"));
    QVERIFY(!QFile::exists(path(QStringLiteral("a.pdf"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("b.pdf"))));
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash/files/");
    QVERIFY(QFile::exists(trash + QStringLiteral("b.pdf")));
    QCOMPARE(PageMarkers(path(QStringLiteral("j.pdf"))), (QStringList{"A1", "A2", "B1"}));
}

void MergeToolTest::commandLineSaysWhichSourcesStay_data()
{
    QTest::addColumn<QStringList>("locked"); // of a.pdf and b.pdf, those in a folder that lets nothing out
    QTest::newRow("both stay") << QStringList{"a.pdf", "b.pdf"};
    QTest::newRow("one goes, one stays") << QStringList{"b.pdf"};
}

void MergeToolTest::commandLineSaysWhichSourcesStay()
{
    // This test needs a folder the process cannot delete from; where read-only folders do not keep
    // it out, the test is skipped.
    if (!ReadOnlyFolder::KeepsOut())
        QSKIP("read-only folders do not keep this process out");
    QFETCH(QStringList, locked);
    QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("in")));
    QStringList inputs;
    QString err = MergeText::AskDelete + QLatin1Char('\n');
    // Each locked source is moved into "in" and adds its own "cannot delete" line to the expected
    // stderr, in input order.
    for (const QString &name : {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}) {
        if (!locked.contains(name)) {
            inputs.append(path(name));
            continue;
        }
        inputs.append(path(QStringLiteral("in/") + name));
        QVERIFY(QFile::rename(path(name), inputs.last()));
        err += QStringLiteral("patentdl merge: cannot delete %1\n").arg(inputs.last());
    }
    Run run;
    {
        // ReadOnlyFolder is held only for the length of the run, and its scope ends before the
        // checks.
        const ReadOnlyFolder folder(path(QStringLiteral("in")));
        run = RunProgram(Bin(QStringLiteral("patentdl")),
                         QStringList{"merge", "--delete-sources", "--output", path(QStringLiteral("j.pdf"))} + inputs);
    }
    // A source that stays makes the run exit 1, even though the join completed and its output is
    // whole.
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.err, err);
    QVERIFY2(run.out.startsWith(MergeText::CompletedPrefix), qPrintable(run.out));
    // Exactly the files inside "in" remain.
    for (const QString &input : std::as_const(inputs))
        QCOMPARE(QFile::exists(input), input.contains(QLatin1String("/in/")));
    QCOMPARE(PageMarkers(path(QStringLiteral("j.pdf"))), (QStringList{"A1", "A2", "B1"}));
}

// Relative inputs and output are resolved against the working folder given to RunPatentdl;
// "out/../out/joined.pdf" checks that a ".." in the output path still leads to "out".
void MergeToolTest::commandLineTakesNamesFromTheWorkingFolder()
{
    QDir(m_dir->path()).mkdir(QStringLiteral("out"));
    for (const QString &output : {QStringLiteral("joined.pdf"), QStringLiteral("out/../out/joined.pdf")}) {
        const CliRun run = RunPatentdl({"merge", "--output", output, "a.pdf", "b.pdf"}, {}, {}, 90000, m_dir->path());
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.err, MergeText::AskDelete + QLatin1Char('\n'));
        QCOMPARE(PageMarkers(QDir(m_dir->path()).filePath(output)), (QStringList{"A1", "A2", "B1"}));
    }
}

PATENTDL_TEST_MAIN(MergeToolTest)
#include "tst_mergetool.moc"

// --info: texts PDF strings must escape or encode, bookmarks in the given
// order at the start of their pages, one past the end left out.
void MergeToolTest::infoFileGivesOutlineAndInformation()
{
    // The title holds parentheses, a backslash, an accented letter and CJK text; the info file's
    // title wins over --title "ignored".
    const QString title = QStringLiteral("WO2010050748 Mount (quick) \\ caméra 快速相机");
    // Each line is a key and its values, split by tabs, and the unknown key "future" is ignored.
    // Bookmarks name 1-based pages: 9 is past the four pages and "x" is not a number, so both are
    // dropped, while the rest keep their given order.
    const QByteArray info = "title\t" + title.toUtf8()
        + "\nauthor\tACME (UK) LTD [GB]; 株式会社 [JP]\n"
          "keywords\tG03B17/56; F16M11/04\nfuture\tignored\n"
          "bookmark\t1\t著录项目\nbookmark\t1\t摘要\nbookmark\t3\t权利要求书\n"
          "bookmark\t9\t附图\nbookmark\tx\tbad\nbookmark\t4\tAMENDED (x)\n";
    QVERIFY(WriteBytes(path(QStringLiteral("info.txt")), info));
    const QString output = path(QStringLiteral("out.pdf"));
    const Run run = RunProgram(Bin(QStringLiteral("patentdl-merge")),
                               {"--title", "ignored", "--info", path(QStringLiteral("info.txt")),
                                path(QStringLiteral("a.pdf")), path(QStringLiteral("b.pdf")),
                                path(QStringLiteral("c.pdf")), output});
    QCOMPARE(run.exitCode, 0);
    const PdfFacts facts = ReadPdfFacts(output);
    QVERIFY(facts.read);
    QCOMPARE(facts.outline,
             QStringList({QStringLiteral("著录项目@1"), QStringLiteral("摘要@1"), QStringLiteral("权利要求书@3"),
                          QStringLiteral("AMENDED (x)@4")}));
    QCOMPARE(facts.info.value(QStringLiteral("Title")), title);
    QCOMPARE(facts.info.value(QStringLiteral("Author")), QStringLiteral("ACME (UK) LTD [GB]; 株式会社 [JP]"));
    QCOMPARE(facts.info.value(QStringLiteral("Keywords")), QStringLiteral("G03B17/56; F16M11/04"));
    // No subject line was given, so no Subject entry is written.
    QVERIFY(!facts.info.contains(QStringLiteral("Subject")));
    QCOMPARE(PageMarkers(output), QStringList({"A1", "A2", "B1", "C1"}));
}
