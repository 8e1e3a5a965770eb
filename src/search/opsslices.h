#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// A search of more results than the service pages through (2,000), cut into
// publication-date slices of at most that many. Pure rules over dates and
// counts; OpsSearchRun asks the service.

// Days first..last, both included.
struct OpsDays
{
    QDate first;
    QDate last;
    bool isValid() const { return first.isValid() && last.isValid() && first <= last; }
    bool isOneDay() const { return first == last; }
    qint64 count() const { return first.daysTo(last) + 1; }
    bool operator==(const OpsDays &) const = default;
};

// The oldest publications the service holds are of the late 18th century;
// an earlier start costs a single request of no results.
QDate OpsEarliestDay();

// The days of a query's own "pd within" (or "pd=") term when it is the only
// publication-date term and the query has no "or", "not" or "prox" that
// could reach outside it; nullopt otherwise. "2020 2021" is 2020-01-01 to
// 2021-12-31, "202003" March 2020.
std::optional<OpsDays> OpsQueryDays(const QString &cql);
// What the slices cover: the query's own days, else OpsEarliestDay to today.
OpsDays OpsSearchDays(const QString &cql, const QDate &today);

// (ti=x) and pd within "20200101 20200630"
QString OpsSliceQuery(const QString &cql, const OpsDays &days);

// Two halves of days sharing no day, the earlier first; days of one day
// are not halved.
QList<OpsDays> OpsHalves(const OpsDays &days);

// The slices still to do, in date order. The first is counted; one of more
// than the service pages through is replaced by its halves, one day stays
// and is collected in part.
class OpsSlicePlan
{
public:
    enum class Step {
        Collect,       // the first slice holds at most the limit: collect it
        Split,         // it held more and was halved: count the first again
        CollectInPart, // one day of more than the limit: collect the limit
    };
    static constexpr qint64 Limit = 2000;

    explicit OpsSlicePlan(const OpsDays &whole);
    bool isDone() const { return m_pending.isEmpty(); }
    OpsDays current() const { return m_pending.constFirst(); }
    // The count the service gave for current().
    Step counted(qint64 total);
    // current() collected (or empty): on to the next.
    void advance() { m_pending.removeFirst(); }

private:
    QList<OpsDays> m_pending;
};

// "2021-06-15" or "2021-06-15 - 2021-06-30": the days as the texts show them.
QString OpsDaysText(const OpsDays &days);
