/*
 * Checks that requests to the service are paced per service by the lights in its
 * X-Throttling-Control header, by its Retry-After and by its quota rejections. The data-driven
 * lights case feeds a standalone OpsServicePacing a scripted series of answers on a fake clock,
 * then asks how long the next request to one service must wait and whether the week's quota is
 * spent. The two end-to-end cases run searches, patent analyses and downloads through one
 * OpsConnection to the demo service, behind an OpsLightsProxy that answers each request with
 * lights chosen by a rule and records the traffic per service. init must run before startProxy,
 * because the proxy forwards to the demo's port.
 */
#include "base/eventwait.h"
#include "base/runtimesettings.h"
#include "demo/demoservice.h"
#include "download/downloadlist.h"
#include "download/downloadrules.h"
#include "download/scheduler.h"
#include "search/opsanalysis.h"
#include "search/opsconnection.h"
#include "search/opspacing.h"
#include "search/opssearch.h"
#include "search/opsservicepacing.h"
#include "search/opsthrottling.h"
#include "search/searchhost.h"
#include "support/opslightsproxy.h"
#include "support/testmain.h"

#include <QTemporaryDir>

#include <memory>

// Every request to the service waits in one pacing per service that follows
// the traffic lights: the searches, the analysis and the downloads alike.
class OpsServicePacingTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void lights_data();
    void lights();
    void searchAnalysisAndDownloadsKeepEveryServicesMinute();
    void blackServiceWaitsForItsRetryAfter();

private:
    // The proxy's base, as the service's: "http://127.0.0.1:PORT/3.2".
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/3.2").arg(m_proxy->port()); }
    void startProxy(OpsLightsProxy::Rule rule);
    QStringList analyse(int patents);
    void download(const QStringList &pages, const QString &folder);

    // The fixture service, listening from init on, that the proxy forwards to.
    std::unique_ptr<DemoSearchService> m_demo;
    // Set only by startProxy, so the lights case runs without a proxy or a network.
    std::unique_ptr<OpsLightsProxy> m_proxy;
    // The connection whose client and pacing serve the searches, analyses and downloads alike.
    std::unique_ptr<OpsConnection> m_ops;
    // The pacing's minute in the end-to-end tests, and the window over which the proxy's busiest
    // count is checked.
    static constexpr qint64 MinuteMs = 1000;
};

void OpsServicePacingTest::init()
{
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
    m_ops = std::make_unique<OpsConnection>();
    // Cleared again in cleanup, as is the service host, so that no test inherits another's
    // run-wide settings.
    SetOpsCredentialsForRun({QStringLiteral("key"), QStringLiteral("secret")});
}

void OpsServicePacingTest::cleanup()
{
    SetOpsCredentialsForRun({});
    SetOpsServiceHostForRun({});
    // Torn down in the reverse order of use: the connection before the proxy it talks to, the
    // proxy before the demo it forwards to.
    m_ops.reset();
    m_proxy.reset();
    m_demo.reset();
}

void OpsServicePacingTest::startProxy(OpsLightsProxy::Rule rule)
{
    m_proxy = std::make_unique<OpsLightsProxy>(m_demo->port(), OpsServiceOf, std::move(rule));
    // From here on every request of the run goes through the proxy and gets its lights.
    SetOpsServiceHostForRun(base());
    // A minute of a second, so that a run of many requests under the lights takes moments.
    m_ops->pacing().setMinuteMs(MinuteMs);
}

void OpsServicePacingTest::lights_data()
{
    // Each answer: "at ms|status|X-Throttling-Control|Retry-After|X-Rejection-Reason".
    QTest::addColumn<QStringList>("answers");
    // Milliseconds after the start of the hour at which the probe request is noted as sent.
    QTest::addColumn<qint64>("sentAt");
    QTest::addColumn<QString>("service");
    // Expected wait before the next request to that service, measured right after the probe.
    QTest::addColumn<qint64>("waitMs");
    QTest::addColumn<bool>("weekSpent");
    const QString yellow8 = QStringLiteral("0|200|busy (retrieval=yellow:8, search=green:15)||");
    QTest::newRow("no light seen: the next request goes at once")
        << QStringList{} << qint64(0) << "retrieval" << qint64(0) << false;
    // Eight a minute spread evenly: 60,000 / 8 = 7,500 ms after the probe sent at 1,000.
    QTest::newRow("yellow:8 a minute: 7.5 s apart, not a burst of 8")
        << QStringList{yellow8} << qint64(1000) << "retrieval" << qint64(7500) << false;
    // Same answer, other service: 60,000 / 15 = 4,000 ms.
    QTest::newRow("each service by its own light: search=green:15, 4 s")
        << QStringList{yellow8} << qint64(1000) << "search" << qint64(4000) << false;
    // At 40,000 both answers lie within the last minute, so the lower rate of 8 wins over 100.
    QTest::newRow("the lowest light of the last minute holds: yellow:8, then green:100")
        << QStringList{yellow8, QStringLiteral("30000|200|idle (retrieval=green:100)||")} << qint64(40000)
        << "retrieval" << qint64(7500) << false;
    // At 61,000 the yellow of 0 is 61 s old; only green:100 remains: 60,000 / 100 = 600 ms.
    QTest::newRow("a light older than a minute no longer counts")
        << QStringList{yellow8, QStringLiteral("30000|200|idle (retrieval=green:100)||")} << qint64(61000)
        << "retrieval" << qint64(600) << false;
    QTest::newRow("an answer without the header changes nothing")
        << QStringList{yellow8, QStringLiteral("10000|200|||")} << qint64(20000) << "retrieval" << qint64(7500)
        << false;
    QTest::newRow("a header not of the service's form changes nothing")
        << QStringList{yellow8, QStringLiteral("10000|200|retrieval=green:1000||")} << qint64(20000) << "retrieval"
        << qint64(7500) << false;
    QTest::newRow("black waits for Retry-After, in milliseconds")
        << QStringList{QStringLiteral("0|403|busy (retrieval=black:0)|1500|")} << qint64(0) << "retrieval"
        << qint64(1500) << false;
    // The header names only retrieval black, so search has no light and waits nothing.
    QTest::newRow("black: the other services go on")
        << QStringList{QStringLiteral("0|403|busy (retrieval=black:0)|1500|")} << qint64(0) << "search" << qint64(0)
        << false;
    // Rejected at 1,000 into the hour, so the wait runs to the next hour: 3,600,000 − 1,000 =
    // 3,599,000 ms.
    QTest::newRow("hourly quota spent: every service waits for the full hour")
        << QStringList{QStringLiteral("1000|403|||IndividualQuotaPerHour")} << qint64(1000) << "search"
        << qint64(3599000) << false;
    // No wait is asked for; the stop shows in weekSpent instead.
    QTest::newRow("weekly quota spent: the requests stop")
        << QStringList{QStringLiteral("1000|403|||RegisteredQuotaPerWeek")} << qint64(1000) << "search" << qint64(0)
        << true;
}

void OpsServicePacingTest::lights()
{
    QFETCH(QStringList, answers);
    QFETCH(qint64, sentAt);
    QFETCH(QString, service);
    QFETCH(qint64, waitMs);
    QFETCH(bool, weekSpent);
    // Hours are counted from the epoch: this one starts a full hour.
    const qint64 hour = 500'000LL * 3600 * 1000;
    qint64 now = hour;
    OpsServicePacing pacing;
    // The clock reads the captured now by reference, so each later assignment moves the pacing's
    // time.
    pacing.setNow([&now] { return now; });
    // A real minute here, unlike the one second of the end-to-end tests.
    pacing.setMinuteMs(60 * 1000);
    for (const QString &answer : answers) {
        const QStringList part = answer.split(QLatin1Char('|'));
        now = hour + part.at(0).toLongLong();
        const QHash<QByteArray, QByteArray> headers{{"X-Throttling-Control", part.at(2).toLatin1()},
                                                    {"Retry-After", part.at(3).toLatin1()},
                                                    {"X-Rejection-Reason", part.at(4).toLatin1()}};
        // The lookup gives an empty value both for an empty part and for a name not in the hash.
        pacing.noteAnswer(part.at(1).toInt(), [&headers](const QByteArray &name) { return headers.value(name); });
    }
    now = hour + sentAt;
    pacing.noteSent(service);
    QCOMPARE(pacing.waitMs(service), waitMs);
    QCOMPARE(pacing.weekSpent(), weekSpent);
}

// Analyses EP1000001 onwards as kind A1 and keeps the first page address of each; a patent whose
// analysis has no page adds nothing, so the result can be shorter than patents.
QStringList OpsServicePacingTest::analyse(int patents)
{
    QStringList pages;
    for (int i = 0; i < patents; ++i) {
        const OpsAnalysis analysis = AnalyseOpsPatent(
            *m_ops->client(), OpsDocId{QStringLiteral("EP"), QString::number(1000001 + i), QStringLiteral("A1")},
            20000);
        if (!analysis.pageAddresses.isEmpty())
            pages.append(analysis.pageAddresses.first());
    }
    return pages;
}

// Downloads each page as a pdf named p-0, p-1 and so on from the list's count before each append,
// with three threads and no interval between starts.
void OpsServicePacingTest::download(const QStringList &pages, const QString &folder)
{
    auto rules = std::make_shared<DownloadRules>();
    // The rules are tied to m_ops, so downloads wait in the same pacing as the searches and
    // analyses.
    AddOpsRules(*rules, *m_ops);
    DownloadList list;
    for (const QString &page : pages) {
        DownloadItem item;
        item.key = page;
        item.name = QStringLiteral("p-%1").arg(list.count());
        item.type = QStringLiteral("pdf");
        item.folder = folder;
        list.append(item);
    }
    Runtime().downloadMode = 2;
    Runtime().maxFileSizeMB = 10;
    DownloadScheduler scheduler(list, rules);
    scheduler.setThreadCount(3);
    scheduler.setInterval(0);
    scheduler.start();
    scheduler.dispatcherTick();
    const int rows = int(pages.size());
    // The wait ends when every row is done or failed, so one failure ends it early and the
    // comparison below reports it.
    WaitProcessingEvents([&list, rows] { return list.countStates().done + list.countStates().failed == rows; }, 30000);
    scheduler.stop();
    QCOMPARE(list.countStates().done, rows);
}

void OpsServicePacingTest::searchAnalysisAndDownloadsKeepEveryServicesMinute()
{
    // A service whose lights flicker under load: yellow, then green, then an
    // answer without the header, over and over. Only the yellow counts.
    const QHash<QString, int> limits{
        {QStringLiteral("search"), 3}, {QStringLiteral("retrieval"), 5}, {QStringLiteral("images"), 5}};
    // The proxy's rule takes the service and the count of requests seen, and returns the header
    // and a Retry-After of −1 where the black case gives milliseconds.
    startProxy([](const QString &, int seen) {
        static const QByteArray yellow =
            "busy (images=yellow:5, inpadoc=green:45, other=green:1000, retrieval=yellow:5, search=yellow:3)";
        static const QByteArray green =
            "idle (images=green:1000, inpadoc=green:1000, other=green:1000, retrieval=green:1000, search=green:1000)";
        // seen % 3 gives 1 yellow, 2 green, 0 no header; the pacing must keep to the yellow limits
        // of the last minute despite the green:1000 that follows.
        return OpsLightsProxy::Lights{seen % 3 == 1 ? yellow : seen % 3 == 2 ? green : QByteArray(), -1};
    });
    for (int i = 0; i < 6; ++i) {
        OpsSearchRun search(m_ops->client());
        // Starts not empty, so a search that never signals finished fails the comparison below.
        QString error = QStringLiteral("not finished");
        connect(&search, &OpsSearchRun::finished, this, [&error](const QString &e) { error = e; });
        search.start(QStringLiteral("ti=widget"), 25);
        WaitProcessingEvents([&search] { return !search.running(); }, 20000);
        QCOMPARE(error, QString());
    }
    const QStringList pages = analyse(10);
    QCOMPARE(pages.size(), 10);
    QTemporaryDir dir;
    download(pages, dir.path());
    // For each of search 3, retrieval 5 and images 5, the limits of the yellow light.
    for (auto it = limits.cbegin(); it != limits.cend(); ++it) {
        // More requests than a minute allows, so that the limit is put to the test ...
        QVERIFY2(m_proxy->requests(it.key()) > it.value(), qPrintable(it.key()));
        // ... and no minute over it (a twentieth shorter: the loopback's delays).
        QVERIFY2(m_proxy->busiestWindow(it.key(), MinuteMs * 19 / 20) <= it.value(),
                 qPrintable(QStringLiteral("%1: %2 in a minute")
                                .arg(it.key())
                                .arg(m_proxy->busiestWindow(it.key(), MinuteMs * 19 / 20))));
    }
}

void OpsServicePacingTest::blackServiceWaitsForItsRetryAfter()
{
    // The second images inquiry finds the service black for 1.2 s; the
    // page images turn black for 300 ms on their second request.
    startProxy([](const QString &service, int seen) {
        const QByteArray idle = "idle (images=green:1000, retrieval=green:1000, search=green:1000)";
        if (seen == 2 && service == QLatin1String("retrieval"))
            return OpsLightsProxy::Lights{"busy (images=green:1000, retrieval=black:0, search=green:1000)", 1200};
        if (seen == 2 && service == QLatin1String("images"))
            return OpsLightsProxy::Lights{"busy (images=black:0, retrieval=green:1000, search=green:1000)", 300};
        return OpsLightsProxy::Lights{idle, -1};
    });
    QString waitText;
    // Empty texts are skipped, so waitText keeps the last wait that was announced.
    m_ops->onWaitText([&waitText](const QString &text) {
        if (!text.isEmpty())
            waitText = text;
    });
    const QStringList pages = analyse(4);
    // The patent answered black fails; those after it wait and succeed.
    QCOMPARE(pages.size(), 3);
    // No request reached a service while its Retry-After was still running.
    QCOMPARE(m_proxy->requestsWhileBlack(), 0);
    QTemporaryDir dir;
    auto rules = std::make_shared<DownloadRules>();
    AddOpsRules(*rules, *m_ops);
    DownloadList list;
    for (int k = 1; k <= 4; ++k) {
        DownloadItem item;
        // Ranges 1 to 4 of the first analysed patent, so all four downloads ask the same service
        // for pages of one document.
        item.key = QString(pages.first()).replace(QStringLiteral("Range=1"), QStringLiteral("Range=%1").arg(k));
        item.name = QStringLiteral("p-%1").arg(k);
        item.type = QStringLiteral("pdf");
        item.folder = dir.path();
        list.append(item);
    }
    Runtime().downloadMode = 1;
    Runtime().maxFileSizeMB = 10;
    DownloadScheduler scheduler(list, rules);
    scheduler.setInterval(0);
    scheduler.start();
    scheduler.dispatcherTick();
    WaitProcessingEvents([&list] { return list.countStates().done + list.countStates().failed == 4; }, 30000);
    scheduler.stop();
    // The request answered black fails; the three others wait out the 300 ms and succeed.
    QCOMPARE(list.countStates().failed, 1);
    QCOMPARE(m_proxy->requestsWhileBlack(), 0);
    // The wait was said, as the windows and the command line show it.
    QVERIFY2(waitText.startsWith(OpsBusyText().section(QLatin1Char('%'), 0, 0)), qPrintable(waitText));
}

PATENTDL_TEST_MAIN(OpsServicePacingTest)
#include "tst_opsservicepacing.moc"
