/*
 * Runs the patentdl program as a child process for its harvest, analyse and demo-server commands,
 * against a DemoSearchService listening inside this test. initTestCase starts that service once,
 * and every later test relies on it listening. run hands the arguments and standard input to
 * RunPatentdl and keeps the exit code and both outputs. In harvestThenAnalyse the harvest's
 * standard output becomes the analysis's standard input, in the same tab-separated form the
 * rejection and folder tests write by hand. All tests share one temporary folder, m_dir, each
 * using entries of its own.
 */
#include "base/eventwait.h"
#include "record/patentrecordfile.h"
#include "demo/democatalogue.h"
#include "demo/demoservice.h"
#include "record/patentrecord.h"
#include "support/cliprocess.h"
#include "support/testmain.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

// patentdl harvest, analyse and demo-server as separate processes, against
// the demo service running in this test.
class SearchCommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void usageErrors_data();
    void usageErrors();
    void harvestThenAnalyse();
    void analyseReportsRejections();
    void analyseRefusesAFolderItCannotMake();
    void demoServerPrintsItsAddress();

private:
    struct Run
    {
        int exitCode = -1;
        QString out;
        QString err;
    };
    // Runs patentdl without blocking the loop the demo service answers in.
    Run run(const QStringList &args, const QByteArray &input = {});

    std::unique_ptr<DemoSearchService> m_demo;
    QTemporaryDir m_dir;
};

void SearchCommandLineTest::initTestCase()
{
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
}

SearchCommandLineTest::Run SearchCommandLineTest::run(const QStringList &args, const QByteArray &input)
{
    // Copies the child's exit code and both outputs into this test's own Run.
    const CliRun done = RunPatentdl(args, input);
    return Run{done.exitCode, done.out, done.err};
}

void SearchCommandLineTest::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("harvest without an address") << QStringList{"harvest"};
    QTest::newRow("harvest with a bad time-out") << QStringList{"harvest", "--timeout", "soon", "http://x"};
    QTest::newRow("analyse without a folder") << QStringList{"analyse"};
    QTest::newRow("analyse with an unknown option") << QStringList{"analyse", "--folder", "/tmp", "--fast"};
    QTest::newRow("demo-server with a bad port") << QStringList{"demo-server", "--port", "70000"};
    QTest::newRow("--search-host without its address") << QStringList{"--search-host"};
}

void SearchCommandLineTest::usageErrors()
{
    QFETCH(QStringList, args);
    const Run result = run(args);
    QCOMPARE(result.exitCode, 2);
    // Trimming first keeps the final newline from making an empty fourth line; the first line, the
    // error itself, is not checked, but the usage and hint lines must follow it.
    const QStringList lines = result.err.trimmed().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() == 3 && lines.at(1).startsWith(QStringLiteral("usage: patentdl"))
                 && lines.at(2).startsWith(QStringLiteral("Try 'patentdl")),
             qPrintable(result.err));
    QVERIFY(result.out.isEmpty());
}

void SearchCommandLineTest::harvestThenAnalyse()
{
    // results=27 makes the demo service list 27 results for the query, and the harvest must print
    // one line for each of them.
    const QString results = m_demo->rootUrl() + QStringLiteral("/searchResults?query=cli&results=27");
    const Run harvest = run({"harvest", "--all", "--delay", "0", "--timeout", "30", results});
    QCOMPARE(harvest.exitCode, 0);
    QStringList lines = harvest.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 27);
    const DemoPatent first = DemoPatentAt(QStringLiteral("cli"), 0);
    // Of the eight tab-separated fields, the checks below cover the title, the number with its
    // kind, the inventors joined by '|', the priority date and the detail page address.
    const QStringList fields = lines.first().split(QLatin1Char('\t'));
    QCOMPARE(fields.size(), 8);
    QCOMPARE(fields.at(0), first.title);
    QVERIFY(fields.at(1).startsWith(QStringLiteral("EP%1(A1)").arg(first.digits)));
    QCOMPARE(fields.at(2), first.inventors.join(QLatin1Char('|')));
    QCOMPARE(fields.at(6), first.priorityDate);
    QCOMPARE(fields.at(7), m_demo->rootUrl() + QStringLiteral("/publicationDetails/biblio?") + first.query());

    // Two patents and a line that is not one. The second patent's record
    // cannot be written (a folder stands in its place): a warning, never a
    // failed analysis.
    const QByteArray input =
        (lines.at(0) + QStringLiteral("\n") + lines.at(1) + QStringLiteral("\nnot a patent\n")).toUtf8();
    const QString folder = m_dir.filePath(QStringLiteral("cli-run"));
    const DemoPatent second = DemoPatentAt(QStringLiteral("cli"), 1);
    // A folder made at the path of the second patent's record keeps its JSON file from being
    // written; mkpath also creates the output folder along the way.
    QVERIFY(QDir().mkpath(QStringLiteral("%1/%2-EP%3.json").arg(folder, second.title, second.digits)));
    const Run analyse = run({"--search-host", m_demo->rootUrl(), "analyse", "--folder", folder, "--delay", "0"}, input);
    QCOMPARE(analyse.exitCode, 0);
    const QStringList rows = analyse.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Each document page of the two patents gives one row on standard output; the line that is not
    // a patent adds none.
    const int pages = DemoPageCount(first.digits) + DemoPageCount(DemoPatentAt(QStringLiteral("cli"), 1).digits);
    QCOMPARE(rows.size(), pages);
    // A row holds the PDF address, the file name ending in a three-digit page number, the
    // extension, the folder and the page the document was reached from.
    const QStringList row = rows.first().split(QLatin1Char('\t'));
    QCOMPARE(row.size(), 5);
    QVERIFY(row.at(0).startsWith(m_demo->rootUrl()
                                 + QStringLiteral("/espacenetDocument.pdf?CC=EP&NR=%1A1").arg(first.digits)));
    QCOMPARE(row.at(1), QStringLiteral("%1-EP%2-001").arg(first.title, first.digits));
    QCOMPARE(row.at(2), QStringLiteral("pdf"));
    QCOMPARE(row.at(3), folder);
    QCOMPARE(row.at(4), m_demo->rootUrl() + QStringLiteral("/publicationDetails/originalDocument?") + first.query());
    QVERIFY(QFileInfo(folder).isDir());
    // Each patent's outcome goes to standard error as its status, its number field and its title,
    // separated by tabs.
    QVERIFY2(analyse.err.contains(QStringLiteral("成功\t") + fields.at(1) + QLatin1Char('\t') + first.title),
             qPrintable(analyse.err));
    QVERIFY(analyse.err.contains(QStringLiteral("line 3 skipped")));
    QVERIFY2(analyse.err.contains(PatentStatus::SuccessRecordNotKept + QLatin1Char('\t')), qPrintable(analyse.err));

    // The first patent's record, named as its rows are.
    QFile recordFile(QStringLiteral("%1/%2-EP%3.json").arg(folder, first.title, first.digits));
    QVERIFY(recordFile.open(QIODevice::ReadOnly));
    // DecodePatentRecord gives an empty optional for bytes it cannot read, which the next check
    // rejects.
    const std::optional<PatentRecordFile> record = DecodePatentRecord(recordFile.readAll());
    QVERIFY(record);
    QCOMPARE(record->number, QStringLiteral("EP") + first.digits);
    QCOMPARE(record->source, QStringLiteral("web"));
    QCOMPARE(record->title, first.title);
    QCOMPARE(record->inventors, first.inventors);
    QCOMPARE(record->applicants, first.applicants);
    QCOMPARE(record->ipc, first.ipcClasses);
    QCOMPARE(record->cpc, first.cpcClasses);
    QCOMPARE(record->priorityDate, first.priorityDate);
    QCOMPARE(record->detailUrl, fields.at(7));
    QCOMPARE(record->publications.size(), first.publications.size());
    QCOMPARE(record->publications.first().number, first.publications.first().number);
    QCOMPARE(record->publications.first().kind, first.publications.first().kind);
    QCOMPARE(record->publications.first().date, first.publications.first().date);
    // Only what the harvest line carried is in the record: it has no sections and no family id.
    QVERIFY(!record->hasSections);
    QVERIFY(record->familyId.isEmpty());
}

void SearchCommandLineTest::analyseReportsRejections()
{
    // The fault is set on the shared service and lifted right after the run, before any check
    // could return early and leave it on for later tests.
    m_demo->faults().rejectAll = true;
    const DemoPatent patent = DemoPatentAt(QStringLiteral("rejected"), 0);
    // Title, number with date, six empty fields and the detail address: the eight fields a harvest
    // line has.
    const QString line = QStringLiteral("%1\tEP%2(A1)2020-01-01\t\t\t\t\t\t%3/publicationDetails/biblio?%4\n")
                             .arg(patent.title, patent.digits, m_demo->rootUrl(), patent.query());
    const Run analyse = run(
        {"--search-host", m_demo->rootUrl(), "analyse", "--folder", m_dir.filePath("r"), "--delay", "0"},
        line.toUtf8());
    m_demo->faults().rejectAll = false;
    // A failed analysis makes the exit code 1, and no row reaches standard output.
    QCOMPARE(analyse.exitCode, 1);
    QVERIFY(analyse.out.isEmpty());
    QVERIFY(analyse.err.contains(QStringLiteral("分析失败\tEP%1(A1)2020-01-01").arg(patent.digits)));
}

void SearchCommandLineTest::analyseRefusesAFolderItCannotMake()
{
    // A plain file named blocker means blocker/sub cannot be created as a folder.
    QFile blocker(m_dir.filePath(QStringLiteral("blocker")));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The count of document page requests must be the same after the run, which shows the folder
    // is checked before any page is fetched.
    const int before = m_demo->documentPageRequests();
    const DemoPatent patent = DemoPatentAt(QStringLiteral("folder"), 0);
    const QString line = QStringLiteral("%1\tEP%2(A1)\t\t\t\t\t\t%3/publicationDetails/biblio?%4\n")
                             .arg(patent.title, patent.digits, m_demo->rootUrl(), patent.query());
    const Run analyse = run({"--search-host", m_demo->rootUrl(), "analyse", "--folder",
                             m_dir.filePath(QStringLiteral("blocker/sub")), "--delay", "0"},
                            line.toUtf8());
    QCOMPARE(analyse.exitCode, 1);
    QVERIFY(analyse.out.isEmpty());
    QVERIFY(analyse.err.contains(QStringLiteral("cannot create the folder")));
    QCOMPARE(m_demo->documentPageRequests(), before);
}

void SearchCommandLineTest::demoServerPrintsItsAddress()
{
    QProcess server;
    // Port 0 lets the system pick a free port; the address actually used is read back from the
    // first output line.
    server.start(PatentdlProgram(), {"demo-server", "--port", "0", "--no-pages"});
    // Processes events for up to 10 seconds until a whole line can be read from the server.
    QVERIFY(WaitProcessingEvents([&] { return server.canReadLine(); }, 10000) == WaitEnd::Done);
    const QString address = QString::fromUtf8(server.readLine()).trimmed();
    QVERIFY2(address.startsWith(QStringLiteral("http://127.0.0.1:")), qPrintable(address));
    // The server runs until killed, so the test stops it and waits for it to end.
    server.kill();
    server.waitForFinished(5000);
}

PATENTDL_TEST_MAIN(SearchCommandLineTest)
#include "tst_searchcli.moc"
