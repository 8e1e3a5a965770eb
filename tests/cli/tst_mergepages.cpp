/*
 * Drives the program's merge-pages and merge commands from outside and checks their result lines,
 * exit codes, stderr and the pages of the joined files. It also checks that no hidden work files
 * are left. Each test gets fresh settings and a temporary folder under the test home; page()
 * writes PDF pages there and hidden() lists leftover dot-entries. The signal and kill tests build
 * a private bin folder with fakeBin(), where one helper is a shell script that stalls, and
 * startStalled() waits until that script has begun inside the command's work folder before a
 * signal is sent. The full-disk tests lower the child's file-size limit instead.
 */
#include "support/childprocesses.h"
#include "support/cliprocess.h"
#include "support/filesizelimit.h"
#include "support/readonlyfolder.h"
#include "support/scannedpage.h"
#include "support/testmain.h"
#include "support/pdfreader.h"
#include "support/pdfsamples.h"

#include "base/eventwait.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

class MergePagesTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linesAndExitStatus_data();
    void linesAndExitStatus();
    void trashPages();
    void pagesTheTrashDoesNotTakeFailTheRun();
    void usage_data();
    void usage();
    void signalsLeaveNothingBehind_data();
    void signalsLeaveNothingBehind();
    void killedJoinEndsItsHelperAndIsTidiedAfter_data();
    void killedJoinEndsItsHelperAndIsTidiedAfter();
    void textLayer();
    void fullDiskKeepsTheJoinedFileWhole();
    void fullDiskIsNoJoin();

private:
    void page(const QString &name, const QByteArray &bytes = {});
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList hidden(const QString &folder) const;
    // A copy of patentdl beside its helper programs, in a folder of its own,
    // `stalls` one that writes half its output, says its process in
    // "OUTPUT.started" and waits to be ended.
    QString fakeBin(const QString &stalls);
    // patentdl from fakeBin() at work on `command` over pages/a-001.pdf and
    // a-002.pdf, its stalling helper started.
    bool startStalled(QProcess &process, const QString &command, const QString &stalls, const QString &workFolders);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void MergePagesTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>(TestHome() + QStringLiteral("/pages-XXXXXX"));
}

// Removes the folder after each row, so rows never see each other's pages.
void MergePagesTest::cleanup()
{
    m_dir.reset();
}

// Without bytes, writes a one-page PDF whose marker is the file's complete base name; for example
// "t-001.pdf" gets the marker "t-001", which PageMarkers reads back later. Parent folders such as
// "pages/" are made first.
void MergePagesTest::page(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path(name)).absolutePath());
    QVERIFY(WriteBytes(path(name), bytes.isNull() ? MakePdf({QFileInfo(name).completeBaseName()}) : bytes));
}

// Dot-entries only, which is where the commands keep their work folders and temporary files; every
// test expects this list to be empty once a run is over.
QStringList MergePagesTest::hidden(const QString &folder) const
{
    return QDir(folder).entryList({QStringLiteral(".*")}, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void MergePagesTest::linesAndExitStatus_data()
{
    QTest::addColumn<QStringList>("files"); // "name" or "name=content"
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("lines"); // "@" stands for the folder
    QTest::addColumn<int>("exitCode");
    // b.pdf already holds "old", so without --overwrite it is reported as exists with its one
    // page, while the a group is joined into a new a.pdf.
    QTest::newRow("ok and exists: 0") << QStringList{"a-001.pdf", "a-002.pdf", "b-001.pdf", "b.pdf=old"}
                                      << QStringList{} << QStringList{"ok\t@/a.pdf\t2", "exists\t@/b.pdf\t1"} << 0;
    QTest::newRow("--overwrite replaces")
        << QStringList{"b-001.pdf", "b.pdf=old"} << QStringList{"--overwrite"} << QStringList{"ok\t@/b.pdf\t1"} << 0;
    QTest::newRow("no group at all: 0") << QStringList{"notes.txt"} << QStringList{} << QStringList{} << 0;
    // A name with a bracketed suffix is reported as skip with an empty count and is not joined
    // into x.pdf.
    QTest::newRow("a renamed copy is skipped") << QStringList{"x-001.pdf", "x-001[001].pdf"} << QStringList{}
                                               << QStringList{"skip\t@/x-001[001].pdf\t", "ok\t@/x.pdf\t1"} << 0;
    // g starts at page 002 (gap), h's only page is not a PDF (bad), and e-001 with e-0001 gives an
    // error line for e.pdf; any of these makes the exit code 1, while k is still joined.
    QTest::newRow("gap, bad, error: 1")
        << QStringList{"g-002.pdf", "h-001.pdf=<html></html>", "e-001.pdf", "e-0001.pdf", "k-001.pdf"} << QStringList{}
        << QStringList{"error\t@/e.pdf\t1", "gap\t@/g.pdf\t1", "bad\t@/h.pdf\t1", "ok\t@/k.pdf\t1"} << 1;
}

void MergePagesTest::linesAndExitStatus()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, options);
    QFETCH(QStringList, lines);
    QFETCH(int, exitCode);
    for (const QString &file : files) {
        // Splits at the first '=' only, so the content may itself contain '='.
        const qsizetype equals = file.indexOf(QLatin1Char('='));
        if (equals < 0)
            page(file);
        else
            page(file.left(equals), file.mid(equals + 1).toUtf8());
    }
    const CliRun run = RunPatentdl(QStringList{"merge-pages"} + options + QStringList{m_dir->path()});
    QCOMPARE(run.exitCode, exitCode);
    lines.replaceInStrings(QStringLiteral("@"), m_dir->path());
    // An empty expected list means nothing at all on stdout; otherwise every line ends with a
    // newline, in the listed order.
    QCOMPARE(run.out, lines.isEmpty() ? QString() : lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // Each ok line's third field is the page count; for example "ok\t…/a.pdf\t2" requires two
    // markers in a.pdf.
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("ok\t")))
            QCOMPARE(PageMarkers(line.section(QLatin1Char('\t'), 1, 1)).size(),
                     line.section(QLatin1Char('\t'), 2).toInt());
    }
    // stderr is empty exactly when the run exits 0.
    QCOMPARE(run.err.isEmpty(), exitCode == 0);
    QCOMPARE(hidden(m_dir->path()), QStringList());
}

// t is complete, so it is joined and its pages are moved to the trash; u starts at 002, so it is
// not joined, its page stays, and the run exits 1.
void MergePagesTest::trashPages()
{
    page(QStringLiteral("t-001.pdf"));
    page(QStringLiteral("t-002.pdf"));
    page(QStringLiteral("u-002.pdf"));
    const CliRun run = RunPatentdl({"merge-pages", "--trash-pages", m_dir->path()});
    QCOMPARE(run.exitCode, 1);
    QVERIFY(!QFile::exists(path(QStringLiteral("t-001.pdf"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("t-002.pdf"))));
    QVERIFY(QFile::exists(path(QStringLiteral("u-002.pdf"))));
    QCOMPARE(PageMarkers(path(QStringLiteral("t.pdf"))), (QStringList{"t-001", "t-002"}));
}

// The joined patent is ok, but its pages stay: named on stderr, exit 1.
void MergePagesTest::pagesTheTrashDoesNotTakeFailTheRun()
{
    if (!ReadOnlyFolder::KeepsOut())
        QSKIP("read-only folders do not keep this process out");
    // The trash under the XDG data folder; it is made read-only so that moving pages into it
    // fails.
    const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Trash/files");
    QVERIFY(QDir().mkpath(trash));
    page(QStringLiteral("t-001.pdf"));
    page(QStringLiteral("t-002.pdf"));
    CliRun run;
    {
        // Read-only only for the run: the scope ends before the checks, so the folder is writable
        // again afterwards.
        const ReadOnlyFolder locked(trash);
        run = RunPatentdl({"merge-pages", "--trash-pages", m_dir->path()});
    }
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QStringLiteral("ok\t%1\t2\n").arg(path(QStringLiteral("t.pdf"))));
    // The message names the joined file, the first page left behind and the count of pages, 2.
    QCOMPARE(run.err, path(QStringLiteral("t.pdf")) + QStringLiteral(": 未能移到回收站：t-001.pdf（共 2 个文件）\n"));
    QVERIFY(QFile::exists(path(QStringLiteral("t-001.pdf"))) && QFile::exists(path(QStringLiteral("t-002.pdf"))));
    QCOMPARE(PageMarkers(path(QStringLiteral("t.pdf"))), (QStringList{"t-001", "t-002"}));
}

void MergePagesTest::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::newRow("no folder") << QStringList{} << 2;
    QTest::newRow("two folders") << QStringList{"@", "@"} << 2;
    QTest::newRow("unknown option") << QStringList{"--frob", "@"} << 2;
    // A language given as a path is refused as a usage error.
    QTest::newRow("language with a path") << QStringList{"--ocr-languages", "../x", "@"} << 2;
    // A missing folder is a runtime failure with exit 1 and no usage text.
    QTest::newRow("folder that does not exist") << QStringList{"@/nothere"} << 1;
}

void MergePagesTest::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    args.replaceInStrings(QStringLiteral("@"), m_dir->path());
    const CliRun run = RunPatentdl(QStringList{"merge-pages"} + args);
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, QString());
    // Only usage errors (exit 2) must print the command's prefix and usage line.
    if (exitCode == 2)
        QVERIFY2(run.err.startsWith(QStringLiteral("patentdl merge-pages: "))
                     && run.err.contains(
                         QStringLiteral("\nusage: patentdl merge-pages [--overwrite] [--trash-pages] [--ocr] "
                                        "[--ocr-languages L] DIR")),
                 qPrintable(run.err));
}

void MergePagesTest::signalsLeaveNothingBehind_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("workFolders");
    QTest::addColumn<QString>("stalls"); // the helper that writes half its output and waits
    // workFolders is the glob of the hidden folder each command works in inside the pages folder,
    // which startStalled polls for.
    QTest::newRow("merge-pages, SIGTERM") << "merge-pages" << int(SIGTERM) << ".patentdl-join-*"
                                          << "patentdl-merge";
    QTest::newRow("merge-pages, SIGINT") << "merge-pages" << int(SIGINT) << ".patentdl-join-*"
                                         << "patentdl-merge";
    QTest::newRow("merge, SIGINT") << "merge" << int(SIGINT) << ".patentdl-merge-*"
                                   << "patentdl-merge";
    QTest::newRow("merge, SIGTERM") << "merge" << int(SIGTERM) << ".patentdl-merge-*"
                                    << "patentdl-merge";
    QTest::newRow("merge-pages --ocr, SIGTERM while recognising")
        << "merge-pages --ocr" << int(SIGTERM) << ".patentdl-join-*"
        << "patentdl-ocr";
}

QString MergePagesTest::fakeBin(const QString &stalls)
{
    const QString bin = path(QStringLiteral("bin"));
    QDir().mkpath(bin);
    const auto executable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString &program :
         {QStringLiteral("patentdl"), QStringLiteral("patentdl-merge"), QStringLiteral("patentdl-ocr")}) {
        const QString copy = bin + QLatin1Char('/') + program;
        // The stalling script takes its last argument as its output and writes the word half into
        // it. It records its PID in a file beside it, then execs sleep, so the recorded PID stays
        // the sleeping process that the tests later kill or wait on.
        if (program == stalls)
            WriteBytes(
                copy,
                "#!/bin/sh\nfor last; do :; done\necho half > \"$last\"\necho $$ > \"$last.started\"\nexec sleep 600\n");
        else
            QFile::copy(QFileInfo(PatentdlProgram()).absolutePath() + QLatin1Char('/') + program, copy);
        // Set explicitly because a file written by WriteBytes is not executable; the copies get
        // the same owner-only rights.
        QFile::setPermissions(copy, executable);
    }
    return bin;
}

bool MergePagesTest::startStalled(QProcess &process, const QString &command, const QString &stalls,
                                  const QString &workFolders)
{
    const QString bin = fakeBin(stalls);
    const QString pages = path(QStringLiteral("pages"));
    page(QStringLiteral("pages/a-001.pdf"));
    page(QStringLiteral("pages/a-002.pdf"));
    // merge takes explicit files and --output; the other commands are split on spaces, so
    // "merge-pages --ocr" becomes merge-pages, --ocr and the pages folder.
    process.start(bin + QStringLiteral("/patentdl"),
                  command == QLatin1String("merge")
                      ? QStringList{"merge", "--output", pages + QStringLiteral("/all.pdf"),
                                    pages + QStringLiteral("/a-001.pdf"), pages + QStringLiteral("/a-002.pdf")}
                      : command.split(QLatin1Char(' ')) + QStringList{pages});
    if (!process.waitForStarted())
        return false;
    // True once a work folder matching the glob exists and holds a .started file, meaning the
    // stalling helper has begun writing inside it; only the first folder found is checked.
    auto started = [&] {
        const QStringList work = QDir(pages).entryList({workFolders}, QDir::Dirs | QDir::Hidden);
        return !work.isEmpty()
            && !QDir(pages + QLatin1Char('/') + work.first())
                    .entryList({QStringLiteral("*.started")}, QDir::Files)
                    .isEmpty();
    };
    // Polls for up to 20 seconds; false if the helper never starts.
    return WaitProcessingEvents(started, 20000) == WaitEnd::Done;
}

void MergePagesTest::signalsLeaveNothingBehind()
{
    QFETCH(QString, command);
    QFETCH(int, signalNumber);
    QFETCH(QString, workFolders);
    QFETCH(QString, stalls);
    QProcess process;
    QVERIFY(startStalled(process, command, stalls, workFolders));
    ::kill(pid_t(process.processId()), signalNumber);
    QVERIFY(process.waitForFinished(20000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // The program handles the signal itself and exits normally with 128 plus the signal number,
    // for example 143 for SIGTERM (15).
    QCOMPARE(process.exitCode(), 128 + signalNumber);
    const QString pages = path(QStringLiteral("pages"));
    // Nothing hidden and no joined output may remain; the pages folder holds exactly the two
    // pages.
    QCOMPARE(hidden(pages), QStringList());
    QCOMPARE(QDir(pages).entryList(QDir::Files), (QStringList{"a-001.pdf", "a-002.pdf"}));
}

void MergePagesTest::killedJoinEndsItsHelperAndIsTidiedAfter_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("workFolders");
    QTest::addColumn<QString>("stalls");
    QTest::newRow("merge-pages") << "merge-pages"
                                 << ".patentdl-join-*"
                                 << "patentdl-merge";
    QTest::newRow("merge-pages --ocr, while recognising") << "merge-pages --ocr"
                                                          << ".patentdl-join-*"
                                                          << "patentdl-ocr";
    QTest::newRow("merge") << "merge"
                           << ".patentdl-merge-*"
                           << "patentdl-merge";
}

// kill -9 (a crash, an OOM kill) while a helper program works: the helper
// ends with patentdl, and the next join there removes the work folder left
// behind, but not one whose lock is held (a second copy of patentdl at work).
void MergePagesTest::killedJoinEndsItsHelperAndIsTidiedAfter()
{
    QFETCH(QString, command);
    QFETCH(QString, workFolders);
    QFETCH(QString, stalls);
    QProcess process;
    QVERIFY(startStalled(process, command, stalls, workFolders));
    const QString pages = path(QStringLiteral("pages"));
    // The work folder the killed run will leave behind, and its helper's marker file.
    const QString left = QDir(pages).entryList({workFolders}, QDir::Dirs | QDir::Hidden).first();
    const QString marker =
        QDir(pages + QLatin1Char('/') + left).entryList({QStringLiteral("*.started")}, QDir::Files).first();
    QFile started(pages + QLatin1Char('/') + left + QLatin1Char('/') + marker);
    QVERIFY(started.open(QIODevice::ReadOnly));
    // The PID of the stalling helper, read from its marker.
    const pid_t helper = pid_t(started.readAll().trimmed().toInt());
    QVERIFY(helper > 0);
    struct EndHelper
    {
        pid_t pid;
        ~EndHelper() { ::kill(pid, SIGKILL); } // whatever the test found
    } endHelper{helper};

    // A second work folder matching the same glob, with "held" in place of '*'. Its lock is held
    // by this test, standing for another copy at work, so the rerun must leave it alone.
    const QString held = QString(workFolders).replace(QLatin1Char('*'), QStringLiteral("held"));
    QVERIFY(QDir(pages).mkdir(held));
    HeldLock lock(pages + QLatin1Char('/') + held + QStringLiteral("/lock"));
    QVERIFY(lock.held());

    ::kill(pid_t(process.processId()), SIGKILL);
    QVERIFY(process.waitForFinished(20000));
    // SIGKILL cannot be handled, so the program ends as a crash without tidying up.
    QCOMPARE(process.exitStatus(), QProcess::CrashExit);
    // The helper must end on its own once the program is gone, within 20 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(ProcessEnded(helper), 20000);
    // Right after the kill both work folders are still there; both lists are sorted for a stable
    // comparison.
    QStringList both{held, left};
    both.sort();
    QStringList found = hidden(pages);
    found.sort();
    QCOMPARE(found, both);

    // A rerun of the same command with the real program must succeed and remove the stale folder
    // but not the held one.
    const CliRun again = command == QLatin1String("merge")
        ? RunPatentdl({"merge", "--output", pages + QStringLiteral("/all.pdf"), pages + QStringLiteral("/a-001.pdf"),
                       pages + QStringLiteral("/a-002.pdf")})
        : RunPatentdl({"merge-pages", pages});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(hidden(pages), QStringList{held});
}

// --ocr: each joined file gets a text layer; one that has it already
// exists, one joined without it gets it in its place; a language that is
// not installed is said first and the pages are joined all the same.
void MergePagesTest::textLayer()
{
    // One scanned page image per file, each carrying one phrase that text extraction can find
    // again after recognition.
    QList<ScannedPage> first{{1200, 400, {{QStringLiteral("Spring clamp"), {}}}}};
    QList<ScannedPage> second{{1200, 400, {{QStringLiteral("Steel frame"), {}}}}};
    page(QStringLiteral("Clamp-EP1000003A1-001.pdf"), ScannedPdf(first));
    page(QStringLiteral("Clamp-EP1000003A1-002.pdf"), ScannedPdf(second));
    const QString joined = path(QStringLiteral("Clamp-EP1000003A1.pdf"));
    // The text of a PDF as the pdftotext tool extracts it, with whitespace collapsed; empty when
    // the file has no text layer.
    const auto text = [](const QString &pdf) {
        QProcess process;
        process.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput()).simplified();
    };

    // xyz is the language that is not installed; its package name on stderr is the notice, and the
    // empty text below shows that no layer was added.
    const CliRun missing = RunPatentdl({"merge-pages", "--ocr-languages", "eng+xyz", m_dir->path()});
    QCOMPARE(missing.exitCode, 0);
    QVERIFY2(missing.err.contains(QStringLiteral("tesseract-ocr-xyz")), qPrintable(missing.err));
    QCOMPARE(missing.out, QStringLiteral("ok\t%1\t2\n").arg(QDir::toNativeSeparators(joined)));
    QCOMPARE(text(joined), QString()); // joined, without a layer

    // The joined file from the first run has no layer, so --ocr rebuilds it with one; both phrases
    // come back in page order.
    const CliRun layered = RunPatentdl({"merge-pages", "--ocr", m_dir->path()});
    QCOMPARE(layered.exitCode, 0);
    QCOMPARE(layered.out, QStringLiteral("ok\t%1\t2\n").arg(QDir::toNativeSeparators(joined)));
    QCOMPARE(text(joined), QStringLiteral("Spring clamp Steel frame"));
    // The layered file must still parse as a PDF.
    QVERIFY(ReadPdfFacts(joined).read);

    // A third run finds the layer already present and reports exists.
    const CliRun again = RunPatentdl({"merge-pages", "--ocr", m_dir->path()});
    QCOMPARE(again.exitCode, 0);
    QCOMPARE(again.out, QStringLiteral("exists\t%1\t2\n").arg(QDir::toNativeSeparators(joined)));
    QCOMPARE(hidden(m_dir->path()), QStringList());
}

// The layer of a joined file cannot be written (no file may grow past the
// joined file's size, as on a full disk): the joined file stays as it was,
// the failure is said, and nothing is left beside it.
void MergePagesTest::fullDiskKeepsTheJoinedFileWhole()
{
    QList<ScannedPage> scan{{1200, 400, {{QStringLiteral("Spring clamp"), {}}}}};
    page(QStringLiteral("Clamp-EP1000003A1-001.pdf"), ScannedPdf(scan));
    // Joins without --ocr first, so the later --ocr run has a file without a layer to add one to.
    QCOMPARE(RunPatentdl({"merge-pages", m_dir->path()}).exitCode, 0);
    const QString joined = path(QStringLiteral("Clamp-EP1000003A1.pdf"));
    QFile file(joined);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    QProcess process;
    // The limit is the joined file's exact size, so writing any file larger than the original
    // fails.
    const rlim_t limit = rlim_t(before.size());
    // Runs in the child between fork and exec; resource limits carry over to the helpers it
    // starts.
    process.setChildProcessModifier([limit] {
        // Writes past the limit fail with EFBIG instead of ending the process.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        ::setrlimit(RLIMIT_FSIZE, &size);
    });
    process.start(PatentdlProgram(), {QStringLiteral("merge-pages"), QStringLiteral("--ocr"), m_dir->path()});
    QVERIFY(process.waitForFinished(120000));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // The failure message must appear on stderr.
    QVERIFY2(err.contains(QStringLiteral("未生成文字层")), qPrintable(err));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Byte for byte the same file as before the run.
    QCOMPARE(file.readAll(), before);
    QCOMPARE(hidden(m_dir->path()), QStringList());
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             (QStringList{"Clamp-EP1000003A1-001.pdf", "Clamp-EP1000003A1.pdf"}));
}

// The disk fills up while a patent is joined: no "ok", no joined file, and
// the pages stay where they are.
void MergePagesTest::fullDiskIsNoJoin()
{
    page(QStringLiteral("t-001.pdf"), MakePdf({"t-001"}, 20000));
    page(QStringLiteral("t-002.pdf"), MakePdf({"t-002"}, 20000));
    // The trash exists and is writable, so the pages stay only because the join failed, not
    // because trashing did.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + QStringLiteral("/Trash/files")));
    QProcess process;
    LimitFileSize(process, 30000); // each page fits, the two together do not
    process.start(PatentdlProgram(), {QStringLiteral("merge-pages"), QStringLiteral("--trash-pages"), m_dir->path()});
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 1);
    const QString joined = path(QStringLiteral("t.pdf"));
    // The result line is error with the page count 2, never ok.
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("error\t%1\t2\n").arg(joined));
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.startsWith(joined + QStringLiteral(": 出错 no space left on the disk for ")), qPrintable(err));
    // Only the two pages remain: no t.pdf and no hidden work file.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"t-001.pdf", "t-002.pdf"}));
}

PATENTDL_TEST_MAIN(MergePagesTest)
#include "tst_mergepages.moc"
