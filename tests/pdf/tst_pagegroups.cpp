/*
 * Exercises the page-file helpers with Qt Test's data-driven style: each *_data slot adds named
 * rows that QTest feeds one by one into the matching slot through QFETCH. The slots cover parsing
 * a file name into prefix and page number, grouping a file list into per-prefix groups with
 * clashes and skipped renamed copies, describing missing pages, choosing a verdict for one group,
 * and summing up results. The plan test chains two steps, passing GroupPageFiles output straight
 * into PlanGroup, so a change in grouping can show up there as well.
 */
#include "pdf/pagegroups.h"
#include "pdf/pagejoinbatch.h"
#include "support/testmain.h"

class PageGroupsTest : public QObject
{
    Q_OBJECT
private slots:
    void pageNames_data();
    void pageNames();
    void grouping_data();
    void grouping();
    void missingPages_data();
    void missingPages();
    void plan_data();
    void plan();
    void summary();
};

void PageGroupsTest::pageNames_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("prefix"); // empty: not a page
    QTest::addColumn<qint64>("number");
    QTest::addColumn<bool>("renamed");
    // The prefix is everything before the last hyphen, so the inner hyphen of the prefix stays,
    // and "012" reads as 12.
    QTest::newRow("hand-off name") << "Widget holder-EP1234567-012.pdf"
                                   << "Widget holder-EP1234567" << qint64(12) << false;
    QTest::newRow("extension in capitals") << "x-001.PDF"
                                           << "x" << qint64(1) << false;
    QTest::newRow("four digits: page 1000") << "x-1000.pdf"
                                            << "x" << qint64(1000) << false;
    QTest::newRow("leading zeros beyond three digits") << "x-0001.pdf"
                                                       << "x" << qint64(1) << false;
    QTest::newRow("the last hyphen splits") << "a-b-001-002.pdf"
                                            << "a-b-001" << qint64(2) << false;
    // At least three digits are needed after the hyphen, while longer runs with leading zeros
    // still parse.
    QTest::newRow("two digits are no page") << "x-01.pdf"
                                            << "" << qint64(0) << false;
    QTest::newRow("not a pdf") << "x-001.htm"
                               << "" << qint64(0) << false;
    QTest::newRow("no prefix") << "-001.pdf"
                               << "" << qint64(0) << false;
    QTest::newRow("joined output") << "x.pdf"
                                   << "" << qint64(0) << false;
    // A bracketed counter after the digits stops the parse but is flagged as renamed, which lets
    // grouping report the file as skipped instead of silently ignoring it.
    QTest::newRow("rename counter: looks like a page") << "x-001[001].pdf"
                                                       << "" << qint64(0) << true;
    QTest::newRow("rename counter, capitals") << "x-002[017].Pdf"
                                              << "" << qint64(0) << true;
    // Digits that overflow qint64 are rejected instead of wrapping, and such a name is not flagged
    // as renamed either.
    QTest::newRow("number too long to count") << "x-1234567890123456789012.pdf"
                                              << "" << qint64(0) << false;
}

void PageGroupsTest::pageNames()
{
    QFETCH(QString, fileName);
    QFETCH(QString, prefix);
    QFETCH(qint64, number);
    QFETCH(bool, renamed);
    const auto page = ParsePageName(fileName);
    // An empty expected prefix stands for "no parse", so both the optional's presence and its
    // fields are checked from one column.
    QCOMPARE(page.has_value(), !prefix.isEmpty());
    if (page) {
        QCOMPARE(page->prefix, prefix);
        QCOMPARE(page->number, number);
    }
    // The renamed check runs on every row, including names that parse as pages.
    QCOMPARE(LooksLikeRenamedPage(fileName), renamed);
}

void PageGroupsTest::grouping_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("groups"); // "prefix:file,file,...|clash,clash"
    QTest::addColumn<QStringList>("skipped");
    // Sorting is by parsed number, giving 1, 2, 999, 1000, whereas name order would put x-1000
    // before x-999.
    QTest::newRow("pages in number order, not name order")
        << QStringList{"x-1000.pdf", "x-002.pdf", "x-999.pdf", "x-001.pdf"}
        << QStringList{"x:x-001.pdf,x-002.pdf,x-999.pdf,x-1000.pdf|"} << QStringList{};
    QTest::newRow("two patents, other files ignored")
        << QStringList{"b-001.pdf", "a-002.pdf", "notes.txt", "a-001.pdf", "a.pdf", "b-001.htm"}
        << QStringList{"a:a-001.pdf,a-002.pdf|", "b:b-001.pdf|"} << QStringList{};
    QTest::newRow("renamed copy is skipped, not a page")
        << QStringList{"x-001.pdf", "x-001[001].pdf", "x-002.pdf"} << QStringList{"x:x-001.pdf,x-002.pdf|"}
        << QStringList{"x-001[001].pdf"};
    QTest::newRow("renamed copy of a patent without plain pages")
        << QStringList{"y-001[001].pdf"} << QStringList{} << QStringList{"y-001[001].pdf"};
    // Both names with number 1 are reported as a clash, yet only x-0001.pdf stays in the file
    // list, so numbers and files stay one-to-one.
    QTest::newRow("x-0001 and x-001 are both page 1: a clash")
        << QStringList{"x-0001.pdf", "x-001.pdf", "x-002.pdf"}
        << QStringList{"x:x-0001.pdf,x-002.pdf|x-0001.pdf,x-001.pdf"} << QStringList{};
    // Page 0 stays in the file list but is also reported as a clash.
    QTest::newRow("page 0 is a clash") << QStringList{"x-000.pdf", "x-001.pdf"}
                                       << QStringList{"x:x-000.pdf,x-001.pdf|x-000.pdf"} << QStringList{};
    // Prefixes are compared case-sensitively, and "X" sorts before "x" here.
    QTest::newRow("prefixes differ by letter case")
        << QStringList{"X-001.pdf", "x-001.pdf"} << QStringList{"X:X-001.pdf|", "x:x-001.pdf|"} << QStringList{};
    QTest::newRow("nothing") << QStringList{} << QStringList{} << QStringList{};
}

void PageGroupsTest::grouping()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, groups);
    QFETCH(QStringList, skipped);
    const PageScan scan = GroupPageFiles(files);
    QStringList shown;
    for (const PageGroup &group : scan.groups) {
        // numbers runs parallel to files, one entry per kept file.
        QCOMPARE(group.numbers.size(), group.files.size());
        // Every group renders as "prefix:files|clashes", so a group without clashes ends in a bare
        // bar.
        shown << group.prefix + QLatin1Char(':') + group.files.join(QLatin1Char(',')) + QLatin1Char('|')
                + group.clashes.join(QLatin1Char(','));
    }
    QCOMPARE(shown, groups);
    QCOMPARE(scan.skipped, skipped);
}

void PageGroupsTest::missingPages_data()
{
    QTest::addColumn<QList<qint64>>("numbers");
    QTest::addColumn<QString>("missing");
    QTest::newRow("1..3: none") << QList<qint64>{1, 2, 3} << "";
    QTest::newRow("one page") << QList<qint64>{1} << "";
    QTest::newRow("first missing") << QList<qint64>{2, 3} << "1";
    // Gaps are taken between the sorted numbers: 1→3 lacks 2, and 4→8 lacks 5 to 7, written as a
    // run "5-7".
    QTest::newRow("a single and a run") << QList<qint64>{1, 3, 4, 8} << "2, 5-7";
    // Counting starts at page 1, so a lone page 1000 lacks 1 through 999.
    QTest::newRow("only a high page") << QList<qint64>{1000} << "1-999";
    // A page 0 is ignored here and creates no gap.
    QTest::newRow("a page 0 does not count") << QList<qint64>{0, 1, 2} << "";
}

void PageGroupsTest::missingPages()
{
    QFETCH(QList<qint64>, numbers);
    QFETCH(QString, missing);
    QCOMPARE(MissingPagesText(numbers), missing);
}

void PageGroupsTest::plan_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("outputExists");
    QTest::addColumn<bool>("overwrite");
    QTest::addColumn<bool>("unfinished");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("detail");
    const QStringList whole{"x-001.pdf", "x-002.pdf"};
    // Taken together, the rows fix the precedence: a clash error beats a gap, a gap beats
    // unfinished, unfinished beats an existing output, and overwrite turns an existing output back
    // into a join.
    QTest::newRow("whole: join") << whole << false << false << false << int(GroupOutcome::Join) << "";
    QTest::newRow("output there, overwrite: join") << whole << true << true << false << int(GroupOutcome::Join) << "";
    // For an existing output the detail names it as the prefix plus ".pdf".
    QTest::newRow("output there: exists") << whole << true << false << false << int(GroupOutcome::Exists) << "x.pdf";
    QTest::newRow("unfinished rows come before the output")
        << whole << true << false << true << int(GroupOutcome::Unfinished) << "";
    // For a gap the detail is the MissingPagesText string, here "2".
    QTest::newRow("gap comes before unfinished")
        << QStringList{"x-001.pdf", "x-003.pdf"} << false << false << true << int(GroupOutcome::Gap) << "2";
    // For a clash the detail lists the clashing names in name order after the fixed message.
    QTest::newRow("clash comes first") << QStringList{"x-001.pdf", "x-0001.pdf", "x-003.pdf"} << true << false << true
                                       << int(GroupOutcome::Error) << "页码重复或为0：x-0001.pdf, x-001.pdf";
}

void PageGroupsTest::plan()
{
    QFETCH(QStringList, files);
    QFETCH(bool, outputExists);
    QFETCH(bool, overwrite);
    QFETCH(bool, unfinished);
    QFETCH(int, outcome);
    QFETCH(QString, detail);
    const PageScan scan = GroupPageFiles(files);
    // Every plan row is built to yield exactly one group, so first() is always valid.
    QCOMPARE(scan.groups.size(), 1);
    const GroupVerdict verdict = PlanGroup(scan.groups.first(), outputExists, overwrite, unfinished);
    QCOMPARE(int(verdict.outcome), outcome);
    QCOMPARE(verdict.detail, detail);
}

void PageGroupsTest::summary()
{
    // An empty result list still yields a total of zero.
    QCOMPARE(PageJoinSummary({}), QStringLiteral("共0组"));
    const QList<PageJoinResult> results{{GroupOutcome::Gap, {}, 0},
                                        {GroupOutcome::Done, {}, 10},
                                        {GroupOutcome::Done, {}, 10},
                                        {GroupOutcome::Stopped, {}, 0}};
    // The total is 4, and per-outcome counts follow: two Done, one Gap, one Stopped, listed in a
    // fixed order rather than the input order.
    QCOMPARE(PageJoinSummary(results), QStringLiteral("共4组：完成2，缺页1，已停止1"));
}

PATENTDL_TEST_MAIN(PageGroupsTest)
#include "tst_pagegroups.moc"
