/*
 * Finds the publication-date range a CQL query covers and cuts it into slices small enough to page
 * through. OpsQueryDays reads a single pd term when nothing in the query can widen it, and
 * OpsSearchDays falls back to OpsEarliestDay through today. OpsSlicePlan keeps the pending ranges
 * in date order; the caller counts the first, and any range over Limit is halved in place.
 * OpsSliceQuery and OpsDaysText turn a range back into query or display text.
 */
#include "search/opsslices.h"

#include <QRegularExpression>

namespace {
// "2020" → 2020-01-01 (first) or 2020-12-31 (last); "202003", "20200315".
QDate boundOf(const QString &text, bool last)
{
    // A bad month or day yields an invalid QDate, which OpsDays::isValid rejects later.
    const int year = text.left(4).toInt();
    if (text.size() == 4)
        return last ? QDate(year, 12, 31) : QDate(year, 1, 1);
    const int month = text.mid(4, 2).toInt();
    if (text.size() == 6) {
        const QDate first(year, month, 1);
        // "202002" as last gives 2020-02-29 through daysInMonth; an invalid month returns the
        // invalid first day unchanged.
        return last && first.isValid() ? QDate(year, month, first.daysInMonth()) : first;
    }
    return QDate(year, month, text.mid(6, 2).toInt());
}

// The query without its quoted texts, so words inside quotes are not read as operators.
QString unquoted(const QString &cql)
{
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    // Quoted texts become empty quotes, so the operator tests below ignore words inside them.
    return QString(cql).replace(quoted, QStringLiteral("\"\""));
}
}

QDate OpsEarliestDay()
{
    return QDate(1700, 1, 1);
}

std::optional<OpsDays> OpsQueryDays(const QString &cql)
{
    static const QRegularExpression field(QStringLiteral("\\b(pd|publicationdate)\\s*(within|=|all|any)"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression widening(QStringLiteral("\\b(or|not|prox)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression term(
        QStringLiteral("\\b(?:pd|publicationdate)\\s*(?:(?:within|all|any)\\s*\"\\s*(\\d{4}(?:\\d{2}){0,2})\\s*[ ,]\\s*"
                       "(\\d{4}(?:\\d{2}){0,2})\\s*\"|=\\s*\"?(\\d{4}(?:\\d{2}){0,2})\"?(?![\\d.]))"),
        QRegularExpression::CaseInsensitiveOption);
    const QString bare = unquoted(cql);
    // Exactly one pd operator and no widening word outside quotes are required; "pd within ... or
    // ti=x" yields nullopt.
    if (bare.count(field) != 1 || bare.contains(widening))
        return std::nullopt;
    // Matched against the original query because the dates sit inside quotes that unquoted would
    // empty.
    const QRegularExpressionMatch match = term.match(cql);
    if (!match.hasMatch())
        return std::nullopt;
    // Group 3 is the pd= form and serves as both ends: pd=2020 gives 2020-01-01 to 2020-12-31.
    const QString from = match.captured(3).isEmpty() ? match.captured(1) : match.captured(3);
    const QString to = match.captured(3).isEmpty() ? match.captured(2) : match.captured(3);
    const OpsDays days{boundOf(from, false), boundOf(to, true)};
    // A reversed range or a bad date yields nullopt.
    if (!days.isValid())
        return std::nullopt;
    return days;
}

OpsDays OpsSearchDays(const QString &cql, const QDate &today)
{
    return OpsQueryDays(cql).value_or(OpsDays{OpsEarliestDay(), today});
}

QString OpsSliceQuery(const QString &cql, const OpsDays &days)
{
    const QString format = QStringLiteral("yyyyMMdd");
    // Parentheses keep the date clause applying to the whole original query.
    return QStringLiteral("(%1) and pd within \"%2 %3\"")
        .arg(cql.trimmed(), days.first.toString(format), days.last.toString(format));
}

QList<OpsDays> OpsHalves(const OpsDays &days)
{
    if (days.isOneDay())
        return {days};
    // Days 1 to 10 of a month: (10-1)/2 = 4 gives middle day 5, so the halves are 1-5 and 6-10.
    // Two days split into one day each.
    const QDate middle = days.first.addDays((days.count() - 1) / 2);
    return {{days.first, middle}, {middle.addDays(1), days.last}};
}

OpsSlicePlan::OpsSlicePlan(const OpsDays &whole)
    : m_pending{whole}
{
}

OpsSlicePlan::Step OpsSlicePlan::counted(qint64 total)
{
    // The slice stays pending; the caller collects it and then calls advance.
    if (total <= Limit)
        return Step::Collect;
    const OpsDays days = m_pending.constFirst();
    // A single day cannot be halved, so it stays first and is collected only up to Limit.
    if (days.isOneDay())
        return Step::CollectInPart;
    m_pending.removeFirst();
    const QList<OpsDays> halves = OpsHalves(days);
    // Prepending in reverse leaves the earlier half first, keeping date order.
    for (qsizetype i = halves.size(); i-- > 0;)
        m_pending.prepend(halves.at(i));
    return Step::Split;
}

QString OpsDaysText(const OpsDays &days)
{
    const QString format = QStringLiteral("yyyy-MM-dd");
    if (days.isOneDay())
        return days.first.toString(format);
    return days.first.toString(format) + QStringLiteral(" - ") + days.last.toString(format);
}
