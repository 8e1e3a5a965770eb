/*
 * Tests for the functions that turn the patent service's answers into program data: search answers
 * into a page of patent rows, single fields (dates, names, IPC groups) into display text, detail
 * URLs into document ids and back, document inquiries into a full-document PDF with page
 * addresses, the throttling header into per-service colours and rates, request paths into
 * throttled service names, and Retry-After values and rejection reasons into waits and spent
 * quotas. Each test feeds a hand-built answer or header to one parsing function and compares every
 * field it fills; the helpers below build answers shaped like the service's own.
 */
#include "search/opsbiblio.h"
#include "search/opsimages.h"
#include "search/opsthrottling.h"
#include "support/testmain.h"

// The Open Patent Services answers read into rows, pages and pacing facts.
class OpsFormatsTest : public QObject
{
    Q_OBJECT
private slots:
    void searchRowFields();
    void wrappers_data();
    void wrappers();
    void notASearchAnswer_data();
    void notASearchAnswer();
    void fieldRules_data();
    void fieldRules();
    void detailUrls_data();
    void detailUrls();
    void fullDocument_data();
    void fullDocument();
    void throttling_data();
    void throttling();
    void serviceOfPath_data();
    void serviceOfPath();
    void retryAfterAndQuota();
};

namespace {
// Base has no trailing slash, so tests that call functions wanting a base with one append '/'
// themselves.
const QString Base = QStringLiteral("https://ops.epo.org/3.2");

// One exchange-document in the shape the service sends (names in both
// formats, EN SPACE before the country, a repeated CPC class, two priorities).
QByteArray document(const QString &number, const QString &title = QStringLiteral("Widget holder"))
{
    // %1 fills both the docdb doc-number and the epodoc "WO%1" form, so the row's number and
    // detail URL follow the argument; %2 is the English title, placed after a German one.
    return QStringLiteral(
               R"(<exchange-document system="ops.epo.org" family-id="42" country="WO" doc-number="%1" kind="A2">
<bibliographic-data>
 <publication-reference>
  <document-id document-id-type="docdb"><country>WO</country><doc-number>%1</doc-number><kind>A2</kind><date>20100506</date></document-id>
  <document-id document-id-type="epodoc"><doc-number>WO%1</doc-number><date>20100506</date></document-id>
 </publication-reference>
 <classifications-ipcr>
  <classification-ipcr sequence="1"><text>G03B  17/00            A I                    </text></classification-ipcr>
  <classification-ipcr sequence="2"><text>F16M  11/04            A I                    </text></classification-ipcr>
 </classifications-ipcr>
 <patent-classifications>
  <patent-classification sequence="1"><classification-scheme office="EP" scheme="CPCI"/><section>F</section><class>16</class><subclass>M</subclass><main-group>11</main-group><subgroup>041</subgroup><classification-value>I</classification-value></patent-classification>
  <patent-classification sequence="2"><classification-scheme office="US" scheme="CPCA"/><section>G</section><class>03</class><subclass>B</subclass><main-group>17</main-group><subgroup>00</subgroup></patent-classification>
  <patent-classification sequence="3"><classification-scheme office="EP" scheme="CPCI"/><section>F</section><class>16</class><subclass>M</subclass><main-group>11</main-group><subgroup>041</subgroup></patent-classification>
  <patent-classification sequence="4"><classification-scheme office="EP" scheme="CPCI"/><section>G</section><class>03</class><subclass>B</subclass><main-group>17</main-group><subgroup>561</subgroup></patent-classification>
 </patent-classifications>
 <application-reference doc-id="1"><document-id document-id-type="docdb"><country>KR</country><doc-number>999</doc-number><kind>A</kind><date>20090101</date></document-id></application-reference>
 <priority-claims>
  <priority-claim sequence="1" kind="national"><document-id document-id-type="epodoc"><doc-number>KR20080107025</doc-number><date>20081030</date></document-id></priority-claim>
  <priority-claim sequence="2" kind="national"><document-id document-id-type="epodoc"><doc-number>KR20080099999</doc-number><date>20080712</date></document-id></priority-claim>
 </priority-claims>
 <parties>
  <applicants>
   <applicant sequence="1" data-format="epodoc"><applicant-name><name>LG ELECTRONICS INC&#8194;[KR]</name></applicant-name></applicant>
   <applicant sequence="1" data-format="original"><applicant-name><name>LG ELECTRONICS INC.</name></applicant-name></applicant>
  </applicants>
  <inventors>
   <inventor sequence="1" data-format="epodoc"><inventor-name><name>KIM  JONG&#8194;[KR]</name></inventor-name></inventor>
   <inventor sequence="2" data-format="epodoc"><inventor-name><name>LEE MIN&#8194;[KR]</name></inventor-name></inventor>
   <inventor sequence="1" data-format="original"><inventor-name><name>KIM, Jong</name></inventor-name></inventor>
  </inventors>
 </parties>
 <invention-title lang="de">Widgethalter</invention-title>
 <invention-title lang="en">%2</invention-title>
</bibliographic-data>
</exchange-document>)")
        .arg(number, title)
        .toUtf8();
}

// The range element always says 1 to 2 whatever the results hold, so a parser must take the total
// from total-result-count, not from the range or from counting records.
QByteArray searchAnswer(const QByteArray &results, qint64 total = 2)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<ops:world-patent-data xmlns=\"http://www.epo.org/exchange\" xmlns:ops=\"http://ops.epo.org\">"
           "<ops:biblio-search total-result-count=\""
        + QByteArray::number(total)
        + "\"><ops:query syntax=\"CQL\">ti=widget</ops:query><ops:range begin=\"1\" end=\"2\"/>"
          "<ops:search-result>"
        + results + "</ops:search-result></ops:biblio-search></ops:world-patent-data>";
}
}

void OpsFormatsTest::searchRowFields()
{
    // The total given is 1234 while only one record is sent, so the count below can only come from
    // the attribute.
    const OpsSearchPage page = ParseOpsSearchPage(
        searchAnswer("<exchange-documents>" + document(QStringLiteral("2010050748")) + "</exchange-documents>", 1234),
        Base);
    QVERIFY(page.valid);
    QCOMPARE(page.totalCount, 1234);
    QCOMPARE(page.records.size(), 1);
    const PatentRecord &r = page.records.first();
    // The English title is chosen even though the German one comes first.
    QCOMPARE(r.title, QStringLiteral("Widget holder"));
    // Built from the docdb publication id: country and number joined, the kind in parentheses,
    // then the date with dashes added.
    QCOMPARE(r.numberAndDate, QStringLiteral("WO2010050748(A2)2010-05-06"));
    // Only the epodoc-format inventors appear, in sequence order and joined by '|': the doubled
    // space is collapsed, the EN SPACE before the country code becomes a plain space, and the
    // original-format name is left out.
    QCOMPARE(r.inventors, QStringLiteral("KIM JONG [KR]|LEE MIN [KR]"));
    // As with inventors, only the epodoc applicant name is kept; the original-format one with its
    // trailing dot is dropped.
    QCOMPARE(r.applicants, QStringLiteral("LG ELECTRONICS INC [KR]"));
    // Of the four CPC entries, the repeated F16M11/041 appears once and the G03B17/00 entry under
    // the other office and scheme does not appear at all; the order of the rest is kept.
    QCOMPARE(r.cpcClasses, QStringLiteral("F16M11/041|G03B17/561"));
    // The padded IPC texts are cut to their group, in sequence order, then joined by '|'.
    QCOMPARE(r.ipcClasses, QStringLiteral("G03B17/00|F16M11/04"));
    // The earlier of the two priority dates is taken even though it is the second claim listed.
    QCOMPARE(r.priorityDate, QStringLiteral("2008-07-12"));
    // The detail URL is the base, the biblio route and the dotted docdb id country.number.kind.
    QCOMPARE(r.detailUrl,
             Base + QStringLiteral("/rest-services/published-data/publication/docdb/WO.2010050748.A2/biblio"));
    QVERIFY(r.status.isEmpty());
}

void OpsFormatsTest::wrappers_data()
{
    QTest::addColumn<QByteArray>("results");
    const QByteArray a = document(QStringLiteral("1")), b = document(QStringLiteral("2")),
                     c = document(QStringLiteral("3"));
    // Three documents numbered 1, 2 and 3 are sent in three wrappings; every shape must give the
    // same three rows in the same order.
    QTest::newRow("one wrapper around all") << "<exchange-documents>" + a + b + c + "</exchange-documents>";
    QTest::newRow("a wrapper around each") << "<exchange-documents>" + a + "</exchange-documents><exchange-documents>"
            + b + "</exchange-documents><exchange-documents>" + c + "</exchange-documents>";
    QTest::newRow("no wrapper") << a + b + c;
}

void OpsFormatsTest::wrappers()
{
    QFETCH(QByteArray, results);
    const OpsSearchPage page = ParseOpsSearchPage(searchAnswer(results), Base);
    QVERIFY(page.valid);
    QStringList numbers;
    for (const PatentRecord &r : page.records)
        numbers << r.numberAndDate.section(QLatin1Char('('), 0, 0);
    QCOMPARE(numbers, QStringList({"WO1", "WO2", "WO3"}));
}

void OpsFormatsTest::notASearchAnswer_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("html page") << QByteArray("<html><body>Login</body></html>");
    QTest::newRow("fault") << QByteArray(
        "<fault xmlns=\"http://ops.epo.org\"><code>CLIENT.InvalidAccessToken</code><message>invalid_access_token</message></fault>");
    // The answer cut short after its opening elements must not pass as a valid page even though it
    // starts like a search answer.
    QTest::newRow("cut in the middle") << searchAnswer(document(QStringLiteral("1"))).left(900);
}

void OpsFormatsTest::notASearchAnswer()
{
    QFETCH(QByteArray, xml);
    // Every input here, from an empty body to a service fault, must give a page marked invalid.
    QVERIFY(!ParseOpsSearchPage(xml, Base).valid);
}

void OpsFormatsTest::fieldRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("expected");
    QTest::newRow("date") << "date"
                          << "20100506"
                          << "2010-05-06";
    // Surrounding spaces are trimmed before the eight digits are read.
    QTest::newRow("date with spaces") << "date"
                                      << " 20100506 "
                                      << "2010-05-06";
    // A value too short to be a full date is returned as given rather than dashed.
    QTest::newRow("short date kept") << "date"
                                     << "201005"
                                     << "201005";
    QTest::newRow("name with EN SPACE") << "name" << QStringLiteral("KIM JONG\u2002[KR]") << "KIM JONG [KR]";
    // Tabs, newlines and runs of spaces all fold to single spaces, with both ends trimmed.
    QTest::newRow("name with tabs and runs") << "name"
                                             << " A \t B\n C "
                                             << "A B C";
    // Spaces inside the group are removed and the trailing flag letters dropped, leaving subclass,
    // main group, slash and subgroup.
    QTest::newRow("ipc with spaces") << "ipc"
                                     << "G03B 17/ 00 A I"
                                     << "G03B17/00";
    QTest::newRow("ipc padded") << "ipc"
                                << "H04L  29/06            A I"
                                << "H04L29/06";
    // A subgroup longer than two digits is kept whole.
    QTest::newRow("ipc long subgroup") << "ipc"
                                       << "A61K  31/4439"
                                       << "A61K31/4439";
    // A subclass with no group yields an empty string rather than the subclass alone.
    QTest::newRow("ipc without group") << "ipc"
                                       << "G03B"
                                       << "";
}

void OpsFormatsTest::fieldRules()
{
    QFETCH(QString, rule);
    QFETCH(QString, input);
    QFETCH(QString, expected);
    // The rule column picks which of the three field functions the row exercises.
    const QString got = rule == QLatin1String("date") ? OpsDate(input)
        : rule == QLatin1String("name")               ? OpsName(input)
                                                      : OpsIpcGroup(input);
    QCOMPARE(got, expected);
}

void OpsFormatsTest::detailUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("dotted");
    QTest::addColumn<QString>("publicPage");
    QTest::newRow("live base")
        << "https://ops.epo.org/3.2/rest-services/published-data/publication/docdb/WO.2010050748.A2/biblio"
        << "WO.2010050748.A2"
        << "https://worldwide.espacenet.com/patent/search?q=pn%3DWO2010050748A2";
    // The host, port and scheme of the base do not matter; only the route after it is read.
    QTest::newRow("another base")
        << "http://127.0.0.1:8123/3.2/rest-services/published-data/publication/docdb/EP.1000000.B1/biblio"
        << "EP.1000000.B1"
        << "https://worldwide.espacenet.com/patent/search?q=pn%3DEP1000000B1";
    // An address without the OPS docdb route is not a detail URL.
    QTest::newRow("web detail page") << "https://worldwide.espacenet.com/publicationDetails/biblio?CC=EP&NR=1000000"
                                     << ""
                                     << "";
    // A docdb id with only country and number, no kind, is refused.
    QTest::newRow("two parts only") << "https://x/rest-services/published-data/publication/docdb/EP.1000000/biblio"
                                    << ""
                                    << "";
}

void OpsFormatsTest::detailUrls()
{
    QFETCH(QString, url);
    QFETCH(QString, dotted);
    QFETCH(QString, publicPage);
    const OpsDocId id = OpsDocIdFromDetailUrl(url);
    // IsOpsDetailUrl must be true exactly for the rows that expect a dotted id; the rest stop
    // after this check.
    QCOMPARE(IsOpsDetailUrl(url), !dotted.isEmpty());
    if (dotted.isEmpty())
        return;
    QCOMPARE(id.dotted(), dotted);
    QCOMPARE(OpsPublicPage(id), publicPage);
    // The base is rebuilt by cutting the URL before "/rest-services" and adding '/', and building
    // a detail URL from it and the parsed id must give back the original text.
    QCOMPARE(OpsDetailUrl(url.left(url.indexOf(QLatin1String("/rest-services"))) + QLatin1Char('/'), id), url);
}

void OpsFormatsTest::fullDocument_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("link");
    const QByteArray head =
        "<ops:world-patent-data xmlns:ops=\"http://ops.epo.org\"><ops:document-inquiry><ops:inquiry-result>";
    const QByteArray tail = "</ops:inquiry-result></ops:document-inquiry></ops:world-patent-data>";
    const QByteArray drawing =
        "<ops:document-instance desc=\"Drawing\" number-of-pages=\"3\" link=\"published-data/images/WO/2010050748/A2/thumbnail\">"
        "<ops:document-format-options><ops:document-format>application/tiff</ops:document-format></ops:document-format-options></ops:document-instance>";
    const QByteArray full =
        "<ops:document-instance system=\"ops.epo.org\" number-of-pages=\"12\" desc=\"FullDocument\" link=\"published-data/images/WO/2010050748/A2/fullimage\">"
        "<ops:document-format-options><ops:document-format>application/pdf</ops:document-format><ops:document-format>application/tiff</ops:document-format></ops:document-format-options>"
        "<ops:document-section name=\"ABSTRACT\" start-page=\"1\"/><ops:document-section name=\"DESCRIPTION\" start-page=\"2\"/></ops:document-instance>";
    // The drawing instance comes first and is skipped; the full document's page count, link and
    // sections are taken.
    QTest::newRow("drawing then full document")
        << head + drawing + full + tail << true << 12 << "published-data/images/WO/2010050748/A2/fullimage";
    QTest::newRow("drawing only") << head + drawing + tail << false << 0 << "";
    QByteArray tiffOnly = full;
    tiffOnly.replace("<ops:document-format>application/pdf</ops:document-format>", "");
    // Without a PDF among its formats the full document is not found, even though it offers TIFF.
    QTest::newRow("full document without pdf") << head + tiffOnly + tail << false << 0 << "";
    QByteArray noPages = full;
    noPages.replace("number-of-pages=\"12\"", "number-of-pages=\"0\"");
    // A page count of zero counts as no full document.
    QTest::newRow("full document of no pages") << head + noPages + tail << false << 0 << "";
    QTest::newRow("not xml") << QByteArray("404 Not Found") << false << 0 << "";
}

void OpsFormatsTest::fullDocument()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, found);
    QFETCH(int, pages);
    QFETCH(QString, link);
    const OpsFullDocument doc = ParseOpsFullDocument(xml);
    QCOMPARE(doc.found, found);
    if (!found)
        return;
    QCOMPARE(doc.pages, pages);
    QCOMPARE(doc.link, link);
    const QList<PatentRecordFile::Section> sections{{QStringLiteral("ABSTRACT"), QStringLiteral("1")},
                                                    {QStringLiteral("DESCRIPTION"), QStringLiteral("2")}};
    QCOMPARE(doc.sections, sections);
    // Page 7's address is the base, "rest-services/", the link, ".pdf" and a Range query holding
    // the page number.
    QCOMPARE(OpsPageAddress(Base + QLatin1Char('/'), doc.link, 7),
             Base + QStringLiteral("/rest-services/published-data/images/WO/2010050748/A2/fullimage.pdf?Range=7"));
}

void OpsFormatsTest::throttling_data()
{
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("system");
    QTest::addColumn<int>("imagesColour");
    QTest::addColumn<int>("imagesRate");
    // The system state is the word before the parenthesised list; each entry is
    // service=colour:rate.
    QTest::newRow("busy, all green") << QByteArray(
        "busy (images=green:100, inpadoc=green:45, other=green:1000, retrieval=green:100, search=green:15)")
                                     << true << "busy" << int(OpsColour::Green) << 100;
    QTest::newRow("images black") << QByteArray("overloaded (images=black:0, search=red:5)") << true << "overloaded"
                                  << int(OpsColour::Black) << 0;
    // Spaces around '=', ':' and ',' and a missing space before '(' are all accepted.
    QTest::newRow("yellow, odd spacing") << QByteArray("idle(images = yellow : 50 ,search=green:15)") << true << "idle"
                                         << int(OpsColour::Yellow) << 50;
    // Any one bad entry makes the whole header invalid: an unknown colour, a missing list, a rate
    // that is not a number, or nothing at all.
    QTest::newRow("unknown colour") << QByteArray("busy (images=blue:5)") << false << "" << 0 << 0;
    QTest::newRow("no list") << QByteArray("busy") << false << "" << 0 << 0;
    QTest::newRow("rate not a number") << QByteArray("busy (images=green:lots)") << false << "" << 0 << 0;
    QTest::newRow("empty") << QByteArray() << false << "" << 0 << 0;
}

void OpsFormatsTest::throttling()
{
    QFETCH(QByteArray, header);
    QFETCH(bool, valid);
    const auto parsed = ParseOpsThrottling(header);
    QCOMPARE(parsed.has_value(), valid);
    if (!valid)
        return;
    QFETCH(QString, system);
    QFETCH(int, imagesColour);
    QFETCH(int, imagesRate);
    QCOMPARE(parsed->systemState, system);
    // Only the images entry is checked, but it must be present in the parsed map.
    QVERIFY(parsed->services.contains(QStringLiteral("images")));
    QCOMPARE(int(parsed->services.value(QStringLiteral("images")).colour), imagesColour);
    QCOMPARE(parsed->services.value(QStringLiteral("images")).requestsPerMinute, imagesRate);
}

void OpsFormatsTest::serviceOfPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("service");
    QTest::newRow("search") << "/3.2/rest-services/published-data/search/biblio"
                            << "search";
    // Page images under published-data/images count against the images service.
    QTest::newRow("page image") << "/3.2/rest-services/published-data/images/WO/1/A2/fullimage.pdf"
                                << "images";
    // An images inquiry on a publication is a retrieval request, not an images one, although its
    // path ends in "images".
    QTest::newRow("images inquiry") << "/3.2/rest-services/published-data/publication/docdb/WO.1.A2/images"
                                    << "retrieval";
    // Family and legal requests both count as inpadoc.
    QTest::newRow("family") << "/3.2/rest-services/family/publication/docdb/WO.1.A2"
                            << "inpadoc";
    QTest::newRow("legal") << "/3.2/rest-services/legal/publication/docdb/WO.1.A2"
                           << "inpadoc";
    // The token request falls outside all named services and counts as other.
    QTest::newRow("token") << "/3.2/auth/accesstoken"
                           << "other";
}

void OpsFormatsTest::serviceOfPath()
{
    QFETCH(QString, path);
    QFETCH(QString, service);
    QCOMPARE(OpsServiceOf(path), service);
}

void OpsFormatsTest::retryAfterAndQuota()
{
    // Values are whole seconds or milliseconds given as plain digits; surrounding spaces are
    // trimmed and zero is allowed.
    QCOMPARE(ParseOpsRetryAfterMs("60000"), std::optional<qint64>(60000));
    QCOMPARE(ParseOpsRetryAfterMs(" 0 "), std::optional<qint64>(0));
    // A huge value is clamped to 3600000 ms, one hour, rather than refused.
    QCOMPARE(ParseOpsRetryAfterMs("999999999999"), std::optional<qint64>(3600000));
    // A sign, a fraction or an HTTP date all give no value.
    QVERIFY(!ParseOpsRetryAfterMs("-5").has_value());
    QVERIFY(!ParseOpsRetryAfterMs("1.5").has_value());
    QVERIFY(!ParseOpsRetryAfterMs("Wed, 21 Oct 2026 07:28:00 GMT").has_value());
    // Only rejections naming an hourly or weekly quota mark a quota spent; a per-minute rejection
    // and an empty reason leave it not spent.
    QCOMPARE(OpsQuotaFromRejection("IndividualQuotaPerHour"), OpsQuota::HourSpent);
    QCOMPARE(OpsQuotaFromRejection("RegisteredQuotaPerWeek"), OpsQuota::WeekSpent);
    QCOMPARE(OpsQuotaFromRejection("AnonymousQuotaPerMinute"), OpsQuota::NotSpent);
    QCOMPARE(OpsQuotaFromRejection(""), OpsQuota::NotSpent);
}

PATENTDL_TEST_MAIN(OpsFormatsTest)
#include "tst_opsformats.moc"
