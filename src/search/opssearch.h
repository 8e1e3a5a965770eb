#pragma once

#include "record/patentrecord.h"
#include "search/opsslices.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <limits>
#include <optional>

class OpsClient;
struct OpsAnswer;
struct OpsSearchPage;

// One search of the service, fetched in ranges of at most 100 results
// ("X-OPS-Range: 1-100", "101-200", ...) until the wanted number, the
// search's total or the service's limit of 2,000 is reached. A 404 answer is
// an empty result. More than 2,000 wanted of a search of more: the search is
// cut into publication-date slices of at most 2,000 (OpsSlicePlan), each
// collected in the service's order, the slices in date order.
class OpsSearchRun final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(OpsSearchRun)
public:
    static constexpr int RangeSize = 100;
    static constexpr int ServiceLimit = 2000;
    // The dialog's least choice; the command line may ask for fewer.
    static constexpr int MinWanted = 25;
    static constexpr int FewestWanted = 1;
    // Every result of the search.
    static constexpr int All = std::numeric_limits<int>::max();
    // The service reports no total above this: such a total means "at least".
    static constexpr qint64 ReportedCountCap = 10000;

    OpsSearchRun(OpsClient *client, QObject *parent = nullptr);

    // wanted is at least 1; All takes every result.
    void start(const QString &cql, int wanted);
    // The last day of a search without days of its own; tests fix it.
    void setToday(const QDate &today) { m_today = today; }
    void stop();
    bool running() const { return m_running; }

    // The address of the range begin..end of a query.
    static QString SearchAddress(const QString &base, const QString &cql);

    // One day of more results than the service pages through: so many were left out.
    static QString dayInPartText(const OpsDays &day, qint64 total, qint64 leftOut);
    // The date term would take the query over the service's term limit:
    // only the first 2,000 of total were collected.
    static QString termLimitText(qint64 total, qint64 leftOut);

signals:
    // Rows of one range, in the service's order.
    void recordsArrived(const QList<PatentRecord> &records);
    void progress(int received, int expected);
    // The search's total as the service reports it; atLeast: the service's cap.
    void totalKnown(qint64 total, bool atLeast);
    // The number-th slice with results begins to arrive.
    void sliceStarted(int number, const OpsDays &days);
    // Results that could not be collected, and why.
    void notice(const QString &text);
    // error empty: the search ran to its end (or was stopped).
    void finished(const QString &error);

private:
    enum class Phase {
        Whole,      // the query as given
        SliceCount, // the first range of the plan's current slice
        Collect,    // further ranges of the query or slice being collected
    };
    void fetch(Phase phase, int begin, int end);
    void answered(const OpsAnswer &answer, Phase phase, int begin, int end);
    void firstOfWhole(OpsSearchPage &page, int begin, int end);
    void firstOfSlice(OpsSearchPage &page, int begin, int end);
    void take(OpsSearchPage &page, int begin, int end);
    void countSlice();
    void sliceDone();
    void end(const QString &error);

    OpsClient *m_client;
    QString m_cql;
    QString m_query; // the query or slice being fetched
    QDate m_today;
    int m_wanted = 0;
    int m_expected = 0;
    int m_received = 0;
    int m_offset = 0;     // results of m_query fetched
    int m_queryLimit = 0; // results of m_query to fetch
    qint64 m_total = 0;
    std::optional<OpsSlicePlan> m_plan;
    int m_slices = 0;
    QSet<QString> m_seen;
    bool m_running = false;
    int m_generation = 0;
};

// "服务器出错(HTTP 500)" style text of a failed answer.
QString OpsFailureText(int status, const QString &networkError);
