/*
 * Runs the patentdl program as separate processes against one DemoSearchService, started once in
 * initTestCase and shared by every test. withHost points each run at the demo's "/3.2" root, and
 * account supplies the two credential variables. Data passes from process to process in
 * tab-separated text: ops-search rows go into analyse on stdin, analyse's page rows are written to
 * a list file for download, and merge or merge-pages joins the PDFs with the JSON record beside
 * them. Tests that switch on a demo fault switch it off again, so later tests see a normal
 * service.
 */
#include "support/pdfreader.h"
#include "support/pdfsamples.h"
#include "record/patentrecordfile.h"
#include "demo/democatalogue.h"
#include "demo/demoservice.h"
#include "support/cliprocess.h"
#include "support/testmain.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <memory>

// The OPS road on the command line: ops-search, analyse, download and merge
// as separate processes against the demo service in this test.
class OpsCommandLineTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once, so every test shares this demo and any fault it leaves set.
    void initTestCase();
    void usageAndCredentials_data();
    void usageAndCredentials();
    void searchAnalyseDownloadMerge();
    void opsSearchSaysTheQuotaAtTheEnd();
    void searchPastTheLimit();
    void fullTextBesideTheRecord();
    void spentWeeklyQuotaFailsThePages();
    void publicationsOfOneNumberAreJoinedApart();

private:
    QStringList withHost(const QStringList &args) const
    {
        return QStringList{"--ops-host", m_demo->rootUrl() + QStringLiteral("/3.2")} + args;
    }
    // When not given, both variables are set to empty strings, and the program must treat empty as
    // missing.
    static QProcessEnvironment account(bool given = true)
    {
        QProcessEnvironment env;
        env.insert(QStringLiteral("PATENTDL_OPS_KEY"), given ? QStringLiteral("key") : QString());
        env.insert(QStringLiteral("PATENTDL_OPS_SECRET"), given ? QStringLiteral("secret") : QString());
        return env;
    }

    std::unique_ptr<DemoSearchService> m_demo;
};

void OpsCommandLineTest::initTestCase()
{
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
}

void OpsCommandLineTest::usageAndCredentials_data()
{
    // Usage errors exit with 2, missing credentials with 1, and a search that finds nothing with
    // 0.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("credentials");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("err");
    QTest::newRow("no query") << QStringList{"ops-search"} << true << 2
                              << "patentdl ops-search: no query\nusage: patentdl ops-search";
    QTest::newRow("neither a number nor all")
        << QStringList{"ops-search", "--max", "every", "ti=x"} << true << 2
        << "patentdl ops-search: --max needs a number from 1 up, or \"all\"\nusage:";
    QTest::newRow("no results wanted") << QStringList{"ops-search", "--max", "0", "ti=x"} << true << 2
                                       << "patentdl ops-search: --max needs a number from 1 up, or \"all\"\nusage:";
    QTest::newRow("two queries") << QStringList{"ops-search", "ti=x", "pa=y"} << true << 2
                                 << "patentdl ops-search: one query only; put it in quotes (pa=y is a second)\nusage:";
    QTest::newRow("no credentials") << QStringList{"ops-search", "ti=x"} << false << 1
                                    << "set PATENTDL_OPS_KEY and PATENTDL_OPS_SECRET";
    QTest::newRow("no results is no error") << QStringList{"ops-search", "ti=nothing"} << true << 0 << "";
}

void OpsCommandLineTest::usageAndCredentials()
{
    QFETCH(QStringList, args);
    QFETCH(bool, credentials);
    QFETCH(int, exitCode);
    QFETCH(QString, err);
    const CliRun run = RunPatentdl(withHost(args), {}, account(credentials));
    QCOMPARE(run.exitCode, exitCode);
    // err only needs to contain the expected text, so a usage message may run on after "usage:".
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // Failing runs are not checked here. A run that exits with 0, here the empty search, must
    // print nothing on stdout.
    QVERIFY(exitCode != 0 || run.out.isEmpty());
}

void OpsCommandLineTest::searchPastTheLimit()
{
    // --max all of 4,500: every result once, the total first, then the slices.
    // The searches follow the lights: generous ones keep the run short.
    m_demo->ops().faults().fastLights = true;
    const CliRun all = RunPatentdl(withHost({"ops-search", "--max", "all", "ti=landscape"}), {}, account());
    QCOMPARE(all.exitCode, 0);
    const QStringList rows = all.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // 4500 rows, all distinct: no slice repeats or drops a result.
    QCOMPARE(rows.size(), 4500);
    QCOMPARE(QSet<QString>(rows.begin(), rows.end()).size(), 4500);
    QVERIFY2(all.err.startsWith(QStringLiteral("patentdl ops-search: 4500 results\n")), qPrintable(all.err.left(200)));
    QVERIFY2(all.err.contains(QStringLiteral("\npatentdl ops-search: slice 1, ")), qPrintable(all.err.left(400)));
    QVERIFY2(all.err.contains(QStringLiteral("4500/4500\n")), qPrintable(all.err.right(200)));
    // Past 2,000, any number up to the total.
    const CliRun some = RunPatentdl(withHost({"ops-search", "--max", "2500", "ti=landscape"}), {}, account());
    QCOMPARE(some.exitCode, 0);
    // --max 2500 gives exactly the first 2500 rows of the full run, in the same order.
    QCOMPARE(some.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), rows.mid(0, 2500));
    m_demo->ops().faults().fastLights = false;
}

void OpsCommandLineTest::searchAnalyseDownloadMerge()
{
    QTemporaryDir dir;
    const CliRun search = RunPatentdl(withHost({"ops-search", "--max", "25", "ti=widget"}), {}, account());
    QCOMPARE(search.exitCode, 0);
    const QStringList rows = search.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 25);
    // Each row carries the result's docdb URL under the demo's "/3.2" root.
    QVERIFY(rows.first().contains(QStringLiteral("/3.2/rest-services/published-data/publication/docdb/")));
    // The family id rides along as a ninth field.
    QCOMPARE(rows.first().split(QLatin1Char('\t')).size(), 9);
    // Fewer than the dialog's least choice: the command line takes them.
    const CliRun few = RunPatentdl(withHost({"ops-search", "--max", "10", "ti=widget"}), {}, account());
    QCOMPARE(few.exitCode, 0);
    // Ten rows are the first ten of the 25, in the same order.
    QCOMPARE(few.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts), rows.mid(0, 10));

    // One of each family: the demo's 25 results are 9 families; EP is preferred.
    const CliRun families = RunPatentdl(withHost({"ops-search", "--max", "25", "--one-per-family", "ti=widget"}), {},
                                        account());
    QCOMPARE(families.exitCode, 0);
    const QStringList kept = families.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(kept.size(), 9);
    QSet<QString> ids;
    for (const QString &row : kept)
        ids.insert(row.section(QLatin1Char('\t'), 8, 8));
    QCOMPARE(ids.size(), 9);
    QVERIFY2(kept.first().contains(QStringLiteral("/docdb/EP.")), qPrintable(kept.first()));
    // The count 16 equals the 25 results less the 9 rows kept.
    QVERIFY2(families.err.contains(QStringLiteral("16")), qPrintable(families.err));

    const CliRun analyse = RunPatentdl(withHost({"analyse", "--folder", dir.path(), "--delay", "0"}),
                                       (kept.at(0) + QLatin1Char('\n')).toUtf8(), account());
    QCOMPARE(analyse.exitCode, 0);
    QVERIFY2(analyse.err.contains(QStringLiteral("成功")), qPrintable(analyse.err));
    const QStringList pages = analyse.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!pages.isEmpty());
    // Page rows start with the page's fullimage.pdf URL for page 1, followed by a tab.
    QVERIFY(pages.first().contains(QStringLiteral("fullimage.pdf?Range=1\t")));
    // OPS page rows have no referring page.
    QVERIFY(pages.first().endsWith(QLatin1Char('\t')));

    const QString listFile = dir.filePath(QStringLiteral("list.txt"));
    QFile file(listFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(analyse.out.toUtf8());
    file.close();
    // The page rows become the list file that download reads.
    const CliRun download = RunPatentdl(withHost({"download", "--mode", "2", "--interval", "0", "--list", listFile}),
                                        {}, account());
    QCOMPARE(download.exitCode, 0);
    QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // One PDF is saved for each page row.
    QCOMPARE(files.size(), pages.size());
    QStringList inputs;
    for (const QString &name : files)
        inputs << dir.filePath(name);
    // merge works on local files only, so it needs neither host nor credentials.
    const CliRun merge = RunPatentdl(QStringList{"merge", "--output", dir.filePath(QStringLiteral("joined.pdf"))}
                                     + inputs);
    QCOMPARE(merge.exitCode, 0);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("joined.pdf"))).size() > 0);

    // The record beside the pages, and what the per-patent join takes from it.
    const QString prefix = files.first().chopped(QStringLiteral("-001.pdf").size());
    QFile recordFile(dir.filePath(prefix + QStringLiteral(".json")));
    QVERIFY(recordFile.open(QIODevice::ReadOnly));
    const std::optional<PatentRecordFile> record = DecodePatentRecord(recordFile.readAll());
    QVERIFY(record);
    QCOMPARE(record->source, QStringLiteral("ops"));
    QCOMPARE(record->familyId, kept.first().section(QLatin1Char('\t'), 8, 8));
    QVERIFY(prefix.endsWith(QLatin1Char('-') + record->number));
    QCOMPARE(record->sections.value(0).name, QStringLiteral("BIBLIOGRAPHY"));
    // merge-pages joins each prefix's pages into prefix.pdf, using the record for its bookmarks
    // and document info.
    const CliRun join = RunPatentdl({"merge-pages", dir.path()});
    QCOMPARE(join.exitCode, 0);
    const PdfFacts joined = ReadPdfFacts(dir.filePath(prefix + QStringLiteral(".pdf")));
    // Outline entries take the form name@page; the first two both point at page 1.
    QCOMPARE(joined.outline.mid(0, 2), QStringList({QStringLiteral("著录项目@1"), QStringLiteral("摘要@1")}));
    // Title is the number, a space and the title. Author is the applicants joined by "; ".
    QCOMPARE(joined.info.value(QStringLiteral("Title")), record->number + QLatin1Char(' ') + record->title);
    QCOMPARE(joined.info.value(QStringLiteral("Author")), record->applicants.join(QStringLiteral("; ")));

    // Without credentials the same list downloads nothing.
    const CliRun refused = RunPatentdl(withHost({"download", "--list", listFile}), {}, account(false));
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.err.contains(QStringLiteral("PATENTDL_OPS_KEY")));
}

// The last figures the service gave, as the closing line on stderr; none
// where no answer came.
void OpsCommandLineTest::opsSearchSaysTheQuotaAtTheEnd()
{
    const CliRun search = RunPatentdl(withHost({"ops-search", "--max", "25", "ti=widget"}), {}, account());
    QCOMPARE(search.exitCode, 0);
    const QStringList lines = search.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!lines.isEmpty());
    // The last stderr line must be the quota line, with two amounts used, each in KB, MB or GB
    // with at most one decimal, and a 4 GB weekly figure.
    static const QRegularExpression meter(
        QStringLiteral("^OPS配额：本周已用 \\d+(\\.\\d)? [KMG]B / 4 GB，本小时已用 \\d+(\\.\\d)? [KMG]B$"));
    QVERIFY2(meter.match(lines.constLast()).hasMatch(), qPrintable(search.err));
    // The quota line appears once, not after each request.
    QCOMPARE(search.err.count(QStringLiteral("OPS配额")), 1);

    // Without credentials the run fails before the service answers, so no quota line is printed.
    const CliRun unanswered = RunPatentdl(withHost({"ops-search", "ti=x"}), {}, account(false));
    QCOMPARE(unanswered.exitCode, 1);
    QVERIFY2(!unanswered.err.contains(QStringLiteral("OPS配额")), qPrintable(unanswered.err));
}

// --full-text: an EP publication's claims (three languages) and description
// beside its record; a publication of another office has none, and stays
// a success without the file.
void OpsCommandLineTest::fullTextBesideTheRecord()
{
    QTemporaryDir dir;
    const CliRun search = RunPatentdl(withHost({"ops-search", "--max", "25", "ti=widget"}), {}, account());
    QCOMPARE(search.exitCode, 0);
    const QStringList rows = search.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Returns the first row whose EP-or-WO status matches the argument, or an empty string when
    // none does. WO rows count with EP here.
    const auto rowOf = [&rows](bool europeanOrWorld) {
        for (const QString &row : rows) {
            const bool ep = row.contains(QStringLiteral("/docdb/EP.")) || row.contains(QStringLiteral("/docdb/WO."));
            if (ep == europeanOrWorld)
                return row;
        }
        return QString();
    };
    const QString ep = rowOf(true);
    const QString other = rowOf(false);
    QVERIFY(!ep.isEmpty() && !other.isEmpty());
    const CliRun analyse = RunPatentdl(withHost({"analyse", "--folder", dir.path(), "--delay", "0", "--full-text"}),
                                       (ep + QLatin1Char('\n') + other + QLatin1Char('\n')).toUtf8(), account());
    QCOMPARE(analyse.exitCode, 0);
    // Both rows succeed, including the one that gets no full text.
    QCOMPARE(analyse.err.count(QStringLiteral("成功\t")), 2);

    const QStringList texts = QDir(dir.path()).entryList({QStringLiteral("*.fulltext.json")}, QDir::Files);
    QCOMPARE(texts.size(), 1);
    // "*.json" also matches the ".fulltext.json" file, so three files are two records and one full
    // text.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.json")}, QDir::Files).size(),
             3); // two records, one full text
    QFile file(dir.filePath(texts.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject text = QJsonDocument::fromJson(file.readAll()).object();
    // The office code at the start of the full text's number must match the office in the EP row's
    // docdb path.
    QVERIFY(ep.contains(QStringLiteral("/docdb/") + text.value(QLatin1String("number")).toString().left(2)
                        + QLatin1Char('.')));
    QStringList languages;
    for (const QJsonValue &part : text.value(QLatin1String("claims")).toArray())
        languages << part.toObject().value(QLatin1String("lang")).toString();
    // Claims come in English, German and French, or in English only.
    QVERIFY2(languages == QStringList({"EN", "DE", "FR"}) || languages == QStringList({"EN"}),
             qPrintable(languages.join(',')));
    const QJsonArray claims =
        text.value(QLatin1String("claims")).toArray().at(0).toObject().value(QLatin1String("texts")).toArray();
    // The first language's claims are three texts, the second starting with its reference to claim
    // 1.
    QCOMPARE(claims.size(), 3);
    QVERIFY(claims.at(1).toString().startsWith(QLatin1String("2. The holder of claim 1")));
    QCOMPARE(text.value(QLatin1String("description"))
                 .toArray()
                 .at(0)
                 .toObject()
                 .value(QLatin1String("texts"))
                 .toArray()
                 .size(),
             3);
}

void OpsCommandLineTest::spentWeeklyQuotaFailsThePages()
{
    QTemporaryDir dir;
    // The demo reports the weekly quota as spent. The fault is cleared right after the run, before
    // any check can end the test.
    m_demo->ops().faults().quota = QStringLiteral("week");
    const QString listFile = dir.filePath(QStringLiteral("list.txt"));
    QFile file(listFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One page row laid out like analyse output: URL, page name, type, folder and an empty
    // referring page.
    file.write((m_demo->rootUrl()
                + "/3.2/rest-services/published-data/images/EP/1000003/A1/fullimage.pdf?Range=1\tp-001\tpdf\t"
                + dir.path() + "\t\n")
                   .toUtf8());
    file.close();
    const CliRun download = RunPatentdl(withHost({"download", "--list", listFile}), {}, account());
    m_demo->ops().faults().quota.clear();
    QCOMPARE(download.exitCode, 1);
    const QStringList fields = download.out.trimmed().split(QLatin1Char('\t'));
    // The first field is the failure status the test expects, and the sixth is the quota-spent
    // message.
    QCOMPARE(fields.value(0), QStringLiteral("4"));
    QCOMPARE(fields.value(5), QStringLiteral("OPS配额已用完"));
    // Nothing is left under the page's name, not even a reservation.
    QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files).isEmpty());
}

// A search for one number gives its A1 and its B1 under one title: each is
// analysed, downloaded and joined as a document of its own, and the pages of
// an older folder, named without the kind, are joined as they always were.
void OpsCommandLineTest::publicationsOfOneNumberAreJoinedApart()
{
    QTemporaryDir dir;
    // With no --max, a search for one number gives its two publications, both under the same
    // title.
    const CliRun search = RunPatentdl(withHost({"ops-search", "pn=EP1000001"}), {}, account());
    QCOMPARE(search.exitCode, 0);
    const QStringList rows = search.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(rows.size(), 2);
    const QString title = rows.at(0).section(QLatin1Char('\t'), 0, 0);
    QCOMPARE(rows.at(1).section(QLatin1Char('\t'), 0, 0), title);

    // Pages saved before the kind was part of the name use title-EP1000001 with no kind, while the
    // new ones add A1 or B1.
    const QString older = title + QStringLiteral("-EP1000001");
    for (const QString &page : {QStringLiteral("001"), QStringLiteral("002")}) {
        QFile file(dir.filePath(older + QLatin1Char('-') + page + QStringLiteral(".pdf")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Each older page carries its own marker text, which PageMarkers reads back later.
        file.write(MakePdf({QStringLiteral("older ") + page}));
    }

    const CliRun analyse = RunPatentdl(withHost({"analyse", "--folder", dir.path(), "--delay", "0", "--full-text"}),
                                       search.out.toUtf8(), account());
    QCOMPARE(analyse.exitCode, 0);
    const QString listFile = dir.filePath(QStringLiteral("list.txt"));
    QFile list(listFile);
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(analyse.out.toUtf8());
    list.close();
    const CliRun download = RunPatentdl(withHost({"download", "--mode", "2", "--interval", "0", "--list", listFile}),
                                        {}, account());
    QCOMPARE(download.exitCode, 0);
    const CliRun join = RunPatentdl({"merge-pages", dir.path()});
    QCOMPARE(join.exitCode, 0);

    const struct
    {
        QString kind;
        int pages;
    } publications[] = {{QStringLiteral("A1"), DemoOpsPageCount("EP", "1000001", "A1")},
                        {QStringLiteral("B1"), DemoOpsPageCount("EP", "1000001", "B1")}};
    // The two kinds have different page counts, so pages mixed between them would change the
    // counts below.
    QVERIFY(publications[0].pages != publications[1].pages);
    // merge-pages prints one line per joined document: "ok", the output path and its page count.
    // The older document comes first with its 2 pages, then A1 and B1, and the whole output must
    // match exactly.
    QStringList lines{QStringLiteral("ok\t%1\t2").arg(dir.filePath(older + QStringLiteral(".pdf")))};
    for (const auto &publication : publications)
        lines << QStringLiteral("ok\t%1\t%2")
                     .arg(dir.filePath(older + publication.kind + QStringLiteral(".pdf")))
                     .arg(publication.pages);
    QCOMPARE(join.out, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The older document is joined only from its own two pages, with none of the new kinds mixed
    // in.
    QCOMPARE(PageMarkers(dir.filePath(older + QStringLiteral(".pdf"))), QStringList({"older 001", "older 002"}));

    int queued = 0;
    for (const auto &publication : publications) {
        // Each kind has its own prefix, for example the title followed by "-EP1000001A1".
        const QString prefix = older + publication.kind;
        // Adds up the pages of both kinds to check analyse's total output below.
        queued += publication.pages;
        for (int page = 1; page <= publication.pages; ++page)
            QVERIFY2(
                analyse.out.contains(QStringLiteral("\t%1-%2\tpdf\t").arg(prefix).arg(page, 3, 10, QLatin1Char('0'))),
                qPrintable(analyse.out));

        QString problem;
        const std::optional<PatentRecordFile> record = ReadPatentRecord(dir.filePath(prefix + QStringLiteral(".json")),
                                                                        &problem);
        QVERIFY2(record, qPrintable(problem));
        // The record's number includes the kind, and its first publication is that kind.
        QCOMPARE(record->number, QStringLiteral("EP1000001") + publication.kind);
        QCOMPARE(record->publications.value(0).kind, publication.kind);
        QFile text(dir.filePath(prefix + QStringLiteral(".fulltext.json")));
        QVERIFY(text.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(text.readAll()).object().value(QLatin1String("number")).toString(),
                 record->number);

        // Its own pages under its own bookmarks and title.
        const QString joined = dir.filePath(prefix + QStringLiteral(".pdf"));
        QCOMPARE(PageMarkers(joined).size(), publication.pages);
        const PdfFacts facts = ReadPdfFacts(joined);
        QCOMPARE(facts.info.value(QStringLiteral("Title")), record->number + QLatin1Char(' ') + title);
        // The last outline entry points at the document's last page, N for N pages.
        QCOMPARE(facts.outline.last(), QStringLiteral("检索报告@%1").arg(publication.pages));
    }
    // analyse prints exactly one row per page for all publications together: the number of
    // newlines equals the summed pages.
    QCOMPARE(analyse.out.count(QLatin1Char('\n')), queued);
}

PATENTDL_TEST_MAIN(OpsCommandLineTest)
#include "tst_opscli.moc"
