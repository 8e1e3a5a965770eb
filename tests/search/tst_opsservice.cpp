/*
 * Exercises OpsClient, OpsSearchRun and AnalyseOpsPatent against the demo service listening
 * locally. init creates a fresh demo and network manager for each test, and cleanup drops the
 * manager before the demo. client() builds an OpsClient on that manager with the base plus a
 * trailing slash. get() turns the callback request into a blocking call, returning status -1 with
 * "no answer" if nothing arrives within five seconds. Faults set on the demo's ops() drive token
 * expiry, refusals, result counts and quotas, and the demo's counters show how many token and
 * image requests reached it.
 */
#include "base/eventwait.h"
#include "demo/democatalogue.h"
#include "demo/demoservice.h"
#include "search/opsanalysis.h"
#include "search/opsclient.h"
#include "search/opssearch.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>

#include <QSet>

#include <memory>

// The Open Patent Services client, search and analysis against the demo
// service's imitation of it on 127.0.0.1.
class OpsServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void tokenIsFetchedOnceAndShared();
    void tokenIsRenewedShortlyBeforeItExpires();
    void expiredTokenIsRenewedAndTheRequestRepeatedOnce();
    void credentialsProblems_data();
    void credentialsProblems();
    void bearerGoesOnlyUnderTheBase();
    void searchRanges_data();
    void searchRanges();
    void searchStopsWhenAsked_data();
    void searchStopsWhenAsked();
    void searchPastTheLimit_data();
    void searchPastTheLimit();
    void imagesInquiryGivesOnePageAddressEach();
    void pageAddressesServeOnePagePdfs();

private:
    QString base() const { return m_demo->rootUrl() + QStringLiteral("/3.2"); }
    std::unique_ptr<OpsClient> client(const OpsCredentials &credentials = {QStringLiteral("key"),
                                                                           QStringLiteral("secret")});
    OpsAnswer get(OpsClient &client, const QString &address);

    std::unique_ptr<DemoSearchService> m_demo;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

void OpsServiceTest::init()
{
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
    m_network = std::make_unique<QNetworkAccessManager>();
}

void OpsServiceTest::cleanup()
{
    m_network.reset();
    m_demo.reset();
}

std::unique_ptr<OpsClient> OpsServiceTest::client(const OpsCredentials &credentials)
{
    // Handed the base with a trailing slash; tokenIsFetchedOnceAndShared expects base() back
    // without it.
    return std::make_unique<OpsClient>(m_network.get(), base() + QLatin1Char('/'), credentials);
}

OpsAnswer OpsServiceTest::get(OpsClient &client, const QString &address)
{
    std::optional<OpsAnswer> answer;
    QObject context;
    client.get(&context, QUrl(address), {}, [&answer](const OpsAnswer &a) {
        answer = a;
        // Ends the wait at once instead of at the next polling step.
        WakeWaits();
    });
    WaitProcessingEvents([&answer] { return answer.has_value(); }, 5000);
    // status -1 marks a timeout, distinct from the 0 the client itself returns for failures.
    return answer.value_or(OpsAnswer{-1, QStringLiteral("no answer"), {}, {}});
}

void OpsServiceTest::tokenIsFetchedOnceAndShared()
{
    auto ops = client();
    QCOMPARE(ops->base(), base());
    QStringList tokens;
    QObject context;
    // Two callers before the first answer share one token request.
    for (int i = 0; i < 2; ++i)
        ops->withToken(&context, [&tokens](const QString &token, const QString &) { tokens << token; });
    WaitProcessingEvents([&tokens] { return tokens.size() == 2; }, 5000);
    QCOMPARE(tokens.size(), 2);
    QVERIFY(!tokens.first().isEmpty());
    QCOMPARE(tokens.first(), tokens.last());
    // Both callers received the same token from one request.
    QCOMPARE(m_demo->ops().tokenRequests(), 1);
    const QString images = base()
        + QStringLiteral("/rest-services/published-data/publication/docdb/EP.1000003.A1/images");
    QCOMPARE(get(*ops, images).status, 200);
    QCOMPARE(get(*ops, images).status, 200);
    // Later requests reuse the cached token, so the count stays at one.
    QCOMPARE(m_demo->ops().tokenRequests(), 1);
}

void OpsServiceTest::tokenIsRenewedShortlyBeforeItExpires()
{
    auto ops = client();
    qint64 now = 1'000'000;
    // A fake clock in milliseconds, advanced by hand below.
    ops->setNow([&now] { return now; });
    const QString images = base()
        + QStringLiteral("/rest-services/published-data/publication/docdb/EP.1000003.A1/images");
    QCOMPARE(get(*ops, images).status, 200);
    // The demo's tokens live 1199 s; within the last minute a new one is taken.
    now += (1199 - 61) * 1000;
    QCOMPARE(get(*ops, images).status, 200);
    QCOMPARE(m_demo->ops().tokenRequests(), 1);
    // Two seconds more leaves 59 s, inside the last minute. validToken then reads empty and the
    // next request fetches a second token.
    now += 2000;
    QVERIFY(ops->validToken().isEmpty());
    QCOMPARE(get(*ops, images).status, 200);
    QCOMPARE(m_demo->ops().tokenRequests(), 2);
}

void OpsServiceTest::expiredTokenIsRenewedAndTheRequestRepeatedOnce()
{
    auto ops = client();
    const QString images = base()
        + QStringLiteral("/rest-services/published-data/publication/docdb/EP.1000003.A1/images");
    QCOMPARE(get(*ops, images).status, 200);
    const int before = ops->requestCount();
    m_demo->ops().faults().expireTokens = true;
    const OpsAnswer answer = get(*ops, images);
    QCOMPARE(answer.status, 200);
    QVERIFY(answer.body.contains("FullDocument"));
    // The refused request, a token request and the repeat.
    QCOMPARE(ops->requestCount() - before, 3);
    // One token at the start, one after the refusal.
    QCOMPARE(m_demo->ops().tokenRequests(), 2);
}

void OpsServiceTest::credentialsProblems_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("secret");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("tokenRequests");
    // tokenRequests counts what reached the demo: one for the refused account, none where the
    // client stops on its own check.
    QTest::newRow("refused by the service") << "key"
                                            << "wrong" << true << OpsClient::wrongCredentialsText() << 1;
    QTest::newRow("a key without its secret: nothing is sent, the secret is missing")
        << "key"
        << "" << false << OpsClient::missingSecretText() << 0;
    // A key of spaces only counts as missing.
    QTest::newRow("blank key: nothing is sent") << "  "
                                                << "secret" << false << OpsClient::missingCredentialsText() << 0;
}

void OpsServiceTest::credentialsProblems()
{
    QFETCH(QString, key);
    QFETCH(QString, secret);
    QFETCH(bool, refuse);
    QFETCH(QString, message);
    QFETCH(int, tokenRequests);
    m_demo->ops().faults().refuseCredentials = refuse;
    auto ops = client({key, secret});
    const OpsAnswer answer = get(*ops,
                                 base() + QStringLiteral("/rest-services/published-data/search/biblio?q=ti%3Dwidget"));
    // Status 0 means no HTTP answer was used; the reason is in networkError.
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.networkError, message);
    QCOMPARE(m_demo->ops().tokenRequests(), tokenRequests);
    // The secret is never part of what callers are told.
    if (!secret.isEmpty())
        QVERIFY(!answer.networkError.contains(secret));
}

void OpsServiceTest::bearerGoesOnlyUnderTheBase()
{
    auto ops = client();
    QVERIFY(ops->isUnderBase(QUrl(base() + QStringLiteral("/rest-services/x"))));
    QVERIFY(!ops->isUnderBase(QUrl(m_demo->rootUrl() + QStringLiteral("/3.20/rest-services/x"))));
    QVERIFY(!ops->isUnderBase(QUrl(m_demo->rootUrl() + QStringLiteral("/searchResults"))));
    // The base itself does not count; only paths below it do.
    QVERIFY(!ops->isUnderBase(QUrl(base())));
    // Another address is refused before any request, so no token travels.
    const OpsAnswer answer = get(*ops, m_demo->rootUrl() + QStringLiteral("/searchResults?query=x"));
    QCOMPARE(answer.status, 0);
    // Nothing was sent at all, not even a token request.
    QCOMPARE(ops->requestCount(), 0);
}

void OpsServiceTest::searchRanges_data()
{
    QTest::addColumn<int>("results");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("searchRequests");
    QTest::addColumn<bool>("ignoreRange");
    // searchRequests leaves out the token request, and ignoreRange makes the demo send all its
    // results whatever range is asked for.
    QTest::newRow("60 results, 25 wanted") << 60 << 25 << "ti=widget" << 25 << 1 << false;
    QTest::newRow("60 results, 2000 wanted") << 60 << 2000 << "ti=widget" << 60 << 1 << false;
    // 250 results take three range requests.
    QTest::newRow("250 results: ranges past 100") << 250 << 2000 << "pa=\"ACME\"" << 250 << 3 << false;
    // 5000 results but only 2000 rows in 20 requests, the service's cap.
    QTest::newRow("5000 results: the service's cap")
        << 5000 << 2000 << "pd within \"2020 2021\"" << 2000 << 20 << false;
    QTest::newRow("3 wanted, fewer than the dialog offers: three") << 60 << 3 << "ti=widget" << 3 << 1 << false;
    QTest::newRow("no results: 404 is an empty result") << 60 << 100 << "ti=nothing" << 0 << 1 << false;
    // The demo sends 600, but only the 25 wanted are kept, from one request.
    QTest::newRow("25 wanted of a service that sends 600 at once: 25") << 600 << 25 << "ti=widget" << 25 << 1 << true;
    QTest::newRow("150 wanted of a service that sends 600 at once: 150")
        << 600 << 150 << "ti=widget" << 150 << 2 << true;
}

void OpsServiceTest::searchRanges()
{
    QFETCH(int, results);
    QFETCH(int, wanted);
    QFETCH(QString, query);
    QFETCH(int, rows);
    QFETCH(int, searchRequests);
    QFETCH(bool, ignoreRange);
    m_demo->ops().faults().resultCount = results;
    m_demo->ops().faults().ignoreRange = ignoreRange;
    auto ops = client();
    OpsSearchRun search(ops.get());
    QList<PatentRecord> records;
    QString error = QStringLiteral("not finished");
    connect(&search, &OpsSearchRun::recordsArrived, this, [&records](const QList<PatentRecord> &r) { records += r; });
    connect(&search, &OpsSearchRun::finished, this, [&error](const QString &e) { error = e; });
    search.start(query, wanted);
    WaitProcessingEvents([&search] { return !search.running(); }, 20000);
    QCOMPARE(error, QString());
    QCOMPARE(records.size(), rows);
    // requestCount includes the one token request, hence the minus one.
    QCOMPARE(ops->requestCount() - 1, searchRequests);
    if (rows > 0) {
        // The service's order: the catalogue's patents one after the other.
        const DemoPatent first = DemoOpsPatentAt(query, 0);
        const DemoPatent last = DemoOpsPatentAt(query, rows - 1);
        QCOMPARE(records.first().title, first.title);
        QCOMPARE(records.first().familyId, first.familyId);
        // numberAndDate starts with country and digits before the "(" of the kind, e.g.
        // "EP3000001(A1)2019-05-05".
        QCOMPARE(records.last().numberAndDate.section(QLatin1Char('('), 0, 0), last.country + last.digits);
        QVERIFY(records.first().detailUrl.startsWith(
            base() + QStringLiteral("/rest-services/published-data/publication/docdb/") + first.country
            + QLatin1Char('.')));
    }
}

void OpsServiceTest::searchStopsWhenAsked_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("stopAt"); // ranges received
    QTest::newRow("1,000 of one query") << "ti=widget" << 1000 << 2;
    // All of a 4,500-result query, stopped after the third range.
    QTest::newRow("all of 4,500 in slices, stopped in the third range") << "ti=landscape" << OpsSearchRun::All << 3;
}

void OpsServiceTest::searchStopsWhenAsked()
{
    QFETCH(QString, query);
    QFETCH(int, wanted);
    QFETCH(int, stopAt);
    m_demo->ops().faults().resultCount = 1000;
    auto ops = client();
    OpsSearchRun search(ops.get());
    int ranges = 0;
    qsizetype kept = 0;
    connect(&search, &OpsSearchRun::recordsArrived, this,
            [&ranges, &kept, &search, stopAt](const QList<PatentRecord> &records) {
                kept += records.size();
                if (++ranges == stopAt)
                    search.stop();
            });
    search.start(query, wanted);
    WaitProcessingEvents([&search] { return !search.running(); }, 20000);
    QVERIFY(!search.running());
    const int requests = ops->requestCount();
    // Lets events run 200 ms longer, so that any late request would show up in the count.
    PauseProcessingEvents(200);
    QCOMPARE(ranges, stopAt);
    // At least one record arrived before the stop.
    QVERIFY(kept > 0);
    // Nothing more is asked for once stopped.
    QCOMPARE(ops->requestCount(), requests);
}

void OpsServiceTest::searchPastTheLimit_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<int>("wanted");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("notices");
    QTest::newRow("4,500 results, all wanted: every one, once, slice by slice in date order")
        << "ti=landscape" << OpsSearchRun::All << 4500 << QStringList();
    QTest::newRow("3,000 of 4,500 wanted: the first 3,000 in date order")
        << "ti=landscape" << 3000 << 3000 << QStringList();
    QTest::newRow("within the query's own days")
        << "ti=landscape and pd within \"2016 2019\"" << OpsSearchRun::All << 2247 << QStringList();
    // The demo's 2,400 of that day and one of its other 600.
    QTest::newRow("2,401 on one day: 401 left out and said")
        << "ti=crowded" << OpsSearchRun::All << 2599
        << QStringList{OpsSearchRun::dayInPartText({QDate(2021, 6, 15), QDate(2021, 6, 15)}, 2401, 401)};
    // Twenty terms: the date term is the service's twenty-first.
    QString many = QStringLiteral("ti=landscape");
    for (int i = 2; i <= 20; ++i)
        many += QStringLiteral(" or ti=t%1").arg(i);
    // Of 4500 results only 2000 can be fetched; the other 2500 are reported in a notice.
    QTest::newRow("the date term past the term limit: the first 2,000, the rest said")
        << many << OpsSearchRun::All << 2000 << QStringList{OpsSearchRun::termLimitText(4500, 2500)};
}

void OpsServiceTest::searchPastTheLimit()
{
    QFETCH(QString, query);
    QFETCH(int, wanted);
    QFETCH(int, rows);
    QFETCH(QStringList, notices);
    auto ops = client();
    OpsSearchRun search(ops.get());
    QList<PatentRecord> records;
    QStringList said;
    QString error = QStringLiteral("not finished");
    OpsDays slice;
    bool outside = false;
    connect(&search, &OpsSearchRun::sliceStarted, this, [&slice](int, const OpsDays &days) {
        // Slices must come in rising date order without overlap: each begins after the last day of
        // the one before.
        QVERIFY(!slice.isValid() || days.first > slice.last);
        slice = days;
    });
    connect(&search, &OpsSearchRun::recordsArrived, this, [&records, &slice, &outside](const QList<PatentRecord> &r) {
        // "EP3000001(A1)2019-05-05": each in the slice being collected.
        for (const PatentRecord &record : r) {
            // The date is the text after ")". A record outside the slice being collected sets
            // outside for good.
            const QDate date = QDate::fromString(record.numberAndDate.section(QLatin1Char(')'), 1), Qt::ISODate);
            outside = outside || (slice.isValid() && (date < slice.first || date > slice.last));
        }
        records += r;
    });
    connect(&search, &OpsSearchRun::notice, this, [&said](const QString &text) { said.append(text); });
    connect(&search, &OpsSearchRun::finished, this, [&error](const QString &e) { error = e; });
    search.start(query, wanted);
    WaitProcessingEvents([&search] { return !search.running(); }, 60000);
    QCOMPARE(error, QString());
    QCOMPARE(said, notices);
    QCOMPARE(records.size(), rows);
    QVERIFY(!outside);
    // Sliced unless the term limit forbade it.
    QCOMPARE(slice.isValid(), !query.contains(QLatin1String(" or ")));
    // One detailUrl per patent. As many distinct ones as rows means no patent arrived twice across
    // slices.
    QSet<QString> numbers;
    for (const PatentRecord &record : std::as_const(records))
        numbers.insert(record.detailUrl);
    QCOMPARE(numbers.size(), rows);
}

void OpsServiceTest::imagesInquiryGivesOnePageAddressEach()
{
    auto ops = client();
    const OpsAnalysis analysis = AnalyseOpsPatent(
        *ops, OpsDocId{QStringLiteral("EP"), QStringLiteral("1000003"), QStringLiteral("A1")}, 5000);
    QCOMPARE(analysis.status, PatentStatus::Success);
    // One page address for each page of the demo document, numbered by Range up to the count.
    QCOMPARE(analysis.pageAddresses.size(), DemoPageCount(QStringLiteral("1000003")));
    QCOMPARE(analysis.pageAddresses.last(),
             base()
                 + QStringLiteral("/rest-services/published-data/images/EP/1000003/A1/fullimage.pdf?Range=%1")
                       .arg(analysis.pageAddresses.size()));
    // A number the service does not know: 404, no PDF.
    QCOMPARE(
        AnalyseOpsPatent(*ops, OpsDocId{QStringLiteral("EP"), QStringLiteral("0"), QStringLiteral("A1")}, 5000).status,
        PatentStatus::NoPdf);
    // Refused credentials: the analysis failed.
    m_demo->ops().faults().refuseCredentials = true;
    // A fresh client, so no token taken under the good credentials can serve it.
    auto refused = client({QStringLiteral("k"), QStringLiteral("bad")});
    QCOMPARE(AnalyseOpsPatent(*refused, OpsDocId{QStringLiteral("EP"), QStringLiteral("1000003"), QStringLiteral("A1")},
                              5000)
                 .status,
             PatentStatus::Failed);
}

void OpsServiceTest::pageAddressesServeOnePagePdfs()
{
    auto ops = client();
    const OpsAnswer page = get(
        *ops, base() + QStringLiteral("/rest-services/published-data/images/EP/1000003/A1/fullimage.pdf?Range=1"));
    QCOMPARE(page.status, 200);
    QVERIFY(page.body.startsWith("%PDF-"));
    // The answer carries a green throttling state for the images service.
    QVERIFY(page.header("X-Throttling-Control").contains("images=green:"));
    m_demo->ops().faults().quota = QStringLiteral("week");
    const OpsAnswer spent = get(
        *ops, base() + QStringLiteral("/rest-services/published-data/images/EP/1000003/A1/fullimage.pdf?Range=1"));
    // With the weekly quota spent, the page is refused with 403, and the rejection header names
    // the weekly quota.
    QCOMPARE(spent.status, 403);
    QCOMPARE(spent.header("X-Rejection-Reason"), QByteArray("RegisteredQuotaPerWeek"));
}

PATENTDL_TEST_MAIN(OpsServiceTest)
#include "tst_opsservice.moc"
