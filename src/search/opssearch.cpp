/*
 * Runs one OPS bibliographic search in ranges. start resets the run and fetches the first range of
 * the whole query, and each answer reaches answered, which dispatches by phase to firstOfWhole,
 * firstOfSlice or take. take either requests the next range or ends the query or slice. When both
 * the total and the wanted count exceed the service limit, an OpsSlicePlan cuts the query into
 * date slices, each counted by its first range and then collected. m_generation grows on every
 * start and end and is checked in fetch callbacks and after every emit, so work outlived by a stop
 * or restart is dropped.
 */
#include "search/opssearch.h"

#include "search/opsbiblio.h"
#include "search/opsclient.h"

#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

OpsSearchRun::OpsSearchRun(OpsClient *client, QObject *parent)
    : QObject(parent)
    , m_client(client)
{
}

QString OpsSearchRun::SearchAddress(const QString &base, const QString &cql)
{
    // The whole CQL is percent-encoded, so its spaces, quotes and "=" survive inside the q
    // parameter.
    return OpsRestAddress(
        base, QStringLiteral("published-data/search/biblio?q=") + QString::fromLatin1(QUrl::toPercentEncoding(cql)));
}

QString OpsFailureText(int status, const QString &networkError)
{
    // Status 0 means no HTTP answer came, and the network error text is shown as it is.
    if (status == 0)
        return networkError;
    return OpsSearchRun::tr("OPS服务出错(HTTP %1)").arg(status);
}

QString OpsSearchRun::dayInPartText(const OpsDays &day, qint64 total, qint64 leftOut)
{
    // At the cap the total is only a lower bound, so both figures get "+": total 10000 with 8000
    // left out gives "10000+" and "8000+".
    const QString count = total >= ReportedCountCap ? QString::number(total) + QLatin1Char('+')
                                                    : QString::number(total);
    const QString left = total >= ReportedCountCap ? QString::number(leftOut) + QLatin1Char('+')
                                                   : QString::number(leftOut);
    return tr("%1当天公开%2条，超出OPS单次检索最多%3条的限制，其中%4条未能取得")
        .arg(OpsDaysText(day), count)
        .arg(ServiceLimit)
        .arg(left);
}

QString OpsSearchRun::termLimitText(qint64 total, qint64 leftOut)
{
    return tr("检索式加上公开日期条件后超出OPS的检索词数上限，无法分段检索：共%1条结果，只取得前%2条，%3条未能取得")
        .arg(total)
        .arg(ServiceLimit)
        .arg(leftOut);
}

void OpsSearchRun::start(const QString &cql, int wanted)
{
    m_cql = cql.trimmed();
    m_query = m_cql;
    // A wanted count below 1 is raised to 1; expected stays at most 2000 until the total is known.
    m_wanted = std::max(wanted, FewestWanted);
    m_expected = std::min(m_wanted, ServiceLimit);
    m_received = m_offset = m_slices = 0;
    m_queryLimit = ServiceLimit;
    m_total = 0;
    m_plan.reset();
    m_seen.clear();
    m_running = true;
    ++m_generation;
    // Wanted 25 asks for "1-25"; larger counts ask for "1-100".
    fetch(Phase::Whole, 1, std::min(RangeSize, m_wanted));
}

void OpsSearchRun::stop()
{
    if (m_running)
        end({});
}

void OpsSearchRun::end(const QString &error)
{
    m_running = false;
    ++m_generation;
    emit finished(error);
}

void OpsSearchRun::fetch(Phase phase, int begin, int end)
{
    const QByteArray range = QByteArray::number(begin) + '-' + QByteArray::number(end);
    // Captured so an answer arriving after a stop or restart is ignored.
    const int generation = m_generation;
    m_client->get(this, QUrl(SearchAddress(m_client->base(), m_query)),
                  {{"X-OPS-Range", range}, {"Accept", "application/xml"}},
                  [this, generation, phase, begin, end](const OpsAnswer &answer) {
                      if (generation == m_generation) // else stopped meanwhile
                          answered(answer, phase, begin, end);
                  });
}

void OpsSearchRun::answered(const OpsAnswer &answer, Phase phase, int begin, int end)
{
    // A 404 in a slice means the slice is empty and the plan moves on; otherwise the whole search
    // is empty and ends without error.
    if (answer.status == 404) {
        // No results: of the search, or of one slice.
        if (m_plan)
            sliceDone();
        else
            this->end({});
        return;
    }
    // Only while counting a slice before anything was received: the date term pushed the query
    // over the term limit. The run falls back to collecting the query as given, up to 2000.
    if (phase == Phase::SliceCount && answer.status == 400 && answer.body.contains("CLIENT.MaximumTotalTerms")
        && m_received == 0) {
        // Every slice adds the same term: collect the query as given, as far as the service pages.
        const int generation = m_generation;
        emit notice(termLimitText(m_total, m_total - ServiceLimit));
        // A receiver of the notice may have stopped or restarted the run.
        if (generation != m_generation)
            return;
        m_plan.reset();
        m_query = m_cql;
        m_offset = 0;
        m_queryLimit = ServiceLimit;
        m_expected = std::min(m_wanted, ServiceLimit);
        fetch(Phase::Collect, 1, std::min(RangeSize, m_expected));
        return;
    }
    if (answer.status != 200) {
        this->end(OpsFailureText(answer.status, answer.networkError));
        return;
    }
    OpsSearchPage page = ParseOpsSearchPage(answer.body, m_client->base());
    if (!page.valid) {
        this->end(tr("OPS服务的应答无法识别"));
        return;
    }
    // A service that answers with more than the range asked for never
    // takes the run past what was wanted.
    const int asked = end - begin + 1;
    // Extra records beyond the range are cut, so they are never counted.
    if (page.records.size() > asked)
        page.records.resize(asked);
    if (phase == Phase::Whole)
        firstOfWhole(page, begin, end);
    else if (phase == Phase::SliceCount)
        firstOfSlice(page, begin, end);
    else
        take(page, begin, end);
}

void OpsSearchRun::firstOfWhole(OpsSearchPage &page, int begin, int end)
{
    m_total = page.totalCount;
    const int generation = m_generation;
    emit totalKnown(m_total, m_total >= ReportedCountCap);
    if (generation != m_generation)
        return;
    // The page is dropped here, since the slices fetch the same results again in date order. Total
    // 5000 with All wanted expects 5000; a capped total of 10000 expects the wanted count.
    if (m_total > ServiceLimit && m_wanted > ServiceLimit) {
        // This page is of the whole query; the slices bring the same results in date order.
        // A capped total says "at least": then only the wanted number ends the run.
        m_expected = m_total >= ReportedCountCap ? m_wanted : int(std::min<qint64>(m_wanted, m_total));
        m_plan.emplace(OpsSearchDays(m_cql, m_today.isValid() ? m_today : QDate::currentDate()));
        countSlice();
        return;
    }
    // Total 730 with 2000 wanted gives a limit and expectation of 730.
    m_queryLimit = int(std::min<qint64>(m_total, ServiceLimit));
    m_expected = std::min(m_wanted, m_queryLimit);
    take(page, begin, end);
}

void OpsSearchRun::countSlice()
{
    m_query = OpsSliceQuery(m_cql, m_plan->current());
    m_offset = 0;
    // The slice's first range is sized to what is still wanted, at most 100.
    fetch(Phase::SliceCount, 1, std::min(RangeSize, m_wanted - m_received));
}

void OpsSearchRun::firstOfSlice(OpsSearchPage &page, int begin, int end)
{
    const OpsDays days = m_plan->current();
    const OpsSlicePlan::Step step = m_plan->counted(page.totalCount);
    // On Split this page is dropped and the plan's current slice is counted anew.
    if (step == OpsSlicePlan::Step::Split) {
        countSlice();
        return;
    }
    const int generation = m_generation;
    m_queryLimit = int(std::min<qint64>(page.totalCount, ServiceLimit));
    // Slices are numbered only as they start collecting.
    emit sliceStarted(++m_slices, days);
    if (generation != m_generation)
        return;
    // CollectInPart: the slice has more results than the service pages through, and the notice
    // reports total minus 2000 as left out.
    if (step == OpsSlicePlan::Step::CollectInPart) {
        emit notice(dayInPartText(days, page.totalCount, page.totalCount - ServiceLimit));
        if (generation != m_generation)
            return;
    }
    take(page, begin, end);
}

void OpsSearchRun::take(OpsSearchPage &page, int begin, int end)
{
    // The offset is the end of the range asked for, not the number of records that came back.
    m_offset = end;
    QList<PatentRecord> fresh;
    for (const PatentRecord &record : std::as_const(page.records)) {
        // A record already seen by detailUrl, from an earlier page or slice, is skipped and does
        // not count toward expected.
        if (m_received + fresh.size() >= m_expected)
            break;
        if (!m_seen.contains(record.detailUrl)) {
            m_seen.insert(record.detailUrl);
            fresh.append(record);
        }
    }
    m_received += int(fresh.size());
    const int generation = m_generation;
    if (!fresh.isEmpty())
        emit recordsArrived(fresh);
    if (generation != m_generation)
        return; // stopped by a receiver
    // The denominator is min(expected, max(total, received)): with 2000 expected and a total of
    // 730, it is 730.
    emit progress(m_received, int(std::min<qint64>(m_expected, std::max<qint64>(m_total, m_received))));
    if (generation != m_generation)
        return;
    if (m_received >= m_expected) {
        this->end({});
        return;
    }
    // An answer shorter than asked for ends the query (or slice) too.
    if (m_offset >= m_queryLimit || page.records.size() < end - begin + 1) {
        if (m_plan)
            sliceDone();
        else
            this->end({});
        return;
    }
    // With offset 100, limit 2000, 150 expected and 100 received, the next range is 101-150.
    const int next = std::min({m_offset + RangeSize, m_queryLimit, m_offset + (m_expected - m_received)});
    fetch(Phase::Collect, m_offset + 1, next);
}

void OpsSearchRun::sliceDone()
{
    // The plan advances; when it is done the run ends, or else the next slice is counted.
    m_plan->advance();
    if (m_plan->isDone())
        end({});
    else
        countSlice();
}
