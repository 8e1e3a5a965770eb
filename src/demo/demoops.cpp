/*
 * Imitates Open Patent Services for the demo. DemoOps::answer counts every request except the
 * token request in DemoOpsLoad, then routes it. A request to the token endpoint gets a token,
 * which m_tokens keeps. Every other request needs a known token, then GET, then a path for search,
 * images inquiry, full text or a page PDF; any other path gets a 404 fault. Every answer gets the
 * throttling header, and answers of data also get their body bytes counted and the quota headers.
 * The helpers in the unnamed namespaces build the XML bodies from DemoPatent values and the demo
 * catalogue's page counts.
 */
#include "demo/demoops.h"

#include "demo/democatalogue.h"
#include "demo/demopages.h"

#include <QDate>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

const QString DemoOps::Prefix = QStringLiteral("/3.2");

namespace {
// The full prefix of data paths. answer compares whole paths against it, and pageImage gets the
// path with it cut off.
const QString Rest = QStringLiteral("/3.2/rest-services/");

QByteArray xmlHead()
{
    // Opens the root element without closing it, so every caller must append
    // "</ops:world-patent-data>" itself.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<ops:world-patent-data xmlns=\"http://www.epo.org/exchange\" xmlns:ops=\"http://ops.epo.org\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\">\n";
}

QByteArray escaped(const QString &text)
{
    // toHtmlEscaped replaces &, <, > and the double quote, so the text fits both element content
    // and double-quoted attributes.
    return text.toHtmlEscaped().toUtf8();
}

QByteArray fault(const QByteArray &code, const QByteArray &message)
{
    // The code and message go in unescaped; every call here passes fixed ASCII literals.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<fault xmlns=\"http://ops.epo.org\"><code>" + code
        + "</code><message>" + message + "</message></fault>\n";
}

// The names the live service sends put an EN SPACE before the country.
QByteArray epodocName(const QString &name)
{
    QString text = name;
    // Only the last " [" is changed, e.g. "Smith, John [DE]" keeps everything but that one space.
    // A name without " [" passes through unchanged.
    const qsizetype bracket = text.lastIndexOf(QLatin1String(" ["));
    if (bracket >= 0)
        text[bracket] = QChar(0x2002);
    return escaped(text);
}

QByteArray exchangeDocument(const DemoPatent &p)
{
    const QByteArray cc = p.country.toUtf8(), nr = p.digits.toUtf8(), kind = p.kind.toUtf8();
    // The family-id attribute appears only when the patent has a family, which only the Open
    // Patent Services results carry.
    const QByteArray family = p.familyId.isEmpty() ? QByteArray() : " family-id=\"" + p.familyId.toUtf8() + '"';
    QByteArray xml = "<exchange-document system=\"ops.epo.org\"" + family + " country=\"" + cc + "\" doc-number=\"" + nr
        + "\" kind=\"" + kind
        + "\"><bibliographic-data>\n<publication-reference><document-id document-id-type=\"docdb\"><country>" + cc
        + "</country><doc-number>" + nr + "</doc-number><kind>" + kind + "</kind><date>" + p.compactDate().toUtf8()
        + "</date></document-id></publication-reference>\n<classifications-ipcr>";
    // An IPC class "B65G47/12" becomes "B65G47/ 12" and then "B65G 47/ 12", followed by the fixed
    // padding and " A I".
    for (const QString &ipc : p.ipcClasses)
        xml += "<classification-ipcr><text>"
            + escaped(QString(ipc).replace(QLatin1Char('/'), QLatin1String("/ ")).insert(4, QLatin1Char(' ')))
            + "            A I</text></classification-ipcr>";
    xml += "</classifications-ipcr>\n<patent-classifications>";
    for (const QString &cpc : p.cpcClasses) {
        // "B65G47/12": section B, class 65, subclass G, main group 47, subgroup 12.
        const QString group = cpc.mid(4);
        // For "B65G47/12" the fields are B, 65, G, 47 and 12. A class without a slash gets an
        // empty subgroup, because section(…, 1) finds no second part.
        xml += "<patent-classification><classification-scheme office=\"EP\" scheme=\"CPCI\"/><section>"
            + escaped(cpc.left(1)) + "</section><class>" + escaped(cpc.mid(1, 2)) + "</class><subclass>"
            + escaped(cpc.mid(3, 1)) + "</subclass><main-group>" + escaped(group.section(QLatin1Char('/'), 0, 0))
            + "</main-group><subgroup>" + escaped(group.section(QLatin1Char('/'), 1))
            + "</subgroup></patent-classification>";
    }
    // The epodoc number is country and digits run together ("EP1234567"), and the priority date
    // loses its dashes ("2017-02-01" gives "20170201").
    xml +=
        "</patent-classifications>\n<priority-claims><priority-claim sequence=\"1\" kind=\"national\"><document-id document-id-type=\"epodoc\"><doc-number>"
        + cc + nr + "</doc-number><date>" + QString(p.priorityDate).remove(QLatin1Char('-')).toUtf8()
        + "</date></document-id></priority-claim></priority-claims>\n<parties><applicants>";
    for (const QString &a : p.applicants)
        xml += "<applicant data-format=\"epodoc\"><applicant-name><name>" + epodocName(a)
            + "</name></applicant-name></applicant>";
    xml += "</applicants><inventors>";
    for (const QString &i : p.inventors)
        xml += "<inventor data-format=\"epodoc\"><inventor-name><name>" + epodocName(i)
            + "</name></inventor-name></inventor>";
    xml += "</inventors></parties>\n<invention-title lang=\"en\">" + escaped(p.title)
        + "</invention-title>\n</bibliographic-data></exchange-document>\n";
    return xml;
}

// The sections of a document of so many pages, as the live service lists
// them: the front page holds the bibliography and the abstract.
QByteArray sections(int pages)
{
    // Traced for 6 pages: BIBLIOGRAPHY 1, ABSTRACT 1, DESCRIPTION 2, CLAIMS max(3, 4) = 4,
    // DRAWINGS 5, SEARCH_REPORT 6. For 3 pages, CLAIMS starts at 3, and for 1 or 2 pages only the
    // first two sections are listed.
    QList<std::pair<const char *, int>> list{{"BIBLIOGRAPHY", 1}, {"ABSTRACT", 1}};
    if (pages >= 3) {
        list.append({"DESCRIPTION", 2});
        // Integer division: 4 pages give 8 / 3 = 2, so qMax lifts the claims to page 3, after the
        // description.
        list.append({"CLAIMS", qMax(3, pages * 2 / 3)});
    }
    if (pages >= 5)
        list.append({"DRAWINGS", pages - 1});
    if (pages >= 4)
        list.append({"SEARCH_REPORT", pages});
    QByteArray xml;
    for (const auto &[name, start] : list)
        xml += QByteArray("<ops:document-section name=\"") + name + "\" start-page=\"" + QByteArray::number(start)
            + "\"/>";
    return xml;
}
}

bool DemoOps::Handles(const QString &path)
{
    // Matches "/3.2" and anything below "/3.2/", but not "/3.20" or "/3.2x".
    return path == Prefix || path.startsWith(Prefix + QLatin1Char('/'));
}

QByteArray DemoOps::throttling() const
{
    // fastLights multiplies every light's green limit by 50.
    return m_load.throttling(m_faults.imagesBlack, m_faults.lightsUnderLoad, m_faults.fastLights ? 50 : 1);
}

DemoOps::Answer DemoOps::answer(const Request &request)
{
    Answer a;
    // Token requests are neither counted in the load nor given quota headers. Counting happens
    // before any check, so rejected data requests and 404 paths still raise their service's load.
    const bool ofData = request.path != Prefix + QStringLiteral("/auth/accesstoken");
    if (ofData)
        m_load.countRequest(request.path);
    // The token endpoint is tested first because it takes Basic credentials, not a bearer token.
    // The token check comes before the method check, so a tokenless POST to a data path gets 400,
    // not 405.
    if (request.path == Prefix + QStringLiteral("/auth/accesstoken"))
        a = token(request);
    else if (!tokenAccepted(request))
        a = {400, "application/xml; charset=utf-8", fault("CLIENT.InvalidAccessToken", "invalid_access_token"), {}};
    else if (request.method != "GET")
        a = {405, "text/plain", "only GET\n", {}};
    else if (request.path == Rest + QStringLiteral("published-data/search/biblio"))
        a = search(request);
    else if (request.path.startsWith(Rest + QStringLiteral("published-data/publication/docdb/"))
             && request.path.endsWith(QLatin1String("/images")))
        a = images(request.path.section(QLatin1Char('/'), -2, -2));
    else if (request.path.startsWith(Rest + QStringLiteral("published-data/publication/docdb/"))
             && QStringList{QStringLiteral("fulltext"), QStringLiteral("claims"), QStringLiteral("description")}
                    .contains(request.path.section(QLatin1Char('/'), -1)))
        a = fullText(request.path.section(QLatin1Char('/'), -2, -2), request.path.section(QLatin1Char('/'), -1));
    else if (request.path.startsWith(Rest + QStringLiteral("published-data/images/"))
             && request.path.endsWith(QLatin1String(".pdf")))
        a = pageImage(request.path.mid(Rest.size()).chopped(4), request.query);
    else
        a = {404, "application/xml; charset=utf-8", fault("SERVER.EntityNotFound", "No results found"), {}};
    // Every answer gets this header, errors and token answers included.
    a.headers.append({"X-Throttling-Control", throttling()});
    if (ofData) {
        // Only the body counts toward the quotas, not the headers.
        m_load.countBytes(a.body.size());
        a.headers.append(m_load.quotaHeaders());
    }
    return a;
}

bool DemoOps::tokenAccepted(const Request &request)
{
    // Only a missing or non-Bearer header counts as bare; an unknown bearer token is rejected
    // without being counted.
    if (!request.authorization.startsWith("Bearer ")) {
        ++m_bareRequests;
        return false;
    }
    // Seven is the length of "Bearer ".
    const QByteArray token = request.authorization.mid(7).trimmed();
    if (!m_tokens.contains(token))
        return false;
    // The use count grows only while expireEvery is set. With expireEvery 3, uses one to three
    // pass, and the fourth removes the token and fails.
    if (m_faults.expireEvery > 0 && ++m_tokenUses[token] > m_faults.expireEvery) {
        m_tokens.remove(token);
        return false;
    }
    // This is a one-shot switch: it drops every issued token and turns itself off, so the client
    // must ask for a new token.
    if (m_faults.expireTokens) {
        m_faults.expireTokens = false;
        m_tokens.clear();
        return false;
    }
    return true;
}

DemoOps::Answer DemoOps::token(const Request &request)
{
    // Every call counts, refused ones too. The count also names the tokens, so no two issued
    // tokens are the same.
    ++m_tokenRequests;
    if (request.method != "POST")
        return {405, "text/plain", "only POST\n", {}};
    // Six is the length of "Basic ". The decoded credentials are only used when the header really
    // starts with it.
    const QByteArray credentials = QByteArray::fromBase64(request.authorization.mid(6).trimmed());
    // The colon may be neither first nor last, so both key and secret must be non-empty: "k:s"
    // passes, ":s" and "k:" do not.
    const bool basic = request.authorization.startsWith("Basic ") && credentials.indexOf(':') > 0
        && credentials.indexOf(':') < credentials.size() - 1;
    if (!basic || m_faults.refuseCredentials || !request.body.contains("grant_type=client_credentials"))
        return {401,
                "application/json",
                "{\"error\":\"invalid_client\",\"error_description\":\"Client credentials are invalid\"}",
                {}};
    // The third request to the endpoint issues "demo-token-3".
    const QByteArray token = "demo-token-" + QByteArray::number(m_tokenRequests);
    m_tokens.insert(token);
    // The lifetime is only reported: tokenAccepted consults no clock, and tokens expire only
    // through the switches.
    return {200,
            "application/json",
            "{\"token_type\":\"BearerToken\",\"access_token\":\"" + token + "\",\"expires_in\":\""
                + QByteArray::number(m_faults.tokenLifeSeconds) + "\",\"status\":\"approved\"}",
            {}};
}

namespace {
// The service's limit of terms in one query.
constexpr int MostTerms = 20;

int termsOf(const QString &cql)
{
    // Quoted text collapses to "", so relation words inside quotes do not count. In ti="any within
    // x" only the "=" counts.
    static const QRegularExpression quoted(QStringLiteral("\"[^\"]*\""));
    // Each relation counts once: "<=" is listed before "=", so "pd<=2020" counts 1. For example,
    // ti=foo and pd within "2016 2020" counts 2.
    static const QRegularExpression relation(QStringLiteral("<=|>=|=|<|>|\\bwithin\\b|\\ball\\b|\\bany\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    return int(QString(cql).replace(quoted, QStringLiteral("\"\"")).count(relation));
}

// Searches of more than the service pages through, so that cutting them by
// publication date can be tried: "landscape" in the query has 4,500 results
// over 2016 to 2023; "crowded" 3,000, of which 2,400 are of 2021-06-15.
struct LargeSearch
{
    int total = 0;
    bool crowded = false;
    bool isValid() const { return total > 0; }
    // Crowded indices below 2400 share one day. Every other index steps through the span in 64-bit
    // arithmetic: landscape's span is 2,922 days, so index 1 lands 7919 mod 2922 = 2,075 days
    // after 2016-01-01. Crowded's span is 1,096 days.
    QDate dateOf(int index) const
    {
        if (crowded && index < 2400)
            return QDate(2021, 6, 15);
        const QDate first = crowded ? QDate(2020, 1, 1) : QDate(2016, 1, 1);
        const qint64 span = first.daysTo(crowded ? QDate(2022, 12, 31) : QDate(2023, 12, 31)) + 1;
        return first.addDays((qint64(index) * 7919) % span);
    }
};

LargeSearch largeSearchOf(const QString &cql)
{
    // "landscape" is tested first, so a query with both words is treated as landscape.
    if (cql.contains(QLatin1String("landscape"), Qt::CaseInsensitive))
        return {4500, false};
    if (cql.contains(QLatin1String("crowded"), Qt::CaseInsensitive))
        return {3000, true};
    // A total of 0 makes isValid false, and search then takes the ordinary path.
    return {};
}

// The days every "pd within" term of the query leaves, all of them when it has none.
std::pair<QDate, QDate> daysOf(const QString &cql)
{
    // Each bound may be a year or a full yyyyMMdd date, mixed freely. A year widens to 1 January
    // as start and 31 December as end.
    static const QRegularExpression within(QStringLiteral("\\bpd\\s+within\\s+\"(\\d{4}|\\d{8})\\s+(\\d{4}|\\d{8})\""),
                                           QRegularExpression::CaseInsensitiveOption);
    // These bounds cover every date, so a query with no "pd within" term keeps all results.
    QDate first(1, 1, 1), last(9999, 12, 31);
    for (const QRegularExpressionMatch &m : within.globalMatch(cql)) {
        const QString from = m.captured(1), to = m.captured(2);
        const QDate a = from.size() == 4 ? QDate(from.toInt(), 1, 1)
                                         : QDate::fromString(from, QStringLiteral("yyyyMMdd"));
        const QDate b = to.size() == 4 ? QDate(to.toInt(), 12, 31) : QDate::fromString(to, QStringLiteral("yyyyMMdd"));
        // Several terms intersect: "2018 2019" and "20190301 20201231" leave 2019-03-01 to
        // 2019-12-31.
        first = qMax(first, a);
        last = qMin(last, b);
    }
    return {first, last};
}

// The i-th result of a large search: an EP application of its own number and date.
DemoPatent largeResult(const QString &cql, int index, const QDate &date)
{
    // Title, parties and classes come from DemoOpsPatentAt. Number, kind and the single
    // publication are replaced, so index 0 becomes EP3000001A1 with the given date.
    DemoPatent patent = DemoOpsPatentAt(cql, index);
    patent.country = QStringLiteral("EP");
    patent.digits = QString::number(3000001 + index);
    patent.kind = QStringLiteral("A1");
    patent.publications = {{patent.country + patent.digits, patent.kind, date.toString(Qt::ISODate)}};
    return patent;
}
}

DemoOps::Answer DemoOps::search(const Request &request)
{
    // The q item is fully decoded, so spaces and quotes arrive as typed.
    const QString cql = QUrlQuery(request.query).queryItemValue(QStringLiteral("q"), QUrl::FullyDecoded);
    if (cql.trimmed().isEmpty())
        return {400, "application/xml; charset=utf-8", fault("CLIENT.InvalidQuery", "Query is empty"), {}};
    // Any query containing "nothing" finds no results, whatever its range.
    if (cql.contains(QLatin1String("nothing"), Qt::CaseInsensitive))
        return {404, "application/xml; charset=utf-8", fault("SERVER.EntityNotFound", "No results found"), {}};
    // Without an X-OPS-Range header of two parts, results 1 to 25 are answered. Unreadable numbers
    // become 0 and are refused below.
    int begin = 1, end = 25;
    const QList<QByteArray> range = request.range.split('-');
    if (range.size() == 2) {
        begin = range.at(0).trimmed().toInt();
        end = range.at(1).trimmed().toInt();
    }
    // At most 100 results per request: 1-100 passes, 1-101 gets 413.
    if (begin < 1 || end < begin || end - begin >= 100)
        return {413, "application/xml; charset=utf-8", fault("CLIENT.InvalidRange", "Range is not valid"), {}};
    // Only the start is limited here; an end beyond 2000 is clipped further on.
    if (begin > 2000)
        return {400,
                "application/xml; charset=utf-8",
                fault("CLIENT.InvalidQuery", "Only the first 2000 results of a query can be retrieved"),
                {}};
    if (termsOf(cql) > MostTerms)
        return {400,
                "application/xml; charset=utf-8",
                fault("CLIENT.MaximumTotalTerms", "The query holds more terms than allowed"),
                {}};
    // Non-empty only for the single-EP-number query, whose two publications then make up the whole
    // result.
    QList<DemoPatent> publications = DemoOpsPublicationsOf(cql);
    const LargeSearch large = largeSearchOf(cql);
    if (large.isValid()) {
        // Only the results asked for are made; the others are counted by date.
        const auto [first, last] = daysOf(cql);
        int total = 0;
        // Every index is dated to find the total in the date window, but only positions begin to
        // min(end, 2000) are built. With pd within "20210615 20210615", crowded gives 2,400
        // results, and range 1-25 builds indices 0 to 24.
        for (int i = 0; i < large.total; ++i) {
            const QDate date = large.dateOf(i);
            if (date < first || date > last)
                continue;
            ++total;
            if (total >= begin && total <= qMin(end, 2000))
                publications.append(largeResult(cql, i, date));
        }
        if (total == 0)
            return {404, "application/xml; charset=utf-8", fault("SERVER.EntityNotFound", "No results found"), {}};
        // The service reports no total above 10,000.
        QByteArray xml = xmlHead() + "<ops:biblio-search total-result-count=\"" + QByteArray::number(qMin(total, 10000))
            + "\"><ops:query syntax=\"CQL\">" + escaped(cql) + "</ops:query><ops:range begin=\""
            + QByteArray::number(begin) + "\" end=\"" + QByteArray::number(begin + publications.size() - 1)
            + "\"/><ops:search-result>\n";
        for (const DemoPatent &patent : std::as_const(publications))
            xml += "<exchange-documents>" + exchangeDocument(patent) + "</exchange-documents>";
        xml += "</ops:search-result></ops:biblio-search></ops:world-patent-data>\n";
        return {200, "application/xml; charset=utf-8", xml, {}};
    }
    // Without a matching EP number, resultCount decides the total; otherwise the two publications
    // do.
    const int total = publications.isEmpty() ? m_faults.resultCount : int(publications.size());
    // With 60 results, range 51-75 ends at 60. A start past the total builds nothing.
    end = qMin(end, qMin(total, 2000));
    // This lifts the end even past 2000. The loop stays within publications because total is its
    // size when it is non-empty.
    if (m_faults.ignoreRange)
        end = total;
    QByteArray xml = xmlHead() + "<ops:biblio-search total-result-count=\"" + QByteArray::number(total)
        + "\"><ops:query syntax=\"CQL\">" + escaped(cql) + "</ops:query><ops:range begin=\"" + QByteArray::number(begin)
        + "\" end=\"" + QByteArray::number(end) + "\"/><ops:search-result>\n";
    // Range positions count from 1, catalogue indices from 0.
    for (int i = begin; i <= end; ++i)
        xml += "<exchange-documents>"
            + exchangeDocument(publications.isEmpty() ? DemoOpsPatentAt(cql, i - 1) : publications.at(i - 1))
            + "</exchange-documents>";
    xml += "</ops:search-result></ops:biblio-search></ops:world-patent-data>\n";
    return {200, "application/xml; charset=utf-8", xml, {}};
}

DemoOps::Answer DemoOps::images(const QString &dotted)
{
    const QStringList parts = dotted.split(QLatin1Char('.'));
    // "EP.1000001.A1" splits into country, number and kind. Any other shape, or a number with no
    // pages, gives 0 and a 404.
    const int pages = parts.size() == 3 ? DemoOpsPageCount(parts.at(0), parts.at(1), parts.at(2)) : 0;
    if (pages == 0)
        return {404, "application/xml; charset=utf-8", fault("SERVER.EntityNotFound", "No results found"), {}};
    const QByteArray link = "published-data/images/" + parts.at(0).toUtf8() + '/' + parts.at(1).toUtf8() + '/'
        + parts.at(2).toUtf8() + "/fullimage";
    // chopped(9) removes "fullimage" from the link, so the one-page PNG drawing points to
    // ".../A1/thumbnail". The full document lists its page count, PDF and TIFF, and its sections.
    QByteArray xml = xmlHead()
        + "<ops:document-inquiry><ops:inquiry-result>"
          "<ops:document-instance system=\"ops.epo.org\" number-of-pages=\"1\" desc=\"Drawing\" link=\""
        + link.chopped(9)
        + "thumbnail\">"
          "<ops:document-format-options><ops:document-format>image/png</ops:document-format></ops:document-format-options></ops:document-instance>"
          "<ops:document-instance system=\"ops.epo.org\" number-of-pages=\""
        + QByteArray::number(pages) + "\" desc=\"FullDocument\" link=\"" + link
        + "\"><ops:document-format-options>"
          "<ops:document-format>application/pdf</ops:document-format><ops:document-format>application/tiff</ops:document-format>"
          "</ops:document-format-options>"
        + sections(pages)
        + "</ops:document-instance>"
          "</ops:inquiry-result></ops:document-inquiry></ops:world-patent-data>\n";
    return {200, "application/xml; charset=utf-8", xml, {}};
}

DemoOps::Answer DemoOps::pageImage(const QString &link, const QString &query)
{
    // Every call counts, including those refused by the quota or black-image switches.
    ++m_imageRequests;
    if (!m_faults.quota.isEmpty()) {
        // "week" names the weekly quota; any other non-empty value names the hourly one. The quota
        // switch is checked before imagesBlack.
        const QByteArray reason = m_faults.quota == QLatin1String("week") ? "RegisteredQuotaPerWeek"
                                                                          : "IndividualQuotaPerHour";
        return {403,
                "application/xml; charset=utf-8",
                fault("CLIENT.RobotDetected", "This request has been rejected due to the violation of Fair Use policy"),
                {{"X-Rejection-Reason", reason}}};
    }
    if (m_faults.imagesBlack)
        return {403,
                "application/xml; charset=utf-8",
                fault("SERVER.LimitedServerResources", "Please request later"),
                {{"Retry-After", "60000"}}};
    // published-data/images/CC/NUMBER/KIND/fullimage
    const QStringList parts = link.split(QLatin1Char('/'));
    // Parts 2, 3 and 4 are country, number and kind.
    const int pages = parts.size() == 6 ? DemoOpsPageCount(parts.at(2), parts.at(3), parts.at(4)) : 0;
    // Range holds the 1-based page. A missing or unreadable value gives 0, which is refused.
    const int page = QUrlQuery(query).queryItemValue(QStringLiteral("Range")).toInt();
    if (pages == 0 || page < 1 || page > pages)
        return {404, "application/xml; charset=utf-8", fault("SERVER.EntityNotFound", "No results found"), {}};
    // The label reads e.g. "EP1000001 A1 - page 2 of 7". The seed uses only the number and page,
    // so an A1 and a B1 of one number draw the same page.
    return {200,
            "application/pdf",
            DemoPages::scannedPagePdf(
                QStringLiteral("%1%2 %3 - page %4 of %5")
                    .arg(parts.at(2), parts.at(3), parts.at(4), QString::number(page), QString::number(pages)),
                DemoPageSeed(parts.at(3), page)),
            {}};
}

namespace {
// The demo's claims, in English, German and French, and its description:
// sentences that name the publication, so each document's differ.
QStringList demoClaims(const QString &number, const QString &lang)
{
    // German and French have two claims, and any other language gets the three English ones, so
    // the numbers of claims differ by language.
    if (lang == QLatin1String("DE"))
        return {
            QStringLiteral("1. Halterung für ein Bauteil nach %1, umfassend einen Rahmen und eine Klemme.").arg(number),
            QStringLiteral("2. Halterung nach Anspruch 1, wobei die Klemme federnd gelagert ist.")};
    if (lang == QLatin1String("FR"))
        return {QStringLiteral("1. Support pour un composant selon %1, comprenant un cadre et une pince.").arg(number),
                QStringLiteral("2. Support selon la revendication 1, dans lequel la pince est montée sur ressort.")};
    return {QStringLiteral("1. A holder for a component according to %1, comprising a frame and a clamp.").arg(number),
            QStringLiteral("2. The holder of claim 1, wherein the clamp is spring-mounted."),
            QStringLiteral("3. The holder of claim 2, wherein the frame is made of aluminium.")};
}

QStringList demoDescription(const QString &number)
{
    return {QStringLiteral("The invention of %1 relates to holders for components.").arg(number),
            QStringLiteral("Known holders loosen under vibration; the clamp described here does not."),
            QStringLiteral("An embodiment is described with reference to the drawings.")};
}
}

DemoOps::Answer DemoOps::fullText(const QString &dotted, const QString &what)
{
    const QStringList parts = dotted.split(QLatin1Char('.'));
    // Only the number is checked for pages; the kind is taken as given.
    const bool known = parts.size() == 3 && DemoPageCount(parts.at(1)) > 0;
    if (!known || (parts.at(0) != QLatin1String("EP") && parts.at(0) != QLatin1String("WO")))
        return {404, "application/xml; charset=utf-8", fault("SERVER.EntityNotFound", "No results found"), {}};
    // The claims and description name the full publication, e.g. "EP1000001A1".
    const QString number = parts.at(0) + parts.at(1) + parts.at(2);
    const QByteArray reference = "<publication-reference data-format=\"docdb\"><document-id><country>"
        + escaped(parts.at(0)) + "</country><doc-number>" + escaped(parts.at(1)) + "</doc-number><kind>"
        + escaped(parts.at(2)) + "</kind></document-id></publication-reference>";
    QByteArray xml = xmlHead();
    if (what == QLatin1String("fulltext")) {
        // The inquiry answer only announces that description and claims exist in text form.
        xml += "<ops:fulltext-inquiry><ops:inquiry-result>" + reference
            + "<ops:fulltext-instance system=\"ops.epo.org\" desc=\"description\"><ops:fulltext-format>text-only</ops:fulltext-format></ops:fulltext-instance>"
              "<ops:fulltext-instance system=\"ops.epo.org\" desc=\"claims\"><ops:fulltext-format>text-only</ops:fulltext-format></ops:fulltext-instance>"
              "</ops:inquiry-result></ops:fulltext-inquiry>";
    } else {
        xml +=
            "<ftxt:fulltext-documents xmlns:ftxt=\"http://www.epo.org/fulltext\"><ftxt:fulltext-document system=\"ops.epo.org\" fulltext-format=\"text-only\">"
            "<bibliographic-data>"
            + reference + "</bibliographic-data>";
        if (what == QLatin1String("claims")) {
            // EP: one <claim> a claim, in three languages; WO: every claim
            // as a numbered piece of one <claim>, in English.
            const QStringList languages = parts.at(0) == QLatin1String("EP")
                ? QStringList{QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("FR")}
                : QStringList{QStringLiteral("EN")};
            for (const QString &lang : languages) {
                xml += "<claims lang=\"" + lang.toUtf8() + "\">";
                if (parts.at(0) == QLatin1String("WO"))
                    xml += "<claim>";
                for (const QString &claim : demoClaims(number, lang)) {
                    const QByteArray text = "<claim-text>" + escaped(claim) + "</claim-text>";
                    xml += parts.at(0) == QLatin1String("WO") ? text : "<claim>" + text + "</claim>";
                }
                if (parts.at(0) == QLatin1String("WO"))
                    xml += "</claim>";
                xml += "</claims>";
            }
        } else {
            xml += "<description lang=\"EN\">";
            int n = 0;
            for (const QString &paragraph : demoDescription(number))
                xml += "<p num=\"" + QByteArray::number(++n).rightJustified(4, '0') + "\">" + escaped(paragraph)
                    + "</p>";
            xml += "</description>";
        }
        xml += "</ftxt:fulltext-document></ftxt:fulltext-documents>";
    }
    // Closes the root element that xmlHead left open.
    xml += "</ops:world-patent-data>\n";
    return {200, "application/xml; charset=utf-8", xml, {}};
}
