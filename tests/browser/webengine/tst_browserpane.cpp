/*
 * Drives a silent WebEnginePane against two local servers: a demo search service and a fixture
 * server whose reply for each path a test sets before loading. For every test, init builds fresh
 * servers, a pane and a CompletionCounter on that pane, and cleanup destroys them in reverse
 * order. load resets the counter, navigates, waits until the pane is idle with enough completions
 * counted, then pauses so that late notifications are counted too. Tests then check the count, how
 * often the servers were asked for a path, signal spies on the pane, and document snapshots read
 * from the page.
 */
#include "base/eventwait.h"
#include "browser/webengine/webenginepane.h"
#include "support/webenginetestmain.h"
#include "demo/demoservice.h"
#include "search/harvestrules.h"
#include "support/fixtureserver.h"

#include <QSignalSpy>

#include <memory>

// The WebEngine pane against real pages: completion counting, the snapshot,
// cancelled addresses, and what a page may not do to the pane.
class BrowserPaneTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void blankPageCountsTwo();
    void framesCountOneEach();
    void cancelledFrameStillCountsAndIsNeverFetched();
    void snapshotOfAResultPage();
    void newWindowsAreRefusedAndReported();
    void silentPaneRaisesNoDialogs();
    void nullPageDialogsBeforePageScripts();
    void pageCannotCloseThePane();

private:
    // Navigates and waits until the pane is idle with at least `least` counted.
    int load(const QString &address, int least);

    std::unique_ptr<DemoSearchService> m_demo;
    std::unique_ptr<FixtureServer> m_fixture;
    std::unique_ptr<WebEnginePane> m_pane;
    // Counts the completions reported by m_pane; load resets it before each navigation, so a value
    // covers one load only.
    std::unique_ptr<CompletionCounter> m_counter;
};

void BrowserPaneTest::init()
{
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
    m_fixture = std::make_unique<FixtureServer>();
    m_pane = std::make_unique<WebEnginePane>();
    // A silent pane shows no JavaScript dialogs; silentPaneRaisesNoDialogs relies on this for
    // every test, not only its own.
    m_pane->setSilent(true);
    // The counter is built on the pane, which is why cleanup resets the counter before it resets
    // the pane.
    m_counter = std::make_unique<CompletionCounter>(m_pane.get());
}

void BrowserPaneTest::cleanup()
{
    m_counter.reset();
    m_pane.reset();
    m_fixture.reset();
    m_demo.reset();
}

int BrowserPaneTest::load(const QString &address, int least)
{
    m_counter->reset();
    m_pane->navigate(address);
    // Both conditions must hold, for up to 15 s. Because of the pause after it, the count returned
    // can be larger than least, and the exact comparisons in the tests would then fail.
    WaitProcessingEvents([&] { return !m_pane->busy() && m_counter->value() >= least; }, 15000);
    // Late notifications of the same load still arrive.
    PauseProcessingEvents(200);
    return m_counter->value();
}

void BrowserPaneTest::blankPageCountsTwo()
{
    // Even an empty page completes twice.
    QCOMPARE(load(QStringLiteral("about:blank"), 2), 2);
    QVERIFY(!m_pane->busy());
}

void BrowserPaneTest::framesCountOneEach()
{
    m_fixture->setReply("/frames",
                        FixtureServer::ok("<html><body><iframe src='/a'></iframe>"
                                          "<iframe src='/b'></iframe></body></html>",
                                          "text/html"));
    m_fixture->setReply("/a", FixtureServer::ok("<html><body>a<iframe src='/c'></iframe></body></html>", "text/html"));
    m_fixture->setReply("/b", FixtureServer::ok("<html><body>b</body></html>", "text/html"));
    m_fixture->setReply("/c", FixtureServer::ok("<html><body>c</body></html>", "text/html"));
    // The page 2, its frames a, b and the frame c inside a: 1 each.
    QCOMPARE(load(m_fixture->url("/frames"), 5), 5);
}

void BrowserPaneTest::cancelledFrameStillCountsAndIsNeverFetched()
{
    // The part is given in capitals while the addresses below use mixed case, so the test expects
    // the match to ignore case.
    m_pane->setCancelledAddressPart(QStringLiteral("/ESPACENETDOCUMENT.PDF?"));
    const QString document =
        m_demo->rootUrl()
        + QStringLiteral(
            "/publicationDetails/originalDocument?CC=EP&NR=1000003A1&KC=A1&FT=D&ND=3&date=20170201&DB=EPODOC&locale=en_EP");
    // 3 is the page's 2 plus 1 for a frame whose address holds the cancelled part. The demo saw
    // the page requested once and no PDF request, so the frame was counted but never fetched.
    QCOMPARE(load(document, 3), 3);
    QCOMPARE(m_demo->documentPageRequests(), 1);
    QCOMPARE(m_demo->pdfRequests(), 0);

    // A top-level navigation to such an address is cancelled too.
    load(m_demo->rootUrl() + QStringLiteral("/espacenetDocument.pdf?CC=EP&NR=1000003A1&KC=A1&pageNumber=1"), 2);
    QCOMPARE(m_demo->pdfRequests(), 0);
}

void BrowserPaneTest::snapshotOfAResultPage()
{
    load(m_demo->rootUrl() + QStringLiteral("/searchResults?query=widget&page=1&results=30"), 2);
    const DocumentSnapshot snapshot = ReadDocumentWaiting(
        m_pane.get(), DocumentSnapshot::ResultTable | DocumentSnapshot::Anchors | DocumentSnapshot::Markup);
    QVERIFY(snapshot.hasDocument);
    QVERIFY(snapshot.hasPagebody);
    QVERIFY(snapshot.hasTable);
    // The snapshot holds 50 table rows, while HarvestRecords makes 25 records out of them.
    QCOMPARE(snapshot.tableRows.size(), 50);
    const QList<PatentRecord> records = HarvestRecords(snapshot);
    QCOMPARE(records.size(), 25);
    QVERIFY(records.first().detailUrl.startsWith(m_demo->rootUrl()
                                                 + QStringLiteral("/publicationDetails/biblio?CC=EP&NR=")));
    QVERIFY2(records.first().inventors.contains(QLatin1Char('|')), qPrintable(records.first().inventors));
    QVERIFY(!records.first().numberAndDate.contains(QLatin1Char(' ')));
    QVERIFY(!records.first().numberAndDate.isEmpty());
    // innerText line breaks arrive as CR LF.
    QVERIFY(snapshot.tableRows.at(1).at(1).text.startsWith(QStringLiteral("Inventor:\r\n")));
    // An index into snapshot.anchors; a negative value means no next link was found.
    const int next = FindNextLink(snapshot);
    QVERIFY(next >= 0);
    QCOMPARE(snapshot.anchors.at(next).id, QStringLiteral("nextPageLink"));
    QVERIFY(snapshot.markup.contains(QLatin1String("resultsTable")));
}

void BrowserPaneTest::newWindowsAreRefusedAndReported()
{
    m_fixture->setReply("/popups",
                        FixtureServer::ok("<html><body><script>"
                                          "window.open('/opened');"
                                          "window.open('about:blank');"
                                          "</script></body></html>",
                                          "text/html"));
    m_fixture->setReply("/opened", FixtureServer::ok("<html><body>opened</body></html>", "text/html"));
    // Each emission carries the requested address as its first argument, in the order the page's
    // script asked.
    QSignalSpy requests(m_pane.get(), &BrowserPane::newWindowRequested);
    load(m_fixture->url("/popups"), 2);
    // The requests may still arrive after load returns, so this retries for up to 5 s.
    QTRY_COMPARE_WITH_TIMEOUT(requests.size(), 2, 5000);
    QCOMPARE(requests.at(0).at(0).toString(), m_fixture->url("/opened"));
    QCOMPARE(requests.at(1).at(0).toString(), QStringLiteral("about:blank"));
    // Refused: nothing loaded the address.
    QCOMPARE(m_fixture->hits("/opened"), 0);
}

void BrowserPaneTest::silentPaneRaisesNoDialogs()
{
    m_fixture->setReply("/dialogs",
                        FixtureServer::ok("<html><body><script>"
                                          "alert('a'); var c = confirm('c'); var p = prompt('p', 'x');"
                                          "document.title = 'done:' + c + ':' + p;"
                                          "</script></body></html>",
                                          "text/html"));
    load(m_fixture->url("/dialogs"), 2);
    const DocumentSnapshot snapshot = ReadDocumentWaiting(m_pane.get(), DocumentSnapshot::Markup);
    // With no dialog shown, confirm yields false and prompt yields null, which the page's script
    // writes into the title.
    QVERIFY2(snapshot.markup.contains(QLatin1String("<title>done:false:null</title>")), qPrintable(snapshot.markup));
}

void BrowserPaneTest::nullPageDialogsBeforePageScripts()
{
    m_fixture->setReply("/probe",
                        FixtureServer::ok("<html><head><script>"
                                          "document.title = [window.alert, window.confirm, window.open]"
                                          ".map(function (f) { return f === null; }).join(',');"
                                          "</script></head><body><iframe src='/inner'></iframe></body></html>",
                                          "text/html"));
    m_fixture->setReply("/inner",
                        FixtureServer::ok("<html><head><script>"
                                          "document.title = String(window.open === null);"
                                          "</script></head><body>inner</body></html>",
                                          "text/html"));
    // With the flag set, alert, confirm and open are already null when the head script runs,
    // before any other script of the page. 3 is the page's 2 plus 1 for its frame.
    m_pane->setNullPageDialogs(true);
    load(m_fixture->url("/probe"), 3);
    const DocumentSnapshot snapshot = ReadDocumentWaiting(m_pane.get(), DocumentSnapshot::Markup);
    QVERIFY2(snapshot.markup.contains(QLatin1String("<title>true,true,true</title>")), qPrintable(snapshot.markup));

    // The same page loaded with the flag cleared sees all three functions as they normally are.
    m_pane->setNullPageDialogs(false);
    load(m_fixture->url("/probe"), 3);
    const DocumentSnapshot plain = ReadDocumentWaiting(m_pane.get(), DocumentSnapshot::Markup);
    QVERIFY2(plain.markup.contains(QLatin1String("<title>false,false,false</title>")), qPrintable(plain.markup));
}

void BrowserPaneTest::pageCannotCloseThePane()
{
    m_fixture->setReply("/close",
                        FixtureServer::ok("<html><body><script>window.close();</script></body></html>", "text/html"));
    QSignalSpy closing(m_pane.get(), &BrowserPane::windowCloseRequested);
    load(m_fixture->url("/close"), 2);
    // Gives a close request from the page time to arrive before the pane is used again.
    PauseProcessingEvents(300);
    // Still there and still working.
    QCOMPARE(load(QStringLiteral("about:blank"), 2), 2);
    // The close request may be reported at most once; the pane itself still loads pages
    // afterwards.
    QVERIFY(closing.size() <= 1);
}

PATENTDL_WEBENGINE_TEST_MAIN(BrowserPaneTest)
#include "tst_browserpane.moc"
