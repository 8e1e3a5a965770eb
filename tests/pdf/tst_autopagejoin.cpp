/*
 * Tests AutoPageJoin, which watches a DownloadList and, once every row of a patent is a finished
 * PDF, runs an external merge program to join that patent's pages into one file named after it.
 * Rows belong to a patent by the name before their page number; for example, A-EP1-001 to
 * A-EP1-003 join into A-EP1.pdf. Each page is built with MakePdf to draw its own marker, so
 * PageMarkers can read the joined file back and check the page order. The joined and statusText
 * signals report each join. Options written with WritePageJoinOptions decide whether pages go to
 * the trash and whether a text layer is added.
 */
#include "record/patentrecordfile.h"
#include "base/runtimesettings.h"
#include "base/settingskeys.h"
#include "download/downloadlist.h"
#include "download/requeue.h"
#include "download/scheduler.h"
#include "pdf/autopagejoin.h"
#include "pdf/pagejoinsettings.h"
#include "support/pdfreader.h"
#include "support/pdfsamples.h"
#include "support/fixtureserver.h"
#include "support/scannedpage.h"
#include "support/testmain.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
QString Bin(const QString &name)
{
    // The merge program is looked up in the folder named by PATENTDL_BIN_DIR.
    return qEnvironmentVariable("PATENTDL_BIN_DIR") + QLatin1Char('/') + name;
}
}

class AutoPageJoinTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void joinsWhenTheLastRowOfAPatentIsDownloaded();
    void notBeforeEveryRowIsAFinishedPdf_data();
    void notBeforeEveryRowIsAFinishedPdf();
    void renamedFilesAreJoinedUnderThePatentsName();
    void onceOnly();
    void rowsDoneBeforeSwitchingOnDoNotCount();
    void trashOnlyWhenTicked();
    void joinedFileCutShortKeepsThePages();
    void textLayerSaysHowFarItIs();

private:
    // Rows of a patent written to disk as finished downloads, not yet Done.
    void addPatent(const QString &prefix, int pages, const QString &folder = {});
    // Marks a row Done with the given percent text; the default reads as a completed download.
    void finishRow(int row, const QString &percent = RowText::Complete);
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // A folder per test under TestHome; pages and joined files are written here unless a test
    // passes another folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<DownloadList> m_list;
    // Built over m_list and switched on in init, so later changes to the rows can start a join.
    std::unique_ptr<AutoPageJoin> m_join;
};

void AutoPageJoinTest::init()
{
    UseFreshSettings();
    m_dir = std::make_unique<QTemporaryDir>(TestHome() + QStringLiteral("/auto-XXXXXX"));
    m_list = std::make_unique<DownloadList>();
    m_join = std::make_unique<AutoPageJoin>(*m_list);
    // The real merge program by default; joinedFileCutShortKeepsThePages swaps in a script.
    m_join->setProgram(Bin(QStringLiteral("patentdl-merge")));
    m_join->setEnabled(true);
}

void AutoPageJoinTest::cleanup()
{
    // The join is dropped first, then the list it was built over, and the folder last.
    m_join.reset();
    m_list.reset();
    m_dir.reset();
}

void AutoPageJoinTest::addPatent(const QString &prefix, int pages, const QString &folder)
{
    for (int page = 1; page <= pages; ++page) {
        DownloadItem item;
        // Pages get three-digit suffixes: prefix "P" with 3 pages gives P-001, P-002 and P-003.
        item.name = prefix + QStringLiteral("-%1").arg(page, 3, 10, QLatin1Char('0'));
        item.type = QStringLiteral("pdf");
        item.folder = folder.isEmpty() ? m_dir->path() : folder;
        item.key = QStringLiteral("http://127.0.0.1/") + item.name;
        QVERIFY(m_list->append(item));
        // Each page is a one-page PDF whose marker is the row's own name, written where the row's
        // download would land, so finishing the row is enough to make it a finished PDF.
        QVERIFY(WriteBytes(TargetPath(item), MakePdf({item.name})));
    }
}

void AutoPageJoinTest::finishRow(int row, const QString &percent)
{
    m_list->modify(row, [&](DownloadItem &item) {
        item.state = DownloadState::Done;
        item.percent = percent;
    });
}

void AutoPageJoinTest::joinsWhenTheLastRowOfAPatentIsDownloaded()
{
    FixtureServer server;
    DownloadScheduler scheduler(*m_list);
    scheduler.setTickInterval(20);
    scheduler.context().setCheckIntervalMs(10);
    scheduler.context().setCuePlayer([](int) {});
    scheduler.load();
    Runtime().downloadMode = 2;
    Runtime().maxFileSizeMB = 10;
    Runtime().proxyEnabled = 0;
    // Three threads let the five rows download side by side.
    scheduler.setThreadCount(3);
    QSignalSpy joined(m_join.get(), &AutoPageJoin::joined);
    QSignalSpy status(m_join.get(), &AutoPageJoin::statusText);

    // Patent A has three pages, patent B two, the second of which fails first.
    const QStringList names{"A-EP1-001", "A-EP1-002", "A-EP1-003", "B-EP2-001", "B-EP2-002"};
    for (const QString &name : names) {
        const QByteArray urlPath = "/" + name.toLatin1();
        server.setReply(urlPath, FixtureServer::ok(MakePdf({name}), "application/pdf"));
        DownloadItem item;
        item.name = name;
        item.type = QStringLiteral("pdf");
        item.folder = m_dir->path();
        item.key = server.url(urlPath);
        QVERIFY(m_list->append(item));
    }
    // B's second page answers 404, so its first download fails and B stays incomplete.
    FixtureServer::Reply missing = FixtureServer::ok("no", "text/plain");
    missing.statusLine = "HTTP/1.1 404 Not Found";
    server.setReply("/B-EP2-002", missing);

    scheduler.start();
    // Waits for the dispatcher to stop and the scheduler to go idle, then for the one join that
    // A's three rows start.
    QTRY_VERIFY_WITH_TIMEOUT(!scheduler.dispatcherOn(), 10000);
    QTRY_VERIFY(!scheduler.busy());
    QTRY_COMPARE(joined.size(), 1);
    QTRY_VERIFY(!m_join->isJoining());
    QCOMPARE(joined.first().at(0).toString(), path(QStringLiteral("A-EP1.pdf")));
    // The pages come out in row order, each page's marker read back from the joined file.
    QCOMPARE(PageMarkers(path(QStringLiteral("A-EP1.pdf"))), (QStringList{"A-EP1-001", "A-EP1-002", "A-EP1-003"}));
    QVERIFY(status.last().first().toString().startsWith(QStringLiteral("已自动合并：A-EP1.pdf ")));
    // B, with a failed row, is not joined at all.
    QVERIFY(!QFile::exists(path(QStringLiteral("B-EP2.pdf"))));

    // Downloading the failed page again makes B whole.
    server.setReply("/B-EP2-002", FixtureServer::ok(MakePdf({"B-EP2-002"}), "application/pdf"));
    // Exactly one row failed, so one row goes back in the queue; once it downloads, B is whole and
    // joins.
    QCOMPARE(RequeueFailed(*m_list), 1);
    scheduler.start();
    QTRY_VERIFY_WITH_TIMEOUT(!scheduler.dispatcherOn(), 10000);
    QTRY_COMPARE(joined.size(), 2);
    QTRY_VERIFY(!m_join->isJoining());
    QCOMPARE(PageMarkers(path(QStringLiteral("B-EP2.pdf"))), (QStringList{"B-EP2-001", "B-EP2-002"}));
    // Still two joins: A's rows did not change again, and A is not joined a second time.
    QCOMPARE(joined.size(), 2);
}

void AutoPageJoinTest::notBeforeEveryRowIsAFinishedPdf_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("joins");
    // Rows downloaded, and rows skipped because the file already exists, both count as finished
    // PDFs.
    QTest::newRow("downloaded") << "pdf" << RowText::Complete << int(DownloadState::Done) << true;
    QTest::newRow("existing file skipped") << "pdf" << RowText::ExistsSkipped << int(DownloadState::Done) << true;
    // A waiting, failed, non-PDF or too-big row holds back the whole patent.
    QTest::newRow("still waiting") << "pdf" << QString() << int(DownloadState::Waiting) << false;
    QTest::newRow("failed") << "pdf" << RowText::DownloadFailed << int(DownloadState::Failed) << false;
    QTest::newRow("a web page") << "htm" << RowText::Complete << int(DownloadState::Done) << false;
    QTest::newRow("too big, skipped") << "pdf" << RowText::TooBigSkipped << int(DownloadState::Done) << false;
}

void AutoPageJoinTest::notBeforeEveryRowIsAFinishedPdf()
{
    QFETCH(QString, type);
    QFETCH(QString, percent);
    QFETCH(int, state);
    QFETCH(bool, joins);
    addPatent(QStringLiteral("P"), 3);
    QSignalSpy joined(m_join.get(), &AutoPageJoin::joined);
    // The middle page is the odd one; the others finish first.
    m_list->modify(1, [&](DownloadItem &item) {
        item.type = type;
        item.percent = percent;
        item.state = DownloadState(state);
    });
    // Row 2 is not yet done, so finishing row 0 cannot start a join.
    finishRow(0);
    // Events are processed before each check, so a join started by the row change is already
    // visible.
    QCoreApplication::processEvents();
    QVERIFY(!m_join->isJoining());
    finishRow(2);
    QCoreApplication::processEvents();
    // Finishing the last row starts the join only when the middle row counts as a finished PDF.
    QCOMPARE(m_join->isJoining(), joins);
    if (joins) {
        QVERIFY(joined.wait(30000));
        QCOMPARE(PageMarkers(path(QStringLiteral("P.pdf"))), (QStringList{"P-001", "P-002", "P-003"}));
    }
    // With no join, no joined file is left in the folder either.
    QCOMPARE(QFile::exists(path(QStringLiteral("P.pdf"))), joins);
}

void AutoPageJoinTest::renamedFilesAreJoinedUnderThePatentsName()
{
    // A title with square brackets: the rename turns them into corner brackets.
    addPatent(QStringLiteral("T [x]-EP3"), 2);
    // The record under the name the rows were queued with finds its way in.
    PatentRecordFile record;
    // The record's number and title become the joined file's title, "EP3 T [x]", and its CLAIMS
    // section on page 2 becomes the single outline entry.
    record.number = QStringLiteral("EP3");
    record.title = QStringLiteral("T [x]");
    record.sections = {{QStringLiteral("CLAIMS"), QStringLiteral("2")}};
    // An empty string back means the record was written.
    QCOMPARE(WritePatentRecord(path(QStringLiteral("T [x]-EP3.json")), record), QString());
    QSignalSpy joined(m_join.get(), &AutoPageJoin::joined);
    // The first row is renamed with corner brackets and a bracketed page suffix; its file is then
    // written under that new name with the marker "renamed".
    m_list->modify(0, [&](DownloadItem &item) { item.name = QStringLiteral("T 『x』-EP3-001[001]"); });
    QVERIFY(WriteBytes(TargetPath(m_list->at(0)), MakePdf({"renamed"})));
    finishRow(0);
    finishRow(1);
    QVERIFY(joined.wait(30000));
    // The joined file still takes the patent's name as first queued, and the renamed page comes
    // first.
    QCOMPARE(PageMarkers(path(QStringLiteral("T [x]-EP3.pdf"))), (QStringList{"renamed", "T [x]-EP3-002"}));
    const PdfFacts facts = ReadPdfFacts(path(QStringLiteral("T [x]-EP3.pdf")));
    QCOMPARE(facts.outline, QStringList{QStringLiteral("权利要求书@2")});
    QCOMPARE(facts.info.value(QStringLiteral("Title")), QStringLiteral("EP3 T [x]"));
}

void AutoPageJoinTest::onceOnly()
{
    addPatent(QStringLiteral("Q"), 2);
    QSignalSpy joined(m_join.get(), &AutoPageJoin::joined);
    finishRow(0);
    finishRow(1);
    QCoreApplication::processEvents();
    // A join is running; row 1 is then put back to Waiting and finished again while the join runs.
    QVERIFY(m_join->isJoining());
    // A row of the patent is downloaded again while the join runs, and again after.
    m_list->setState(1, DownloadState::Waiting);
    finishRow(1);
    QVERIFY(joined.wait(30000));
    QTRY_VERIFY(!m_join->isJoining());
    // Removing the joined file and finishing row 0 again still starts no join, so the patent is
    // joined at most once.
    QVERIFY(QFile::remove(path(QStringLiteral("Q.pdf"))));
    m_list->setState(0, DownloadState::Waiting);
    finishRow(0);
    QCoreApplication::processEvents();
    QVERIFY(!m_join->isJoining());
    // One joined signal across both repeats.
    QCOMPARE(joined.size(), 1);
}

void AutoPageJoinTest::rowsDoneBeforeSwitchingOnDoNotCount()
{
    // Joining is off while the row finishes, so that change never counts.
    m_join->setEnabled(false);
    addPatent(QStringLiteral("R"), 1);
    finishRow(0);
    QCoreApplication::processEvents();
    QVERIFY(!m_join->isJoining());
    m_join->setEnabled(true);
    // Selecting the row is a later change, yet it starts no join, because the row became Done
    // while joining was off.
    m_list->setSelected(0, true); // any later change of the row
    QCoreApplication::processEvents();
    QVERIFY(!m_join->isJoining());
    QVERIFY(!QFile::exists(path(QStringLiteral("R.pdf"))));
}

void AutoPageJoinTest::trashOnlyWhenTicked()
{
    addPatent(QStringLiteral("S"), 1);
    addPatent(QStringLiteral("U"), 1);
    QSignalSpy joined(m_join.get(), &AutoPageJoin::joined);
    finishRow(0);
    QVERIFY(joined.wait(30000));
    // With the default options the page file stays beside the joined file.
    QVERIFY(QFile::exists(path(QStringLiteral("S-001.pdf"))));

    // A trash folder under the generic data location is created so the page can be moved there.
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + QStringLiteral("/Trash/files")));
    // With the second option on, U's page file is gone once U has joined.
    WritePageJoinOptions({false, true});
    finishRow(1);
    QVERIFY(joined.wait(30000));
    QCOMPARE(PageMarkers(path(QStringLiteral("U.pdf"))), QStringList{"U-001"});
    QVERIFY(!QFile::exists(path(QStringLiteral("U-001.pdf"))));
}

// The merge program says it joined, but its file is cut short (as a full disk
// leaves it): the status bar says so and the pages stay.
void AutoPageJoinTest::joinedFileCutShortKeepsThePages()
{
    QVERIFY(QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                          + QStringLiteral("/Trash/files")));
    WritePageJoinOptions({false, true});
    const QByteArray whole = MakePdf({"C-001"});
    const QString made = path(QStringLiteral("made.bin"));
    // The file the script copies is the first half of a valid one-page PDF.
    QVERIFY(WriteBytes(made, whole.left(whole.size() / 2)));
    const QString script = path(QStringLiteral("copy.sh"));
    // The script loops over its arguments to find the last one and copies the half file there as
    // the joined output.
    QVERIFY(WriteBytes(script, "#!/bin/sh\nfor last; do :; done\ncp '" + QFile::encodeName(made) + "' \"$last\"\n"));
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_join->setProgram(script);
    QSignalSpy status(m_join.get(), &AutoPageJoin::statusText);
    addPatent(QStringLiteral("C"), 1);
    finishRow(0);
    // Waits for a status text and for the join to end.
    QTRY_VERIFY(!status.isEmpty() && !m_join->isJoining());
    QCOMPARE(status.last().first().toString(),
             QStringLiteral("自动合并未完成：C.pdf 出错 合并后的文件不完整：读出 0 页，应为 1 页"));
    // Even with the trash option on, the page is kept and no C.pdf is left.
    QVERIFY(QFile::exists(path(QStringLiteral("C-001.pdf"))));
    QVERIFY(!QFile::exists(path(QStringLiteral("C.pdf"))));
    // Only the page, the script and the file it copies remain; the cut-short result leaves nothing
    // else behind.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             (QStringList{"C-001.pdf", "copy.sh", "made.bin"}));
}

// With the text layer ticked, the status bar follows the recognition and
// the joined file is searchable.
void AutoPageJoinTest::textLayerSaysHowFarItIs()
{
    // The third option turns on the text layer.
    WritePageJoinOptions({false, false, true});
    QSignalSpy status(m_join.get(), &AutoPageJoin::statusText);
    QSignalSpy joined(m_join.get(), &AutoPageJoin::joined);
    addPatent(QStringLiteral("Clamp-EP1000003A1"), 2);
    // Scanned-image pages carrying the words "Spring clamp" replace both rows' files.
    QList<ScannedPage> scan{{1200, 400, {{QStringLiteral("Spring clamp"), {}}}}};
    for (int row = 0; row < 2; ++row)
        QVERIFY(WriteBytes(TargetPath(m_list->at(row)), ScannedPdf(scan)));
    finishRow(0);
    finishRow(1);
    // Text recognition can be slow, so the join is given up to 60 s.
    QTRY_COMPARE_WITH_TIMEOUT(joined.size(), 1, 60000);
    QStringList texts;
    for (const QList<QVariant> &signal : status)
        texts << signal.first().toString();
    // Progress is reported page by page; the text for page 2 of 2 must be among the status texts.
    QVERIFY2(texts.contains(QStringLiteral("正在自动合并：Clamp-EP1000003A1.pdf 识别文字 2/2 页")),
             qPrintable(texts.join(QLatin1Char('|'))));
    QVERIFY2(texts.last().startsWith(QStringLiteral("已自动合并：Clamp-EP1000003A1.pdf ")), qPrintable(texts.last()));
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {path(QStringLiteral("Clamp-EP1000003A1.pdf")), QStringLiteral("-")});
    QVERIFY(pdftotext.waitForFinished(60000));
    // pdftotext finds the phrase once per page, so the text layer covers both pages.
    QCOMPARE(QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified(),
             QStringLiteral("Spring clamp Spring clamp"));
}

PATENTDL_TEST_MAIN(AutoPageJoinTest)
#include "tst_autopagejoin.moc"
