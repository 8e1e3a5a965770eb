/*
 * Drives the harvest and analysis flows end to end with real browser panes against a local demo
 * service that init starts for each test and sets as the search host. init builds the service, the
 * visible and hidden panes, the completion counter, the patent list, the download list and the
 * analyser, in that order, and cleanup resets them in exactly the reverse order, so the analyser
 * goes before the pane and list it was given. Each test loads a result page through loadResults,
 * fills the patent list with PageCollector or HarvestResultPage, optionally runs the analyser, and
 * checks records, download rows and the demo service's request counters.
 */
#include "base/eventwait.h"
#include "browser/browserpane.h"
#include "browser/webengine/webenginepane.h"
#include "support/webenginetestmain.h"
#include "download/downloadlist.h"
#include "search/analyser.h"
#include "search/collection.h"
#include "demo/democatalogue.h"
#include "demo/demoservice.h"
#include "search/harvester.h"
#include "search/patentlist.h"
#include "search/searchhost.h"

#include <QTemporaryDir>
#include <QTimer>

#include <memory>

// Harvest and analysis with the real browser against the demo service.
class SearchFlowsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void harvestTwoResultPagesThroughTheNextLink();
    void analysePatentsIntoNamedDownloadRows();
    void rejectionGivesAnalysisFailure();
    void stopDuringAPageLoad();

private:
    void loadResults(const QString &query);
    void analyseAll();

    QTemporaryDir m_dir;
    std::unique_ptr<DemoSearchService> m_demo;
    std::unique_ptr<WebEnginePane> m_visible;
    std::unique_ptr<WebEnginePane> m_hidden;
    // Built on the visible pane; loadResults treats a value above zero, together with an idle
    // pane, as a finished page load.
    std::unique_ptr<CompletionCounter> m_counter;
    std::unique_ptr<PatentList> m_list;
    std::unique_ptr<DownloadList> m_downloads;
    std::unique_ptr<PatentAnalyser> m_analyser;
};

void SearchFlowsTest::init()
{
    m_demo = std::make_unique<DemoSearchService>();
    QVERIFY(m_demo->listen());
    // Runs only after listen has succeeded, so every search address the code builds points at this
    // test's demo service.
    SetSearchServiceHostForRun(m_demo->rootUrl());
    m_visible = std::make_unique<WebEnginePane>();
    m_visible->setSilent(true);
    m_hidden = std::make_unique<WebEnginePane>();
    m_counter = std::make_unique<CompletionCounter>(m_visible.get());
    m_list = std::make_unique<PatentList>();
    m_downloads = std::make_unique<DownloadList>();
    m_analyser = std::make_unique<PatentAnalyser>(m_hidden.get(), m_list.get());
    // A 20 s timeout bounds each analysis step, and a zero delay keeps runs short.
    m_analyser->timeoutSeconds = 20;
    m_analyser->delaySeconds = 0;
    // Answers the save-folder question with a fixed folder inside the temporary directory, so no
    // dialog opens; analysePatentsIntoNamedDownloadRows checks each row's folder against this
    // path.
    m_analyser->askSaveFolder = [this]() -> std::optional<QString> { return m_dir.filePath(QStringLiteral("out")); };
    // Hands the analyser the test's own download list, so the rows it adds can be counted and
    // inspected.
    m_analyser->downloadList = [this] { return m_downloads.get(); };
}

void SearchFlowsTest::cleanup()
{
    m_analyser.reset();
    m_downloads.reset();
    m_list.reset();
    m_counter.reset();
    m_hidden.reset();
    m_visible.reset();
    m_demo.reset();
}

void SearchFlowsTest::loadResults(const QString &query)
{
    m_visible->navigate(m_demo->rootUrl() + QStringLiteral("/searchResults?") + query);
    // Waits up to 20000 ms for the pane to be idle with at least one completion counted; any end
    // other than Done fails the comparison.
    QCOMPARE(WaitProcessingEvents([this] { return !m_visible->busy() && m_counter->value() > 0; }, 20000),
             WaitEnd::Done);
}

void SearchFlowsTest::analyseAll()
{
    m_analyser->run(AnalysisSelection::All);
}

void SearchFlowsTest::harvestTwoResultPagesThroughTheNextLink()
{
    loadResults(QStringLiteral("query=widget&results=30"));
    PageCollector collector(m_visible.get(), m_counter.get(), m_list.get());
    collector.timeoutSeconds = 20;
    collector.delaySeconds = 0;
    // With 30 results the service serves two result pages, so the collector must follow the next
    // link exactly once, as the request count below confirms.
    collector.run();
    QCOMPARE(m_list->count(), 30);
    QCOMPARE(m_demo->resultPageRequests(), 2);
    for (int i = 0; i < 30; ++i) {
        const DemoPatent patent = DemoPatentAt(QStringLiteral("widget"), i);
        const PatentRecord &record = m_list->at(i);
        QCOMPARE(record.title, patent.title);
        // Only the start is compared, since numberAndDate carries more after the EP number and
        // kind code.
        QVERIFY(record.numberAndDate.startsWith(QStringLiteral("EP%1(A1)").arg(patent.digits)));
        QCOMPARE(record.priorityDate, patent.priorityDate);
        // Inventors are stored joined by '|', and each demo patent has two.
        QCOMPARE(record.inventors.split(QLatin1Char('|')).size(), 2);
    }
    // Names the service could not render lose their "?" only among inventors.
    QVERIFY(!m_list->at(5).inventors.contains(QLatin1Char('?')));
    QVERIFY(m_list->at(5).applicants.contains(QLatin1Char('?')));
}

void SearchFlowsTest::analysePatentsIntoNamedDownloadRows()
{
    loadResults(QStringLiteral("query=holder&results=4"));
    QCOMPARE(HarvestResultPage(m_visible.get(), *m_list), 4);
    analyseAll();
    int pages = 0;
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(m_list->at(i).status, PatentStatus::Success);
        // One download row is expected per document page, so the expected count is the sum of each
        // patent's page count.
        pages += DemoPageCount(DemoPatentAt(QStringLiteral("holder"), i).digits);
    }
    QCOMPARE(m_downloads->count(), pages);
    const DemoPatent first = DemoPatentAt(QStringLiteral("holder"), 0);
    const DownloadItem &row = m_downloads->at(0);
    // The name joins title, EP number and a three-digit page number, "001" for the first page.
    QCOMPARE(row.name, QStringLiteral("%1-EP%2-001").arg(first.title, first.digits));
    QCOMPARE(row.folder, m_dir.filePath(QStringLiteral("out")));
    QCOMPARE(row.referer, m_demo->rootUrl() + QStringLiteral("/publicationDetails/originalDocument?") + first.query());
    QVERIFY(row.key.contains(QStringLiteral("&pageNumber=1&")));
    // The title full of forbidden characters (the fourth result) is cleaned.
    const QString cleaned = m_downloads->at(m_downloads->count() - 1).name;
    QVERIFY2(!cleaned.contains(QLatin1Char(':')) && !cleaned.contains(QLatin1Char('*')), qPrintable(cleaned));
    // The hidden pane never fetched a page PDF itself.
    QCOMPARE(m_demo->pdfRequests(), 0);
    // One document page request per analysed patent: four patents, four requests.
    QCOMPARE(m_demo->documentPageRequests(), 4);
}

void SearchFlowsTest::rejectionGivesAnalysisFailure()
{
    loadResults(QStringLiteral("query=reject&results=2"));
    QCOMPARE(HarvestResultPage(m_visible.get(), *m_list), 2);
    // With two patents and every second request rejected, the first analysis succeeds and the
    // second fails.
    m_demo->faults().rejectEvery = 2;
    analyseAll();
    QCOMPARE(m_list->at(0).status, PatentStatus::Success);
    QCOMPARE(m_list->at(1).status, PatentStatus::Failed);
}

void SearchFlowsTest::stopDuringAPageLoad()
{
    loadResults(QStringLiteral("query=stop&results=2"));
    QCOMPARE(HarvestResultPage(m_visible.get(), *m_list), 2);
    m_demo->faults().hangDocuments = true;
    // The long timeout makes sure it is stop, not a time-out, that ends the hanging run.
    m_analyser->timeoutSeconds = 120;
    // Stop once the document page has been asked for.
    QTimer poll;
    // The timer fires while analyseAll is still running, so the run processes events while it
    // waits; stop is called once the first document page has been requested.
    connect(&poll, &QTimer::timeout, this, [this] {
        if (m_demo->documentPageRequests() > 0)
            m_analyser->stop();
    });
    poll.start(50);
    analyseAll();
    // The first row got some status, the second was never reached, and only one document page was
    // ever asked for.
    QVERIFY(!m_list->at(0).status.isEmpty());
    QVERIFY(m_list->at(1).status.isEmpty());
    QCOMPARE(m_demo->documentPageRequests(), 1);
}

PATENTDL_WEBENGINE_TEST_MAIN(SearchFlowsTest)
#include "tst_searchflows.moc"
