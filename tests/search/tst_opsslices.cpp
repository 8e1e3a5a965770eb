/*
 * Checks the splitting of a search by publication date into slices the service can page through.
 * queryDays checks reading a query's own day range from its pd term and the fallback range from
 * OpsEarliestDay to a given today; sliceQuery checks wrapping a query with a slice's pd term and
 * halving a range. plan drives OpsSlicePlan as a caller would: count the current slice, then
 * either let it split and count again, or collect it and advance, against per-day counts given by
 * each row.
 */
#include "search/opsslices.h"
#include "support/testmain.h"

#include <functional>

// Publication-date slices of a search larger than the service pages through.
class OpsSlicesTest : public QObject
{
    Q_OBJECT
private slots:
    void queryDays_data();
    void queryDays();
    void sliceQuery();
    void plan_data();
    void plan();
};

namespace {
QDate day(const char *iso)
{
    return QDate::fromString(QString::fromLatin1(iso), Qt::ISODate);
}

// Results of a day, as a fixture service would count them.
using Counts = std::function<qint64(const QDate &)>;

// Sums the counts of every day from first to last inclusive; a range whose first day is after its
// last gives 0.
qint64 countOf(const Counts &counts, const OpsDays &days)
{
    qint64 total = 0;
    for (QDate d = days.first; d <= days.last; d = d.addDays(1))
        total += counts(d);
    return total;
}
}

// Lets the counting function and the day ranges serve as test-data columns.
Q_DECLARE_METATYPE(Counts)
Q_DECLARE_METATYPE(OpsDays)

void OpsSlicesTest::queryDays_data()
{
    QTest::addColumn<QString>("cql");
    QTest::addColumn<QDate>("first"); // invalid: the query has no days of its own
    QTest::addColumn<QDate>("last");
    // Years widen to January 1 of the first and December 31 of the last.
    QTest::newRow("years: the first of the first to the last of the last")
        << "ti=widget and pd within \"2020 2021\"" << day("2020-01-01") << day("2021-12-31");
    QTest::newRow("days") << "pd within \"20200315 20200410\" and pa=ACME" << day("2020-03-15") << day("2020-04-10");
    QTest::newRow("months: February of a leap year ends on the 29th")
        << "pd within \"202002,202002\"" << day("2020-02-01") << day("2020-02-29");
    QTest::newRow("one year with =") << "ti=x and pd=2019" << day("2019-01-01") << day("2019-12-31");
    QTest::newRow("no date term: none") << "ti=widget" << QDate() << QDate();
    // Results of the or branch need not lie within the dates, so no range can be taken from the
    // query.
    QTest::newRow("or reaches outside the days: none") << "pd within \"2020 2021\" or ti=x" << QDate() << QDate();
    QTest::newRow("two date terms: none") << "pd within \"2020 2021\" and pd=2020" << QDate() << QDate();
    QTest::newRow("\"or\" inside a quoted title is no operator")
        << "ti=\"black or white\" and pd within \"2020 2020\"" << day("2020-01-01") << day("2020-12-31");
    // February 30 is no date, so the whole term gives no range.
    QTest::newRow("a day that is none: none") << "pd within \"20200230 20200301\"" << QDate() << QDate();
}

void OpsSlicesTest::queryDays()
{
    QFETCH(QString, cql);
    QFETCH(QDate, first);
    QFETCH(QDate, last);
    const std::optional<OpsDays> days = OpsQueryDays(cql);
    QCOMPARE(days.has_value(), first.isValid());
    if (days) {
        QCOMPARE(days->first, first);
        QCOMPARE(days->last, last);
    }
    // A query with no days of its own is searched from the earliest day to the given today.
    const OpsDays searched = OpsSearchDays(cql, day("2026-12-18"));
    QCOMPARE(searched.first, first.isValid() ? first : OpsEarliestDay());
    QCOMPARE(searched.last, first.isValid() ? last : day("2026-12-18"));
}

void OpsSlicesTest::sliceQuery()
{
    // The query is trimmed and put in parentheses, so that its or stays inside the and with the
    // slice's term.
    QCOMPARE(OpsSliceQuery(QStringLiteral(" ti=a or ti=b "), {day("2020-01-01"), day("2020-06-30")}),
             QStringLiteral("(ti=a or ti=b) and pd within \"20200101 20200630\""));
    // Halves share no day and leave none out; one day stays whole.
    QCOMPARE(OpsHalves({day("2020-01-01"), day("2020-01-04")}),
             (QList<OpsDays>{{day("2020-01-01"), day("2020-01-02")}, {day("2020-01-03"), day("2020-01-04")}}));
    // An odd range gives its first half the extra day: three days split 2 and 1.
    QCOMPARE(OpsHalves({day("2020-01-01"), day("2020-01-03")}),
             (QList<OpsDays>{{day("2020-01-01"), day("2020-01-02")}, {day("2020-01-03"), day("2020-01-03")}}));
    QCOMPARE(OpsHalves({day("2020-01-01"), day("2020-01-01")}),
             (QList<OpsDays>{{day("2020-01-01"), day("2020-01-01")}}));
}

void OpsSlicesTest::plan_data()
{
    QTest::addColumn<OpsDays>("whole");
    QTest::addColumn<Counts>("counts");
    QTest::addColumn<int>("inPart"); // slices of one day collected in part
    const OpsDays years{day("2016-01-01"), day("2023-12-31")};
    QTest::newRow("4,500 spread over eight years: slices of at most 2,000")
        << years << Counts([](const QDate &d) { return qint64(d.dayOfYear() % 2 == 0 ? 3 : 0); }) << 0;
    // One day above the limit cannot be split further and is taken in part; the first of each
    // month adds one result.
    QTest::newRow("3,000 on one day among few: that day in part")
        << years << Counts([](const QDate &d) { return qint64(d == day("2021-06-15") ? 3000 : d.day() == 1); }) << 1;
    // The halving narrows to the last day, whose 2,001 results are more than one slice takes.
    QTest::newRow("all in the last day: halved down to it")
        << years << Counts([](const QDate &d) { return qint64(d == day("2023-12-31") ? 2001 : 0); }) << 1;
    QTest::newRow("exactly 2,000: one slice")
        << years << Counts([](const QDate &d) { return qint64(d == day("2017-03-01") ? 2000 : 0); }) << 0;
    // A long empty stretch before 1990 has to be covered as well.
    QTest::newRow("from the earliest day to today, nothing before 1990")
        << OpsDays{OpsEarliestDay(), day("2026-12-18")}
        << Counts([](const QDate &d) { return qint64(d.year() >= 1990 && d.day() <= 2 ? 1 : 0); }) << 0;
}

void OpsSlicesTest::plan()
{
    QFETCH(OpsDays, whole);
    QFETCH(Counts, counts);
    QFETCH(int, inPart);
    OpsSlicePlan plan(whole);
    QList<OpsDays> collected;
    qint64 taken = 0;
    int partly = 0;
    int requests = 0;
    // The cap of 10,000 rounds ends a plan that keeps splitting instead of failing the test by
    // hanging.
    while (!plan.isDone()) {
        QVERIFY(++requests < 10000);
        const OpsDays days = plan.current();
        const qint64 total = countOf(counts, days);
        const OpsSlicePlan::Step step = plan.counted(total);
        // A split narrows the current slice in place, so it is counted again without advancing.
        if (step == OpsSlicePlan::Step::Split)
            continue;
        // A collected slice holds no more than the limit unless it is a single day.
        QVERIFY(total <= OpsSlicePlan::Limit || days.isOneDay());
        partly += step == OpsSlicePlan::Step::CollectInPart;
        // Each slice yields at most the limit, however many results it holds.
        taken += qMin(total, OpsSlicePlan::Limit);
        collected.append(days);
        plan.advance();
    }
    // The slices follow each other in date order, sharing no day and leaving none out.
    QCOMPARE(collected.constFirst().first, whole.first);
    QCOMPARE(collected.constLast().last, whole.last);
    for (qsizetype i = 1; i < collected.size(); ++i)
        QCOMPARE(collected.at(i).first, collected.at(i - 1).last.addDays(1));
    QCOMPARE(partly, inPart);
    // Everything is taken but what a crowded day holds past the limit.
    qint64 leftOut = 0;
    for (const OpsDays &days : std::as_const(collected))
        leftOut += qMax<qint64>(0, countOf(counts, days) - OpsSlicePlan::Limit);
    // Nothing is lost but the excess of crowded single days, and there is excess exactly when a
    // day was taken in part.
    QCOMPARE(taken + leftOut, countOf(counts, whole));
    QCOMPARE(leftOut > 0, inPart > 0);
}

PATENTDL_TEST_MAIN(OpsSlicesTest)
#include "tst_opsslices.moc"
