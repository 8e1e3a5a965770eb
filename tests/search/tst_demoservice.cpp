/*
 * Starts a DemoSearchService on a local port for each test and fetches its pages through
 * QNetworkAccessManager, checking result pages, document pages, page PDFs and the fault switches
 * set over HTTP. get() pumps events until the reply finishes or a timeout passes, so a test can
 * tell a late or hanging answer from a finished one. The OPS tests skip HTTP and call
 * DemoOps::answer directly. They drive its clock through setNow, so quota hours and load minutes
 * can be crossed without waiting.
 */
#include "base/eventwait.h"
#include "demo/democatalogue.h"
#include "demo/demoops.h"
#include "demo/demoservice.h"
#include "support/testmain.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <memory>

// The demo search service over plain HTTP: its pages, its PDFs and its
// switchable faults.
class DemoServiceTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void pages_data();
    void pages();
    void resultPagesHoldTwentyFiveResultsAndANextLink();
    void pagePdfsAreRealOnePageDocuments();
    void documentPageListsItsPages();
    void faults();
    void slowAnswersComeLate();
    void opsQuotaHeadersCountTheBytesServed();
    void opsLightsFollowTheLoad_data();
    void opsLightsFollowTheLoad();

private:
    // One reply as seen by get(). Status, type and body stay empty unless finished is true.
    struct Answer
    {
        int status = 0;
        QByteArray type;
        QByteArray body;
        bool finished = false;
    };
    Answer get(const QString &path, int timeoutMs = 5000);

    std::unique_ptr<DemoSearchService> m_demo;
    QNetworkAccessManager m_network;
};

void DemoServiceTest::init()
{
    m_demo = std::make_unique<DemoSearchService>();
    // listen() must succeed before rootUrl() gives the loopback address that every get() builds
    // on.
    QVERIFY(m_demo->listen());
    QVERIFY(m_demo->rootUrl().startsWith(QStringLiteral("http://127.0.0.1:")));
}

void DemoServiceTest::cleanup()
{
    m_demo.reset();
}

DemoServiceTest::Answer DemoServiceTest::get(const QString &path, int timeoutMs)
{
    QNetworkReply *reply = m_network.get(QNetworkRequest(QUrl(m_demo->rootUrl() + path)));
    WaitProcessingEvents([reply] { return reply->isFinished(); }, timeoutMs);
    Answer answer;
    answer.finished = reply->isFinished();
    if (answer.finished) {
        answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        answer.type = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
        answer.body = reply->readAll();
    }
    // Aborting also ends a reply still pending after the timeout, so a hanging answer does not
    // outlive the call. deleteLater frees the reply once control returns to the event loop.
    reply->abort();
    reply->deleteLater();
    return answer;
}

void DemoServiceTest::pages_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("contains");
    QTest::newRow("start page with a search box") << "/?locale=en_EP" << 200 << "<form action=\"/searchResults\"";
    // The detail page is expected to link on to the original-document page.
    QTest::newRow("detail page") << "/publicationDetails/biblio?CC=EP&NR=1000003A1&KC=A1" << 200
                                 << "/publicationDetails/originalDocument?";
    QTest::newRow("unknown address") << "/nothing/here" << 404 << "Not found";
    // Page 99 lies past the document's last page and is expected to give 404.
    QTest::newRow("page past the last PDF page")
        << "/espacenetDocument.pdf?CC=EP&NR=1000003A1&KC=A1&pageNumber=99" << 404 << "Not found";
}

void DemoServiceTest::pages()
{
    QFETCH(QString, path);
    QFETCH(int, status);
    QFETCH(QString, contains);
    const Answer answer = get(path);
    QCOMPARE(answer.status, status);
    QVERIFY2(answer.body.contains(contains.toUtf8()), answer.body.constData());
}

void DemoServiceTest::resultPagesHoldTwentyFiveResultsAndANextLink()
{
    // Page 1 holds 25 results, each with one publication link and one inventor cell, plus a next
    // link. Page 3 holds 10 results and no next link. Two result pages were fetched, and the
    // request counter reads 2.
    const Answer first = get(QStringLiteral("/searchResults?query=widget&page=1"));
    QCOMPARE(first.status, 200);
    QVERIFY(first.body.contains("id=\"pagebody\""));
    QCOMPARE(first.body.count("class=\"publicationLinkClass\""), 25);
    QCOMPARE(first.body.count("<td>Inventor:<br>"), 25);
    QVERIFY(first.body.contains("id=\"nextPageLink\""));
    QVERIFY(first.body.contains(">Next</a>"));
    const Answer last = get(QStringLiteral("/searchResults?query=widget&page=3"));
    QCOMPARE(last.body.count("class=\"publicationLinkClass\""), 10);
    QVERIFY(!last.body.contains("nextPageLink"));
    QCOMPARE(m_demo->resultPageRequests(), 2);
}

void DemoServiceTest::pagePdfsAreRealOnePageDocuments()
{
    // DemoPageCount gives the document's page count, so this asks for its last page.
    const int pages = DemoPageCount(QStringLiteral("1000003"));
    const Answer pdf = get(
        QStringLiteral("/espacenetDocument.pdf?CC=EP&NR=1000003A1&KC=A1&FT=D&flavour=plainPage&pageNumber=%1")
            .arg(pages));
    QCOMPARE(pdf.status, 200);
    QCOMPARE(pdf.type, QByteArray("application/pdf"));
    QVERIFY(pdf.body.startsWith("%PDF-1.4"));
    QVERIFY(pdf.body.trimmed().endsWith("%%EOF"));
    QVERIFY(pdf.body.contains("/Count 1"));
    // A scanned page: a bi-level CCITT G4 picture of A4 at 300 dpi, no text.
    QVERIFY(pdf.body.contains("/Filter /CCITTFaxDecode"));
    QVERIFY(pdf.body.contains("/Width 2480 /Height 3508"));
    QVERIFY(!pdf.body.contains(" Tj"));
    // The cross-reference table points at the objects.
    const qsizetype xref = pdf.body.indexOf("\nxref\n") + 1;
    QCOMPARE(pdf.body.mid(pdf.body.lastIndexOf("startxref\n") + 10).split('\n').first().toLongLong(), qlonglong(xref));
    const QByteArray firstEntry = pdf.body.mid(xref).split('\n').at(3);
    QCOMPARE(pdf.body.mid(firstEntry.left(10).toLongLong(), 7), QByteArray("1 0 obj"));
}

void DemoServiceTest::documentPageListsItsPages()
{
    const int pages = DemoPageCount(QStringLiteral("1000010"));
    const Answer page = get(QStringLiteral(
        "/publicationDetails/originalDocument?CC=EP&NR=1000010A1&KC=A1&FT=D&ND=3&date=20170201&DB=EPODOC&locale=en_EP"));
    // There is one option per page, and the last carries the page count as its value, the markup
    // the page-count rules read.
    QCOMPARE(page.body.count("<option value="), pages);
    QVERIFY(page.body.contains(QStringLiteral("<option value=\"%1\">").arg(pages).toUtf8()));
    QVERIFY(page.body.contains("<iframe"));
    // The embedded PDF address escapes & as &amp; and keeps FT and date but not ND, the same
    // pieces the PDF query keys keep.
    QVERIFY(page.body.contains("/espacenetDocument.pdf?CC=EP&amp;NR=1000010A1&amp;KC=A1&amp;FT=D&amp;date=20170201"));
    QVERIFY(!page.body.contains("ND=3&amp;flavour"));
}

void DemoServiceTest::faults()
{
    const QString document = QStringLiteral("/publicationDetails/originalDocument?CC=EP&NR=1000010A1&KC=A1");
    // The faults address answers with one line listing every switch. Switches persist between
    // requests, so each later call names those it turns off as well as the one it turns on.
    QCOMPARE(get(QStringLiteral("/demo/faults?reject=1")).body,
             QByteArray("reject=1 rejectEvery=0 slow=0 hang=0 nopages=0\n"));
    QVERIFY(get(document).body.contains("<h1>Espacenet has rejected your request</h1>"));
    get(QStringLiteral("/demo/faults?reject=0&nopages=on"));
    // With nopages the document page keeps its select but has no option, which the page-count
    // rules read as no PDF.
    const Answer empty = get(document);
    QVERIFY(!empty.body.contains("<option"));
    QVERIFY(empty.body.contains("<select"));
    get(QStringLiteral("/demo/faults?nopages=0&rejectEvery=2"));
    QVERIFY(!get(document).body.contains("rejected"));
    QVERIFY(get(document).body.contains("rejected"));
    get(QStringLiteral("/demo/faults?rejectEvery=0&hang=1"));
    // With hang set, the reply is still open after 500 ms, and get() then aborts it.
    const Answer hanging = get(document, 500);
    QVERIFY(!hanging.finished);
}

void DemoServiceTest::slowAnswersComeLate()
{
    // The delay is set directly on the service rather than over HTTP, and 2000 ms outlasts the 300
    // ms wait.
    m_demo->faults().slowMs = 2000;
    QVERIFY(!get(QStringLiteral("/searchResults?query=x"), 300).finished);
    // The start page is never slow.
    QVERIFY(get(QStringLiteral("/"), 1000).finished);
}

namespace {
// A token of the demo's OPS, asked for as the client does.
QByteArray opsToken(DemoOps &ops)
{
    DemoOps::Request request;
    request.method = "POST";
    request.path = DemoOps::Prefix + QStringLiteral("/auth/accesstoken");
    // Basic authorization with the base64 of key:secret and a client-credentials grant, the form
    // the token request takes.
    request.authorization = "Basic " + QByteArray("key:secret").toBase64();
    request.body = "grant_type=client_credentials";
    const DemoOps::Answer answer = ops.answer(request);
    // The token is cut from the answer body, from demo-token- up to the next double quote, and
    // prefixed with Bearer for later requests.
    const qsizetype at = answer.body.indexOf("demo-token-");
    return "Bearer " + answer.body.mid(at, answer.body.indexOf('"', at) - at);
}

// Sends a GET for a path under the REST services prefix, with the given query and bearer token.
DemoOps::Answer opsGet(DemoOps &ops, const QByteArray &bearer, const QString &rest, const QString &query = {})
{
    DemoOps::Request request;
    request.method = "GET";
    request.path = DemoOps::Prefix + QStringLiteral("/rest-services/") + rest;
    request.query = query;
    request.authorization = bearer;
    return ops.answer(request);
}

// Returns the first header with exactly that name, or an empty array when none matches, which the
// token check below depends on.
QByteArray headerOf(const DemoOps::Answer &answer, const QByteArray &name)
{
    for (const auto &h : answer.headers) {
        if (h.first == name)
            return h.second;
    }
    return {};
}
}

void DemoServiceTest::opsQuotaHeadersCountTheBytesServed()
{
    DemoOps ops;
    // 10:59 in milliseconds is 39,540,000, so one more minute crosses into the next hour.
    qint64 now = 10 * 3600 * 1000 + 59 * 60 * 1000; // 10:59
    ops.load().setNow([&now] { return now; });
    const QByteArray bearer = opsToken(ops);
    const DemoOps::Answer inquiry = opsGet(ops, bearer,
                                           QStringLiteral("published-data/publication/docdb/EP.1000003.A1/images"));
    QCOMPARE(inquiry.status, 200);
    // After the first data answer, both the hourly and the weekly counters equal that answer's
    // body size.
    QCOMPARE(headerOf(inquiry, "X-IndividualQuotaPerHour-Used"), QByteArray::number(inquiry.body.size()));
    QCOMPARE(headerOf(inquiry, "X-RegisteredQuotaPerWeek-Used"), QByteArray::number(inquiry.body.size()));
    const DemoOps::Answer page = opsGet(
        ops, bearer, QStringLiteral("published-data/images/EP/1000003/A1/fullimage.pdf"), QStringLiteral("Range=1"));
    QCOMPARE(page.status, 200);
    // The page PDF adds its own bytes, so both counters show the sum of the two bodies.
    const qint64 both = inquiry.body.size() + page.body.size();
    QCOMPARE(headerOf(page, "X-IndividualQuotaPerHour-Used"), QByteArray::number(both));
    QCOMPARE(headerOf(page, "X-RegisteredQuotaPerWeek-Used"), QByteArray::number(both));
    // The next hour starts from nothing; the week goes on.
    now += 60 * 1000;
    const DemoOps::Answer next = opsGet(ops, bearer,
                                        QStringLiteral("published-data/publication/docdb/EP.1000003.A1/images"));
    QCOMPARE(headerOf(next, "X-IndividualQuotaPerHour-Used"), QByteArray::number(next.body.size()));
    QCOMPARE(headerOf(next, "X-RegisteredQuotaPerWeek-Used"), QByteArray::number(both + next.body.size()));
    // The token's answer is no data: it carries no figure.
    DemoOps::Request tokenRequest;
    tokenRequest.method = "POST";
    tokenRequest.path = DemoOps::Prefix + QStringLiteral("/auth/accesstoken");
    // This token request carries no authorization or body, and its answer still has no weekly
    // figure.
    QVERIFY(headerOf(ops.answer(tokenRequest), "X-RegisteredQuotaPerWeek-Used").isEmpty());
}

void DemoServiceTest::opsLightsFollowTheLoad_data()
{
    QTest::addColumn<bool>("underLoad");
    QTest::addColumn<int>("searches");
    QTest::addColumn<int>("minutesLater");
    QTest::addColumn<QByteArray>("throttling");
    // The other services stay green at fixed numbers in every row, and only the search light
    // changes.
    const QByteArray rest = "inpadoc=green:60, other=green:1000, retrieval=green:200, ";
    // The search light shows 30 when green, 15 (half) when yellow and 7 (a quarter, rounded down)
    // when red. The overall word idle, busy or overloaded follows the search light in these rows.
    QTest::newRow("30 searches a minute: green")
        << true << 30 << 0 << "idle (images=green:200, " + rest + "search=green:30)";
    QTest::newRow("31 searches a minute: yellow at half")
        << true << 31 << 0 << "busy (images=green:200, " + rest + "search=yellow:15)";
    QTest::newRow("61 searches a minute: red at a quarter")
        << true << 61 << 0 << "overloaded (images=green:200, " + rest + "search=red:7)";
    QTest::newRow("a minute after 61: green again")
        << true << 61 << 1 << "idle (images=green:200, " + rest + "search=green:30)";
    QTest::newRow("without load lights 61 stay green")
        << false << 61 << 0 << "idle (images=green:200, " + rest + "search=green:30)";
}

void DemoServiceTest::opsLightsFollowTheLoad()
{
    QFETCH(bool, underLoad);
    QFETCH(int, searches);
    QFETCH(int, minutesLater);
    QFETCH(QByteArray, throttling);
    DemoOps ops;
    // Each search moves the clock 100 ms, so even 61 searches span only 6.1 s, within one minute.
    qint64 now = 1000 * 1000 * 1000;
    ops.load().setNow([&now] { return now; });
    ops.faults().lightsUnderLoad = underLoad;
    const QByteArray bearer = opsToken(ops);
    DemoOps::Answer last;
    for (int i = 0; i < searches; ++i) {
        now += 100;
        last = opsGet(ops, bearer, QStringLiteral("published-data/search/biblio"), QStringLiteral("q=ti%3Dwidget"));
    }
    if (minutesLater > 0) {
        // Whole minutes later, the searches made before are expected to no longer count, so after
        // 61 searches the light is green again.
        now += minutesLater * 60 * 1000;
        // An images inquiry is another service's request: it reports the search light without counting on it.
        last = opsGet(ops, bearer, QStringLiteral("published-data/publication/docdb/EP.1000003.A1/images"));
    }
    QCOMPARE(last.status, 200);
    QCOMPARE(headerOf(last, "X-Throttling-Control"), throttling);
}

PATENTDL_TEST_MAIN(DemoServiceTest)
#include "tst_demoservice.moc"
