/*
 * Drives PageCollector over a FakePane whose pages are scripted snapshots, checking that it
 * harvests each result page into a PatentList and follows only the real next link. init wires a
 * fresh pane, CompletionCounter, list and collector for each test, with no pause between pages,
 * and cleanup tears them down. Each test loads the first page and waits for the pane to go idle
 * before calling run(). run() returns only when the walk is over, which the comparisons right
 * after it depend on.
 */
#include "support/fakepane.h"
#include "search/collection.h"
#include "search/patentlist.h"
#include "support/testmain.h"

#include <QSignalSpy>

// The collection of all result pages over a scripted pane.
class CollectionTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void walksEveryPageThroughTheNextLinks();
    void lastPageHarvestsAndEndsAtOnce();
    void stopDuringThePauseKeepsThePageReached();
    void nextPageThatNeverArrivesEndsTheCollection();
    void pagesPartlyHarvestedBeforeAddOnlyTheNew();

private:
    // A result page with the given record keys and, unless last, a next link
    // to nextAddress.
    FakePane::Page resultPage(const QStringList &keys, const QString &nextAddress = {});

    std::unique_ptr<FakePane> m_pane;
    std::unique_ptr<CompletionCounter> m_counter;
    std::unique_ptr<PatentList> m_list;
    std::unique_ptr<PageCollector> m_collector;
};

void CollectionTest::init()
{
    m_pane = std::make_unique<FakePane>();
    m_counter = std::make_unique<CompletionCounter>(m_pane.get());
    m_list = std::make_unique<PatentList>();
    m_collector = std::make_unique<PageCollector>(m_pane.get(), m_counter.get(), m_list.get());
    // A five-second limit per page and no pause keep the walks quick.
    m_collector->timeoutSeconds = 5;
    m_collector->delaySeconds = 0;
}

void CollectionTest::cleanup()
{
    // Released in reverse order of creation, so the collector goes before the pane, counter and
    // list it was given.
    m_collector.reset();
    m_list.reset();
    m_counter.reset();
    m_pane.reset();
}

FakePane::Page CollectionTest::resultPage(const QStringList &keys, const QString &nextAddress)
{
    FakePane::Page page = FakePane::page(QString(), 0);
    page.snapshot.hasPagebody = page.snapshot.hasTable = true;
    for (const QString &key : keys) {
        // Each key yields two table rows. The first row's cell carries the key twice and Title
        // plus the key, and the second row has an empty cell followed by an Inventor cell.
        page.snapshot.tableRows.append({DocumentSnapshot::Cell{key, true, QStringLiteral("Title ") + key, key}});
        page.snapshot.tableRows.append(
            {DocumentSnapshot::Cell{}, DocumentSnapshot::Cell{QStringLiteral("Inventor: X"), false, {}, {}}});
    }
    page.snapshot.anchors.append({QStringLiteral("previousPageLink"), QStringLiteral("Previous")});
    // A link that reads Next without next in its id is not followed.
    page.snapshot.anchors.append({QStringLiteral("decoy"), QStringLiteral("Next")});
    if (!nextAddress.isEmpty()) {
        page.snapshot.anchors.append({QStringLiteral("nextPageLink"), QStringLiteral(" Next ")});
        // The next address sits under key 2 and the decoy's under key 1, the positions of those
        // two anchors in the anchor list.
        page.links.insert(2, nextAddress);
    }
    page.links.insert(1, QStringLiteral("http://decoy"));
    return page;
}

void CollectionTest::walksEveryPageThroughTheNextLinks()
{
    m_pane->pages.insert("p1", resultPage({"a", "b"}, "p2"));
    m_pane->pages.insert("p2", resultPage({"c", "d"}, "p3"));
    m_pane->pages.insert("p3", resultPage({"e"}));
    m_pane->navigate("p1");
    QTRY_VERIFY(!m_pane->busy());
    // runningChanged is expected exactly twice for one walk, and the collector is idle again
    // afterwards.
    QSignalSpy running(m_collector.get(), &PageCollector::runningChanged);
    m_collector->run();
    QCOMPARE(m_list->count(), 5);
    QCOMPARE(m_list->at(4).detailUrl, QStringLiteral("e"));
    // Only the three scripted pages are visited, so neither the decoy nor the previous link was
    // followed.
    QCOMPARE(m_pane->navigations, (QStringList{"p1", "p2", "p3"}));
    QCOMPARE(running.size(), 2);
    QVERIFY(!m_collector->isRunning());
}

void CollectionTest::lastPageHarvestsAndEndsAtOnce()
{
    m_pane->pages.insert("last", resultPage({"a"}));
    m_pane->navigate("last");
    QTRY_VERIFY(!m_pane->busy());
    QSignalSpy harvested(m_collector.get(), &PageCollector::harvested);
    m_collector->run();
    QCOMPARE(m_list->count(), 1);
    QCOMPARE(m_pane->navigations.size(), 1);
    QVERIFY(harvested.size() >= 1);
}

void CollectionTest::stopDuringThePauseKeepsThePageReached()
{
    m_pane->pages.insert("p1", resultPage({"a"}, "p2"));
    m_pane->pages.insert("p2", resultPage({"b"}, "p3"));
    m_pane->pages.insert("p3", resultPage({"c"}));
    m_pane->navigate("p1");
    QTRY_VERIFY(!m_pane->busy());
    // The second click comes while the pause after p2 runs.
    connect(m_counter.get(), &CompletionCounter::changed, this, [this](int count) {
        // A second run() during the walk acts as a stop: p2's record is kept and p3 is never
        // visited.
        if (count > 0 && m_pane->address() == QLatin1String("p2"))
            QTimer::singleShot(100, m_collector.get(), &PageCollector::run);
    });
    m_collector->run();
    QCOMPARE(m_list->count(), 2);
    QCOMPARE(m_list->at(1).detailUrl, QStringLiteral("b"));
    QVERIFY(!m_pane->navigations.contains("p3"));
    QVERIFY(!m_collector->isRunning());
}

void CollectionTest::nextPageThatNeverArrivesEndsTheCollection()
{
    m_pane->pages.insert("p1", resultPage({"a"}, "p2"));
    FakePane::Page late = resultPage({"b"}, "p3");
    late.neverFinishes = true;
    m_pane->pages.insert("p2", late);
    m_pane->pages.insert("p3", resultPage({"c"}));
    m_pane->navigate("p1");
    QTRY_VERIFY(!m_pane->busy());
    // With 0.3 s the collector gives up waiting for p2, which never finishes, yet the snapshot p2
    // already shows is still harvested.
    m_collector->timeoutSeconds = 0.3;
    m_collector->run();
    // What had loaded is harvested; the collection does not go on.
    QCOMPARE(m_list->count(), 2);
    QVERIFY(!m_pane->navigations.contains("p3"));
}

void CollectionTest::pagesPartlyHarvestedBeforeAddOnlyTheNew()
{
    m_pane->pages.insert("p1", resultPage({"a", "b"}, "p2"));
    m_pane->pages.insert("p2", resultPage({"b", "c"}));
    // The list already holds a record for a with the Success status, and b appears on both pages.
    // The expected total of three means a and the repeated b are each kept once, and the known
    // record keeps its title and status.
    m_list->addRecords({PatentRecord{QStringLiteral("Known"), {}, {}, {}, {}, {}, {}, {}, QStringLiteral("a"), {}}});
    m_list->setStatus(0, PatentStatus::Success);
    m_pane->navigate("p1");
    QTRY_VERIFY(!m_pane->busy());
    m_collector->run();
    QCOMPARE(m_list->count(), 3);
    QCOMPARE(m_list->at(0).title, QStringLiteral("Known"));
    QCOMPARE(m_list->at(0).status, PatentStatus::Success);
}

PATENTDL_TEST_MAIN(CollectionTest)
#include "tst_collection.moc"
