/*
 * Checks how answers from the demo OPS imitation steer the download machinery: HostPacing keys OPS
 * addresses by service, the throttling header sets per-service rates and pauses, each answer feeds
 * an OpsQuotaMeter, and quota or token faults change the final state of a row. Each test gets a
 * fresh DemoSearchService from init, which then points the run's OPS host and credentials at it;
 * cleanup clears both before dropping the service. The shared m_rules gets the OPS rules once in
 * initTestCase. Schedulers built here use it, and answer() decorates its request through it after
 * a token has been prepared on m_ops.
 */
#include "base/eventwait.h"
#include "base/runtimesettings.h"
#include "download/downloadlist.h"
#include "download/downloadrules.h"
#include "download/scheduler.h"
#include "net/hostpacing.h"
#include "net/sourcerules.h"
#include "demo/demoservice.h"
#include "search/opspacing.h"
#include "search/opsconnection.h"
#include "search/opsquota.h"
#include "search/searchhost.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

// The OPS service's answers steering the downloads: pacing by service,
// throttling colours, spent quotas and a token that stopped working.
class OpsPacingTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void opsAddressesArePacedByService();
    void throttlingSetsRatesAndBlackPauses();
    void everyAnswerFeedsTheQuotaMeter();
    void hourQuotaPausesTheServiceUntilTheFullHour();
    void downloads_data();
    void downloads();
    void tokenRenewalLosesNoRow_data();
    void tokenRenewalLosesNoRow();
    void refusedRenewalFailsTheRowsWithTheClientsText_data();
    void refusedRenewalFailsTheRowsWithTheClientsText();

private:
    // The OPS base under the demo's root. init hands it to SetOpsServiceHostForRun, so every OPS
    // address built in these tests starts with it.
    QString base() const { return m_demo->rootUrl() + QStringLiteral("/3.2"); }
    // Address of one page of EP1000003 A1 as a one-page PDF. The Range query picks the page, so
    // page(1) and page(2) are different rows and different requests.
    QString page(int k) const
    {
        return base()
            + QStringLiteral("/rest-services/published-data/images/EP/1000003/A1/fullimage.pdf?Range=%1").arg(k);
    }
    // Queues pages 1 to `pages` of EP1000007 (twelve pages) and lets the
    // scheduler take them until each has ended.
    void downloadPages(DownloadList &list, int pages, const QString &folder, int mode, int threads);
    // Lets one real answer of the demo pass the pacing rules.
    void answer(HostPacing &pacing, const QString &address);

    // Recreated in init and destroyed in cleanup, so faults set through ops() never outlive one
    // test or one data row.
    std::unique_ptr<DemoSearchService> m_demo;
    QNetworkAccessManager m_network;
    OpsConnection m_ops;
    // Shared with every DownloadScheduler built here and with the request decorator that answer()
    // uses.
    std::shared_ptr<DownloadRules> m_rules = std::make_shared<DownloadRules>();
    // Used only to map addresses to keys. Tests that feed answers build their own HostPacing, so
    // their pauses start from nothing.
    HostPacing m_pacing{&m_rules->requests()};
};

void OpsPacingTest::initTestCase()
{
    // Runs once for the whole class: the OPS rules stay on m_rules for all tests and are not added
    // again in init.
    AddOpsRules(*m_rules, m_ops);
}

void OpsPacingTest::init()
{
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
    // Must follow listen(): base() reads the demo's root address.
    SetOpsServiceHostForRun(base());
    SetOpsCredentialsForRun({QStringLiteral("key"), QStringLiteral("secret")});
}

void OpsPacingTest::cleanup()
{
    // Credentials and host are global run settings. Clearing them here keeps the next test from
    // seeing an OPS host whose service is already gone.
    SetOpsCredentialsForRun({});
    SetOpsServiceHostForRun({});
    m_demo.reset();
}

void OpsPacingTest::downloadPages(DownloadList &list, int pages, const QString &folder, int mode, int threads)
{
    for (int k = 1; k <= pages; ++k) {
        DownloadItem item;
        item.key = base()
            + QStringLiteral("/rest-services/published-data/images/EP/1000007/A1/fullimage.pdf?Range=%1").arg(k);
        // Zero-padded to three digits, e.g. k = 7 gives "p-007".
        item.name = QStringLiteral("p-%1").arg(k, 3, 10, QLatin1Char('0'));
        item.type = QStringLiteral("pdf");
        item.folder = folder;
        list.append(item);
    }
    // These runtime settings are process-wide, so each call overrides whatever an earlier test
    // left.
    Runtime().downloadMode = qint16(mode);
    Runtime().maxFileSizeMB = 10;
    DownloadScheduler scheduler(list, m_rules);
    scheduler.setThreadCount(threads);
    // No fixed gap between starts, so only the pacing rules space the requests.
    scheduler.setInterval(0);
    scheduler.start();
    // One dispatcher pass right after start, so rows are handed out before the wait begins.
    scheduler.dispatcherTick();
    // Ends once every queued row is Done or Failed, or after 30 s at most. A row still waiting at
    // the timeout leaves the sum short, and the caller's checks then fail on that row.
    WaitProcessingEvents([&list, pages] { return list.countStates().done + list.countStates().failed == pages; },
                         30000);
    scheduler.stop();
}

void OpsPacingTest::answer(HostPacing &pacing, const QString &address)
{
    std::optional<QString> ready;
    // The header can only be added once a token exists. ready receives the callback's error text,
    // which is empty on success.
    PrepareOpsToken(m_ops, this, [&ready](const QString &error) { ready = error; });
    WaitProcessingEvents([&ready] { return ready.has_value(); }, 5000);
    QNetworkRequest request{QUrl(address)};
    m_rules->requests().decorate(request); // the bearer token, as the engines send it
    QVERIFY(request.hasRawHeader("Authorization"));
    QNetworkReply *reply = m_network.get(request);
    WaitProcessingEvents([reply] { return reply->isFinished(); }, 5000);
    QVERIFY(reply->isFinished());
    // The reply's headers go into this pacing, which the throttling and quota tests then inspect.
    // The reply is scheduled for deletion only after they have been read.
    NoteAnswer(pacing, *reply);
    reply->deleteLater();
}

void OpsPacingTest::opsAddressesArePacedByService()
{
    // The key for host and port alone. OPS addresses add the service name to it, as /images and
    // /search below.
    const QString server = HostPacing::serverKeyOf(QUrl(base()));
    QCOMPARE(m_pacing.keyOf(QUrl(page(1))), server + QStringLiteral("/images"));
    QCOMPARE(m_pacing.keyOf(QUrl(base() + QStringLiteral("/rest-services/published-data/search/biblio?q=x"))),
             server + QStringLiteral("/search"));
    // The web pages of the same host and port are paced as the server.
    QCOMPARE(m_pacing.keyOf(QUrl(m_demo->rootUrl() + QStringLiteral("/espacenetDocument.pdf?NR=1"))), server);
    // The token goes only to addresses under the base, by prefix, never by host.
    std::optional<QString> ready;
    PrepareOpsToken(m_ops, this, [&ready](const QString &error) { ready = error; });
    WaitProcessingEvents([&ready] { return ready.has_value(); }, 5000);
    for (const QString &address : {page(1), m_demo->rootUrl() + QStringLiteral("/espacenetDocument.pdf?NR=1"),
                                   m_demo->rootUrl() + QStringLiteral("/3.20/rest-services/x"),
                                   QStringLiteral("http://127.0.0.2:%1/3.2/rest-services/x").arg(m_demo->port())}) {
        QNetworkRequest request{QUrl(address)};
        m_rules->requests().decorate(request);
        QCOMPARE(request.hasRawHeader("Authorization"), address == page(1));
    }
    // Without an account nothing is an OPS address.
    SetOpsCredentialsForRun({});
    // With the credentials cleared, the same page falls back to the bare server key.
    QCOMPARE(m_pacing.keyOf(QUrl(page(1))), server);
}

void OpsPacingTest::everyAnswerFeedsTheQuotaMeter()
{
    OpsQuotaMeter meter;
    // Attached for this test only and detached at its end, because m_ops outlives this local
    // meter.
    m_ops.setQuotaMeter(&meter);
    // A page row's answer, through the engines' rules.
    HostPacing pacing(&m_rules->requests());
    answer(pacing, page(1));
    const std::optional<qint64> afterPage = meter.use().weekUsed;
    QVERIFY(afterPage.has_value());
    QVERIFY(*afterPage > 0);
    // After a single answer, the hour figure equals the week figure.
    QCOMPARE(meter.use().hourUsed, afterPage);
    // An answer of the connection's client (the analysis', the search's).
    std::optional<OpsAnswer> inquiry;
    m_ops.client()->get(
        this, QUrl(base() + QStringLiteral("/rest-services/published-data/publication/docdb/EP.1000003.A1/images")), {},
        [&inquiry](const OpsAnswer &a) { inquiry = a; });
    WaitProcessingEvents([&inquiry] { return inquiry.has_value(); }, 5000);
    QVERIFY(inquiry.has_value());
    QCOMPARE(inquiry->status, 200);
    // The week figure must grow by exactly the inquiry's body size, e.g. 5000 after the page plus
    // an 800-byte body gives 5800. value_or(-1) makes a missing figure fail the comparison.
    QCOMPARE(meter.use().weekUsed.value_or(-1), *afterPage + inquiry->body.size());
    m_ops.setQuotaMeter(nullptr);
}

void OpsPacingTest::throttlingSetsRatesAndBlackPauses()
{
    HostPacing pacing(&m_rules->requests());
    const QString images = HostPacing::serverKeyOf(QUrl(base())) + QStringLiteral("/images");
    answer(pacing, page(1));
    // green:200 a minute: requests 0.3 s apart, never 200 at once.
    QVERIFY(pacing.mayStart(images));
    pacing.noteRequest(images);
    // Right after one noted request, the next must wait. The 0.3 s gap reads as 1 second left.
    QVERIFY(!pacing.mayStart(images));
    QCOMPARE(pacing.secondsLeft(images), 1);

    // A second pacing, so the black pause is not mixed with the green rate noted above.
    HostPacing black(&m_rules->requests());
    // Makes the demo answer image requests with a black throttling state.
    m_demo->ops().faults().imagesBlack = true;
    answer(black, page(1));
    QVERIFY(!black.mayStart(images));
    // Retry-After 60000 ms is one minute, not 60000 seconds.
    QVERIFY(black.secondsLeft(images) <= 60 && black.secondsLeft(images) >= 59);
    // The status text must begin with the expected prefix for a busy service.
    QVERIFY(PauseStatusText(black).startsWith(QStringLiteral("OPS服务繁忙：")));
    // Other services and the server's web pages go on.
    QVERIFY(black.mayStart(HostPacing::serverKeyOf(QUrl(base())) + QStringLiteral("/search")));
    QVERIFY(black.mayStart(HostPacing::serverKeyOf(QUrl(base()))));
}

void OpsPacingTest::hourQuotaPausesTheServiceUntilTheFullHour()
{
    HostPacing pacing(&m_rules->requests());
    m_demo->ops().faults().quota = QStringLiteral("hour");
    answer(pacing, page(1));
    const QString images = HostPacing::serverKeyOf(QUrl(base())) + QStringLiteral("/images");
    QVERIFY(!pacing.mayStart(images));
    // Seconds to the next full hour of the epoch clock, e.g. 3540 s past the hour gives 3600 -
    // 3540 = 60.
    const int toFullHour = int(3600 - QDateTime::currentSecsSinceEpoch() % 3600);
    // Two seconds of slack covers the clock moving between the answer and this check.
    QVERIFY(qAbs(pacing.secondsLeft(images) - toFullHour) <= 2);
    // The pause text must contain the hour-quota text filled in with the same seconds left.
    QVERIFY(PauseStatusText(pacing).contains(OpsHourQuotaText().arg(pacing.secondsLeft(images))));
    // Only the service is paused; the bare server key may still start.
    QVERIFY(pacing.mayStart(HostPacing::serverKeyOf(QUrl(base()))));
}

void OpsPacingTest::downloads_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("percent");
    // percent is the row's final Percent text. An empty value means that only Done ends the wait
    // early, since the predicate needs a non-empty match.
    QTest::newRow("all well") << "" << int(DownloadState::Done) << "100%";
    QTest::newRow("token expired: one more try") << "expire" << int(DownloadState::Done) << "100%";
    QTest::newRow("weekly quota spent") << "week" << int(DownloadState::Failed) << "OPS配额已用完";
    // The row must still be Waiting when the wait times out, with nothing in Percent.
    QTest::newRow("hourly quota spent: back to waiting") << "hour" << int(DownloadState::Waiting) << "";
}

void OpsPacingTest::downloads()
{
    QFETCH(QString, fault);
    QFETCH(int, state);
    QFETCH(QString, percent);
    QTemporaryDir dir;
    // A token first, as the analysis leaves one behind.
    std::optional<QString> ready;
    PrepareOpsToken(m_ops, this, [&ready](const QString &error) { ready = error; });
    WaitProcessingEvents([&ready] { return ready.has_value(); }, 5000);
    // value_or turns a callback that never came into a non-empty text, so the comparison fails
    // instead of passing.
    QCOMPARE(ready.value_or(QStringLiteral("no token")), QString());
    // "expire" makes the demo refuse tokens it issued before. Any other non-empty fault is the
    // name of a spent quota.
    if (fault == QLatin1String("expire"))
        m_demo->ops().faults().expireTokens = true;
    else if (!fault.isEmpty())
        m_demo->ops().faults().quota = fault;

    DownloadList list;
    DownloadItem item;
    item.key = page(2);
    item.name = QStringLiteral("p-002");
    item.type = QStringLiteral("pdf");
    item.folder = dir.path();
    list.append(item);
    Runtime().downloadMode = 2;
    Runtime().maxFileSizeMB = 10;
    DownloadScheduler scheduler(list, m_rules);
    scheduler.setThreadCount(1);
    scheduler.setInterval(0);
    scheduler.start();
    scheduler.dispatcherTick();
    WaitProcessingEvents(
        [&] {
            // Ends on Done or on the expected Percent text. For the hourly case neither happens,
            // so the shorter 1.5 s timeout applies.
            return list.at(0).state == DownloadState::Done || (list.at(0).percent == percent && !percent.isEmpty());
        },
        state == int(DownloadState::Waiting) ? 1500 : 8000);
    QCOMPARE(int(list.at(0).state), state);
    QCOMPARE(list.at(0).percent, percent);
    if (state == int(DownloadState::Done))
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("p-002.pdf"))).size() > 100);
    scheduler.stop();
    m_demo->ops().faults().quota.clear();
}

void OpsPacingTest::tokenRenewalLosesNoRow_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("threads");
    QTest::newRow("single engine") << 1 << 1;
    QTest::newRow("six parallel rows") << 2 << 6;
}

void OpsPacingTest::tokenRenewalLosesNoRow()
{
    QFETCH(int, mode);
    QFETCH(int, threads);
    constexpr int Pages = 12;
    constexpr int UsesPerToken = 5;
    // The demo lets each token serve five requests, so twelve pages force renewals in the middle
    // of the run.
    m_demo->ops().faults().expireEvery = UsesPerToken;
    const int tokensBefore = m_demo->ops().tokenRequests();
    QTemporaryDir dir;
    DownloadList list;
    downloadPages(list, Pages, dir.path(), mode, threads);
    for (int row = 0; row < Pages; ++row)
        QVERIFY2(list.at(row).state == DownloadState::Done,
                 qPrintable(list.at(row).name + QLatin1Char(' ') + list.at(row).percent));
    // No page request left without a token, and every expiry cost one
    // token request, shared by the requests it refused.
    QCOMPARE(m_demo->ops().bareRequests(), 0);
    const int images = m_demo->ops().imageRequests();
    // Renewals allowed: one per five image requests rounded up, plus one. E.g. 12 requests give
    // (12 + 4) / 5 + 1 = 4 at most. With six threads, the rows refused by one expiry must share a
    // single renewal for this to hold.
    QVERIFY2(m_demo->ops().tokenRequests() - tokensBefore <= (images + UsesPerToken - 1) / UsesPerToken + 1,
             qPrintable(QStringLiteral("%1 tokens for %2 page requests")
                            .arg(m_demo->ops().tokenRequests() - tokensBefore)
                            .arg(images)));
    m_demo->ops().faults().expireEvery = 0;
}

void OpsPacingTest::refusedRenewalFailsTheRowsWithTheClientsText_data()
{
    // The same modes and thread counts as the renewal test.
    tokenRenewalLosesNoRow_data();
}

// The account is refused while rows wait for a token: each fails, its
// Percent the client's own reason, and no page request leaves at all.
void OpsPacingTest::refusedRenewalFailsTheRowsWithTheClientsText()
{
    QFETCH(int, mode);
    QFETCH(int, threads);
    constexpr int Pages = 3;
    m_demo->ops().faults().refuseCredentials = true;
    // Together with refuseCredentials, every row needs a new token and cannot get one.
    m_demo->ops().faults().expireTokens = true; // a token from before no longer serves
    QTemporaryDir dir;
    DownloadList list;
    downloadPages(list, Pages, dir.path(), mode, threads);

    std::optional<QString> refused;
    // A further token request after the rows have ended meets the same refusal and yields the text
    // that each row must carry.
    PrepareOpsToken(m_ops, this, [&refused](const QString &error) { refused = error; });
    WaitProcessingEvents([&refused] { return refused.has_value(); }, 5000);
    QVERIFY(refused && !refused->isEmpty());
    for (int row = 0; row < Pages; ++row) {
        QCOMPARE(list.at(row).state, DownloadState::Failed);
        QCOMPARE(list.at(row).percent, *refused);
    }
    // No image request reached the demo and no file was written: each row failed while waiting for
    // its token.
    QCOMPARE(m_demo->ops().imageRequests(), 0);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    m_demo->ops().faults().refuseCredentials = false;
}

PATENTDL_TEST_MAIN(OpsPacingTest)
#include "tst_opspacing.moc"
